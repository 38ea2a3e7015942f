#include "ui/screens/promptlibrary/PromptLibraryView.h"

#include "core/TextComparison.h"
#include "models/AIPromptTemplate.h"
#include "platform/PlatformServices.h"
#include "services/ai/PromptTemplateLibrary.h"
#include "services/ai/PromptTemplateSeed.h"
#include "store/StoreContext.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/components/AdaptiveGridLayout.h"
#include "ui/components/FormControls.h"
#include "ui/components/PageHeader.h"
#include "ui/components/SearchFieldKeys.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/promptlibrary/PromptTemplateCards.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int minimumCardWidth = 260;
constexpr int cardGap = 14;
constexpr int searchMinimumWidth = 160;
constexpr int searchMaximumWidth = 360;

// A titled block of cards: the heading over a grid that holds them.
QWidget* cardSection(const QString& heading, const QString& objectName, QLabel*& headingLabel,
                     AdaptiveGridLayout*& grid)
{
    auto* section = new QWidget;
    section->setObjectName(objectName);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    headingLabel = plainLabel(heading, studioFont(TextStyle::title2, QFont::Bold));
    auto* cards = new QWidget;
    // Cards are added below the last a few at a time, and the section grows downwards:
    // only what that uncovers is painted, not every card already in view again.
    section->setAttribute(Qt::WA_StaticContents);
    cards->setAttribute(Qt::WA_StaticContents);
    grid = new AdaptiveGridLayout(minimumCardWidth, cardGap, cards);
    // Cards side by side share their row's top and bottom edges, whatever their text.
    grid->setItemsFillRowHeight(true);
    column->addWidget(headingLabel);
    column->addWidget(cards);
    return section;
}

template <typename Card>
QList<Card*> shownCards(const AdaptiveGridLayout* grid)
{
    QList<Card*> cards;
    for (int i = 0; i < grid->count(); ++i) {
        auto* card = static_cast<Card*>(grid->itemAt(i)->widget());
        if (card && !card->isHidden())
            cards.append(card);
    }
    return cards;
}

void showIf(QWidget* widget, bool shown)
{
    if (widget->isHidden() == shown)
        widget->setVisible(shown);
}

} // namespace

PromptLibraryView::PromptLibraryView(StudioEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_store(environment.store)
    , m_platform(environment.platform)
{
    m_addStarters = new QPushButton(QStringLiteral("Add Starters"));
    m_addStarters->setObjectName(QStringLiteral("addStartersButton"));
    m_addStarters->setAutoDefault(false);
    makeProminent(m_addStarters, QStringLiteral("plus"));
    connect(m_addStarters, &QPushButton::clicked, this, &PromptLibraryView::seedTemplates);

    m_statusLabel = plainLabel(QString(), studioFont(TextStyle::callout));
    m_statusLabel->setObjectName(QStringLiteral("promptLibraryStatusMessage"));
    makeSecondary(m_statusLabel);
    m_statusLabel->hide();

    QWidget* trailing = headerControls({m_addStarters, m_statusLabel}, 10);

    m_header = new PageHeader(
        QStringLiteral("Prompt Library"),
        QStringLiteral("Reusable prompt templates for project plans, customer proofs, product copy, pricing, and SVG "
                       "guardrails."),
        trailing);

    m_searchField = makeSearchField(QStringLiteral("Search prompt templates"),
                                    QStringLiteral("promptLibrarySearchField"), palette());
    m_searchField->setMinimumWidth(searchMinimumWidth);
    m_searchField->setMaximumWidth(searchMaximumWidth);
    m_searchField->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    installSearchFieldKeys(m_searchField, this);
    connect(m_searchField, &QLineEdit::textChanged, this, &PromptLibraryView::setSearchText);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(0, 0, 0, 0);
    searchRow->addWidget(m_searchField, 1);
    searchRow->addStretch(0);

    QLabel* savedHeading = nullptr;
    m_savedSection = cardSection(QStringLiteral("Saved Templates"), QStringLiteral("savedTemplatesSection"),
                                 savedHeading, m_savedGrid);
    m_starterSection = cardSection(QStringLiteral("Starter Templates"),
                                          QStringLiteral("starterTemplatesSection"), m_starterHeading, m_starterGrid);
    // Shown with its cards (see reload).
    m_starterSection->hide();

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("promptLibraryContent"));
    content->setAttribute(Qt::WA_StaticContents);
    auto* sections = new QVBoxLayout(content);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(18);
    sections->addWidget(m_savedSection);
    sections->addWidget(m_starterSection);
    sections->addStretch(1);

    m_scroll = pageScrollArea(content, QStringLiteral("promptLibraryScrollArea"));

    QVBoxLayout* column = pageColumn(this);
    column->addWidget(m_header);
    column->addLayout(searchRow);
    column->addWidget(m_scroll, 1);

    m_buildTimer = new QTimer(this);
    m_buildTimer->setSingleShot(true);
    m_buildTimer->setInterval(0);
    connect(m_buildTimer, &QTimer::timeout, this, [this] {
        // The starters first: then the end of the page is there, whatever the owner scrolls to.
        if (!startersBuilt())
            buildStarterCards(cardsPerTurn);
        else
            buildCards(cardsPerTurn);
        applySearch();
        buildCardsLater();
    });

    connect(&m_store, &StoreContext::objectsChanged, this, &PromptLibraryView::onObjectsChanged);
    reload();
}

QList<AIPromptTemplate*> PromptLibraryView::visibleTemplates() const
{
    QList<AIPromptTemplate*> visible;
    for (AIPromptTemplate* promptTemplate : m_templates) {
        if (promptTemplate->isArchived())
            continue;
        if (m_searchText.isEmpty() || containsIgnoringCase(promptTemplate->name(), m_searchText)
            || containsIgnoringCase(rawValue(promptTemplate->category()), m_searchText)
            || containsIgnoringCase(promptTemplate->purpose(), m_searchText))
            visible.append(promptTemplate);
    }
    return visible;
}

std::vector<const PromptTemplateSeed*> PromptLibraryView::visibleStarterTemplates() const
{
    std::vector<const PromptTemplateSeed*> visible;
    for (const PromptTemplateSeed& starter : PromptTemplateSeed::starters()) {
        if (m_searchText.isEmpty() || containsIgnoringCase(starter.name, m_searchText)
            || containsIgnoringCase(rawValue(starter.category), m_searchText)
            || containsIgnoringCase(starter.purpose, m_searchText)
            || containsIgnoringCase(starter.baseInstructions, m_searchText)
            || containsIgnoringCase(starter.outputRequirements, m_searchText))
            visible.push_back(&starter);
    }
    return visible;
}

void PromptLibraryView::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    showQuietly(m_searchField, text);
    applySearch();
}

QString PromptLibraryView::templateText(const AIPromptTemplate& promptTemplate) const
{
    return PromptTemplateLibrary::templateText(promptTemplate);
}

void PromptLibraryView::copy(const QString& text)
{
    m_platform.clipboard().setText(text);
    setStatusMessage(QStringLiteral("Prompt copied."));
}

void PromptLibraryView::save(const PromptTemplateSeed& starter)
{
    const QList<AIPromptTemplate*> existing = PromptTemplateLibrary::templatesByName(m_store);
    if (PromptTemplateLibrary::hasTemplateNamed(existing, starter.name)) {
        setStatusMessage(QStringLiteral("Template already saved."));
        return;
    }
    saveStarter(starter, existing);
    // The new card shows now rather than when the store announces the insert.
    reload();
}

void PromptLibraryView::seedTemplates()
{
    // The names as they were when the owner pressed the button; the starters' names
    // differ, so no name is saved twice in one run.
    const QList<AIPromptTemplate*> existing = PromptTemplateLibrary::templatesByName(m_store);
    int added = 0;
    for (const PromptTemplateSeed& starter : PromptTemplateSeed::starters()) {
        if (PromptTemplateLibrary::hasTemplateNamed(existing, starter.name))
            continue;
        saveStarter(starter, existing);
        ++added;
    }
    setStatusMessage(added > 0 ? QStringLiteral("Added %1 starter templates.").arg(added)
                               : QStringLiteral("Starter templates are already saved."));
    reload();
}

void PromptLibraryView::saveStarter(const PromptTemplateSeed& starter, const QList<AIPromptTemplate*>&)
{
    PromptTemplateLibrary::insertStarter(m_store, starter, now);
    setStatusMessage(QStringLiteral("Saved ") + starter.name + QLatin1Char('.'));
}

void PromptLibraryView::setStatusMessage(const QString& message)
{
    m_statusMessage = message;
    m_statusLabel->setText(message);
    showIf(m_statusLabel, !message.isEmpty());
}

void PromptLibraryView::onObjectsChanged(const QString& entityName)
{
    if (entityName == AIPromptTemplate::staticEntityInfo().name())
        reload();
}

void PromptLibraryView::reload()
{
    m_templates = PromptTemplateLibrary::templatesByName(m_store);
    QSet<QUuid> present;
    m_cardsToBuild.clear();
    for (AIPromptTemplate* promptTemplate : std::as_const(m_templates)) {
        present.insert(promptTemplate->id());
        if (SavedPromptTemplateCard* card = m_savedCards.value(promptTemplate->id()))
            card->refresh();
        else if (!promptTemplate->isArchived()) // an archived one is never listed again: no card to build
            m_cardsToBuild.append(promptTemplate);
    }
    // A record removed by some other means takes its card with it.
    for (auto it = m_savedCards.begin(); it != m_savedCards.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        m_savedGrid->removeWidget(it.value());
        it.value()->hide();
        it.value()->deleteLater();
        it = m_savedCards.erase(it);
    }
    buildCards(cardsAtOnce);
    // The starters sit below the saved cards: built now only when the saved ones leave
    // room for them in the first picture, else in the next turn.
    if (m_cardsToBuild.isEmpty())
        buildStarterCards();
    applySearch();
    buildCardsLater();
}

void PromptLibraryView::buildStarterCards(std::size_t limit)
{
    const std::vector<PromptTemplateSeed>& starters = PromptTemplateSeed::starters();
    const std::size_t end = std::min(starters.size(), m_starterCards.size() + limit);
    for (std::size_t i = m_starterCards.size(); i < end; ++i) {
        const PromptTemplateSeed& starter = starters[i];
        auto* card = new StarterPromptTemplateCard(
            starter, [this, &starter] { copy(starter.promptText()); }, [this, &starter] { save(starter); });
        card->setObjectName(QStringLiteral("StarterPromptTemplateCard"));
        m_starterGrid->addWidget(card); // shown or hidden by the search

        m_starterCards.push_back(card);
    }
    m_starterSection->show();
}

bool PromptLibraryView::startersBuilt() const
{
    return m_starterCards.size() == PromptTemplateSeed::starters().size();
}

void PromptLibraryView::buildCards(int limit)
{
    int built = 0;
    while (!m_cardsToBuild.isEmpty() && built < limit) {
        AIPromptTemplate* promptTemplate = m_cardsToBuild.takeFirst();
        if (m_savedCards.contains(promptTemplate->id()))
            continue;
        auto* card = new SavedPromptTemplateCard(*promptTemplate,
                                                 [this, promptTemplate] { copy(templateText(*promptTemplate)); });
        card->setObjectName(QStringLiteral("SavedPromptTemplateCard"));
        // Shown or hidden by the search. Not hidden here: a card shown again after an
        // explicit hide lays itself out at once, at the size of a card without a place.
        m_savedGrid->addWidget(card);
        m_savedCards.insert(promptTemplate->id(), card);
        ++built;
    }
    QList<QWidget*> order;
    order.reserve(m_savedCards.size());
    for (const AIPromptTemplate* promptTemplate : std::as_const(m_templates)) {
        if (SavedPromptTemplateCard* card = m_savedCards.value(promptTemplate->id()))
            order.append(card);
    }
    m_savedGrid->setOrder(order);
}

void PromptLibraryView::buildCardsLater()
{
    // Not before the page is painted: a turn queued while it is being built would come
    // ahead of its first picture.
    if (!m_painted || !hasCardsToBuild() || m_buildTimer->isActive())
        return;
    m_buildTimer->start();
}

void PromptLibraryView::buildRemainingCards()
{
    buildCards(int(m_cardsToBuild.size()));
    buildStarterCards();
    applySearch();
}

void PromptLibraryView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_painted)
        return;
    m_painted = true;
    buildCardsLater();
}

void PromptLibraryView::applySearch()
{
    const QList<AIPromptTemplate*> visible = visibleTemplates();
    const QSet<AIPromptTemplate*> listed(visible.begin(), visible.end());
    // A card that goes while the owner works in it (ticking Archive) hands the focus to
    // the card now in its place, not to whatever the window would pick.
    const QWidget* focused = QApplication::focusWidget();
    int focusedPlace = -1;
    for (int i = 0; i < m_savedGrid->count(); ++i) {
        auto* card = static_cast<SavedPromptTemplateCard*>(m_savedGrid->itemAt(i)->widget());
        const bool shown = listed.contains(&card->promptTemplate());
        if (!shown && focused && card->isAncestorOf(focused))
            focusedPlace = i;
        showIf(card, shown);
    }
    showIf(m_savedSection, !visible.isEmpty());
    if (focusedPlace >= 0)
        focusCardNear(focusedPlace);

    const std::vector<const PromptTemplateSeed*> starters = visibleStarterTemplates();
    for (StarterPromptTemplateCard* card : m_starterCards)
        showIf(card, std::find(starters.begin(), starters.end(), &card->starter()) != starters.end());

    // Cards shown and hidden change how tall the grids are at their width. Left to the
    // event loop that news climbs one level per turn, and a frame could show the page
    // half laid out; settle it from the grids outwards now. A page not shown yet has no
    // width of its own: it is laid out once, when it is shown at the window's width.
    if (!isVisible())
        return;
    for (QLayout* layout : {static_cast<QLayout*>(m_savedGrid), static_cast<QLayout*>(m_starterGrid),
                            m_savedSection->layout(), m_starterSection->layout(),
                            m_scroll->widget()->layout()})
        layout->activate();
}

void PromptLibraryView::focusCardNear(int place)
{
    const int count = m_savedGrid->count();
    for (int i = place + 1; i < count + place + 1; ++i) {
        auto* card = static_cast<SavedPromptTemplateCard*>(m_savedGrid->itemAt(i % count)->widget());
        if (!card->isHidden()) {
            card->nameField()->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    m_searchField->setFocus(Qt::OtherFocusReason);
}

QList<SavedPromptTemplateCard*> PromptLibraryView::shownSavedCards() const
{
    return m_savedSection->isHidden() ? QList<SavedPromptTemplateCard*>()
                                      : shownCards<SavedPromptTemplateCard>(m_savedGrid);
}

QList<StarterPromptTemplateCard*> PromptLibraryView::shownStarterCards() const
{
    return shownCards<StarterPromptTemplateCard>(m_starterGrid);
}
