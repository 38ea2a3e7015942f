#pragma once

// The "Prompt Library" section: the owner's saved prompt templates as editable cards
// and the five starters as read-only ones, a search over both, copying any of them
// as one prompt, and saving starters into the library.
//
// A library of hundreds of templates opens in one frame: the page builds the cards of
// the first templates at once (enough to fill a large window) and the others a few at a
// time in the turns after its first paint, so the window answers meanwhile. The starters
// below them come in the first of those turns, or at once when the saved cards are few.

#include "core/StudioClock.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <cstdint>
#include <vector>

class AdaptiveGridLayout;
class AIPromptTemplate;
class PageHeader;
class PlatformServices;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class SavedPromptTemplateCard;
class StarterPromptTemplateCard;
class StoreContext;
struct PromptTemplateSeed;
struct StudioEnvironment;

class PromptLibraryView : public QWidget {
    Q_OBJECT
public:
    explicit PromptLibraryView(StudioEnvironment& environment, QWidget* parent = nullptr);

    // Where a saved starter's dates come from.
    StudioClock now = systemNow;

    // Every saved template, archived ones included, by name (letter case counts).
    const QList<AIPromptTemplate*>& templates() const { return m_templates; }
    // The templates listed: not archived and, with a search, matching it in name,
    // category or purpose.
    QList<AIPromptTemplate*> visibleTemplates() const;
    // The starters listed: all of them without a search, else those matching it in
    // name, category, purpose, instructions or output requirements.
    std::vector<const PromptTemplateSeed*> visibleStarterTemplates() const;

    const QString& searchText() const { return m_searchText; }
    // Taken as typed: blanks count, nothing is trimmed.
    void setSearchText(const QString& text);
    const QString& statusMessage() const { return m_statusMessage; }

    QString templateText(const AIPromptTemplate& promptTemplate) const;
    // Puts the text on the clipboard and says so.
    void copy(const QString& text);
    // Saves the starter as a new template unless one (archived or not) has exactly its name.
    void save(const PromptTemplateSeed& starter);
    // Saves every starter whose name no template has yet, and reports how many.
    void seedTemplates();

    // Reads the templates again and brings the cards in line with them.
    void reload();

    // Cards built at once when the page opens or the templates change (the first
    // picture), then in each later turn until every listed template has its card. Each
    // card takes a few milliseconds to build and lay out: a later turn stays well within
    // a frame, so the window answers the owner between them.
    static constexpr int cardsAtOnce = 6;
    static constexpr int cardsPerTurn = 2;
    // Whether some listed templates, or the starters, are still waiting for their cards.
    bool hasCardsToBuild() const { return !m_cardsToBuild.isEmpty() || !startersBuilt(); }
    // Builds every waiting card now.
    void buildRemainingCards();

    PageHeader* header() const { return m_header; }
    QPushButton* addStartersButton() const { return m_addStarters; }
    QLabel* statusLabel() const { return m_statusLabel; }
    QLineEdit* searchField() const { return m_searchField; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QWidget* savedSection() const { return m_savedSection; }
    QLabel* starterHeading() const { return m_starterHeading; }
    AdaptiveGridLayout* savedGrid() const { return m_savedGrid; }
    AdaptiveGridLayout* starterGrid() const { return m_starterGrid; }
    // The cards shown, in their order.
    QList<SavedPromptTemplateCard*> shownSavedCards() const;
    QList<StarterPromptTemplateCard*> shownStarterCards() const;
    // The card of a template; none for one archived before the screen was shown, or
    // one whose card is still to be built.
    SavedPromptTemplateCard* cardFor(const QUuid& id) const { return m_savedCards.value(id); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onObjectsChanged(const QString& entityName);
    void saveStarter(const PromptTemplateSeed& starter, const QList<AIPromptTemplate*>& existing);
    void setStatusMessage(const QString& message);
    void applySearch();
    // Focuses the first listed card after `place` in the grid (wrapping round), or the
    // search field when no card is listed.
    void focusCardNear(int place);
    // Builds up to `limit` waiting cards and puts every card in the templates' order.
    void buildCards(int limit);
    // Builds up to `limit` more starter cards (the section shows with its first).
    void buildStarterCards(std::size_t limit = SIZE_MAX);
    bool startersBuilt() const;
    void buildCardsLater();

    StoreContext& m_store;
    PlatformServices& m_platform;
    QList<AIPromptTemplate*> m_templates;
    QString m_searchText;
    QString m_statusMessage;

    PageHeader* m_header = nullptr;
    QPushButton* m_addStarters = nullptr;
    QLabel* m_statusLabel = nullptr;
    QLineEdit* m_searchField = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_savedSection = nullptr;
    AdaptiveGridLayout* m_savedGrid = nullptr;
    QWidget* m_starterSection = nullptr;
    QLabel* m_starterHeading = nullptr;
    AdaptiveGridLayout* m_starterGrid = nullptr;
    QHash<QUuid, SavedPromptTemplateCard*> m_savedCards;
    std::vector<StarterPromptTemplateCard*> m_starterCards;
    // Listed templates without a card yet, in the templates' order.
    QList<AIPromptTemplate*> m_cardsToBuild;
    // The next turn of building: a timer rather than a queued call, so that the window's
    // input and paints come between turns rather than after all of them.
    QTimer* m_buildTimer = nullptr;
    // The later cards are built once the page has been painted.
    bool m_painted = false;
};
