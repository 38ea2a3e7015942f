/*
 * Turns a pasted prompt or a set of form fields into a built project or an editable prompt, and
 * lets the owner copy, print, export and save the result. What is entered and what comes out live
 * in m_state: the fields' handlers write into it, the buttons call its methods, and showForm,
 * showControls and showOutput bring the widgets in line afterwards, all three through refresh. The
 * configuration badge and the record menus follow the store instead, through its objectsChanged
 * signal. Widths of the two columns are worked out apart from all this, in fitColumns.
 */
#include "ui/screens/aibuilder/AIProjectBuilderView.h"

#include "models/AIConfiguration.h"
#include "models/Customer.h"
#include "models/Product.h"
#include "platform/AppCricutHandoffService.h"
#include "platform/AppPrintService.h"
#include "platform/FileExport.h"
#include "platform/PlatformServices.h"
#include "services/design/DesignerActions.h"
#include "services/handoff/CricutHandoffPackageService.h"
#include "store/StoreContext.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/components/DisclosureButton.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FormControls.h"
#include "ui/components/FormSection.h"
#include "ui/components/GrowingTextEdit.h"
#include "ui/components/PageHeader.h"
#include "ui/components/SegmentedPicker.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/aibuilder/BuilderCards.h"
#include "ui/screens/aibuilder/BuilderEditors.h"
#include "ui/screens/aibuilder/BuiltProjectPanel.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// The two columns: the input between 360 and 540 points (450 at first), the output
// at least 520 and taking the rest.
constexpr int inputMinimumWidth = 360;
constexpr int inputIdealWidth = 450;
constexpr int inputMaximumWidth = 540;
constexpr int outputMinimumWidth = 520;
// In a window narrower than both minimums the input keeps its minimum while the
// output keeps at least this much (its cards wrap and its picker scrolls); below
// that the two share what there is, and each scrolls what it cannot show.
constexpr int narrowInputMinimum = 240;
// With the input's minimum these give fitColumns its two thresholds: 360 + 520 = 880 for both full
// minimums, and 360 + 260 = 620 for a full input beside a narrow output.
constexpr int narrowOutputMinimum = 260;

constexpr int pasteEditorHeight = 240;
constexpr int promptEditorHeight = 360;

// Asks isHidden rather than isVisible: while the page is off screen its children all count as not
// visible, which says nothing about what was set for this one. A widget already in the wanted
// state is left alone.
void showIf(QWidget* widget, bool shown)
{
    if (widget->isHidden() == shown)
        widget->setVisible(shown);
}

// A form row of a text field and the menu that fills it.
QWidget* fieldWithMenu(QLineEdit* field, QToolButton* menu)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // The stretch goes to the field, so it fills the whole row when showMenus hides the button
    // beside it.
    layout->addWidget(field, 1);
    layout->addWidget(menu);
    return row;
}

// A menu of records by name, refilled each time it opens: a catalogue of thousands
// costs nothing until the owner looks at it.
template <typename Record>
QToolButton* recordMenuButton(const QString& title, const QString& systemImage, const QString& objectName,
                              QObject* context, std::function<QList<Record*>()> records,
                              std::function<void(const Record&)> pick)
{
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setText(title);
    button->setIcon(symbolIcon(systemImage));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    button->setMenu(menu);
    // Tied to `context` as well as to the menu: `records` and `pick` may reach into the context,
    // so the connection must end with it.
    QObject::connect(menu, &QMenu::aboutToShow, context, [menu, records, pick] {
        // Also deletes the actions of the last opening, which the menu owns, and their connections
        // with them; otherwise the names would pile up.
        menu->clear();
        for (Record* record : records()) {
            QAction* action = menu->addAction(record->name());
            // The action keeps the bare pointer, not a copy, so the record has to stay alive until
            // the menu is filled again.
            QObject::connect(action, &QAction::triggered, menu, [record, pick] { pick(*record); });
        }
    });
    return button;
}

} // namespace

AIProjectBuilderView::AIProjectBuilderView(StudioEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_store(environment.store)
    , m_platform(environment.platform)
{
    // Starts empty and gets its text and colour from showConfiguration at the end of the
    // constructor.
    m_configurationBadge = new StatusBadge(QString(), QColor());
    m_configurationBadge->setObjectName(QStringLiteral("aiConfigurationBadge"));
    m_headerBuild = new QPushButton(QStringLiteral("Build Project"));
    m_headerBuild->setObjectName(QStringLiteral("headerBuildProjectButton"));
    m_headerBuild->setAutoDefault(false);
    makeProminent(m_headerBuild, QStringLiteral("hammer"));
    connect(m_headerBuild, &QPushButton::clicked, this, &AIProjectBuilderView::buildPastedProject);
    m_saveIdea = symbolButton(QStringLiteral("Save Idea"), QStringLiteral("square.and.arrow.down"),
                              QStringLiteral("saveIdeaButton"));
    m_saveIdea->setAutoDefault(false);
    connect(m_saveIdea, &QPushButton::clicked, this, &AIProjectBuilderView::saveIdea);
    QWidget* trailing = headerControls({m_configurationBadge, m_headerBuild, m_saveIdea}, 10);
    m_header = new PageHeader(QStringLiteral("AI Project Builder"),
                              QStringLiteral("Paste a craft prompt, build a local Cricut project packet, then export "
                                             "SVG or save it as a template."),
                              trailing);

    // The input column.
    auto* input = new QWidget;
    input->setObjectName(QStringLiteral("builderInputPanel"));
    auto* inputColumn = new QVBoxLayout(input);
    inputColumn->setContentsMargins(0, 0, 8, 0);
    inputColumn->setSpacing(14);
    inputColumn->addWidget(buildPastePanel());
    m_disclosure = disclosureButton(QStringLiteral("Optional Structured Fields"),
                                    QStringLiteral("structuredFieldsDisclosure"));
    connect(m_disclosure, &QToolButton::clicked, this, [this] { setStructuredFieldsExpanded(!m_expanded); });
    inputColumn->addWidget(m_disclosure, 0, Qt::AlignLeft);
    inputColumn->addWidget(buildForm());
    m_analyze = symbolButton(QStringLiteral("Analyze Details"), QStringLiteral("questionmark.circle"),
                             QStringLiteral("analyzeDetailsButton"));
    m_analyze->setAutoDefault(false);
    connect(m_analyze, &QPushButton::clicked, this, &AIProjectBuilderView::analyzeDetails);
    m_buildPrompt = symbolButton(QStringLiteral("Build My Perfect Prompt"), QStringLiteral("sparkles"),
                                 QStringLiteral("buildPromptButton"));
    m_buildPrompt->setAutoDefault(false);
    connect(m_buildPrompt, &QPushButton::clicked, this, &AIProjectBuilderView::buildPrompt);
    auto* formButtons = new QHBoxLayout;
    formButtons->setSpacing(10);
    formButtons->addStretch(1);
    formButtons->addWidget(m_analyze);
    formButtons->addWidget(m_buildPrompt);
    formButtons->addStretch(1);
    inputColumn->addLayout(formButtons);
    m_statusLabel = wrappingLabel(QString(), studioFont(TextStyle::callout));
    m_statusLabel->setObjectName(QStringLiteral("builderStatusMessage"));
    makeSecondary(m_statusLabel);
    m_statusLabel->hide();
    inputColumn->addWidget(m_statusLabel);
    inputColumn->addStretch(1);

    m_inputScroll = pageScrollArea(input, QStringLiteral("builderInputScrollArea"));
    m_inputScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A column narrower than its content scrolls sideways rather than cutting it.
    m_inputScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_outputScroll = pageScrollArea(buildOutputPanel(), QStringLiteral("builderOutputScrollArea"));
    m_outputScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_outputScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setObjectName(QStringLiteral("builderSplitter"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_inputScroll);
    m_splitter->addWidget(m_outputScroll);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_inputScroll->setMinimumWidth(narrowInputMinimum);
    m_inputScroll->setMaximumWidth(inputMaximumWidth);
    m_outputScroll->setMinimumWidth(narrowOutputMinimum);
    // No real width is known yet. The input's ideal stands against an outsized figure for the
    // output, and fitColumns puts in sizes that add up to the room once the page is resized.
    m_splitter->setSizes({inputIdealWidth, 10000});
    // The signal comes from a dragged handle, not from setSizes. So the sizes fitColumns sets
    // neither count as the owner's choice nor bring the call back here.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        m_dividerMoved = true;
        fitColumns();
    });

    QVBoxLayout* column = pageColumn(this);
    column->addWidget(m_header);
    column->addWidget(m_splitter, 1);

    connect(&m_store, &StoreContext::objectsChanged, this, &AIProjectBuilderView::onObjectsChanged);
    // From here on the calls reach widgets of both columns: the fields, the disclosure button, the
    // badges, the built panel and the workspace. They have to stay after the panels are built, and
    // a new widget they touch must be made above this point.
    setStructuredFieldsExpanded(false);
    showConfiguration();
    showMenus();
    refresh();
}

QWidget* AIProjectBuilderView::buildPastePanel()
{
    auto* panel = new CardPanel(14, 12);
    panel->setObjectName(QStringLiteral("pastePromptPanel"));
    auto* title = plainLabel(QStringLiteral("Paste Prompt"), studioFont(TextStyle::title2, QFont::Bold));
    auto* line = wrappingLabel(
        QStringLiteral("Paste the full customer or production prompt here, then build the project locally."),
        studioFont(TextStyle::body), false);
    makeSecondary(line);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(title);
    titles->addWidget(line);
    m_pasteBadge = new StatusBadge(QString(), QColor());
    m_pasteBadge->setObjectName(QStringLiteral("pasteBuildBadge"));
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addLayout(titles, 1);
    header->addWidget(m_pasteBadge, 0, Qt::AlignTop);
    panel->column()->addLayout(header);

    m_pasteEditor = monospacedEditor(pasteEditorHeight, QStringLiteral("pastePromptEditor"));
    m_pasteEditor->setAccessibleName(QStringLiteral("Pasted prompt"));
    // Typing changes the state and then the buttons that depend on it. A full refresh is not
    // needed here, and would send the text back into the editor being typed in.
    connect(m_pasteEditor, &QPlainTextEdit::textChanged, this, [this] {
        m_state.pastedPrompt = m_pasteEditor->toPlainText();
        showControls();
    });
    panel->column()->addWidget(m_pasteEditor);

    m_pasteButton = symbolButton(QStringLiteral("Paste"), QStringLiteral("doc.on.clipboard"),
                                 QStringLiteral("pastePromptButton"));
    m_pasteButton->setAutoDefault(false);
    connect(m_pasteButton, &QPushButton::clicked, this, &AIProjectBuilderView::pasteFromClipboard);
    m_panelBuild = new QPushButton(QStringLiteral("Build Project"));
    m_panelBuild->setObjectName(QStringLiteral("panelBuildProjectButton"));
    m_panelBuild->setAutoDefault(false);
    makeProminent(m_panelBuild, QStringLiteral("hammer"));
    connect(m_panelBuild, &QPushButton::clicked, this, &AIProjectBuilderView::buildPastedProject);
    m_clearPaste = symbolButton(QStringLiteral("Clear"), QStringLiteral("xmark.circle"),
                                QStringLiteral("clearPastedPromptButton"));
    m_clearPaste->setAutoDefault(false);
    connect(m_clearPaste, &QPushButton::clicked, this, &AIProjectBuilderView::clearPastedPrompt);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_pasteButton);
    buttons->addWidget(m_panelBuild);
    buttons->addWidget(m_clearPaste);
    buttons->addStretch(1);
    panel->column()->addLayout(buttons);
    return panel;
}

// Ties a one-line field to one text of the state, named by a pointer to member, so a single
// handler serves all such fields.
QLineEdit* AIProjectBuilderView::formLine(QString AIProjectBuilderState::*field, const QString& objectName)
{
    QLineEdit* edit = textField(QString(), objectName);
    // textEdited comes from the owner's typing and not from setText, so a value that showForm puts
    // in the field is not written back as if it had been typed.
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        m_state.*field = text;
        showControls();
    });
    return edit;
}

GrowingTextEdit* AIProjectBuilderView::formText(QString AIProjectBuilderState::*field, int minimumLines,
                                                int maximumLines, const QString& objectName)
{
    auto* edit = new GrowingTextEdit(minimumLines, maximumLines);
    edit->setObjectName(objectName);
    // QPlainTextEdit has no signal for typing alone: textChanged also follows a text set from
    // code. That is why showForm fills these fields through showQuietly.
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, field] {
        m_state.*field = edit->toPlainText();
        showControls();
    });
    return edit;
}

// Ties a picker to one enum value of the state. The value in the state is chosen before the signal
// is connected, so the picker starts on it without writing anything back. A later choice changes
// the state alone and leaves the buttons as they are.
template <typename Enum>
QComboBox* AIProjectBuilderView::formPicker(Enum AIProjectBuilderState::*field, const QString& objectName)
{
    QComboBox* picker = rawValuePicker<Enum>(objectName);
    pickCase(picker, m_state.*field);
    connect(picker, &QComboBox::currentIndexChanged, this,
            [this, picker, field] { m_state.*field = pickedCase<Enum>(picker); });
    return picker;
}

QWidget* AIProjectBuilderView::buildForm()
{
    // One container for the four sections, so that setStructuredFieldsExpanded can show or hide
    // them together.
    m_fields = new QWidget;
    m_fields->setObjectName(QStringLiteral("structuredFields"));
    auto* sections = new QVBoxLayout(m_fields);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(14);

    auto* idea = new FormSection(QStringLiteral("Idea"));
    m_titleField = formLine(&AIProjectBuilderState::ideaTitle, QStringLiteral("workingTitleField"));
    idea->addRow(QStringLiteral("Working title"), m_titleField);
    m_descriptionField = formText(&AIProjectBuilderState::ideaText, 3, 6, QStringLiteral("projectDescriptionField"));
    idea->addRow(QStringLiteral("Describe the project"), m_descriptionField);
    m_occasionField = formLine(&AIProjectBuilderState::occasion, QStringLiteral("occasionField"));
    idea->addRow(QStringLiteral("Occasion"), m_occasionField);
    m_audienceField = formLine(&AIProjectBuilderState::audience, QStringLiteral("audienceField"));
    idea->addRow(QStringLiteral("Audience"), m_audienceField);

    auto* business = new FormSection(QStringLiteral("Business Context"));
    m_productField = formLine(&AIProjectBuilderState::productContext, QStringLiteral("productContextField"));
    // The menu calls menuProducts when it opens, not here, so nothing is fetched while the form is
    // built.
    m_productsMenu = recordMenuButton<Product>(
        QStringLiteral("Products"), QStringLiteral("shippingbox"), QStringLiteral("productsMenuButton"), this,
        [this] { return menuProducts(); }, [this](const Product& product) { pickProduct(product); });
    business->addRow(QStringLiteral("Product or blank"), fieldWithMenu(m_productField, m_productsMenu));
    m_customerField = formLine(&AIProjectBuilderState::customerContext, QStringLiteral("customerContextField"));
    m_customersMenu = recordMenuButton<Customer>(
        QStringLiteral("Customers"), QStringLiteral("person.2"), QStringLiteral("customersMenuButton"), this,
        [this] { return menuCustomers(); }, [this](const Customer& customer) { pickCustomer(customer); });
    business->addRow(QStringLiteral("Customer context"), fieldWithMenu(m_customerField, m_customersMenu));
    m_budgetField = formLine(&AIProjectBuilderState::budget, QStringLiteral("budgetField"));
    business->addRow(QStringLiteral("Budget or price target"), m_budgetField);
    m_deadlineField = formLine(&AIProjectBuilderState::deadline, QStringLiteral("deadlineField"));
    business->addRow(QStringLiteral("Deadline"), m_deadlineField);

    auto* design = new FormSection(QStringLiteral("Design Requirements"));
    m_wordingField = formText(&AIProjectBuilderState::exactWording, 2, 5, QStringLiteral("exactWordingField"));
    design->addRow(QStringLiteral("Exact wording"), m_wordingField);
    m_dimensionsField = formLine(&AIProjectBuilderState::dimensions, QStringLiteral("dimensionsField"));
    design->addRow(QStringLiteral("Dimensions"), m_dimensionsField);
    m_materialsField = formText(&AIProjectBuilderState::materials, 2, 4, QStringLiteral("materialsField"));
    design->addRow(QStringLiteral("Materials"), m_materialsField);
    m_colorsField = formLine(&AIProjectBuilderState::colors, QStringLiteral("colorsField"));
    design->addRow(QStringLiteral("Colors"), m_colorsField);
    m_styleField = formLine(&AIProjectBuilderState::style, QStringLiteral("styleField"));
    design->addRow(QStringLiteral("Style"), m_styleField);
    m_notesField = formText(&AIProjectBuilderState::notes, 2, 5, QStringLiteral("notesField"));
    design->addRow(QStringLiteral("Notes"), m_notesField);

    auto* controls = new FormSection(QStringLiteral("Prompt Controls"));
    m_modePicker = formPicker(&AIProjectBuilderState::promptMode, QStringLiteral("promptModePicker"));
    controls->addRow(QStringLiteral("Mode"), m_modePicker);
    m_detailPicker = formPicker(&AIProjectBuilderState::detailLevel, QStringLiteral("detailLevelPicker"));
    controls->addRow(QStringLiteral("Detail"), m_detailPicker);
    m_creativityPicker = formPicker(&AIProjectBuilderState::creativity, QStringLiteral("creativityPicker"));
    controls->addRow(QStringLiteral("Creativity"), m_creativityPicker);
    m_priorityPicker = formPicker(&AIProjectBuilderState::productionPriority, QStringLiteral("priorityPicker"));
    controls->addRow(QStringLiteral("Priority"), m_priorityPicker);
    m_outputTypePicker = formPicker(&AIProjectBuilderState::outputType, QStringLiteral("outputTypePicker"));
    controls->addRow(QStringLiteral("Output"), m_outputTypePicker);

    const QList<FormSection*> all{idea, business, design, controls};
    FormSection::alignLabelColumns(all);
    for (FormSection* section : all)
        sections->addWidget(section);
    return m_fields;
}

// Stacks the output from top to bottom: the view picker, the built project, the prompt workspace,
// the concept seeds and a stretch. The built project and the workspace take turns, which
// showOutput decides; both are made once and kept.
QWidget* AIProjectBuilderView::buildOutputPanel()
{
    auto* output = new QWidget;
    output->setObjectName(QStringLiteral("builderOutputPanel"));
    m_outputColumn = new QVBoxLayout(output);
    m_outputColumn->setContentsMargins(4, 0, 4, 0);
    m_outputColumn->setSpacing(16);

    // A build and a prompt made after it both stay at hand.
    QStringList views;
    // The picker's entries stand in the order of allCases, and its index is turned back into a
    // view by position, here and in showOutput. All of these have to go by the same order.
    for (BuilderOutputView view : allCases<BuilderOutputView>())
        views.append(rawValue(view));
    m_outputViewPicker = new SegmentedPicker(QStringLiteral("Show"), views);
    m_outputViewPicker->setObjectName(QStringLiteral("builderOutputViewPicker"));
    m_outputViewPicker->hide();
    connect(m_outputViewPicker, &SegmentedPicker::chosen, this,
            [this](int index) { selectOutputView(allCases<BuilderOutputView>().at(std::size_t(index))); });
    m_outputColumn->addWidget(m_outputViewPicker, 0, Qt::AlignLeft);

    m_builtPanel = new BuiltProjectPanel;
    m_builtPanel->hide();
    // The index is read as a position in allCases, so the panel has to number its tabs in that
    // order.
    connect(m_builtPanel, &BuiltProjectPanel::tabChosen, this,
            [this](int index) { selectBuildTab(allCases<PastePromptBuildOutputTab>().at(std::size_t(index))); });
    // The panel supplies the buttons, but what they do needs the state and the platform services,
    // so it is handled here.
    connect(m_builtPanel->copyButton(), &QPushButton::clicked, this, &AIProjectBuilderView::copyCurrentBuildOutput);
    connect(m_builtPanel->printTabButton(), &QPushButton::clicked, this,
            &AIProjectBuilderView::printCurrentBuildOutput);
    connect(m_builtPanel->printPacketButton(), &QPushButton::clicked, this, &AIProjectBuilderView::printBuildPacket);
    connect(m_builtPanel->handoffButton(), &QPushButton::clicked, this, &AIProjectBuilderView::createCricutHandoff);
    connect(m_builtPanel->exportButton(), &QPushButton::clicked, this, &AIProjectBuilderView::exportBuiltSVG);
    connect(m_builtPanel->saveTemplateButton(), &QPushButton::clicked, this,
            &AIProjectBuilderView::saveBuiltTemplate);
    m_outputColumn->addWidget(m_builtPanel);

    m_workspace = new QWidget;
    m_workspace->setObjectName(QStringLiteral("promptWorkspace"));
    auto* workspace = new QVBoxLayout(m_workspace);
    workspace->setContentsMargins(0, 0, 0, 0);
    workspace->setSpacing(10);
    workspace->addWidget(plainLabel(QStringLiteral("Prompt Workspace"), studioFont(TextStyle::title2, QFont::Bold)));
    auto* note = wrappingLabel(QStringLiteral("This workspace is local-only. Build Project creates a deterministic "
                                              "Cricut packet; Build My Perfect Prompt creates an editable AI prompt."),
                               studioFont(TextStyle::body), false);
    makeSecondary(note);
    workspace->addWidget(note);
    m_promptEmpty = new EmptyStateView(QStringLiteral("No project built yet"),
                                       QStringLiteral("Paste a full project prompt, then click Build Project."),
                                       QStringLiteral("sparkles"));
    m_promptEmpty->setObjectName(QStringLiteral("promptEmptyState"));
    workspace->addWidget(m_promptEmpty);
    m_promptEditor = monospacedEditor(promptEditorHeight, QStringLiteral("promptPreviewEditor"));
    m_promptEditor->setAccessibleName(QStringLiteral("Prompt"));
    // Writes the edited prompt back without calling showOutput. Deleting the last character
    // therefore leaves the editor in place under the cursor; the empty state takes over at the
    // next showOutput.
    connect(m_promptEditor, &QPlainTextEdit::textChanged, this,
            [this] { m_state.promptPreview = m_promptEditor->toPlainText(); });
    workspace->addWidget(m_promptEditor);
    m_copyPrompt = symbolButton(QStringLiteral("Copy Prompt"), QStringLiteral("doc.on.doc"),
                                QStringLiteral("copyPromptButton"));
    m_copyPrompt->setAutoDefault(false);
    connect(m_copyPrompt, &QPushButton::clicked, this, &AIProjectBuilderView::copyPrompt);
    m_clearPrompt = symbolButton(QStringLiteral("Clear"), QStringLiteral("xmark.circle"),
                                 QStringLiteral("clearPromptButton"));
    m_clearPrompt->setAutoDefault(false);
    connect(m_clearPrompt, &QPushButton::clicked, this, &AIProjectBuilderView::clearPrompt);
    m_promptButtons = new QWidget;
    auto* buttons = new QHBoxLayout(m_promptButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    buttons->addWidget(m_copyPrompt);
    buttons->addWidget(m_clearPrompt);
    buttons->addStretch(1);
    workspace->addWidget(m_promptButtons);
    m_outputColumn->addWidget(m_workspace);

    // The questions card goes in here when there are questions.
    m_conceptSection = new QWidget;
    m_conceptSection->setObjectName(QStringLiteral("conceptSeedsSection"));
    m_conceptColumn = new QVBoxLayout(m_conceptSection);
    m_conceptColumn->setContentsMargins(0, 0, 0, 0);
    m_conceptColumn->setSpacing(10);
    m_conceptColumn->addWidget(plainLabel(QStringLiteral("Concept Seeds"), studioFont(TextStyle::headline)));
    // Stays hidden until showQuestionsAndSeeds finds seeds to show.
    m_conceptSection->hide();
    m_outputColumn->addWidget(m_conceptSection);
    m_outputColumn->addStretch(1);
    return output;
}

// ---------------------------------------------------------------------------
// Derived values

QString AIProjectBuilderView::configurationStatusText() const
{
    // Sorted by creation, and the first one alone decides the status; further configurations are
    // ignored.
    const QList<AIConfiguration*> configurations =
        m_store.fetch<AIConfiguration>({{}, {SortDescriptor<AIConfiguration>::by(&AIConfiguration::createdAt)}});
    if (configurations.isEmpty())
        return QStringLiteral("AI defaults missing");
    const AIConfiguration& configuration = *configurations.first();
    if (!configuration.isEnabled())
        return QStringLiteral("AI disabled");
    // A backend address matters in the ownerBackend mode alone: any other mode counts as
    // configured without one, and ownerBackend without one falls through to the last text.
    if (configuration.endpointMode() != AIEndpointMode::ownerBackend || configuration.hasBackendURL())
        return QStringLiteral("AI configured");
    return QStringLiteral("Backend needed");
}

// Chooses by the exact words of configurationStatusText, so a text changed there has to be changed
// here too or it turns orange. Orange covers both remaining cases, missing defaults and a missing
// backend. Each call reads the store again.
QColor AIProjectBuilderView::configurationStatusColor() const
{
    const QString text = configurationStatusText();
    if (text == QLatin1String("AI disabled"))
        return secondaryTextColor(palette());
    if (text == QLatin1String("AI configured"))
        return studioColor(StudioColor::green, palette());
    return studioColor(StudioColor::orange, palette());
}

QList<Product*> AIProjectBuilderView::menuProducts() const
{
    // Loads the records themselves, where showMenus gets by with a count; it is called when the
    // menu opens.
    return m_store.fetch<Product>({{}, {SortDescriptor<Product>::by(&Product::name)}});
}

QList<Customer*> AIProjectBuilderView::menuCustomers() const
{
    return m_store.fetch<Customer>({{}, {SortDescriptor<Customer>::by(&Customer::name)}});
}

// ---------------------------------------------------------------------------
// Actions

void AIProjectBuilderView::analyzeDetails()
{
    // The state does the work and may change fields, message and output alike, so refresh shows
    // all three parts. The next three actions follow the same pattern.
    m_state.analyzeDetails();
    refresh();
}

void AIProjectBuilderView::buildPrompt()
{
    m_state.buildPrompt();
    refresh();
}

void AIProjectBuilderView::buildPastedProject()
{
    m_state.buildPastedProject();
    refresh();
}

void AIProjectBuilderView::saveIdea()
{
    m_state.saveIdea(m_store);
    refresh();
}

void AIProjectBuilderView::pickProduct(const Product& product)
{
    m_state.pickProduct(product);
    // Filling the fields from code does not raise textEdited, so the handler in formLine does not
    // run; the buttons have to be brought up to date by hand.
    showForm();
    showControls();
}

void AIProjectBuilderView::pickCustomer(const Customer& customer)
{
    m_state.pickCustomer(customer);
    showForm();
}

void AIProjectBuilderView::pasteFromClipboard()
{
    // The clipboard's text goes to the state rather than into the editor, and refresh then shows
    // whatever prompt the state holds.
    m_state.pastePrompt(m_platform.clipboard().plainText());
    refresh();
}

void AIProjectBuilderView::clearPastedPrompt()
{
    m_state.clearPastedPrompt();
    refresh();
}

void AIProjectBuilderView::copyPrompt()
{
    // Takes the prompt from the state, which the editor's handler keeps equal to what the owner
    // has typed, so edits are copied too.
    m_platform.clipboard().setText(m_state.promptPreview);
    m_state.saveMessage = QStringLiteral("Prompt copied.");
    showControls();
}

void AIProjectBuilderView::clearPrompt()
{
    // Empties the prompt and nothing else: a build, the questions and the seeds stay as they were.
    // showOutput then swaps the editor for the empty state.
    m_state.promptPreview.clear();
    showOutput();
}

void AIProjectBuilderView::selectBuildTab(PastePromptBuildOutputTab tab)
{
    // Kept in the state because copying and printing read the tab from there, not from the panel.
    m_state.selectedBuildTab = tab;
    showOutput();
}

void AIProjectBuilderView::selectOutputView(BuilderOutputView view)
{
    m_state.outputView = view;
    showOutput();
}

void AIProjectBuilderView::copyCurrentBuildOutput()
{
    // currentBuildOutputText supplies the text, and the message names the tab selected at this
    // moment, such as "Copied ", the tab's name and a full stop.
    m_platform.clipboard().setText(m_state.currentBuildOutputText());
    m_state.saveMessage = QStringLiteral("Copied ") + rawValue(m_state.selectedBuildTab) + u'.';
    showControls();
}

void AIProjectBuilderView::printCurrentBuildOutput()
{
    // Without a build there is no title to read and nothing to print; the return also leaves the
    // last message standing.
    if (!m_state.buildResult)
        return;
    const QString tab = rawValue(m_state.selectedBuildTab);
    AppPrintService::printText(m_platform, this, m_state.currentBuildOutputText(),
                               m_state.buildResult->title + QStringLiteral(" - ") + tab);
    m_state.saveMessage = QStringLiteral("Print dialog opened for ") + tab + u'.';
    showControls();
}

void AIProjectBuilderView::printBuildPacket()
{
    if (!m_state.buildResult)
        return;
    const PastePromptBuildResult& build = *m_state.buildResult;
    // Prints the packet of the whole build, whichever tab is selected.
    AppPrintService::printText(m_platform, this, build.printablePacket(), build.title + QStringLiteral(" Packet"));
    m_state.saveMessage = QStringLiteral("Print dialog opened for ") + build.title + QStringLiteral(" packet.");
    showControls();
}

void AIProjectBuilderView::createCricutHandoff()
{
    if (!m_state.buildResult)
        return;
    const CricutHandoffPackage package = CricutHandoffPackageService::package(*m_state.buildResult);
    try {
        // The export reports a cancelled or a failed write by throwing. Both are caught here and
        // turned into a message, so all three ends of the attempt reach showControls below; any
        // other exception passes through.
        const CricutHandoffResult result = AppCricutHandoffService::exportPackage(m_platform, this, package);
        // The owner is told the folder's name, not its whole path.
        m_state.saveMessage = DesignerActions::handoffCreatedMessage(QFileInfo(result.folderURL).fileName(),
                                                                     result.designSpace);
    } catch (const HandoffCancelled&) {
        m_state.saveMessage = QString::fromLatin1(DesignerActions::handoffCanceledMessage);
    } catch (const HandoffWriteError& error) {
        m_state.saveMessage = DesignerActions::handoffFailedMessage(error.description());
    }
    showControls();
}

void AIProjectBuilderView::exportBuiltSVG()
{
    if (!m_state.buildResult)
        return;
    // The SVG file type in the dialog, so its list shows the owner's other SVG files;
    // the bytes written are the UTF-8 text of the SVG either way.
    const DataExportDocument document{m_state.buildResult->svgString.toUtf8()};
    const ExportOutcome outcome = exportDocument(m_platform, this, document, DataContentType::svg,
                                                 AIProjectBuilderState::svgFilename(*m_state.buildResult));
    // An outcome that is neither written nor failed matches no branch, and the message from before
    // stays.
    if (outcome.written())
        m_state.saveMessage = DesignerActions::exportedMessage(outcome.fileName());
    else if (outcome.failed())
        m_state.saveMessage = DesignerActions::exportFailedMessage(outcome.error);
    showControls();
}

void AIProjectBuilderView::saveBuiltTemplate()
{
    m_state.saveBuiltTemplate(m_store);
    showControls();
}

bool AIProjectBuilderView::isStructuredFieldsExpanded() const
{
    return m_expanded;
}

void AIProjectBuilderView::setStructuredFieldsExpanded(bool expanded)
{
    // The one place that changes the flag, so that the flag, the fields and the look of the button
    // stay in step. Folding the fields away does not clear them: their values stay in m_state and
    // go on being used.
    m_expanded = expanded;
    m_fields->setVisible(expanded);
    showDisclosureState(m_disclosure, QStringLiteral("slider.horizontal.3"), expanded);
}

// ---------------------------------------------------------------------------
// Showing the state

void AIProjectBuilderView::refresh()
{
    // Three parts so that a small change can show just what it touches: the fields, the buttons
    // with the message, or the output column. Each reads m_state, so calling one again without a
    // change does no harm.
    showForm();
    showControls();
    showOutput();
}

// Runs for a change to any kind of record and picks out the three that matter here by entity name.
// For products and customers it is enough to show or hide the buttons, since the menus are filled
// anew at each opening.
void AIProjectBuilderView::onObjectsChanged(const QString& entityName)
{
    if (entityName == AIConfiguration::staticEntityInfo().name())
        showConfiguration();
    else if (entityName == Product::staticEntityInfo().name() || entityName == Customer::staticEntityInfo().name())
        showMenus();
}

void AIProjectBuilderView::showConfiguration()
{
    // The text and the colour are worked out separately, each from its own fetch, and set in one
    // call.
    m_configurationBadge->setStatus(configurationStatusText(), configurationStatusColor());
}

void AIProjectBuilderView::showMenus()
{
    // Counting is enough to decide this, with no records loaded. The button goes when the last
    // record does, and comes back with the first.
    showIf(m_productsMenu, m_store.count<Product>() > 0);
    showIf(m_customersMenu, m_store.count<Customer>() > 0);
}

void AIProjectBuilderView::showForm()
{
    // Pairs each one-line field with its text in the state. A field added to the form needs an
    // entry here, or a value set from code, by a picked product for instance, will not appear in
    // it.
    const std::pair<QLineEdit*, const QString*> lines[] = {
        {m_titleField, &m_state.ideaTitle},   {m_occasionField, &m_state.occasion},
        {m_audienceField, &m_state.audience}, {m_productField, &m_state.productContext},
        {m_customerField, &m_state.customerContext}, {m_budgetField, &m_state.budget},
        {m_deadlineField, &m_state.deadline}, {m_dimensionsField, &m_state.dimensions},
        {m_colorsField, &m_state.colors},     {m_styleField, &m_state.style},
    };
    for (const auto& [field, value] : lines) {
        // Setting a text moves the cursor to the end, so a field that already shows the value is
        // passed over. That keeps the cursor in place when a refresh comes while the owner is in
        // the field.
        if (field->text() == *value)
            continue;
        ::showQuietly(field, *value);
        // A text the screen put there reads from its start.
        if (!field->hasFocus())
            field->setCursorPosition(0);
    }
    // The fields of several lines, kept apart because they are a different widget class.
    const std::pair<QPlainTextEdit*, const QString*> texts[] = {
        {m_descriptionField, &m_state.ideaText},
        {m_wordingField, &m_state.exactWording},
        {m_materialsField, &m_state.materials},
        {m_notesField, &m_state.notes},
    };
    for (const auto& [field, value] : texts)
        ::showQuietly(field, *value);
    ::showQuietly(m_modePicker, m_state.promptMode);
    ::showQuietly(m_detailPicker, m_state.detailLevel);
    ::showQuietly(m_creativityPicker, m_state.creativity);
    ::showQuietly(m_priorityPicker, m_state.productionPriority);
    ::showQuietly(m_outputTypePicker, m_state.outputType);
    ::showQuietly(m_pasteEditor, m_state.pastedPrompt);
}

void AIProjectBuilderView::showControls()
{
    // Both build buttons do the same thing, so they share one condition and are enabled together.
    const bool canBuild = m_state.canBuildProject();
    m_headerBuild->setEnabled(canBuild);
    m_panelBuild->setEnabled(canBuild);
    const bool canSave = m_state.canSaveIdea();
    m_saveIdea->setEnabled(canSave);
    // While saving is not possible, the tooltip carries the state's account of what is missing
    // instead.
    m_saveIdea->setToolTip(canSave ? QStringLiteral("Save this work as a project idea.") : m_state.saveIdeaMissing());
    // Whether a build is held decides the badge, not what the paste editor contains. The colours
    // come from the palette of this moment, which is why changeEvent calls this method again.
    if (m_state.buildResult)
        m_pasteBadge->setStatus(QStringLiteral("Built"), studioColor(StudioColor::green, palette()));
    else
        m_pasteBadge->setStatus(QStringLiteral("Ready"), secondaryTextColor(palette()));
    // This runs at each keystroke, and setting the same text again would lay the label out anew
    // and drop what the owner has selected in it.
    if (m_statusLabel->text() != m_state.saveMessage)
        m_statusLabel->setText(m_state.saveMessage);
    showIf(m_statusLabel, !m_state.saveMessage.isEmpty());
}

void AIProjectBuilderView::showOutput()
{
    // Two separate questions: whether a build is held at all, and whether it is the thing to show
    // now. With a build held and the prompt chosen, the picker stays on screen above the
    // workspace, so the owner can go back.
    const bool hasBuild = m_state.buildResult.has_value();
    const bool built = m_state.showsBuiltProject();
    showIf(m_outputViewPicker, hasBuild);
    if (hasBuild) {
        const auto views = allCases<BuilderOutputView>();
        // Turns the view into its position in allCases, the order the picker was filled in: the
        // first case gives 0, the second 1.
        m_outputViewPicker->setCurrentIndex(int(std::find(views.begin(), views.end(), m_state.outputView) - views.begin()));
    }
    // Reads the build on the word of showsBuiltProject, which therefore must not be true while no
    // build is held.
    if (built)
        m_builtPanel->showBuild(*m_state.buildResult, m_state.selectedBuildTab);
    showIf(m_builtPanel, built);
    showIf(m_workspace, !built);
    if (!built) {
        // An empty prompt hides the editor without emptying it: the old text stays in the hidden
        // editor until the next prompt replaces it. The state, not the editor, says whether there
        // is a prompt.
        const bool hasPrompt = !m_state.promptPreview.isEmpty();
        if (hasPrompt)
            ::showQuietly(m_promptEditor, m_state.promptPreview);
        showIf(m_promptEmpty, !hasPrompt);
        showIf(m_promptEditor, hasPrompt);
        showIf(m_promptButtons, hasPrompt);
    }
    showQuestionsAndSeeds();
}

void AIProjectBuilderView::showQuestionsAndSeeds()
{
    // showOutput runs at every change of tab or view, so the card is rebuilt only when the
    // questions differ from those last shown.
    if (m_state.clarifyingQuestions != m_shownQuestions) {
        // Deleting the card also takes it out of the column's layout. The pointer is cleared at
        // once because no new card follows when the list is empty, and the next change would
        // delete the old one twice.
        delete m_questionsCard;
        m_questionsCard = nullptr;
        if (!m_state.clarifyingQuestions.isEmpty()) {
            m_questionsCard = new QuestionsCard(m_state.clarifyingQuestions, m_conceptSection->parentWidget());
            // After the workspace or the build, before the seeds.
            m_outputColumn->insertWidget(m_outputColumn->indexOf(m_conceptSection), m_questionsCard);
            // Shown now, not when the layout gets round to it.
            m_questionsCard->show();
        }
        // Remembered for an empty list too, otherwise the comparison above would keep finding a
        // difference.
        m_shownQuestions = m_state.clarifyingQuestions;
    }
    if (m_state.conceptSeeds != m_shownSeeds) {
        // Deletes the cards alone. The section's heading is not in this list, so it stays first in
        // the column and the new cards are added after it in the order of the seeds.
        qDeleteAll(m_conceptCards);
        m_conceptCards.clear();
        for (const AIConceptRecommendation& seed : m_state.conceptSeeds) {
            auto* card = new ConceptCard(seed, m_conceptSection);
            m_conceptColumn->addWidget(card);
            card->show();
            m_conceptCards.append(card);
        }
        m_shownSeeds = m_state.conceptSeeds;
    }
    // Outside the comparison, so that the section is also hidden when there have been no seeds
    // from the start.
    showIf(m_conceptSection, !m_state.conceptSeeds.isEmpty());
}

// Works out the input's width from the room available and gives the output the rest. It runs when
// the page is resized and when the divider is dragged, so a drag past the limits is pulled back
// while it happens.
void AIProjectBuilderView::fitColumns()
{
    // The columns keep their minimums while the page has room for both; a narrower
    // window (down to its own minimum) shares the room in the same proportion and each
    // column scrolls what it cannot show. The widgets' own minimums stay at the narrow
    // values so that this page never widens the window's minimum.
    const int room = m_splitter->width() - m_splitter->handleWidth();
    // Before the page has been laid out there may be no room to share, and sizes worked out from
    // that would be meaningless.
    if (room <= 0)
        return;
    // After a drag the current width is the starting point. The width dragged to is not kept
    // anywhere else, so once a narrow window has cut it down, a wider one does not bring it back.
    const QList<int> sizes = m_splitter->sizes();
    // The ideal width until the owner drags the divider; theirs from then on.
    int input = m_dividerMoved ? sizes.value(0, inputIdealWidth) : inputIdealWidth;
    // In a room of 1000 the ideal 450 fits, while a divider dragged to 530 is held at 480 so that
    // the output keeps 520. A room of 700 gives 360 and 340, and one of 560 gives 300 and 260. The
    // clamp's bounds cannot cross, because from 880 upwards the room less 520 is at least 360.
    if (room >= inputMinimumWidth + outputMinimumWidth)
        input = std::clamp(input, inputMinimumWidth, std::min(inputMaximumWidth, room - outputMinimumWidth));
    else if (room >= inputMinimumWidth + narrowOutputMinimum)
        input = inputMinimumWidth;
    else
        input = std::max(narrowInputMinimum, room - narrowOutputMinimum);
    // Sizes that already match are not set again, which spares both columns another layout.
    if (input != sizes.value(0) || room - input != sizes.value(1))
        m_splitter->setSizes({input, room - input});
}

void AIProjectBuilderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitColumns();
}

void AIProjectBuilderView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        // Redraws the button for the new palette or font, with the folded state left as it is.
        if (m_disclosure)
            showDisclosureState(m_disclosure, QStringLiteral("slider.horizontal.3"), m_expanded);
        if (m_configurationBadge) {
            // The badges were given finished colours, worked out from the old palette, so they
            // have to be set again. showControls does this for the paste badge.
            showConfiguration();
            showControls();
        }
        // The cards and badges of the output take the new palette's colours, once the
        // change has reached the children they are made in.
        if (event->type() == QEvent::PaletteChange && m_builtPanel) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // showOutput rebuilds the cards only where something differs from what was
                    // last shown, and a new palette changes none of that. Forgetting what was
                    // shown forces the rebuild. A list that is empty in the state still compares
                    // equal, and has no cards to recolour. With `this` as its context the queued
                    // call is dropped if the view is gone by then.
                    m_builtPanel->forgetShown();
                    m_shownQuestions.clear();
                    m_shownSeeds.clear();
                    showOutput();
                },
                Qt::QueuedConnection);
        }
    }
}
