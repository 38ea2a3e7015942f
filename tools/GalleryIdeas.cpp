/*
 * Adds seven ideas to the store, then drives the ideas screen of the main window through four
 * pictures. The pictures build on one another: scroll position, selection and search text are set
 * on the same screen between calls to save, so their order matters. The first save that returns
 * false ends the run. The added ideas are not removed afterwards, so pictures taken later from the
 * same store have them too.
 */
#include "GalleryIdeas.h"

#include "models/AIProjectIdea.h"
#include "store/StoreContext.h"
#include "ui/AppSection.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/components/ListDetailScaffold.h"
#include "ui/screens/ideas/IdeasView.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>

namespace GalleryIdeas {

namespace {

struct IdeaSeed {
    const char* title;
    const char* product;
    const char* tags;
    AIProjectStatus status;
    int daysAgo;
};

// The clock is read once, so the ages are exact steps back from a single moment.
void addIdeas(StoreContext& store)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Between them the rows also cover the awkward cases: a title too long for its place, an idea
    // without a product and one without tags.
    const IdeaSeed seeds[] = {
        {"Realtor closing gift set", "Engraved cutting board", "realtor, closing, gift", AIProjectStatus::promptReady,
         1},
        {"Teacher appreciation tumblers", "20 oz tumbler", "teacher, school", AIProjectStatus::needsDetails, 2},
        {"Halloween porch sign", "", "porch, holiday, rush", AIProjectStatus::idea, 3},
        {"Bridal party shirts with a very long title that needs cutting off", "Heat transfer vinyl shirts",
         "wedding", AIProjectStatus::planned, 5},
        {"Pantry labels", "Kitchen canister labels", "", AIProjectStatus::idea, 8},
        {"Old market banner", "Canvas banner", "market", AIProjectStatus::archived, 9},
    };
    for (const IdeaSeed& seed : seeds) {
        const QDateTime moment = now.addDays(-seed.daysAgo);
        // The title is passed twice, the second time where the wedding idea below has its
        // describing sentence. SkipEmptyParts matters for the pantry labels: without it, splitting
        // their empty text would give one empty tag instead of none.
        store.insert(std::make_unique<AIProjectIdea>(
            QUuid::createUuid(), QString::fromUtf8(seed.title), QString::fromUtf8(seed.title), QString(),
            QString::fromUtf8(seed.product), QString(), QString(), QString(), QString(), QString(), QString(),
            QString(), seed.status, QList<AIConceptRecommendation>(), std::nullopt, QString(), QString(), QString(),
            QString(), QString::fromUtf8(seed.tags).split(u',', Qt::SkipEmptyParts), std::nullopt, moment, moment));
    }

    // The newest: an idea the builder saved, with its prompt and three concepts.
    const QList<AIConceptRecommendation> concepts{
        {QUuid::createUuid(), QStringLiteral("Layered Welcome Sign"), QStringLiteral("Best"),
         QStringLiteral("Three vinyl layers on a stained cedar round, with the family name in script."),
         {QStringLiteral("Permanent vinyl"), QStringLiteral("Cedar round")}, QStringLiteral("Moderate"),
         QStringLiteral("Price at the normal target margin; layering adds weeding time.")},
        {QUuid::createUuid(), QStringLiteral("Single Colour Sign"), QStringLiteral("Simpler"),
         QStringLiteral("One layer of matte black vinyl: quick to cut and weed."), {QStringLiteral("Vinyl")},
         QStringLiteral("Low"), QStringLiteral("A lower price point for a fast turnaround.")},
        {QUuid::createUuid(), QStringLiteral("Painted Stencil Sign"), QStringLiteral("Premium"),
         QStringLiteral("A reusable stencil and hand-painted lettering with a sealed finish."),
         {QStringLiteral("Stencil vinyl"), QStringLiteral("Paint")}, QStringLiteral("High"),
         QStringLiteral("Charge for the painting time and the finish.")}};
    // Dated now, a full day after the youngest row above, which is what makes it the newest. Its
    // status, conceptGenerated, is not used by the rows.
    store.insert(std::make_unique<AIProjectIdea>(
        QUuid::createUuid(), QStringLiteral("Wedding welcome sign"),
        QStringLiteral("A round welcome sign for a June wedding, names and date in script."),
        QStringLiteral("Returning customer"), QStringLiteral("Cedar round sign"), QStringLiteral("Wedding"),
        QStringLiteral("18 x 18 in"), QStringLiteral("Cedar, vinyl"), QStringLiteral("Sage and cream"),
        QStringLiteral("Rustic"), QStringLiteral("$60"), QStringLiteral("June 2"), AIProjectStatus::conceptGenerated,
        concepts, std::nullopt,
        QStringLiteral("1. Project summary\nA round welcome sign for a June wedding.\n2. Size\n18 x 18 in"),
        QString(), QStringLiteral("Welcome to the wedding of Ana & Sam"), QStringLiteral("Quote $60 plus stand"),
        QStringList{QStringLiteral("wedding"), QStringLiteral("sign")}, std::nullopt, now, now));
}

} // namespace

// False means that a save failed or that the ideas screen did not come up.
bool shoot(MainWindow& window, StoreContext& store, const std::function<bool(const QString&)>& save)
{
    addIdeas(store);
    // Lets anything the inserts have queued run before the screen is opened.
    QCoreApplication::processEvents();
    window.rootView()->selectSection(AppSection::ideas);
    // The cast gives null when the current screen is of another type, and the run then ends before
    // its first picture.
    auto* ideas = qobject_cast<IdeasView*>(window.rootView()->currentScreen());
    if (!ideas)
        return false;
    if (!save(QStringLiteral("03-ideas-statuses")))
        return false;
    // The maximum depends on how tall the laid-out content is, so it is read only now, after the
    // first picture, and not straight after opening the screen.
    QScrollBar* bar = ideas->scaffold()->detailScrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    if (!save(QStringLiteral("03-ideas-concepts")))
        return false;
    // A selected idea stays in the editor while a search hides it.
    ideas->selectIdea(ideas->filteredIdeas().at(2)->id());
    // Set after the selection, so that index 2 above counts in the list before this search narrows
    // it. That list needs at least three ideas, and the third must be one that "wedding" does not
    // match, or the picture would not show a hidden selection.
    ideas->setSearchText(QStringLiteral("wedding"));
    ideas->setQuickIdeaTitle(QStringLiteral("Holiday ornament set"));
    if (!save(QStringLiteral("03-ideas-selected-search")))
        return false;
    // Clears the selection too, so the last picture has neither a match in the list nor the
    // earlier idea still selected.
    ideas->selectIdea(std::nullopt);
    ideas->setSearchText(QStringLiteral("no such idea"));
    return save(QStringLiteral("03-ideas-no-match"));
}

} // namespace GalleryIdeas
