/*
 * Builds the cards of the prompt library on a shared rounded panel that lays its rows in one
 * column. A saved card is tied to a live record: typing and ticking write straight into it, and
 * refresh() brings values back the other way, so the two directions must not set each other off. A
 * starter card only displays its seed and is filled once, in its constructor. Copy and Save do no
 * work here but call the functions handed in by whoever made the card. Both cards hold their
 * record or seed by reference, so it has to outlive them.
 */
#include "ui/screens/promptlibrary/PromptTemplateCards.h"

#include "models/AIPromptTemplate.h"
#include "services/ai/PromptTemplateSeed.h"
#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/components/FormControls.h"
#include "ui/components/DeferredTextEdit.h"
#include "ui/components/LineLimitedLabel.h"
#include "ui/components/Materials.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/TextLabels.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shared by both kinds of card, so that saved and starter cards in the library keep the same edges
// and rhythm.
constexpr int cardInset = 14;
constexpr int cardSpacing = 10;
constexpr qreal cornerRadius = 8;

// The star is as tall as a line of the headline font, the font of the title beside it, so it does
// not make the title row of a starter taller.
QLabel* makeFavoriteStar()
{
    auto* star = new QLabel;
    star->setObjectName(QStringLiteral("favoriteStar"));
    const int size = QFontMetrics(studioFont(TextStyle::headline)).height();
    star->setPixmap(symbolPixmap(QStringLiteral("star.fill"), size, studioColor(StudioColor::yellow),
                                 star->devicePixelRatioF()));
    star->setAccessibleName(QStringLiteral("Favorite"));
    return star;
}

// The text is the category's raw value, which refresh() later compares with the badge's text to
// see whether the category changed.
StatusBadge* makeCategoryBadge(AIPromptTemplateCategory category)
{
    auto* badge = new StatusBadge(rawValue(category), studioColor(StudioColor::blue));
    badge->setObjectName(QStringLiteral("categoryBadge"));
    return badge;
}

} // namespace

// ---------------------------------------------------------------------------
// PromptTemplateCardFrame

PromptTemplateCardFrame::PromptTemplateCardFrame(QWidget* parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(cardInset, cardInset, cardInset, cardInset);
    m_column->setSpacing(cardSpacing);
    // Expanding across lets the card fill its grid column, while Preferred down lets it grow past
    // its natural height when a neighbour in the row is taller.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Returns a layout without a parent, which the caller must add to column(); that also makes the
// card the parent of the title and the star. The star is made even when `favorite` is false, so
// that a saved card can show it later without rebuilding the row. Call it once per card, since
// m_star keeps just the last star made.
QHBoxLayout* PromptTemplateCardFrame::titleRow(QWidget* title, bool favorite)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The stretch gives the title all the spare width and leaves the star at the trailing edge; a
    // hidden star takes no room.
    row->addWidget(title, 1);
    m_star = makeFavoriteStar();
    // Hidden now or shown with the card: the star has no parent yet, and showing a
    // widget without one opens it as a window of its own.
    if (!favorite)
        m_star->hide();
    row->addWidget(m_star, 0, Qt::AlignVCenter);
    return row;
}

void PromptTemplateCardFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintThinMaterial(painter, rect(), palette(), cornerRadius);
}

// ---------------------------------------------------------------------------
// SavedPromptTemplateCard

SavedPromptTemplateCard::SavedPromptTemplateCard(AIPromptTemplate& promptTemplate, std::function<void()> copy,
                                                 QWidget* parent)
    : PromptTemplateCardFrame(parent)
    , m_template(promptTemplate)
{
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("templateNameField"));
    m_name->setPlaceholderText(QStringLiteral("Name"));
    m_name->setAccessibleName(QStringLiteral("Name"));
    m_name->setFont(studioFont(TextStyle::headline));
    // textEdited comes from the owner's typing and not from setText(), so filling the field from
    // the record does not write back into it.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) { m_template.setName(text); });

    m_category = makeCategoryBadge(m_template.category());

    m_purpose = new DeferredTextEdit(2, 4);
    m_purpose->setObjectName(QStringLiteral("templatePurposeField"));
    m_purpose->setPlaceholderText(QStringLiteral("Purpose"));
    m_purpose->setAccessibleName(QStringLiteral("Purpose"));
    connect(m_purpose, &DeferredTextEdit::textEdited, this, [this](const QString& text) { m_template.setPurpose(text); });

    m_instructions = new DeferredTextEdit(4, 8);
    m_instructions->setObjectName(QStringLiteral("templateInstructionsField"));
    m_instructions->setPlaceholderText(QStringLiteral("Instructions"));
    m_instructions->setAccessibleName(QStringLiteral("Instructions"));
    connect(m_instructions, &DeferredTextEdit::textEdited, this,
            [this](const QString& text) { m_template.setBaseInstructions(text); });

    m_copy = symbolButton(QStringLiteral("Copy"), QStringLiteral("doc.on.doc"), QStringLiteral("copyTemplateButton"));
    // Within a dialog, Return typed in a field could otherwise press this button.
    m_copy->setAutoDefault(false);
    // The function moves into the connection and lives as long as the button and the card. It must
    // not be empty: calling an empty std::function throws.
    connect(m_copy, &QPushButton::clicked, this, [copy = std::move(copy)] { copy(); });
    m_favorite = new QCheckBox(QStringLiteral("Favorite"));
    m_favorite->setObjectName(QStringLiteral("favoriteToggle"));
    // clicked, not toggled: setChecked() in refresh() emits toggled, and showing the record would
    // then count as an edit of it.
    connect(m_favorite, &QCheckBox::clicked, this, [this](bool checked) { m_template.setIsFavorite(checked); });
    m_archive = new QCheckBox(QStringLiteral("Archive"));
    m_archive->setObjectName(QStringLiteral("archiveToggle"));
    // Just sets the mark. The card does not hide itself; taking it off the list is left to the
    // code that owns the cards.
    connect(m_archive, &QCheckBox::clicked, this, [this](bool checked) { m_template.setIsArchived(checked); });

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(12);
    actions->addWidget(m_copy);
    actions->addWidget(m_favorite);
    actions->addWidget(m_archive);
    actions->addStretch(1);

    // titleRow() creates m_star, which refresh() uses without a check, so this must come before
    // the refresh() at the end.
    column()->addLayout(titleRow(m_name, m_template.isFavorite()));
    // An alignment keeps the badge at its own width instead of stretching it over the column.
    column()->addWidget(m_category, 0, Qt::AlignLeading);
    column()->addWidget(m_purpose);
    column()->addWidget(m_instructions);
    // A card stretched to its row's height keeps its buttons at the bottom edge.
    column()->addStretch(1);
    column()->addLayout(actions);
    refresh();
}

// Copies from the record to the widgets, never back. Focus is tested for each field on its own:
// while the owner types in the purpose, a new name or favourite mark still appears.
void SavedPromptTemplateCard::refresh()
{
    // Setting the text under the owner's hands would move the cursor and drop the selection.
    if (!m_name->hasFocus())
        ::showQuietly(m_name, m_template.name());
    const QString category = rawValue(m_template.category());
    // The badge is touched only when its text differs, and gets its own colour back because the
    // category has no effect on it.
    if (m_category->text() != category)
        m_category->setStatus(category, m_category->color());
    // A field the owner is typing in keeps its text.
    if (!m_purpose->hasFocus())
        m_purpose->setText(m_template.purpose());
    if (!m_instructions->hasFocus())
        m_instructions->setText(m_template.baseInstructions());
    // By now the star is a child of the card through the title row, so making it visible cannot
    // open a window of its own.
    m_star->setVisible(m_template.isFavorite());
    m_favorite->setChecked(m_template.isFavorite());
    m_archive->setChecked(m_template.isArchived());
}

// ---------------------------------------------------------------------------
// StarterPromptTemplateCard

StarterPromptTemplateCard::StarterPromptTemplateCard(const PromptTemplateSeed& starter, std::function<void()> copy,
                                                     std::function<void()> save, QWidget* parent)
    : PromptTemplateCardFrame(parent)
    , m_starter(starter)
{
    // These labels have no refresh(): the texts are read here once, so a change to the seed would
    // need a new card.
    m_name = wrappingLabel(starter.name, studioFont(TextStyle::headline), false);
    m_name->setObjectName(QStringLiteral("starterNameLabel"));
    m_category = makeCategoryBadge(starter.category);
    m_purpose = wrappingLabel(starter.purpose, studioFont(TextStyle::body), false);
    m_purpose->setObjectName(QStringLiteral("starterPurposeLabel"));
    makeSecondary(m_purpose);
    m_output = new LineLimitedLabel(starter.outputRequirements, 3);
    m_output->setObjectName(QStringLiteral("starterOutputLabel"));
    m_output->setFont(studioFont(TextStyle::callout));
    // The label is limited to 3 lines, so the tooltip carries the full text of longer
    // requirements.
    m_output->setToolTip(starter.outputRequirements);

    m_copy = symbolButton(QStringLiteral("Copy"), QStringLiteral("doc.on.doc"), QStringLiteral("copyStarterButton"));
    m_copy->setAutoDefault(false);
    connect(m_copy, &QPushButton::clicked, this, [copy = std::move(copy)] { copy(); });
    m_save = symbolButton(QStringLiteral("Save"), QStringLiteral("square.and.arrow.down"),
                          QStringLiteral("saveStarterButton"));
    m_save->setAutoDefault(false);
    // As with Copy, the function must be callable. The card does not look for an existing template
    // of that name; that is up to the function.
    connect(m_save, &QPushButton::clicked, this, [save = std::move(save)] { save(); });
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(8);
    actions->addWidget(m_copy);
    actions->addWidget(m_save);
    actions->addStretch(1);

    column()->addLayout(titleRow(m_name, starter.isFavorite));
    column()->addWidget(m_category, 0, Qt::AlignLeading);
    column()->addWidget(m_purpose);
    column()->addWidget(m_output);
    // Takes the spare height, so the buttons of cards in the same row line up at the bottom
    // whatever the length of their texts.
    column()->addStretch(1);
    column()->addLayout(actions);
}
