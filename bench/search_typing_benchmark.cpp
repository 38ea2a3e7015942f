// Typing into a list screen's search as an owner does, in the studio's main window
// (1280 × 800) on the kept synthetic stores: the Orders search at 20,000, 100,000 and
// 200,000 orders (with the Production Board's and the Customer Proofs queue's, which
// search the same orders), and the Customers search at 100,000 customers. Keys are posted to the
// search field as the window system delivers them, on a schedule that does not wait for
// the window: a customer's name typed a key every 120 ms, then BackSpace to empty a key
// every 120 ms; then a burst of 20 keys 12 ms apart (as a program types, or a fast hand),
// then BackSpace held down to empty (a key every 30 ms).
//
// For each of the four, a 1 ms timer ticks throughout, and the longest gap between two
// ticks is the longest time the window's thread was busy at once (what a key waits
// for, at worst); and from the last key, the time until the list shows the rows the
// search gives for the final text (checked on each tick against the listing worked out
// beforehand, so the figure ends when the event loop is free with the final rows in
// the table and its paint done). Medians of three, beside the targets: 50 ms busy,
// 100 ms to the final list.
//
// It measures on a real X server: without a display it starts itself again under
// xvfb-run when that is installed. The synthetic stores are written once and kept
// (KeptBenchStore.h); the one with 100,000 customers the first time this runs.
// A measurement, not a test: it exits 0 whether the targets are met or not.
//
//   search_typing_benchmark [runs] [--orders=N] [--customers-only | --orders-only]
//   (--orders-only: the Orders section only, without the board, proofs and customers)

#include "KeptBenchStore.h"
#include "PreparedWindow.h"
#include "ScreenTiming.h"

#include "models/Customer.h"
#include "models/Order.h"
#include "services/customers/CustomerListing.h"
#include "services/orders/OrderListing.h"
#include "services/proofs/ProofWorkflow.h"
#include "services/shell/RecordListing.h"
#include "store/StoreContext.h"
#include "ui/screens/customers/CustomersView.h"
#include "ui/screens/orders/OrdersView.h"
#include "ui/screens/proofs/ProofsProductionView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace ScreenTiming;

constexpr double kBusyTarget = 50;
constexpr double kFinalTarget = 100;

struct Key {
    int atMs;       // after the start of the run
    QString text;   // empty for BackSpace
};

// Keys typing `text` one every `interval` ms from `start`.
std::vector<Key> typing(const QString& text, int interval, int start = 0)
{
    std::vector<Key> keys;
    for (qsizetype i = 0; i < text.size(); ++i)
        keys.push_back({start + int(i) * interval, text.mid(i, 1)});
    return keys;
}

std::vector<Key> backspaces(int count, int interval, int start = 0)
{
    std::vector<Key> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back({start + i * interval, QString()});
    return keys;
}

struct RunResult {
    double longestBusy = 0;  // ms
    double toFinalList = -1; // ms after the last key; -1 when the list never showed it
};

// Posts the keys to the field on their schedule and ticks until the list is final.
RunResult run(QLineEdit& field, const std::vector<Key>& keys, const std::function<bool()>& listIsFinal)
{
    RunResult result;
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    qint64 lastKeyAt = -1;
    std::size_t next = 0;
    bool done = false;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        result.longestBusy = std::max(result.longestBusy, double(now - lastTick) / 1e6);
        lastTick = now;
        // Keys whose time has come are posted together, as the window system would have
        // queued them while the window was busy.
        while (next < keys.size() && now >= qint64(keys[next].atMs) * 1000000) {
            const Key& key = keys[next++];
            const int code = key.text.isEmpty() ? int(Qt::Key_Backspace) : int(key.text.at(0).toUpper().unicode());
            QCoreApplication::postEvent(&field, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, key.text));
            QCoreApplication::postEvent(&field, new QKeyEvent(QEvent::KeyRelease, code, Qt::NoModifier, key.text));
            if (next == keys.size())
                lastKeyAt = now;
        }
        if (lastKeyAt >= 0 && now > lastKeyAt && listIsFinal()) {
            result.toFinalList = double(now - lastKeyAt) / 1e6;
            done = true;
        } else if (lastKeyAt >= 0 && now - lastKeyAt > 5'000'000'000LL) {
            done = true; // never showed it: reported as such
        }
    });
    ticker.start();
    while (!done)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return result;
}

struct Scenario {
    const char* title;
    std::vector<Key> keys;
    QString finalText;
};

std::vector<Scenario> scenarios(const QString& name)
{
    const QString burst = (name + QLatin1Char(' ') + name).left(20);
    return {
        {"a name typed, a key every 120 ms", typing(name, 120), name},
        {"BackSpace to empty, every 120 ms", backspaces(int(name.size()), 120), QString()},
        {"a burst of 20 keys, 12 ms apart", typing(burst, 12), burst},
        {"BackSpace held to empty (30 ms)", backspaces(int(burst.size()), 30), QString()},
    };
}

// Runs each scenario `runs` times (the field emptied between runs) and prints the medians.
void measure(QLineEdit& field, int runs, const QString& name,
             const std::function<std::function<bool()>(const QString& finalText)>& finalCheck,
             const std::function<void()> reset)
{
    std::printf("  typing \"%s\"\n", qPrintable(name));
    const std::vector<Scenario> all = scenarios(name);
    for (std::size_t s = 0; s < all.size(); ++s) {
        const Scenario& scenario = all[s];
        const std::function<bool()> isFinal = finalCheck(scenario.finalText);
        std::vector<double> busy;
        std::vector<double> final;
        for (int r = 0; r < runs; ++r) {
            // BackSpace starts from what typing left; typing from an empty field.
            reset();
            field.setText(s % 2 == 1 ? all[s - 1].finalText : QString());
            QApplication::processEvents();
            const RunResult result = run(field, scenario.keys, isFinal);
            busy.push_back(result.longestBusy);
            final.push_back(result.toFinalList < 0 ? 1e9 : result.toFinalList);
        }
        std::sort(busy.begin(), busy.end());
        std::sort(final.begin(), final.end());
        const double medianBusy = busy[busy.size() / 2];
        const double medianFinal = final[final.size() / 2];
        std::printf("    %-36s busy %6.1f ms %-6s  final list %s %-6s\n", scenario.title, medianBusy,
                    medianBusy <= kBusyTarget ? "within" : "OVER",
                    medianFinal >= 1e9 ? "  never" : (QString::asprintf("%6.1f ms", medianFinal)).toUtf8().constData(),
                    medianFinal <= kFinalTarget ? "within" : "OVER");
        std::fflush(stdout);
    }
}

// The orders screens: Orders (the table) or Production Board (the same search over
// the board's columns).
void measureOrders(StoreContext& store, int runs, AppSection section)
{
    PreparedWindow prepared(store);
    prepared.choose(section);
    auto* screen = qobject_cast<OrdersView*>(prepared.root().currentScreen());
    if (!screen) {
        std::printf("  the section did not show the orders screen\n");
        return;
    }
    if (section == AppSection::productionBoard)
        screen->setPresentationMode(OrdersPresentationMode::board);
    const QList<CustomerOrder*>& all = OrderListing::ordersByDueDate(store);
    const CustomerOrder* middle = all.at(all.size() / 2);
    const QString name = middle->customer() ? middle->customer()->name() : QStringLiteral("QDV-2025");
    measure(
        *screen->searchField(), runs, name,
        [&](const QString& text) -> std::function<bool()> {
            const QList<CustomerOrder*> expected = OrderListing::visibleOrders(all, text, screen->sortOption());
            return [screen, expected] { return screen->filteredOrders() == expected; };
        },
        [&] { screen->searchField()->setFocus(); });
}

void measureProofs(StoreContext& store, int runs)
{
    PreparedWindow prepared(store);
    prepared.choose(AppSection::customerProofs);
    auto* screen = qobject_cast<ProofsProductionView*>(prepared.root().currentScreen());
    if (!screen) {
        std::printf("  the section did not show the proofs queue\n");
        return;
    }
    const QList<CustomerOrder*>& all = OrderListing::ordersByDueDate(store);
    const CustomerOrder* middle = all.at(all.size() / 2);
    const QString name = middle->customer() ? middle->customer()->name() : QStringLiteral("QDV-2025");
    measure(
        *screen->searchField(), runs, name,
        [&](const QString& text) -> std::function<bool()> {
            QList<CustomerOrder*> expected =
                text.isEmpty() ? all : matching(all, text, &ProofListing::matches);
            expected = ProofListing::listedOrders(store, std::move(expected), false);
            return [screen, expected] { return screen->visibleOrders() == expected; };
        },
        [&] { screen->searchField()->setFocus(); });
}

void measureCustomers(StoreContext& store, int runs)
{
    PreparedWindow prepared(store);
    prepared.choose(AppSection::customers);
    auto* screen = qobject_cast<CustomersView*>(prepared.root().currentScreen());
    if (!screen) {
        std::printf("  the section did not show the customers screen\n");
        return;
    }
    const QList<Customer*> all = CustomerListing::byName(store.fetch<Customer>());
    const QString name = all.at(all.size() / 2)->name();
    measure(
        *screen->searchField(), runs, name,
        [&](const QString& text) -> std::function<bool()> {
            const QList<Customer*> expected = CustomerListing::visibleCustomers(all, text, screen->sortOption());
            return [screen, expected] { return screen->filteredCustomers() == expected; };
        },
        [&] { screen->searchField()->setFocus(); });
}

} // namespace

int main(int argc, char** argv)
{
    KeptBenchStore::runUnderVirtualServerIfNeeded(argc, argv);
    QApplication application(argc, argv);
    KeptBenchStore::Arguments arguments = KeptBenchStore::arguments(200000);
    const QStringList options = QCoreApplication::arguments();
    const bool oneSize = std::any_of(options.begin(), options.end(),
                                     [](const QString& option) { return option.startsWith(QLatin1String("--orders=")); });
    const bool ordersOnly = options.contains(QStringLiteral("--orders-only"));
    const bool customersOnly = options.contains(QStringLiteral("--customers-only"));
    const std::string everySize = customersOnly ? "100,000 customers"
        : ordersOnly                            ? "20,000, 100,000 and 200,000 orders"
                                                : "20,000, 100,000 and 200,000 orders, then 100,000 customers";
    KeptBenchStore::printHeading("Typing into the search", arguments, oneSize && !customersOnly ? std::string() : everySize);

    if (!customersOnly) {
        const std::vector<int> sizes = oneSize ? std::vector<int>{arguments.sizes.orders}
                                               : std::vector<int>{20000, 100000, 200000};
        for (int orders : sizes) {
            SyntheticStore::Sizes storeSizes = arguments.sizes;
            storeSizes.orders = orders;
            std::unique_ptr<StoreContext> store = KeptBenchStore::open(storeSizes);
            std::printf("\nOrders, %s orders\n", withSeparators(orders).c_str());
            measureOrders(*store, arguments.runs, AppSection::orders);
            if (!ordersOnly) {
                std::printf("\nProduction Board, %s orders\n", withSeparators(orders).c_str());
                measureOrders(*store, arguments.runs, AppSection::productionBoard);
                std::printf("\nCustomer Proofs, %s orders\n", withSeparators(orders).c_str());
                measureProofs(*store, arguments.runs);
            }
        }
    }
    if (!ordersOnly) {
        SyntheticStore::Sizes storeSizes = arguments.sizes;
        storeSizes.orders = 20000;
        storeSizes.customers = 100000;
        std::printf("\nCustomers, %s customers\n", withSeparators(storeSizes.customers).c_str());
        std::unique_ptr<StoreContext> store = KeptBenchStore::open(storeSizes);
        measureCustomers(*store, arguments.runs);
    }
    return 0;
}
