// The customers and products screens on the synthetic store (5,000 customers and
// 2,000 products, with 20,000 and then 100,000 orders): choosing each section in the
// sidebar of an open 1280 × 800 window until the window has painted its screen (the
// first time in the process, then the median of several), filtering on one search
// keystroke and switching to each sort, every figure including the repaint that
// follows. The first time comes after what the studio prepares while the owner looks
// at its first window (NO_PREPARATION=1 leaves that out). Prints each figure beside
// its target: within a frame (16 ms) at 20,000 orders, 50 ms at 100,000. A
// measurement, not a test: it exits 0 whether the targets are met.
//
//   list_screens_benchmark [runs [orders...]]   (orders: only these store sizes)

#include "PreparedWindow.h"
#include "ScreenTiming.h"
#include "SyntheticStore.h"

#include "models/WendlebrookSchema.h"
#include "platform/SystemPlatform.h"
#include "services/customers/CustomerListing.h"
#include "services/products/ProductListing.h"
#include "store/StoreContext.h"
#include "ui/AppSection.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/StudioEnvironment.h"
#include "ui/screens/customers/CustomersView.h"
#include "ui/screens/products/ProductsView.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ScreenTiming;

template <typename Screen, typename SortOption>
void measureScreen(const char* title, MainWindow& window, AppSection section, int runs, double target,
                   const QString& firstLetter, const QString& secondLetter)
{
    std::printf("%s\n", title);
    RootView& root = *window.rootView();
    // The screen is built where the owner sees it: in the window that is already up,
    // when its section is chosen in the sidebar, until the window has painted it.
    const auto open = [&] {
        root.selectSection(section);
        paint(window);
    };
    const auto leave = [&] {
        root.selectSection(AppSection::dashboard);
        paint(window);
    };
    report("first build and paint", timed(open), target);
    const Timing build = medianOf(runs, open, leave);
    report("build and paint (median)", build, target);
    Screen* screen = qobject_cast<Screen*>(root.currentScreen());
    if (!screen) {
        std::printf("  the section did not show the expected screen\n");
        return;
    }
    report("repaint alone", medianOf(runs, [&] { screen->repaint(); }), target);

    report("search keystroke (\"" + (firstLetter + secondLetter).toStdString() + "\")",
           keystroke(*screen, runs, firstLetter, secondLetter), target);
    screen->setSearchText(QString());
    paint(window);
    reportSorts<Screen, SortOption>(*screen, runs, target);
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietOffscreenWarnings);
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    struct Scale {
        int orders;
        double target; // milliseconds
    };
    std::vector<Scale> scales{{20000, 16}, {100000, 50}};
    if (argc > 2) {
        std::vector<Scale> chosen;
        for (int i = 2; i < argc; ++i) {
            const int orders = std::max(1, std::atoi(argv[i]));
            chosen.push_back({orders, orders <= 20000 ? 16.0 : 50.0});
        }
        scales = chosen;
    }
    std::printf("Median of %d runs; each figure includes the repaint that follows.\n", runs);
    for (const Scale& scale : scales) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("default.store"));
        SyntheticStore::Sizes sizes;
        sizes.orders = scale.orders;
        std::printf("\nWriting the synthetic store (%d customers, %d orders, %d products)...\n", sizes.customers,
                    sizes.orders, sizes.products);
        std::fflush(stdout);
        SyntheticStore::generate(path, sizes);
        std::unique_ptr<StoreContext> store = StoreContext::open(path, WendlebrookSchema::models());
        PreparedWindow prepared(*store);
        MainWindow& window = prepared.window;
        measureScreen<CustomersView, CustomerSortOption>("Customers", window, AppSection::customers, runs,
                                                         scale.target, QStringLiteral("a"), QStringLiteral("n"));
        measureScreen<ProductsView, ProductSortOption>("Products", window, AppSection::products, runs, scale.target,
                                                       QStringLiteral("s"), QStringLiteral("h"));
    }
    return 0;
}
