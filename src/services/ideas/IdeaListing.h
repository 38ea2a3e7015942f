#pragma once

// What the ideas screen lists of the saved project ideas and what it does to them:
// the order (most recently changed first), which ideas are listed for a search, the
// texts of a row, and making a quick idea or archiving one. No widgets: the screen
// calls these and shows what they give.

#include "core/EnumSupport.h"
#include "core/StudioClock.h"
#include "core/UuidSource.h"

#include <QDateTime>
#include <QList>
#include <QString>

class AIProjectIdea;
class StoreContext;

// The idea list has one order, the query's (most recently changed first); the list
// screens' frame asks for an order all the same.
enum class IdeaListOrder { newest };

template <>
struct EnumCases<IdeaListOrder> {
    static constexpr std::array<std::pair<IdeaListOrder, const char*>, 1> table{{
        {IdeaListOrder::newest, "Newest"},
    }};
};

namespace IdeaListing {

// The ideas (given in the store's order) as the screen's query gives them: the latest
// `dateModified` first; ideas changed at the same moment keep the store's order.
QList<AIProjectIdea*> byNewest(QList<AIProjectIdea*> ideas);

// The one order keeps the given order.
void sort(QList<AIProjectIdea*>& ideas, IdeaListOrder order);

// Whether the idea is listed at all: every status but archived, read through the typed
// status, so a stored text that names no status counts as an idea and is listed.
bool isListed(const AIProjectIdea& idea);

// Whether the search text (as typed, not trimmed: one blank still filters) is inside
// the title, the description, the product or the parsed tags joined with single
// blanks, ignoring letter case.
bool matches(const AIProjectIdea& idea, const QString& searchText);

// The listed ideas that match the search (all listed ones for an empty search), in
// the given order.
QList<AIProjectIdea*> filteredIdeas(const QList<AIProjectIdea*>& ideas, const QString& searchText);

// A row's tag line: the parsed tags joined with two blanks; empty without tags.
QString tagLine(const AIProjectIdea& idea);

// The quick title with white space and line breaks removed from both ends; an empty
// result means there is nothing to add.
QString quickIdeaTitle(const QString& typed);

// Inserts an idea made from the quick title: the trimmed text as title and description,
// status Idea, the single tag "idea", no concepts, every other text empty, both dates
// `now`. Gives none, inserting nothing, when the trimmed text is empty.
AIProjectIdea* createQuickIdea(StoreContext& store, const QString& typed, const QDateTime& now,
                               const UuidSource& newID = newUuid);

// Sets the status to archived through the typed accessor, which stamps `dateModified`.
void archive(AIProjectIdea& idea, const StudioClock& now);

} // namespace IdeaListing
