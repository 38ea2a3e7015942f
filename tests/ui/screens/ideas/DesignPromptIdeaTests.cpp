// A design prompt saved from the template library shows up on the Ideas page like any
// idea the owner typed.

#include "models/AIProjectIdea.h"
#include "services/templatelibrary/TemplateLibraryActions.h"
#include "ui/StudioEnvironment.h"
#include "ui/screens/ideas/IdeasView.h"

#include "support/StoreFixture.h"
#include "support/TemplateLibraryFixture.h"
#include "support/TestPlatform.h"

namespace {

// Follows a template from the library to the Ideas page through one store: the action writes an
// idea into it, and the view is then built on an environment over the same store.
class IdeasFromTheLibrary : public StoreFixture { };

} // namespace

TEST_F(IdeasFromTheLibrary, ASavedDesignPromptIsListedOnTheIdeasPage)
{
    TestPlatform platform;
    StudioEnvironment environment{*store, platform};
    CraftTemplate* source = store->insert(firstDetailedTemplate());
    TemplateLibraryActions actions(*store, [] { return libraryClockTime(); }, countingUuids(7000));
    ASSERT_EQ(actions.sendDesignPromptToPromptBuilder(*source).message, "Saved editable design prompt to Ideas.");
    store->processPendingChanges();

    IdeasView view(environment);
    const QList<AIProjectIdea*> ideas = store->fetch<AIProjectIdea>();
    ASSERT_EQ(ideas.size(), 1);
    // The lists hold pointers to records, so this compares identity: the page lists the stored
    // idea itself, not a copy with the same text.
    EXPECT_EQ(view.filteredIdeas(), ideas);
    EXPECT_EQ(ideas.front()->title(), "Design Prompt - " + source->title());
}
