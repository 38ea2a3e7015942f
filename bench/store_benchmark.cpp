// Measures the object store on a large synthetic store: opening and loading it,
// compared with reading the same rows straight from SQLite; one filtered and
// sorted query over every order; one changed field saved; and the peak memory
// of the process. Then, on stores of growing size, a new order inserted and saved
// and an order duplicated and saved. Prints each figure beside its target. It is
// a measurement, not a test: it exits 0 whether the targets are met or not.
//
//   store_benchmark [FOLDER] [--scale=F] [--orders=N,N,...]
//
// FOLDER holds "default.store" and, for the larger stores, "orders-N.store"; each
// is written when missing and reused when it already holds the synthetic store.
// Without FOLDER a temporary folder is used. --scale multiplies every record count
// (for quick runs under a profiler); the targets are meant for the full size.
// --orders lists the order counts of the stores the new orders are measured on
// (20000,100000,200000 by default); every other count stays that of the default store.

#include "RawStoreRead.h"
#include "BenchText.h"
#include "ProcessMemory.h"
#include "SyntheticStore.h"

#include "models/BusinessSettings.h"
#include "models/Customer.h"
#include "models/Order.h"
#include "models/WendlebrookSchema.h"
#include "services/customers/CustomerActions.h"
#include "services/customers/CustomerOrderDuplicator.h"
#include "store/StoreContext.h"
#include "store/StoreFileContent.h"

#include <QCalendar>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <thread>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// `prepare`, untimed, runs before each run.
double bestOf(int runs, const std::function<void()>& run, const std::function<void()>& prepare = {})
{
    double best = 0;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        const Clock::time_point start = Clock::now();
        run();
        const double ms = millisecondsSince(start);
        best = i == 0 ? ms : std::min(best, ms);
    }
    return best;
}

// The tables compared with the load: the orders with their customers, lines and
// products, and the materials.
const QStringList rawTables{QStringLiteral("Customer"), QStringLiteral("CustomerOrder"),
                            QStringLiteral("OrderLineItem"), QStringLiteral("Product"),
                            QStringLiteral("InventoryMaterial"), QStringLiteral("CustomerOrder_lineItems")};

std::unique_ptr<StoreContext> openStore(const QString& path)
{
    std::unique_ptr<StoreContext> store = StoreContext::open(path, WendlebrookSchema::models());
    // Saves happen only where the benchmark times them.
    store->setAutosaveEnabled(false);
    return store;
}

// The orders list's search: customer name or order number, ignoring case; newest first.
QList<CustomerOrder*> searchOrders(const StoreContext& store, const QString& text)
{
    FetchDescriptor<CustomerOrder> descriptor;
    descriptor.predicate = [&text](const CustomerOrder& order) {
        return order.orderNumber().contains(text, Qt::CaseInsensitive)
            || (order.customer() && order.customer()->name().contains(text, Qt::CaseInsensitive));
    };
    descriptor.sortBy = {SortDescriptor<CustomerOrder>::by(&CustomerOrder::orderDate, SortOrder::reverse),
                         SortDescriptor<CustomerOrder>::by(&CustomerOrder::orderNumber)};
    return store.fetch(descriptor);
}

int failures = 0;

void report(const std::string& label, double value, const std::string& unit, const std::string& detail,
            double target, const std::string& targetText)
{
    const bool pass = value <= target;
    std::cout << std::left << std::setw(44) << label << std::right << std::setw(10) << std::fixed
              << std::setprecision(2) << value << ' ' << std::left << std::setw(3) << unit << "  target "
              << std::setw(10) << targetText << (pass ? "PASS" : "MISS");
    if (!detail.empty())
        std::cout << "   " << detail;
    std::cout << '\n';
    if (!pass)
        ++failures;
}

void info(const std::string& label, double value, const std::string& unit, const std::string& detail = {})
{
    std::cout << std::left << std::setw(44) << label << std::right << std::setw(10) << std::fixed
              << std::setprecision(2) << value << ' ' << unit;
    if (!detail.empty())
        std::cout << "   " << detail;
    std::cout << '\n';
}

struct Spread {
    double median = 0;
    double min = 0;
    double max = 0;

    explicit Spread(std::vector<double> times)
    {
        std::sort(times.begin(), times.end());
        if (times.empty())
            return;
        median = times[times.size() / 2];
        min = times.front();
        max = times.back();
    }

    std::string text() const
    {
        std::ostringstream out;
        out << std::fixed << std::setprecision(2) << "min " << min << ", max " << max;
        return out.str();
    }
};

// The store of `sizes` at `path`: reused when it holds exactly the synthetic records,
// written when missing. Throws when the file holds anything else.
std::unique_ptr<StoreContext> openSynthetic(const QString& path, const SyntheticStore::Sizes& sizes)
{
    if (QFileInfo::exists(path)) {
        std::unique_ptr<StoreContext> store = openStore(path);
        if (!SyntheticStore::holds(*store, sizes))
            throw std::runtime_error("“" + path.toStdString()
                                     + "” is not the synthetic store of these sizes; give an empty folder.");
        std::cout << "  reused the existing store\n";
        return store;
    }
    const Clock::time_point start = Clock::now();
    SyntheticStore::generate(path, sizes);
    info("  written through the store in", millisecondsSince(start) / 1000.0, "s");
    return openStore(path);
}

// New orders on a store of one size, as the owner adds them: one new order inserted
// and saved, and the customers screen's Duplicate (the copy numbered after that day's
// numbers, inserted) followed by a save. Every order added
// here is deleted again afterwards, so a reused store stays the synthetic store.
// Drops what the page cache holds of the file at `path` (written out first).
void dropFromCache(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fdatasync(descriptor);
    ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
    ::close(descriptor);
}

// What the window waits, longest, in each of five rounds of: a program that only reads the
// store (it opens the file and its log for writing and closes them, as the sqlite3 shell
// does), then `save` (a change saved), then the event loop until the comparison of the whole
// file that the reader's close calls for has had time to give its verdict (`readMs`: what a
// read of the whole file takes, cached). Each turn of the event loop counts as one wait.
std::vector<double> longestWaitAfterReaderClose(StoreContext& store, bool cold, double readMs,
                                                const std::function<void()>& save)
{
    std::vector<double> longest;
    for (int round = 0; round < 5; ++round) {
        for (const QString& path : {store.path(), store.path() + QStringLiteral("-wal")}) {
            const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
            if (descriptor >= 0)
                ::close(descriptor);
            if (cold)
                dropFromCache(path);
        }
        double wait = 0;
        const auto turn = [&wait](const std::function<void()>& work) {
            const Clock::time_point start = Clock::now();
            work();
            wait = std::max(wait, millisecondsSince(start));
        };
        turn([] { QCoreApplication::processEvents(); });
        turn(save);
        const int verdictMs = int(cold ? 20 * readMs + 2000 : 4 * readMs + 200);
        const Clock::time_point verdictDue = Clock::now() + std::chrono::milliseconds(verdictMs);
        while (Clock::now() < verdictDue) {
            turn([] { QCoreApplication::processEvents(); });
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        longest.push_back(wait);
    }
    return longest;
}

void measureNewOrders(StoreContext& store)
{
    const QList<CustomerOrder*> orders = store.fetch<CustomerOrder>();
    if (orders.isEmpty())
        return;
    const int runs = 30;
    // The day of the newest order, so the new numbers are counted among that day's.
    const QDateTime now = orders.back()->orderDate().addSecs(3600);
    const QTimeZone utc = QTimeZone::utc();
    std::vector<CustomerOrder*> added;
    std::vector<double> insertCalls;
    std::vector<double> inserts;
    std::vector<double> duplicates;
    // The duplicate's steps: the copy made with its next number and inserted, the save.
    std::vector<double> duplicateInserts, duplicateSaves;
    bool saved = true;

    for (int i = 0; i < runs; ++i) {
        const CustomerOrder& source = *orders[qsizetype(i) * orders.size() / runs];
        // Made beforehand, untimed: a complete order with its lines and a number of its own.
        std::unique_ptr<CustomerOrder> order =
            CustomerOrderDuplicator::duplicate(source, QStringLiteral("NEW"), {}, now, QCalendar(), utc);
        order->setOrderNumber(QStringLiteral("NEW-%1").arg(i + 1, 5, 10, QLatin1Char('0')));
        const Clock::time_point start = Clock::now();
        added.push_back(store.insert(std::move(order)));
        insertCalls.push_back(millisecondsSince(start));
        saved = store.save() && saved;
        inserts.push_back(millisecondsSince(start));
    }

    for (int i = 0; i < runs; ++i) {
        const CustomerOrder& source = *orders[(qsizetype(i) * orders.size() + orders.size() / 2) / runs];
        const Clock::time_point start = Clock::now();
        added.push_back(CustomerActions::duplicateOrder(store, source, now));
        const Clock::time_point inserted = Clock::now();
        saved = store.save() && saved;
        duplicates.push_back(millisecondsSince(start));
        duplicateInserts.push_back(std::chrono::duration<double, std::milli>(inserted - start).count());
        duplicateSaves.push_back(millisecondsSince(inserted));
    }

    // The guard's digests of the file, learned on a thread of its own since the store
    // opened (waited for here), and what that reading takes: the same read of the whole
    // file again. Then a program that only reads the store before each save: the bytes are
    // compared with what the studio's writes left, and the window must not wait for that.
    const Clock::time_point waiting = Clock::now();
    while (!store.fileContentKnown() && millisecondsSince(waiting) < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const Clock::time_point reading = Clock::now();
    StoreFileContent::wholeDigestOf(store.path());
    const double learned = millisecondsSince(reading);
    int saveAfterReader = 0;
    const auto waitsAfterReader = [&](bool cold) {
        return longestWaitAfterReaderClose(store, cold, learned, [&] {
            const CustomerOrder& source = *orders[qsizetype(saveAfterReader) * orders.size() / 10];
            std::unique_ptr<CustomerOrder> order =
                CustomerOrderDuplicator::duplicate(source, QStringLiteral("NEW"), {}, now, QCalendar(), utc);
            order->setOrderNumber(QStringLiteral("CMP-%1").arg(++saveAfterReader, 5, 10, QLatin1Char('0')));
            added.push_back(store.insert(std::move(order)));
            saved = store.save() && saved;
        });
    };
    const Spread cold(waitsAfterReader(true));
    const Spread cached(waitsAfterReader(false));

    for (CustomerOrder* order : added)
        store.remove(order);
    saved = store.save() && saved;

    const std::string failed = saved ? "" : "; a save FAILED: " + store.lastSaveError().toStdString();
    const Spread insert(inserts);
    report("  One new order inserted + saved, median", insert.median, "ms", insert.text() + failed, 5.0,
           "<= 5 ms");
    const Spread insertCall(insertCalls);
    info("    of which the insert call", insertCall.median, "ms", insertCall.text());
    const Spread duplicate(duplicates);
    report("  An order duplicated + saved, median", duplicate.median, "ms", duplicate.text() + failed, 5.0,
           "<= 5 ms");
    std::ostringstream steps;
    steps << std::fixed << std::setprecision(2) << "copy numbered and inserted " << Spread(duplicateInserts).median
          << ", save "
          << Spread(duplicateSaves).median << " (medians, ms)";
    std::cout << "    of which " << steps.str() << '\n';
    report("  Window's longest wait, save after a reader", cold.max, "ms",
           "its pages dropped from the cache first; " + cold.text() + " over 5 saves", 50.0, "<= 50 ms");
    report("  The same with its pages cached", cached.max, "ms", cached.text() + " over 5 saves", 50.0,
           "<= 50 ms");
    info("    the whole file read for its digests (on a thread of its own)", learned, "ms", "");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    QString folder;
    double scale = 1.0;
    std::vector<int> newOrderSizes{20000, 100000, 200000};
    for (const QString& argument : app.arguments().mid(1)) {
        if (argument.startsWith(QLatin1String("--scale="))) {
            scale = argument.mid(8).toDouble();
        } else if (argument.startsWith(QLatin1String("--orders="))) {
            newOrderSizes.clear();
            for (const QString& count : argument.mid(9).split(QLatin1Char(','), Qt::SkipEmptyParts))
                newOrderSizes.push_back(count.toInt());
            if (std::any_of(newOrderSizes.begin(), newOrderSizes.end(), [](int n) { return n <= 0; })) {
                std::cerr << "--orders takes order counts above 0, separated by commas\n";
                return 2;
            }
        } else {
            folder = argument;
        }
    }
    if (!(scale > 0 && scale <= 1)) {
        std::cerr << "--scale takes a number above 0 and at most 1\n";
        return 2;
    }
    const SyntheticStore::Sizes sizes = SyntheticStore::Sizes{}.scaled(scale);

    QTemporaryDir temporary;
    if (folder.isEmpty()) {
        if (!temporary.isValid()) {
            std::cerr << "no temporary folder: " << temporary.errorString().toStdString() << '\n';
            return 1;
        }
        folder = temporary.path();
    }
    const QString path = QDir(folder).filePath(QStringLiteral("default.store"));

    try {
        std::cout << "Store: " << path.toStdString() << "\n  " << sizes.customers << " customers, " << sizes.orders
                  << " orders, " << sizes.lineItems() << " order lines, " << sizes.products << " products, "
                  << sizes.materials << " materials" << std::endl;
        openSynthetic(path, sizes);
        info("  file size", double(QFileInfo(path).size()) / (1024.0 * 1024.0), "MB");
        const bool peakReset = resetPeakMemory();
        std::cout << '\n';

        // a. Open and load, each a fresh context; the last one stays for the queries below.
        std::unique_ptr<StoreContext> store;
        const double load = bestOf(3, [&] { store = openStore(path); }, [&] { store.reset(); });
        const double rssAfterLoad = statusMegabytes("VmRSS");

        // b. The same rows read with SQLite alone.
        RawStoreRead::Result raw;
        const double rawRead = bestOf(3, [&] { raw = RawStoreRead::read(path, rawTables); });

        info("Open + load (StoreContext::open), best of 3", load, "ms");
        info("Raw SQLite read of the same rows, best of 3", rawRead, "ms",
             std::to_string(raw.rows) + " rows, " + std::to_string(raw.values) + " values");
        report("Load / raw read", load / rawRead, "x", "", 3.0, "<= 3x");

        // c. The orders list's search and sort over every order.
        const QString searchText = QStringLiteral("an");
        int matches = 0;
        const double query = bestOf(20, [&] { matches = int(searchOrders(*store, searchText).size()); });
        report("Filter + sort of all orders, best of 20", query, "ms",
               "\"" + searchText.toStdString() + "\" matches " + std::to_string(matches) + " of "
                   + std::to_string(store->count<CustomerOrder>()),
               20.0, "<= 20 ms");
        // The same with a text every order number holds: the whole list is sorted.
        const QString everyOrder = QStringLiteral("qdv");
        const double fullSort = bestOf(20, [&] { matches = int(searchOrders(*store, everyOrder).size()); });
        info("  the same, every order matching, best of 20", fullSort, "ms",
             "\"" + everyOrder.toStdString() + "\" matches " + std::to_string(matches));

        // d. One field of one order changed and saved, over and over; the notes are put back afterwards.
        const QList<CustomerOrder*> orders = store->fetch<CustomerOrder>();
        const int edits = 50;
        std::vector<double> editTimes;
        std::vector<std::pair<CustomerOrder*, QString>> originals;
        bool saved = true;
        for (int i = 0; i < edits && !orders.isEmpty(); ++i) {
            CustomerOrder* order = orders[qsizetype(i) * orders.size() / edits];
            originals.emplace_back(order, order->internalProductionNotes());
            const QString note = QStringLiteral("Proof checked, cut on machine %1.").arg(i % 3 + 1);
            const Clock::time_point start = Clock::now();
            order->setInternalProductionNotes(note);
            saved = store->save() && saved;
            editTimes.push_back(millisecondsSince(start));
        }
        for (auto it = originals.rbegin(); it != originals.rend(); ++it)
            it->first->setInternalProductionNotes(it->second);
        saved = store->save() && saved;
        std::sort(editTimes.begin(), editTimes.end());
        const double median = editTimes.empty() ? 0 : editTimes[editTimes.size() / 2];
        std::ostringstream spread;
        spread << std::fixed << std::setprecision(2) << "an order's production notes; min " << editTimes.front()
               << ", max " << editTimes.back() << (saved ? "" : "; a save FAILED: ")
               << (saved ? "" : store->lastSaveError().toStdString());
        report("One changed field saved, median of 50", median, "ms", spread.str(), 5.0, "<= 5 ms");

        // e. Peak memory.
        const double peak = statusMegabytes("VmHWM");
        report("Peak memory (VmHWM)", peak, "MB",
               "resident after load " + std::to_string(int(rssAfterLoad)) + " MB"
                   + (peakReset ? ", writing the store not counted" : ", includes writing the store"),
               250.0, "<= 250 MB");

        // f. New orders on stores of growing size; each size is written once.
        for (const int orders : newOrderSizes) {
            SyntheticStore::Sizes larger = sizes;
            larger.orders = std::max(1, int(std::lround(orders * scale)));
            std::cout << "\nNew orders with " << withSeparators(larger.orders) << " orders in the store" << std::endl;
            if (larger.orders == sizes.orders) {
                if (!store)
                    store = openStore(path);
                measureNewOrders(*store);
                continue;
            }
            // One store in memory at a time.
            store.reset();
            const QString largerPath = QDir(folder).filePath(QStringLiteral("orders-%1.store").arg(larger.orders));
            measureNewOrders(*openSynthetic(largerPath, larger));
        }

        std::cout << '\n' << (failures == 0 ? "All targets met." : std::to_string(failures) + " target(s) missed.")
                  << (scale < 1 ? " (Scaled run: the targets are for the full size.)" : "") << '\n';
    } catch (const StoreError& error) {
        std::cerr << "store error: " << error.message().toStdString() << '\n';
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "error: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
