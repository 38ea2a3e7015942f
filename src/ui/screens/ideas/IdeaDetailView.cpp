/*
 * Binds a form to one idea record and keeps the two in step in both directions. The constructor
 * makes the inputs through helpers that also connect each input's change signal to a setter of the
 * record, so a keystroke or a pick is written at once. refresh() runs the other way, from the
 * record's getters into the inputs, and must not count as an edit: line fields and the picker
 * listen to signals that code does not trigger, while the multi-line editors check m_refreshing.
 * The record is held by reference and has to outlive the widget.
 */
#include "ui/screens/ideas/IdeaDetailView.h"

#include "core/CalendarDates.h"
#include "models/AIProjectIdea.h"
#include "ui/StudioStyle.h"
#include "ui/components/FormControls.h"
#include "ui/components/FormSection.h"
#include "ui/components/GrowingTextEdit.h"
#include "ui/components/Materials.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/TextLabels.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Lines a growing field shows before it scrolls.
constexpr int growingFieldLines = 12;

// Shows the record's text in a field that shows something else; leaves it alone otherwise.
void showText(QLineEdit* field, const QString& text)
{
    // setText() discards the cursor position, the selection and the undo history, so equal text is
    // skipped. After a real change the cursor goes to the start, so that a long text shows its
    // beginning rather than its end.
    if (field->text() != text) {
        field->setText(text);
        field->setCursorPosition(0);
    }
}

void showText(QPlainTextEdit* editor, const QString& text)
{
    // setPlainText() also resets cursor and undo history, and it emits textChanged just as typing
    // does. That is why refresh() raises m_refreshing around these calls.
    if (editor->toPlainText() != text)
        editor->setPlainText(text);
}

// The picker's entry for a stored status text: an exact match, or none.
int statusIndex(const QString& rawText)
{
    // The position found here is used as an index into the status picker, so it fits only while
    // the picker lists the statuses in the order of allCases().
    const std::vector<AIProjectStatus> cases = allCases<AIProjectStatus>();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (rawValue(cases[i]) == rawText)
            return int(i);
    }
    // A QComboBox takes -1 as "nothing chosen". The unknown text itself stays in the record until
    // the owner picks an entry.
    return -1;
}

} // namespace

// The refresh() at the end dereferences the fields without null checks, so a field it shows has to
// be created before that call. Widgets made here without a parent get one when they are put into a
// layout of this view.
IdeaDetailView::IdeaDetailView(AIProjectIdea& idea, QWidget* parent)
    : QWidget(parent)
    , m_idea(idea)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);

    // Header: the title field and the day of the last change, Archive at the right.
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(6);
    m_title = lineField(QStringLiteral("ideaTitleField"), &AIProjectIdea::setTitle);
    m_title->setPlaceholderText(tr("Idea title"));
    m_title->setAccessibleName(tr("Idea title"));
    m_title->setFrame(false);
    m_title->setFont(studioFont(TextStyle::title, QFont::Bold));
    // Plain style: the title reads as a heading, not as a boxed field.
    QPalette plain = m_title->palette();
    plain.setColor(QPalette::Base, Qt::transparent);
    m_title->setPalette(plain);
    // Without a frame the field would show its focus only by the cursor.
    m_title->setProperty(focusRingProperty, true);
    titles->addWidget(m_title);
    m_date = plainLabel(QString(), studioFont(TextStyle::callout));
    m_date->setObjectName(QStringLiteral("ideaDateLabel"));
    makeSecondary(m_date);
    titles->addWidget(m_date);
    header->addLayout(titles, 1);
    m_archive = destructiveButton(tr("Archive"), QStringLiteral("archivebox"), QStringLiteral("archiveIdeaButton"));
    // Inside a dialog, an auto-default button can be pressed by Return typed in another field;
    // switched off, Return in the title does not archive the idea.
    m_archive->setAutoDefault(false);
    connect(m_archive, &QPushButton::clicked, this, &IdeaDetailView::archiveRequested);
    header->addWidget(m_archive, 0, Qt::AlignTop);
    column->addLayout(header);

    auto* project = new FormSection(tr("Project"));
    m_description = textEditor(new GrowingTextEdit(1, growingFieldLines), QStringLiteral("ideaDescriptionField"),
                               &AIProjectIdea::setOriginalDescription);
    project->addRow(tr("Description"), m_description);
    m_product = lineField(QStringLiteral("ideaProductField"), &AIProjectIdea::setProductContext);
    project->addRow(tr("Product"), m_product);
    m_customerContext = lineField(QStringLiteral("ideaCustomerContextField"), &AIProjectIdea::setCustomerContext);
    project->addRow(tr("Customer context"), m_customerContext);
    m_occasion = lineField(QStringLiteral("ideaOccasionField"), &AIProjectIdea::setOccasion);
    project->addRow(tr("Occasion"), m_occasion);
    // Tags are edited as the single raw text the record stores, so a half-typed entry is kept
    // exactly as typed.
    m_tags = lineField(QStringLiteral("ideaTagsField"), &AIProjectIdea::setTagsRawValue);
    project->addRow(tr("Tags"), m_tags);
    m_status = rawValuePicker<AIProjectStatus>(QStringLiteral("ideaStatusPicker"));
    // Only the owner's choice writes; the raw text goes straight into the record, so
    // the date of the last change stays as it is.
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        // The entry's visible text is what gets stored, so the entries must remain the raw values:
        // statusIndex() would not find a translated one again.
        if (index >= 0)
            m_idea.setStatusRawValue(m_status->itemText(index));
    });
    project->addRow(tr("Status"), m_status);

    auto* prompt = new FormSection(tr("Prompt"));
    m_prompt = textEditor(new QPlainTextEdit, QStringLiteral("ideaPromptEditor"), &AIProjectIdea::setFinalPrompt);
    // The system's fixed-width family at the body style's size. studioFont() has to give a size in
    // points here, as pointSizeF() is -1 for a font sized in pixels.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(studioFont(TextStyle::body).pointSizeF());
    m_prompt->setFont(mono);
    m_prompt->setMinimumHeight(180);
    m_prompt->setAccessibleName(tr("Prompt"));
    prompt->addWideRow(m_prompt);

    auto* proof = new FormSection(tr("Proof and Pricing"));
    m_proofWording = textEditor(new GrowingTextEdit(1, growingFieldLines), QStringLiteral("ideaProofWordingField"),
                                &AIProjectIdea::setProofWording);
    proof->addRow(tr("Proof wording"), m_proofWording);
    m_pricingNotes = textEditor(new GrowingTextEdit(1, growingFieldLines), QStringLiteral("ideaPricingNotesField"),
                                &AIProjectIdea::setPricingNotes);
    proof->addRow(tr("Pricing notes"), m_pricingNotes);

    auto* response = new FormSection(tr("Response Workspace"));
    m_responseWorkspace = textEditor(new QPlainTextEdit, QStringLiteral("ideaResponseWorkspaceEditor"),
                                     &AIProjectIdea::setResponseWorkspace);
    m_responseWorkspace->setMinimumHeight(140);
    m_responseWorkspace->setAccessibleName(tr("Response Workspace"));
    response->addWideRow(m_responseWorkspace);

    const QList<FormSection*> sections{project, prompt, proof, response};
    FormSection::alignLabelColumns(sections);
    for (FormSection* section : sections)
        column->addWidget(section);

    // The cards show the concepts as they were when the view was built; refresh() leaves them
    // alone.
    m_concepts = buildConcepts();
    if (m_concepts)
        column->addWidget(m_concepts);
    // The stretch takes up spare height, so the sections stay together at the top.
    column->addStretch(1);

    refresh();
}

QLineEdit* IdeaDetailView::lineField(const QString& objectName, void (AIProjectIdea::*setter)(const QString&))
{
    QLineEdit* field = textField(QString(), objectName);
    // textEdited is emitted for typing but not for setText(), so refresh() can fill these fields
    // without a check. Typing "A" into an empty Product field calls setProductContext("A").
    connect(field, &QLineEdit::textEdited, this, [this, setter](const QString& text) { (m_idea.*setter)(text); });
    return field;
}

// A template so that the caller gets its own editor type back: a GrowingTextEdit can go straight
// into a GrowingTextEdit member.
template <typename Editor>
Editor* IdeaDetailView::textEditor(Editor* editor, const QString& objectName,
                                   void (AIProjectIdea::*setter)(const QString&))
{
    editor->setObjectName(objectName);
    editor->setTabChangesFocus(true);
    // QPlainTextEdit has no signal for the owner's edits alone; textChanged also follows
    // setPlainText(). Without the flag, refresh() would write each text it shows back into the
    // record.
    connect(editor, &QPlainTextEdit::textChanged, this, [this, editor, setter] {
        if (!m_refreshing)
            (m_idea.*setter)(editor->toPlainText());
    });
    return editor;
}

QWidget* IdeaDetailView::buildConcepts()
{
    const QList<AIConceptRecommendation> concepts = m_idea.generatedConcepts();
    if (concepts.isEmpty())
        return nullptr;
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("ideaConceptsSection"));
    auto* stack = new QVBoxLayout(section);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    stack->addWidget(plainLabel(tr("Concepts"), studioFont(TextStyle::headline)));
    // The trailing underscore is needed because "concept" is a keyword since C++20.
    for (const AIConceptRecommendation& concept_ : concepts) {
        auto* card = new ThinMaterialPanel;
        card->setObjectName(QStringLiteral("ideaConceptCard"));
        auto* lines = new QVBoxLayout(card);
        lines->setContentsMargins(14, 14, 14, 14);
        lines->setSpacing(6);
        auto* top = new QHBoxLayout;
        top->setSpacing(8);
        top->addWidget(wrappingLabel(concept_.name, studioFont(TextStyle::headline), false), 1);
        auto* tier = new StatusBadge(concept_.tier, studioColor(StudioColor::blue));
        // The list merely points at badges that their cards own. It is appended to and not
        // cleared, which holds because the constructor is the sole caller; a second call would
        // leave the first set in it.
        m_conceptBadges.append(tier);
        top->addWidget(tier, 0, Qt::AlignTop);
        lines->addLayout(top);
        lines->addWidget(wrappingLabel(concept_.summary, studioFont(TextStyle::body)));
        QLabel* pricing = wrappingLabel(concept_.pricingNote, studioFont(TextStyle::callout));
        makeSecondary(pricing);
        lines->addWidget(pricing);
        stack->addWidget(card);
    }
    return section;
}

void IdeaDetailView::refresh()
{
    // The flag must be lowered again on each way out. An early return before the last line would
    // make the multi-line editors ignore everything typed afterwards.
    m_refreshing = true;
    showText(m_title, m_idea.title());
    m_date->setText(CalendarDates::longDate(m_idea.dateModified()));
    showText(m_description, m_idea.originalDescription());
    showText(m_product, m_idea.productContext());
    showText(m_customerContext, m_idea.customerContext());
    showText(m_occasion, m_idea.occasion());
    showText(m_tags, m_idea.tagsRawValue());
    const int status = statusIndex(m_idea.statusRawValue());
    if (m_status->currentIndex() != status) {
        // setCurrentIndex() does not emit activated, so the record would not be written in any
        // case; the blocker also keeps currentIndexChanged from reaching listeners.
        const QSignalBlocker blocker(m_status);
        m_status->setCurrentIndex(status);
    }
    showText(m_prompt, m_idea.finalPrompt());
    showText(m_proofWording, m_idea.proofWording());
    showText(m_pricingNotes, m_idea.pricingNotes());
    showText(m_responseWorkspace, m_idea.responseWorkspace());
    m_refreshing = false;
}
