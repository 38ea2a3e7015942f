/*
 * Shows one master record of the template library as a single scrolling page: header, action
 * buttons, section picker, list of customized copies, and the body of the chosen section. What
 * appears follows from the master, its optional detailed template and the copy currently chosen,
 * which setRecords and showCopy change. Section widgets are built on first need and kept in
 * m_tabs, so code that changes the data behind them has to call discardTabs and then showContent,
 * or the old widgets come back. The pricing section is handled apart from the others because it
 * has a field to type in: it can outlive a refresh, and a refused amount there can hold up a move
 * to another copy. A master without a detailed template gets a summary in place of the sections.
 */
#include "ui/screens/templatelibrary/TemplateDetailView.h"

#include "ui/screens/templatelibrary/TemplateDetailParts.h"

#include "core/CalculatedAmounts.h"
#include "core/CalendarDates.h"
#include "core/LocalizedNumbers.h"
#include "models/templatelibrary/CraftTemplate.h"
#include "models/templatelibrary/DuplicateReviewFlag.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"
#include "platform/PlatformServices.h"
#include "services/reports/BusinessReportService.h"
#include "services/templatelibrary/TemplatePricingService.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/components/AdaptiveGridLayout.h"
#include "ui/components/CardPanel.h"
#include "ui/components/DetailTitleBlock.h"
#include "ui/components/DisclosureButton.h"
#include "ui/components/FactsGrid.h"
#include "ui/components/FieldMessage.h"
#include "ui/components/FormRefusals.h"
#include "ui/components/FormControls.h"
#include "ui/components/FormSection.h"
#include "ui/components/InfoRow.h"
#include "ui/components/SegmentedPicker.h"
#include "ui/components/SymbolTextLine.h"
#include "ui/components/TextLabels.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <deque>

using namespace TemplateDetailParts;

namespace {

// The documents of the templates shown last, kept with the stored text they were read
// from: a page built again for a template shown before does not read it again, and a
// changed text is read afresh.
std::shared_ptr<const DetailedCraftTemplateContent> readDocument(const CraftTemplate& record)
{
    // One remembered reading. The id and the stored bytes together are the key, so an edited
    // record no longer matches its old entry.
    struct Read {
        QUuid id;
        QByteArray data;
        std::shared_ptr<const DetailedCraftTemplateContent> document;
    };
    // The list is static, so the whole process shares it and a view built later can still find
    // what an earlier one read. It is ordered by last use, newest in front.
    constexpr std::size_t kept = 8;
    static std::deque<Read> lastRead;
    const QByteArray& data = record.contentData();
    for (auto it = lastRead.begin(); it != lastRead.end(); ++it) {
        if (it->id == record.id() && it->data == data) {
            // The entry is moved out before its slot is erased, then put in front as the most
            // recently used. Erasing and pushing invalidate the deque's iterators, so the loop has
            // to end here.
            Read found = std::move(*it);
            lastRead.erase(it);
            lastRead.push_front(std::move(found));
            return lastRead.front().document;
        }
    }
    lastRead.push_front({record.id(), data, std::make_shared<const DetailedCraftTemplateContent>(record.content())});
    // The new entry is already in front, so a ninth reading drops the one at the back. A view that
    // still holds that document keeps it alive through its shared pointer.
    if (lastRead.size() > kept)
        lastRead.pop_back();
    return lastRead.front().document;
}

} // namespace

namespace TemplateDetailParts {

QLabel* heading(const QString& text)
{
    return wrappingLabel(text, studioFont(TextStyle::headline), false);
}

QLabel* secondaryText(const QString& text, TextStyle style)
{
    QLabel* label = wrappingLabel(text, studioFont(style), false);
    makeSecondary(label);
    return label;
}

// Puts a fresh widget where the old one stood and points the caller's variable at it. When there
// is no old widget, or it sits in no layout, only the variable changes and the caller has to place
// the fresh widget itself.
void replaceInLayout(QWidget*& shown, QWidget* fresh)
{
    if (shown && shown->parentWidget() && shown->parentWidget()->layout()) {
        QLayout* layout = shown->parentWidget()->layout();
        // replaceWidget hands back the layout item of the old widget, which the caller then owns.
        // Deleting it frees the item, not the widget, which goes separately below.
        delete layout->replaceWidget(shown, fresh);
        shown->hide();
        shown->deleteLater();
    }
    shown = fresh;
}

} // namespace TemplateDetailParts

// Builds the lasting widgets first and fills them at the end, because the show functions write to
// the labels, list and layouts without testing for null. The records arrive as plain pointers and
// are not owned: they have to stay alive until setRecords replaces them or the view is gone.
TemplateDetailView::TemplateDetailView(StudioEnvironment& environment, TemplateMasterRecord& master,
                                       CraftTemplate* detailedTemplate, QList<DuplicateReviewFlag*> duplicateFlags,
                                       TemplateDetailCallbacks callbacks, QList<CraftTemplate*> customizedCopies,
                                       QWidget* parent)
    : QWidget(parent)
    , m_platform(environment.platform)
    , m_master(&master)
    , m_template(detailedTemplate)
    , m_flags(std::move(duplicateFlags))
    , m_copies(std::move(customizedCopies))
    , m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("templateDetailView"));
    // The pane scrolls as one page, its header, actions and picker too: on a short pane
    // (the smallest window, a larger font) they alone can need more than its height,
    // and a block that stayed put would be squeezed until its texts were cut.
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("templateDetailPage"));
    auto* column = new QVBoxLayout(m_page);
    column->setContentsMargins(16, 16, 16, 0);
    column->setSpacing(12);

    buildHeader();
    column->addWidget(m_header);

    m_actionRow = new QWidget;
    m_actionRow->setObjectName(QStringLiteral("templateActionRow"));
    // The row rearranges its buttons to the pane's width, so its one-row width is no minimum.
    m_actionRow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_actionGrid = new QGridLayout(m_actionRow);
    m_actionGrid->setContentsMargins(0, 0, 0, 0);
    m_actionGrid->setSpacing(8);
    column->addWidget(m_actionRow);

    QStringList titles;
    for (TemplateDetailTab tab : allCases<TemplateDetailTab>())
        titles.append(rawValue(tab));
    m_picker = new SegmentedPicker(QStringLiteral("Section"), titles);
    m_picker->setObjectName(QStringLiteral("templateSectionPicker"));
    m_picker->setAccessibleName(QStringLiteral("Section"));
    // The titles were added in the order of allCases, so the picker's index is also the position
    // of the tab in that list. setSelectedTab relies on the same order in the other direction.
    connect(m_picker, &SegmentedPicker::chosen, this,
            [this](int index) { setSelectedTab(allCases<TemplateDetailTab>().at(std::size_t(index))); });
    column->addWidget(m_picker);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("templateDetailContent"));
    m_content = new QVBoxLayout(content);
    m_content->setContentsMargins(0, 0, 0, 16);
    m_content->setSpacing(0);
    buildCopiesBlock();
    m_content->addWidget(m_copiesBlock);
    // This stretch has to remain the last item: ensureTab places new tabs just before it, and it
    // takes the height a short section leaves over.
    m_content->addStretch(1);
    column->addWidget(content, 1);
    m_scroll = pageScrollArea(m_page, QStringLiteral("templateDetailScrollArea"));
    // The actions take as many rows as the page's width asks for.
    m_page->installEventFilter(this);
    auto* pane = new QVBoxLayout(this);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->addWidget(m_scroll);

    showHeader();
    showCopies();
    showActions();
    showContent();
}

TemplateDetailView::~TemplateDetailView() = default;

// Creates the title lines empty; showHeader writes their texts, here at the start and after each
// change of record, copy or favorite state.
void TemplateDetailView::buildHeader()
{
    auto* block = new DetailTitleBlock;
    m_header = block;
    m_title = wrappingLabel(QString(), studioFont(TextStyle::title, QFont::Bold), false);
    m_title->setObjectName(QStringLiteral("templateTitle"));
    block->addLine(m_title);
    m_copyLine = secondaryText(QString());
    m_copyLine->setObjectName(QStringLiteral("templateCopyLine"));
    m_copyLine->setHidden(true);
    block->addLine(m_copyLine);
    m_subtitle = secondaryText(QString());
    m_subtitle->setObjectName(QStringLiteral("templateCategoryLine"));
    block->addLine(m_subtitle);
    m_favorite = symbolButton(QStringLiteral("Favorite"), QStringLiteral("star"),
                              QStringLiteral("templateFavoriteButton"));
    // Inside a dialog, an auto-default button could be pressed by the Return key while the focus
    // is elsewhere.
    m_favorite->setAutoDefault(false);
    connect(m_favorite, &QPushButton::clicked, this, &TemplateDetailView::toggleFavorite);
    block->addAction(m_favorite);
}

void TemplateDetailView::buildCopiesBlock()
{
    m_copiesBlock = new QWidget;
    m_copiesBlock->setObjectName(QStringLiteral("customizedCopiesBlock"));
    auto* column = new QVBoxLayout(m_copiesBlock);
    column->setContentsMargins(0, 0, 0, 14);
    column->setSpacing(6);
    column->addWidget(heading(QStringLiteral("Customized Copies")));
    m_copyList = new QListWidget;
    m_copyList->setObjectName(QStringLiteral("customizedCopiesList"));
    m_copyList->setAccessibleName(QStringLiteral("Customized Copies"));
    m_copyList->setSelectionMode(QAbstractItemView::SingleSelection);
    // A copy's line wraps where the pane is too narrow for it.
    m_copyList->setWordWrap(true);
    // Lays the rows out again when the list is resized, so wrapped lines follow the new width.
    m_copyList->setResizeMode(QListView::Adjust);
    m_copyList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_copyList->setSpacing(2);
    // Each choice shows its template at once, by mouse or by the arrow keys.
    connect(m_copyList, &QListWidget::currentRowChanged, this, [this](int row) {
        // The list reports row -1 when it has no current row, which is not a choice of the user.
        if (row < 0)
            return;
        // Row 0 stands for the library's own template, so copies are shifted by one: row 3 is
        // m_copies at index 2. A null pointer tells showCopy to return to the library's template.
        showCopy(row == 0 ? nullptr : m_copies.value(row - 1));
    });
    column->addWidget(m_copyList);
}

// Brings the list in line with m_copies and m_shownCopy. It can run again at no risk to the
// selection, because it sets the current row from m_shownCopy and not from what the list had
// before.
void TemplateDetailView::showCopies()
{
    m_copiesBlock->setVisible(!m_copies.isEmpty());
    if (m_copies.isEmpty())
        return;
    // The master's own template first, then the copies as given: newest first.
    QStringList texts;
    texts.append(m_template ? QStringLiteral("Library template\n") + m_template->templateId()
                            : QStringLiteral("Master concept\nNo detailed template"));
    for (const CraftTemplate* copy : std::as_const(m_copies))
        texts.append(copy->title() + QLatin1Char('\n') + copy->templateId() + QStringLiteral(" \u2022 created ")
                     + CalendarDates::abbreviatedDateAndShortTime(copy->createdAt()));
    // A copy at index 2 gets row 3, after the library's row. A copy that is not found gives -1 +
    // 1, which is row 0 again.
    const int current = m_shownCopy ? int(m_copies.indexOf(m_shownCopy)) + 1 : 0;
    // Clearing the list and setting its row would otherwise emit currentRowChanged, which calls
    // showCopy, which ends by calling this method again.
    const QSignalBlocker blocker(m_copyList);
    bool same = m_copyList->count() == texts.size();
    for (int i = 0; same && i < texts.size(); ++i)
        same = m_copyList->item(i)->text() == texts.at(i);
    // The rows are rebuilt only if a text or the count differs. This method also runs from inside
    // the list's own row-change signal, where clearing would delete the item just chosen.
    if (!same) {
        m_copyList->clear();
        for (const QString& text : std::as_const(texts)) {
            auto* item = new QListWidgetItem(text, m_copyList);
            item->setToolTip(text);
        }
    }
    m_copyList->setCurrentRow(current);
    // As tall as its rows, up to four; more scroll.
    const int rows = std::min<int>(int(texts.size()), 4);
    // sizeHintForRow gives -1 for a missing row, hence the lower bound of 1. With a hint of 36, a
    // spacing of 2 and a frame of 1, a row counts as 40, and six entries give a list of 4 * 40 + 2
    // + 2 = 164 pixels.
    const int rowHeight = std::max(m_copyList->sizeHintForRow(0), 1) + 2 * m_copyList->spacing();
    m_copyList->setFixedHeight(rows * rowHeight + 2 * m_copyList->frameWidth() + 2);
}

void TemplateDetailView::showHeader()
{
    const TemplateMasterRecord& master = *m_master;
    const QString bullet = QStringLiteral(" \u2022 ");
    const QString masterHeading = master.displayNumber() + QLatin1Char(' ') + master.title();
    // A copy shows as itself, so the owner can tell it from the library's template.
    if (m_shownCopy) {
        m_title->setText(m_shownCopy->title());
        m_copyLine->setText(QStringLiteral("Customized copy of ") + masterHeading + bullet
                            + m_shownCopy->templateId());
    } else {
        m_title->setText(masterHeading);
    }
    // The line keeps its last text after a return to the library's template, so it is hidden and
    // not merely left as it is.
    m_copyLine->setHidden(!m_shownCopy);
    m_subtitle->setText(rawValue(master.category()) + bullet + master.subcategory() + bullet
                        + master.recommendedMachineOrMethod());
    const bool favorite = master.isFavorite();
    m_favorite->setText(favorite ? QStringLiteral("Favorited") : QStringLiteral("Favorite"));
    m_favorite->setIcon(favorite ? symbolIcon(QStringLiteral("star.fill"), studioColor(StudioColor::yellow, palette()))
                                 : symbolIcon(QStringLiteral("star")));
}

// Chooses the buttons by what is shown: a copy, the library's template, or a master without one.
// If that kind has not changed the buttons stay, even for a different copy, since their handlers
// look up the template when pressed.
void TemplateDetailView::showActions()
{
    const ActionSet set = m_shownCopy ? ActionSet::copy
        : m_template                  ? ActionSet::libraryTemplate
                                      : ActionSet::masterOnly;
    if (set == m_actionSet)
        return;
    for (QPushButton* button : std::as_const(m_actions)) {
        m_actionGrid->removeWidget(button);
        button->hide();
        // Later: the button may be the one whose press led here.
        button->deleteLater();
    }
    m_actions.clear();
    m_actionSet = set;

    // Makes a button and gives it a parent, but neither places nor shows it; arrangeActions does
    // both once the whole set is known.
    auto add = [this](const QString& text, const QString& symbol, const QString& objectName,
                      std::function<void()> action) {
        QPushButton* button = symbolButton(text, symbol, objectName);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, std::move(action));
        button->setParent(m_actionRow);
        m_actions.append(button);
    };
    // Each press hands over the template shown at that moment.
    auto withTemplate = [this](std::function<void(const CraftTemplate&)> TemplateDetailCallbacks::*callback) {
        // Captures which member of m_callbacks to use, not the function stored there. The function
        // is read at the press, and if it is empty or no template is shown the press does nothing.
        return [this, callback] {
            if (CraftTemplate* shown = shownTemplate(); shown && m_callbacks.*callback)
                (m_callbacks.*callback)(*shown);
        };
    };
    if (set != ActionSet::masterOnly) {
        // A copy is already the owner's own: it is duplicated, not customized again.
        if (set == ActionSet::libraryTemplate)
            add(QStringLiteral("Customize Template"), QStringLiteral("slider.horizontal.3"),
                QStringLiteral("customizeTemplateButton"), withTemplate(&TemplateDetailCallbacks::onCustomize));
        // Customizing and duplicating run the same callback; a copy is offered this button alone
        // of the two.
        add(QStringLiteral("Duplicate Template"), QStringLiteral("plus.square.on.square"),
            QStringLiteral("duplicateTemplateButton"), withTemplate(&TemplateDetailCallbacks::onCustomize));
        add(QStringLiteral("Export JSON"), QStringLiteral("curlybraces"), QStringLiteral("exportTemplateJSONButton"),
            withTemplate(&TemplateDetailCallbacks::onExportJSON));
        add(QStringLiteral("Print Instructions"), QStringLiteral("printer"),
            QStringLiteral("printInstructionsButton"), withTemplate(&TemplateDetailCallbacks::onExportPacket));
    } else {
        add(QStringLiteral("Generate Local Detail"), QStringLiteral("doc.badge.plus"),
            QStringLiteral("generateLocalDetailButton"), [this] {
                if (m_callbacks.onCreateDetail)
                    m_callbacks.onCreateDetail();
            });
    }
    // Zero matches no real column count, so arrangeActions cannot return early and leave the new
    // buttons outside the grid.
    m_actionColumns = 0;
    arrangeActions();
}

// Sums the widths the buttons ask for and compares them with the page width less its margins. Four
// buttons of 150 with a spacing of 8 need 624 in one row and 308 in two columns. A page 656 wide
// leaves 624, so they share one row; at 400 it leaves 368, so they stand in pairs; at 330 it
// leaves 298, so they are stacked.
void TemplateDetailView::arrangeActions()
{
    // One row when every button fits at its own width, else two a row (four as 2 + 2),
    // else one a row.
    const QMargins margins = m_page->layout()->contentsMargins();
    const int available = m_page->width() - margins.left() - margins.right();
    int widest = 0;
    int together = 0;
    for (const QPushButton* button : std::as_const(m_actions)) {
        widest = std::max(widest, button->sizeHint().width());
        together += button->sizeHint().width() + m_actionGrid->horizontalSpacing();
    }
    const int columns = together - m_actionGrid->horizontalSpacing() <= available ? int(m_actions.size())
        : 2 * widest + m_actionGrid->horizontalSpacing() <= available                ? 2
                                                                                     : 1;
    // This runs on every resize of the page, and most steps of a drag change nothing about the
    // columns.
    if (columns == m_actionColumns)
        return;
    m_actionColumns = columns;
    for (QPushButton* button : std::as_const(m_actions))
        m_actionGrid->removeWidget(button);
    // The earlier arrangement left its stretch on the column after its last button. That column
    // may hold a button now, which would be pulled wide if the stretch stayed.
    for (int column = 0; column <= int(m_actions.size()); ++column)
        m_actionGrid->setColumnStretch(column, 0);
    for (qsizetype i = 0; i < m_actions.size(); ++i) {
        // Fills row by row: with two columns, the button at index 3 goes to row 1, column 1.
        m_actionGrid->addWidget(m_actions.at(i), int(i) / columns, int(i) % columns);
        m_actions.at(i)->show();
    }
    // Buttons keep their own width on one row; the space left goes after them.
    m_actionGrid->setColumnStretch(columns, 1);
}

bool TemplateDetailView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_page && event->type() == QEvent::Resize)
        arrangeActions();
    // The resize is only observed, not consumed, so the page still handles it and lays out its
    // children.
    return QWidget::eventFilter(watched, event);
}

// Takes over new records, in one of three ways. Another master starts afresh on the overview tab;
// the same master without the copy shown falls back to its library template; otherwise copy, tab
// and typed cost stay and only the data around them is refreshed.
void TemplateDetailView::setRecords(TemplateMasterRecord& master, CraftTemplate* detailedTemplate,
                                    QList<DuplicateReviewFlag*> duplicateFlags, QList<CraftTemplate*> customizedCopies)
{
    // Both answers are worked out before the members are overwritten and the copies moved away,
    // since afterwards the old and new state can no longer be compared. Masters are told apart by
    // address.
    const bool anotherMaster = &master != m_master;
    const bool shownCopyGone = m_shownCopy && !customizedCopies.contains(m_shownCopy);
    m_master = &master;
    m_template = detailedTemplate;
    m_flags = std::move(duplicateFlags);
    m_copies = std::move(customizedCopies);
    if (anotherMaster || !m_copies.contains(m_shownCopy))
        m_shownCopy = nullptr;
    if (anotherMaster) {
        discardTabs(true);
        // The tab is set directly, not through setSelectedTab, because that would build content
        // before the header, copies and actions have been updated. showContent runs once, further
        // down.
        m_selectedTab = TemplateDetailTab::overview;
        m_picker->setCurrentIndex(0);
        // The cost is only emptied here. appear fills it from the new template, called below if
        // the view is visible, or from showEvent when it next comes up.
        m_materialCostOverride.clear();
        m_pricingMessage.clear();
    } else if (shownCopyGone) {
        // The copy shown is gone: its figures and message go with it.
        discardTabs(true);
        m_pricingMessage.clear();
        const CraftTemplate* shown = shownTemplate();
        // By now m_shownCopy is null, so the figure is taken from the template that replaces the
        // lost copy.
        setMaterialCostOverride(shown ? localizedShortNumberText(shownContent().pricing.materialCost) : QString());
    }
    showHeader();
    showCopies();
    showActions();
    // With the same master the pricing tab is kept, so a cost being typed survives the refresh.
    // For another master the tabs were all discarded above.
    if (!anotherMaster)
        discardTabs(false);
    showContent();
    // A view that is already visible gets no show event for the change, so the work of showEvent
    // has to be done by hand.
    if (anotherMaster && isVisible())
        appear();
}

// Switches between the library's template, given as null, and one of the known copies; a pointer
// that is not in m_copies is ignored. The new copy is stored before anything is rebuilt, because
// the content, header and actions are all derived from it.
void TemplateDetailView::showCopy(CraftTemplate* copy)
{
    if (copy && !m_copies.contains(copy))
        return;
    if (copy != m_shownCopy && mayShowAnother()) {
        m_shownCopy = copy;
        discardTabs(true);
        m_pricingMessage.clear();
        const CraftTemplate* shown = shownTemplate();
        setMaterialCostOverride(shown ? localizedShortNumberText(shownContent().pricing.materialCost) : QString());
        showHeader();
        showActions();
        showContent();
        m_scroll->verticalScrollBar()->setValue(0);
    }
    // Also reached when mayShowAnother said no. The list has then already moved to the row the
    // user chose, and this sets it back to the copy still shown.
    showCopies();
}

void TemplateDetailView::setSelectedTab(TemplateDetailTab tab)
{
    m_selectedTab = tab;
    const auto cases = allCases<TemplateDetailTab>();
    const auto found = std::find(cases.begin(), cases.end(), tab);
    // Needed for calls that do not come from the picker, such as the one in mayShowAnother, so
    // that the picker agrees with the tab shown.
    m_picker->setCurrentIndex(int(found - cases.begin()));
    showContent();
    // Another tab starts at its top.
    m_scroll->verticalScrollBar()->setValue(0);
}

// The text lives in m_materialCostOverride, so it can be set before the pricing tab exists or
// after it was discarded. If the field is there it gets the same text and loses the message that
// belonged to the old one.
void TemplateDetailView::setMaterialCostOverride(const QString& text)
{
    m_materialCostOverride = text;
    if (m_overrideField) {
        showQuietly(m_overrideField, text);
        FieldMessage::clear(m_overrideField);
    }
}

void TemplateDetailView::appear()
{
    const CraftTemplate* shown = shownTemplate();
    // A refused text is left in place, together with its message, so that coming back to the pane
    // does not wipe what the user still has to correct.
    if (!holdsRefusedText())
        setMaterialCostOverride(shown ? localizedShortNumberText(shownContent().pricing.materialCost) : QString());
    m_master->setLastViewedAt(now());
}

bool TemplateDetailView::holdsRefusedText() const
{
    return !FormRefusals::refusedFields(tabView(TemplateDetailTab::pricing)).isEmpty();
}

// Tells whether the view may leave the template shown, which matters only while the pricing tab
// holds a refused text. Pricing is brought up first, so the field in question is on screen before
// m_staying decides.
bool TemplateDetailView::mayShowAnother()
{
    if (!holdsRefusedText())
        return true;
    if (m_selectedTab != TemplateDetailTab::pricing)
        setSelectedTab(TemplateDetailTab::pricing);
    return m_staying.mayGoOn(QStringLiteral("Not changed"));
}

void TemplateDetailView::toggleFavorite()
{
    m_master->setIsFavorite(!m_master->isFavorite());
    m_master->setUpdatedAt(now());
    showHeader();
}

// Prices the template again with the typed material cost. There are three checks, on the amount,
// the readability of the document and the size of the results, and each ends with a message before
// anything is written, so a failed run leaves the record as it was.
void TemplateDetailView::recalculatePricing(CraftTemplate& detailedTemplate)
{
    // An amount, read in the locale as every price is; the field says why a text is
    // refused and how to write it here.
    const NumberReading reading = readLocalizedCurrency(m_materialCostOverride);
    if (m_overrideField)
        FieldMessage::show(m_overrideField, reading.refusal);
    const std::optional<Decimal> materialCost = reading.value;
    if (!materialCost) {
        setPricingMessage(QStringLiteral("Enter a valid material cost."));
        if (m_overrideField)
            FormRefusals::focusField(m_overrideField);
        return;
    }
    // Writing the empty document plus new figures over unreadable data would lose the
    // whole template; leave it for the owner to restore instead.
    std::optional<DetailedCraftTemplateContent> content = detailedTemplate.readContent();
    if (!content) {
        setPricingMessage(QStringLiteral("Template content cannot be read; pricing was not recalculated."));
        return;
    }
    // Only the material cost comes from the field. Labor, fees, supplies, overhead and retail
    // price are those already stored in the document.
    const TemplatePricingRecord inputs = content->pricing;
    const TemplatePricingRecord priced = TemplatePricingService::calculate(
        *materialCost, inputs.packagingCost, inputs.laborMinutes, inputs.hourlyLaborValue, inputs.platformFees,
        inputs.paymentProcessingFees, inputs.shippingSupplyCost, inputs.overheadAllocation,
        inputs.suggestedRetailPrice);
    // Figures past what the amount fields keep are stored nowhere.
    const QString pastBound
        = amountPastBound({{QStringLiteral("the total cost"), priced.totalProductionCost},
                           {QStringLiteral("the gross profit"), priced.estimatedGrossProfit},
                           {QStringLiteral("the wholesale price"), priced.wholesalePrice},
                           {QStringLiteral("the premium price"), priced.premiumPersonalizedPrice},
                           {QStringLiteral("the minimum selling price"), priced.minimumSellingPrice}});
    if (!pastBound.isEmpty()) {
        setPricingMessage(QStringLiteral("Not calculated: ") + pastBound);
        return;
    }
    // Only the pricing part of the document is replaced; the other sections go back as they were
    // read.
    content->pricing = priced;
    detailedTemplate.setContent(*content, now);
    // The record holds these two figures outside the document as well, so they have to be written
    // together with it or the two would disagree.
    detailedTemplate.setEstimatedMaterialCost(*materialCost);
    detailedTemplate.setEstimatedGrossProfit(content->pricing.estimatedGrossProfit);
    detailedTemplate.setUpdatedAt(now());
    // Set without setPricingMessage, because showContent below already calls showPricing when
    // pricing is the chosen tab.
    m_pricingMessage = QStringLiteral("Pricing recalculated.");
    // The other tabs show the record's new figures when next chosen.
    discardTabs(false);
    showContent();
}

// Refreshes the pricing tab alone, which is enough for a message: the figures on the other tabs
// have not changed.
void TemplateDetailView::setPricingMessage(const QString& message)
{
    m_pricingMessage = message;
    showPricing();
}

void TemplateDetailView::copy(const QString& text)
{
    m_platform.clipboard().setText(text);
}

// Writes one labelled line per field in a fixed order. An empty field keeps its line, so the text
// has thirteen labels whatever the prompt contains.
QString TemplateDetailView::mockupPromptText(const TemplateMockupImagePrompt& prompt)
{
    const QStringList lines = {
        QStringLiteral("Craft type: ") + prompt.craftType,
        QStringLiteral("Materials: ") + prompt.materials,
        QStringLiteral("Colors: ") + prompt.colors,
        QStringLiteral("Personalization: ") + prompt.personalization,
        QStringLiteral("Setting: ") + prompt.setting,
        QStringLiteral("Lighting: ") + prompt.lighting,
        QStringLiteral("Camera angle: ") + prompt.cameraAngle,
        QStringLiteral("Styling: ") + prompt.styling,
        QStringLiteral("Background: ") + prompt.background,
        QStringLiteral("Scale reference: ") + prompt.scaleReference,
        QStringLiteral("Photography instructions: ") + prompt.photographyInstructions,
        QStringLiteral("Negative prompt: ") + prompt.negativePrompt,
        QStringLiteral("Aspect ratio: ") + prompt.aspectRatio,
    };
    return lines.join(QLatin1Char('\n'));
}

// Gives one line per material, such as "Felt: 2 sheets", with no line break after the last. No
// materials give an empty text.
QString TemplateDetailView::materialListText(const DetailedCraftTemplateContent& content)
{
    QStringList lines;
    for (const TemplateMaterialItem& material : content.materials)
        lines.append(material.materialName + QStringLiteral(": ") + material.quantity.svgNumber() + QLatin1Char(' ')
                     + material.unit);
    return lines.join(QLatin1Char('\n'));
}

// Pairs each heading with plain text. Features get a line each, keywords and tags are joined by
// commas, and an empty list still yields its section, with empty text.
QList<TemplateCopySection> TemplateDetailView::listingSections(const DetailedCraftTemplateContent& content)
{
    const TemplateProductListingCopy& listing = content.productListing;
    const QString comma = QStringLiteral(", ");
    return {
        {QStringLiteral("Title"), listing.productListingTitle},
        {QStringLiteral("Short Description"), listing.shortDescription},
        {QStringLiteral("Full Description"), listing.fullDescription},
        {QStringLiteral("Features"), listing.featureBullets.join(QLatin1Char('\n'))},
        {QStringLiteral("Keywords"), listing.searchKeywords.join(comma)},
        {QStringLiteral("Tags"), listing.marketplaceTags.join(comma)},
    };
}

// The Pinterest title and description share one section, divided by a line break that is there
// even if one of them is empty. Hashtags are joined by spaces exactly as stored.
QList<TemplateCopySection> TemplateDetailView::socialSections(const DetailedCraftTemplateContent& content)
{
    const TemplateSocialMediaContent& social = content.socialMedia;
    return {
        {QStringLiteral("Instagram"), social.instagramCaption},
        {QStringLiteral("Facebook"), social.facebookPost},
        {QStringLiteral("Pinterest"), social.pinterestTitle + QLatin1Char('\n') + social.pinterestDescription},
        {QStringLiteral("Short Video Hook"), social.shortVideoHook},
        {QStringLiteral("Hashtags"), social.hashtags.join(QLatin1Char(' '))},
    };
}

// Null means the tab has not been built or was discarded; ensureTab uses that as its test.
QWidget* TemplateDetailView::tabView(TemplateDetailTab tab) const
{
    const auto found = m_tabs.find(tab);
    return found == m_tabs.end() ? nullptr : found->second;
}

FactsGrid* TemplateDetailView::pricingFacts() const
{
    return qobject_cast<FactsGrid*>(m_pricingFacts);
}

void TemplateDetailView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each time the pane comes into view, not when its window is merely restored.
    if (!event->spontaneous())
        appear();
}

void TemplateDetailView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The tabs draw their colours for the palette they were built in.
    if (event->type() == QEvent::PaletteChange && m_content) {
        // The star takes its yellow from the palette, so the header has to be written again as
        // well as the tabs.
        showHeader();
        discardTabs(true);
        showContent();
    }
}

// Removes the built tabs, sparing the pricing tab unless pricingToo is set. It leaves a gap on the
// page, so callers follow it with showContent, which builds the selected tab again from current
// data.
void TemplateDetailView::discardTabs(bool pricingToo)
{
    for (auto it = m_tabs.begin(); it != m_tabs.end();) {
        if (it->first == TemplateDetailTab::pricing && !pricingToo) {
            ++it;
            continue;
        }
        QWidget* tab = it->second;
        m_content->removeWidget(tab);
        tab->hide();
        // Later: a button of the tab may be the one whose press led here.
        tab->deleteLater();
        // erase returns the entry after the removed one, so the iterator is advanced by hand only
        // for the pricing tab that is skipped.
        it = m_tabs.erase(it);
    }
    if (pricingToo) {
        // These belong to the pricing tab and would dangle once it is deleted. Null tells
        // setMaterialCostOverride and recalculatePricing that there is no field to write to.
        m_overrideField = nullptr;
        m_pricingFacts = nullptr;
        m_pricingMessageLabel = nullptr;
    }
}

// Puts the right body on the page: the master summary if no template is shown, otherwise the
// selected tab. The two exclude each other, so each path first clears away what the other left.
void TemplateDetailView::showContent()
{
    if (!shownTemplate()) {
        discardTabs(true);
        // The summary is built anew on every call, so it reflects the current master without any
        // comparison with the old one.
        QWidget* summary = buildMasterSummary();
        if (m_masterSummary) {
            replaceInLayout(m_masterSummary, summary);
        } else {
            m_masterSummary = summary;
            m_content->insertWidget(m_content->indexOf(m_copiesBlock) + 1, summary);
        }
        return;
    }
    if (m_masterSummary) {
        m_content->removeWidget(m_masterSummary);
        m_masterSummary->hide();
        m_masterSummary->deleteLater();
        m_masterSummary = nullptr;
    }
    // Has to come before the loop, which shows only tabs already in m_tabs.
    ensureTab(m_selectedTab);
    for (const auto& [tab, view] : m_tabs) {
        // Only what changes: a tab shown again after an explicit hide lays itself out at
        // once, at whatever size it has before the pane places it.
        const bool shown = tab == m_selectedTab;
        // Equal values mean the state is wrong: hidden though selected, or not hidden though
        // another tab is selected. isHidden is asked because isVisible is false for every tab
        // while the pane itself is not on screen.
        if (view->isHidden() == shown)
            view->setVisible(shown);
    }
    // The pricing tab may have been kept through a refresh, so its figures and message are updated
    // each time it is shown.
    if (m_selectedTab == TemplateDetailTab::pricing)
        showPricing();
}

// Returns the document of the template shown and reads it again only if the id or the stored bytes
// differ from last time. A template has to be shown, since the pointer is used unchecked. The
// reference is for immediate use: after a change of record, a later call may replace the document
// behind it.
const DetailedCraftTemplateContent& TemplateDetailView::shownContent() const
{
    const CraftTemplate* shown = shownTemplate();
    if (!m_shownContent || shown->id() != m_shownContentID || shown->contentData() != m_shownContentData) {
        m_shownContentID = shown->id();
        m_shownContentData = shown->contentData();
        m_shownContent = readDocument(*shown);
    }
    return *m_shownContent;
}

void TemplateDetailView::ensureTab(TemplateDetailTab tab)
{
    if (tabView(tab))
        return;
    // Building another tab needs the document, so a template has to be shown here; showContent has
    // made sure of that before calling.
    QWidget* made = tab == TemplateDetailTab::pricing ? pricingTab() : buildTab(tab, shownContent());
    // Spaces are taken out of the title, so a title of two words still gives an object name in one
    // piece.
    made->setObjectName(QStringLiteral("templateTab") + rawValue(tab).remove(QLatin1Char(' ')));
    if (tab != m_selectedTab)
        made->hide();
    // The last item is the stretch, so the tab goes in just before it. With the copies block and
    // the stretch alone, the count is 2 and the tab gets index 1.
    m_content->insertWidget(m_content->count() - 1, made);
    m_tabs[tab] = made;
}
