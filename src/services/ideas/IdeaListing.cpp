/*
 * Orders, searches and labels lists of idea pointers, and creates or archives single ideas.
 * filteredIdeas keeps the order it is given, so a newest-first result needs byNewest to run
 * beforehand. Both return new lists that share the same idea objects; of the functions here, only
 * archive changes an existing idea.
 */
#include "services/ideas/IdeaListing.h"

#include "core/TextComparison.h"
#include "models/AIProjectIdea.h"
#include "store/StoreContext.h"

#include <memory>

namespace IdeaListing {

QList<AIProjectIdea*> byNewest(QList<AIProjectIdea*> ideas)
{
    if (ideas.size() > 1) {
        // Keys are whole milliseconds: times 1000, 3000 and 3000 give the two 3000s in their given
        // order, then 1000.
        stableSortByKey(
            ideas, [](const AIProjectIdea* idea) { return idea->dateModified().toMSecsSinceEpoch(); },
            [](qint64 a, qint64 b) { return a > b; });
    }
    return ideas;
}

void sort(QList<AIProjectIdea*>&, IdeaListOrder)
{
}

bool isListed(const AIProjectIdea& idea)
{
    // What the typed status reads, without matching the other five raw texts: only
    // exactly "Archived" reads as archived.
    static const QString archived = rawValue(AIProjectStatus::archived);
    return idea.statusRawValue() != archived;
}

bool matches(const AIProjectIdea& idea, const QString& searchText)
{
    // Joining the tags lets a search run across neighbours: tags "gold" and "vinyl" match "gold
    // vinyl".
    return containsIgnoringCase(idea.title(), searchText) || containsIgnoringCase(idea.originalDescription(), searchText)
        || containsIgnoringCase(idea.productContext(), searchText)
        || containsIgnoringCase(idea.tags().join(u' '), searchText);
}

QList<AIProjectIdea*> filteredIdeas(const QList<AIProjectIdea*>& ideas, const QString& searchText)
{
    QList<AIProjectIdea*> listed;
    for (AIProjectIdea* idea : ideas) {
        // The archived test comes first, so no search text can bring an archived idea back.
        if (isListed(*idea) && (searchText.isEmpty() || matches(*idea, searchText)))
            listed.append(idea);
    }
    return listed;
}

QString tagLine(const AIProjectIdea& idea)
{
    return idea.tags().join(QStringLiteral("  "));
}

QString quickIdeaTitle(const QString& typed)
{
    return typed.trimmed();
}

AIProjectIdea* createQuickIdea(StoreContext& store, const QString& typed, const QDateTime& now, const UuidSource& newID)
{
    const QString title = quickIdeaTitle(typed);
    // Tested after trimming, so a text of blanks only stops here, before an identifier is drawn
    // from newID.
    if (title.isEmpty())
        return nullptr;
    // The arguments go by position and many are plain texts, so two swapped ones would still
    // compile.
    return store.insert(std::make_unique<AIProjectIdea>(
        newID(), title, title, QString(), QString(), QString(), QString(), QString(), QString(), QString(),
        QString(), QString(), AIProjectStatus::idea, QList<AIConceptRecommendation>(), std::nullopt, QString(),
        QString(), QString(), QString(), QStringList{QStringLiteral("idea")}, std::nullopt, now, now));
}

void archive(AIProjectIdea& idea, const StudioClock& now)
{
    idea.setStatus(AIProjectStatus::archived, now);
}

} // namespace IdeaListing
