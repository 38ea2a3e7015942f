// Measures the AI project builder's local work on long texts. Prints each figure beside
// its target; it is a measurement, not a test, and exits 0 whether the targets are met
// or not.
//
//   ai_builder_benchmark [--runs=N]
//
// Figures, each the median of N runs (5 by default):
// - privacy filter, clarifying questions, concept seeds and prompt over a 100 KB
//   project description (ordinary lines with e-mail addresses, phone and card numbers
//   and street addresses) and over one 100 KB run of digits;
// - the local build of those two texts pasted as prompts;
// - the largest build allowed, 1200 by 1200 inches (11,025 panels);
// - reading the concepts and tags of every idea of a synthetic store;
// - the Prompt Library with 200 saved templates, chosen in the sidebar of an open
//   1280 × 800 window after what the studio prepares at start-up, until the window
//   has painted it (the first time in the process, then the median), and one search
//   keystroke each way (targets 16 ms, one frame, and 50 ms);
// - the AI Project Builder over 2,000 products and 5,000 customers, chosen in the
//   sidebar of the same prepared window until painted; Build Project on a 100 KB
//   pasted prompt until its Project Plan is painted; Build My Perfect Prompt with a
//   100 KB project description until the prompt is painted (each target 50 ms).
// Each measurement is one function in the list at the end of main.

#include "PreparedWindow.h"
#include "ScreenTiming.h"
#include "SyntheticStore.h"

#include "models/AIProjectIdea.h"
#include "models/WendlebrookSchema.h"
#include "services/ai/AIPrivacyService.h"
#include "services/ai/PastePromptProjectBuilderService.h"
#include "services/ai/ProjectRecommendationService.h"
#include "services/ai/PromptBuilderService.h"
#include "store/StoreContext.h"
#include "ui/screens/aibuilder/AIProjectBuilderView.h"
#include "ui/screens/promptlibrary/PromptLibraryView.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using ScreenTiming::Timing;

// One untimed run first: the patterns compile and the memory is mapped once per process.
Timing measured(int runs, const std::function<void()>& step)
{
    step();
    return ScreenTiming::medianOf(runs, step);
}

// A figure with no target of its own.
void figure(const QString& what, const Timing& timing)
{
    std::printf("  %-40s %7.1f ms (processor %6.1f ms)\n", qPrintable(what), timing.wall, timing.cpu);
}

// About 100 KB of the kind of text an owner pastes from a customer's messages.
QString projectDescription()
{
    const QStringList lines{
        QStringLiteral("Customer wants a 24 x 36 welcome sign for the Garcia wedding, navy and gold, script names."),
        QStringLiteral("Reach the bride at maria.garcia@example.com or call (555) 123-4567 after 5 pm."),
        QStringLiteral("Deposit paid with card 4111 1111 1111 1111, balance due at pickup."),
        QStringLiteral("Deliver to 1420 Maple Avenue, Springfield, IL 62704 before the rehearsal dinner."),
        QStringLiteral("Planner's backup number is +1 555 987 6543; her key sk-test1234567890abcd is not ours."),
        QStringLiteral("Use matte vinyl on a 3/8 inch acrylic blank, two layers, white shadow behind the names."),
        QStringLiteral("Also quote 120 favor tags, 2 x 3.5 inches, kraft cardstock with gold foil."),
        QStringLiteral("Reference order QDV-20250614-003; the venue is at 88 Lakeside Drive."),
    };
    QString text;
    for (int i = 0; text.size() < 100 * 1024; ++i) {
        text += lines[i % lines.size()];
        text += u'\n';
    }
    return text;
}

void measureBuilderTexts(int runs)
{
    const PastePromptProjectBuilderService builder;
    const std::pair<QString, QString> texts[] = {
        {QStringLiteral("100 KB description"), projectDescription()},
        {QStringLiteral("100 KB digit run"), QString(100 * 1024, u'7')},
    };
    for (const auto& [name, text] : texts) {
        std::printf("%s\n", qPrintable(name));
        AIProjectInput input;
        input.idea = text;
        input.productType = QStringLiteral("Welcome sign");
        input.customerContext = text;
        input.notes = text;
        AIProjectInput filtered;
        const Timing filter =
            measured(runs, [&] { filtered = AIPrivacyService::sanitizedInput(input, AIPrivacyPreferences{}); });
        const Timing questions =
            measured(runs, [&] { (void)ProjectRecommendationService::clarifyingQuestions(filtered); });
        const Timing seeds = measured(runs, [&] { (void)ProjectRecommendationService::conceptSeeds(filtered); });
        const Timing prompt = measured(runs, [&] {
            (void)PromptBuilderService::buildPrompt(filtered, AIPromptMode::cricutProjectPlan,
                                                    AIPromptDetailLevel::balanced, AICreativityLevel::balanced,
                                                    AIProductionPriority::bestMargin, AIOutputType::structuredPlan);
        });
        figure(QStringLiteral("privacy filter"), filter);
        figure(QStringLiteral("questions"), questions);
        figure(QStringLiteral("concept seeds"), seeds);
        figure(QStringLiteral("prompt"), prompt);
        ScreenTiming::report("filter, questions, seeds and prompt",
                             {filter.wall + questions.wall + seeds.wall + prompt.wall,
                              filter.cpu + questions.cpu + seeds.cpu + prompt.cpu},
                             20);

        // Names and notes shared: the customer context and notes keep their text, and
        // the street-address rule reads all of it.
        const AIPrivacyPreferences namesAndNotes{true, false, false, true};
        figure(QStringLiteral("filter, names and notes kept"),
               measured(runs, [&] { (void)AIPrivacyService::sanitizedInput(input, namesAndNotes); }));

        ScreenTiming::report("local build as a pasted prompt", measured(runs, [&] { (void)builder.build(text); }),
                             20);
    }
}

void measureLargestBuild(int runs)
{
    const PastePromptProjectBuilderService builder;
    PastePromptBuildResult build;
    const Timing timing = measured(runs, [&] { build = builder.build(QStringLiteral("Mural 1200 x 1200")); });
    std::printf("Largest local build\n");
    figure(QStringLiteral("1200 by 1200 in (%1 panels)").arg(build.panels.size()), timing);
    qsizetype packetSize = 0;
    figure(QStringLiteral("its printable packet (%1 characters)").arg(build.printablePacket().size()),
           measured(runs, [&] { packetSize += build.printablePacket().size(); }));
}

// A store for the builder's own records: the other record types are kept small.
SyntheticStore::Sizes fewOtherRecords()
{
    SyntheticStore::Sizes sizes;
    sizes.customers = 50;
    sizes.orders = 50;
    sizes.materials = 50;
    sizes.products = 50;
    return sizes;
}

void measureIdeas(int runs)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("default.store"));
    SyntheticStore::Sizes sizes = fewOtherRecords();
    sizes.ideas = 2000;
    SyntheticStore::generate(path, sizes);
    const std::unique_ptr<StoreContext> store = StoreContext::open(path, WendlebrookSchema::models());
    store->loadEverything();
    const QList<AIProjectIdea*> ideas = store->fetch<AIProjectIdea>();
    qsizetype read = 0;
    const Timing timing = measured(runs, [&] {
        read = 0;
        for (const AIProjectIdea* idea : ideas)
            read += idea->generatedConcepts().size() + idea->tags().size() + int(idea->status());
    });
    std::printf("Project ideas\n");
    figure(QStringLiteral("concepts, tags, status of %1 ideas").arg(ideas.size()), timing);
}

void measurePromptLibrary(int runs)
{
    using namespace ScreenTiming;
    constexpr double buildTarget = 16;
    constexpr double keystrokeTarget = 50;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("default.store"));
    SyntheticStore::Sizes sizes = fewOtherRecords();
    sizes.promptTemplates = 200;
    const std::unique_ptr<StoreContext> store = SyntheticStore::writeAndOpen(path, sizes);
    // The owner opens the section from the window that is already up, after what the
    // studio prepares while it waits for the first click.
    PreparedWindow prepared(*store);
    MainWindow& window = prepared.window;

    std::printf("Prompt Library\n");
    RootView& root = prepared.root();
    const auto open = [&] { prepared.choose(AppSection::promptLibrary); };
    const auto leave = [&] { prepared.choose(AppSection::dashboard); };
    report("first build and paint", timed(open), buildTarget);
    report("build and paint (median)", medianOf(runs, open, leave), buildTarget);
    auto* screen = qobject_cast<PromptLibraryView*>(root.currentScreen());
    if (!screen) {
        std::printf("  the section did not show the prompt library\n");
        return;
    }
    // The search is measured over every card: the page builds the later ones in the turns after its paint.
    screen->buildRemainingCards();
    paint(window);
    std::printf("  (%lld templates, %lld listed)\n", static_cast<long long>(screen->templates().size()),
                static_cast<long long>(screen->visibleTemplates().size()));
    // One keystroke: the search already holds one letter, the owner types the next.
    report("search keystroke (\"w\" to \"we\")", keystroke(*screen, runs, QStringLiteral("w"), QStringLiteral("e")),
           keystrokeTarget);
    // The other way: the last letter deleted brings every card back.
    const Timing widening = medianOf(
        runs,
        [&] {
            screen->setSearchText(QString());
            paint(window);
        },
        [&] {
            screen->setSearchText(QStringLiteral("w"));
            paint(window);
        });
    report("search cleared (\"w\" to all)", widening, keystrokeTarget);
}

void measureBuilderScreen(int runs)
{
    using namespace ScreenTiming;
    constexpr double target = 50;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("default.store"));
    SyntheticStore::Sizes sizes = fewOtherRecords();
    sizes.products = 2000;
    sizes.customers = 5000;
    const std::unique_ptr<StoreContext> store = SyntheticStore::writeAndOpen(path, sizes);
    PreparedWindow prepared(*store);
    MainWindow& window = prepared.window;

    std::printf("AI Project Builder (%d products, %d customers)\n", sizes.products, sizes.customers);
    const auto open = [&] { prepared.choose(AppSection::aiProjectBuilder); };
    const auto leave = [&] { prepared.choose(AppSection::dashboard); };
    report("first build and paint", timed(open), target);
    report("build and paint (median)", medianOf(runs, open, leave), target);
    auto* screen = qobject_cast<AIProjectBuilderView*>(prepared.root().currentScreen());
    if (!screen) {
        std::printf("  the section did not show the builder\n");
        return;
    }

    const QString hundredKB = projectDescription();
    // The paste is in the editor already; the owner presses Build Project.
    const Timing build = medianOf(
        runs,
        [&] {
            screen->buildPastedProject();
            paint(window);
        },
        [&] {
            screen->clearPastedPrompt();
            screen->state().pastedPrompt = hundredKB;
            screen->refresh();
            paint(window);
        });
    report("Build Project, 100 KB paste, plan shown", build, target);

    // The description is typed; no paste and no build, so the prompt shows.
    const Timing prompt = medianOf(
        runs,
        [&] {
            screen->buildPrompt();
            paint(window);
        },
        [&] {
            screen->clearPastedPrompt();
            screen->state().promptPreview.clear();
            screen->state().ideaText = hundredKB;
            screen->refresh();
            paint(window);
        });
    report("Build My Perfect Prompt, 100 KB, shown", prompt, target);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // screens measured here need one

    int runs = 5;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        if (argument.startsWith(QStringLiteral("--runs=")))
            runs = std::max(1, argument.mid(7).toInt());
    }

    const std::vector<std::function<void(int)>> measurements{
        measureBuilderTexts,
        measureLargestBuild,
        measureIdeas,
        measurePromptLibrary,
        measureBuilderScreen,
    };
    for (const auto& measure : measurements)
        measure(runs);
    return 0;
}
