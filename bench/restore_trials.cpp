// Trials of the store against what happens to it on the owner's machine, each in a studio
// of its own (this program started again as the holder of the store):
//
// - a backup copied over the open store (cp or cp -p, alternately) at a random moment
//   while the studio saves batches of 2,000 records (a library install, an import), and
//   while it saves small changes back to back: every acknowledged save must be in the
//   store or in a kept copy, the studio must tell the owner every time, and a restored
//   file left damaged must be refused by the next start, never opened unchecked;
// - the studio killed at a random moment while it saves (its log written into the file
//   now and then): nothing may be set aside, refused or lost.
//
// Not a CI test (it takes minutes): run by hand.
//
// restore_trials [--batches=N] [--small=N] [--kills=N]   (defaults 100, 300, 100)

#include "BenchText.h"

#include "models/Customer.h"
#include "models/WendlebrookSchema.h"
#include "store/StoreContext.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <map>

namespace {

void addCustomers(StoreContext& store, const QString& name, int count, int noteLength)
{
    for (int i = 0; i < count; ++i) {
        store.insert(std::make_unique<Customer>(QUuid::createUuid(), name, QString(noteLength, QLatin1Char('n')), "",
                                                "", "", "", PreferredContactMethod::email, CustomerType::individual, "",
                                                QDateTime::currentDateTimeUtc()));
    }
}

// The holder: saves batches of `batch` customers ("Save 1", "Save 2", …), says each once it
// is acknowledged, and on another program's hand says "Told" and ends, as the studio quits.
int hold(const QString& path, int batch, int noteLength)
{
    try {
        auto store = StoreContext::open(path, WendlebrookSchema::models());
        store->setAutosaveEnabled(false);
        bool told = false;
        QObject::connect(store.get(), &StoreContext::fileReplaced, [&told] { told = true; });
        std::printf("ready\n");
        std::fflush(stdout);
        for (int save = 1;; ++save) {
            addCustomers(*store, QStringLiteral("Save %1").arg(save), batch, noteLength);
            if (store->save()) {
                std::printf("Saved %d\n", save);
                std::fflush(stdout);
            }
            QCoreApplication::processEvents();
            if (told || !store->replacementReport().isEmpty()) {
                std::printf("Told\n");
                std::fflush(stdout);
                store.reset();
                return 0;
            }
        }
    } catch (const StoreError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 4;
    }
}

struct Outcome {
    int acknowledged = 0;
    bool told = false;
    bool refused = false;       // the next start refused the file (damaged), saying so
    bool damagedOpened = false; // opened although damaged
    bool setAside = false;
    QString notice;
    int lostSaves = 0;          // acknowledged saves found nowhere
};

int acknowledgedIn(const QByteArray& output, bool* told)
{
    int acknowledged = 0;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("Saved "))
            acknowledged = std::max(acknowledged, line.mid(6).toInt());
        if (line == "Told" && told)
            *told = true;
    }
    return acknowledged;
}

bool integral(const QString& path)
{
    sqlite3* db = nullptr;
    const QByteArray uri = "file:" + QFile::encodeName(path) + "?mode=ro";
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* check = nullptr;
    bool ok = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK
        && sqlite3_step(check) == SQLITE_ROW
        && QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    sqlite3_close(db);
    return ok;
}

// How many of each save's customers the store at `path` holds.
std::map<int, int> savesIn(const QString& path, bool* refused)
{
    std::map<int, int> counts;
    try {
        auto store = StoreContext::open(path, WendlebrookSchema::models());
        for (Customer* customer : store->fetch<Customer>()) {
            if (customer->name().startsWith(QStringLiteral("Save ")))
                ++counts[customer->name().mid(5).toInt()];
        }
    } catch (const StoreError&) {
        if (refused)
            *refused = true;
    }
    return counts;
}

// A fresh store with one customer, closed in order, and a backup of it (cp -p).
void prepare(const QString& folder, const QString& backup)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    {
        auto store = StoreContext::open(folder + QStringLiteral("/default.store"), WendlebrookSchema::models());
        addCustomers(*store, QStringLiteral("Before"), 1, 10);
        store->save();
    }
    QFile::remove(backup);
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-p"), folder + QStringLiteral("/default.store"), backup});
}

bool startHolder(QProcess& holder, const QString& path, int batch, int noteLength)
{
    holder.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--hold"), path, QString::number(batch), QString::number(noteLength)});
    while (holder.waitForReadyRead(10000)) {
        if (holder.peek(1 << 20).contains("ready"))
            return true;
    }
    return false;
}

Outcome restoreTrial(const QString& folder, const QString& backup, int batch, int noteLength, int waitMs,
                     bool keepTimes)
{
    Outcome outcome;
    prepare(folder, backup);
    const QString path = folder + QStringLiteral("/default.store");
    QProcess holder;
    if (!startHolder(holder, path, batch, noteLength)) {
        outcome.notice = QStringLiteral("the holder did not start");
        return outcome;
    }
    QThread::msleep(unsigned(waitMs));
    QStringList arguments;
    if (keepTimes)
        arguments.append(QStringLiteral("-p"));
    QProcess::execute(QStringLiteral("cp"), arguments + QStringList{backup, path});
    if (!holder.waitForFinished(20000)) {
        ::kill(pid_t(holder.processId()), SIGKILL);
        holder.waitForFinished(5000);
    }
    outcome.acknowledged = acknowledgedIn(holder.readAllStandardOutput(), &outcome.told);

    // Every acknowledged save in the store as it now opens, or in a kept copy.
    bool refused = false;
    std::map<int, int> found = savesIn(path, &refused);
    outcome.refused = refused;
    if (!refused && !integral(path))
        outcome.damagedOpened = true;
    const QStringList copies = QDir(folder).entryList({QStringLiteral("default.store.kept-*")}, QDir::Files);
    for (const QString& copy : copies) {
        if (copy.endsWith(QStringLiteral(".log")) || copy.endsWith(QStringLiteral(".log-index"))
            || copy.endsWith(QStringLiteral("-wal")) || copy.endsWith(QStringLiteral("-shm")))
            continue;
        for (const auto& [save, count] : savesIn(folder + QLatin1Char('/') + copy, nullptr))
            found[save] = std::max(found[save], count);
    }
    for (int save = 1; save <= outcome.acknowledged; ++save) {
        if (found[save] != batch)
            ++outcome.lostSaves;
    }
    return outcome;
}

void runRestoreTrials(const QString& title, int trials, int batch, int noteLength, int longestWaitMs,
                      const QString& scratch)
{
    QRandomGenerator random(20261216);
    int told = 0;
    int lostRuns = 0;
    int lostSaves = 0;
    int acknowledged = 0;
    int refused = 0;
    int damagedOpened = 0;
    for (int trial = 0; trial < trials; ++trial) {
        const bool keepTimes = trial % 2 == 1;
        const Outcome outcome = restoreTrial(scratch + QStringLiteral("/trial"), scratch + QStringLiteral("/backup.store"),
                                             batch, noteLength, random.bounded(20, longestWaitMs), keepTimes);
        told += outcome.told ? 1 : 0;
        lostRuns += outcome.lostSaves > 0 ? 1 : 0;
        lostSaves += outcome.lostSaves;
        acknowledged += outcome.acknowledged;
        refused += outcome.refused ? 1 : 0;
        damagedOpened += outcome.damagedOpened ? 1 : 0;
        if (outcome.lostSaves > 0 || !outcome.told || outcome.damagedOpened) {
            std::printf("  trial %d (%s): %d acknowledged, %d lost, %s%s\n", trial + 1, keepTimes ? "cp -p" : "cp",
                        outcome.acknowledged, outcome.lostSaves, outcome.told ? "told" : "NOT TOLD",
                        outcome.damagedOpened ? ", damaged file opened" : "");
        }
        std::fflush(stdout);
    }
    std::printf("%s: %d copies (cp and cp -p alternately), %d saves acknowledged\n", qPrintable(title), trials,
                acknowledged);
    std::printf("  runs that lost an acknowledged save: %d (saves lost: %d)   target: 0\n", lostRuns, lostSaves);
    std::printf("  owner told: %d of %d   target: every time\n", told, trials);
    std::printf("  restored file damaged and refused by the next start, saying so: %d\n", refused);
    std::printf("  restored file damaged and opened all the same: %d   target: 0\n", damagedOpened);
}

void runKillTrials(int trials, const QString& scratch)
{
    QRandomGenerator random(20261217);
    const QString folder = scratch + QStringLiteral("/kills");
    const QString path = folder + QStringLiteral("/default.store");
    prepare(folder, scratch + QStringLiteral("/unused.store"));
    int setAside = 0;
    int refusedStarts = 0;
    int lost = 0;
    int acknowledgedTotal = 0;
    for (int trial = 0; trial < trials; ++trial) {
        QProcess holder;
        if (!startHolder(holder, path, 20, 2000))
            continue;
        QDeadlineTimer deadline(random.bounded(50, 900));
        while (!deadline.hasExpired())
            holder.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        ::kill(pid_t(holder.processId()), SIGKILL);
        holder.waitForFinished(10000);
        const int acknowledged = acknowledgedIn(holder.readAllStandardOutput(), nullptr);
        acknowledgedTotal += acknowledged;
        try {
            auto store = StoreContext::open(path, WendlebrookSchema::models());
            store->setAutosaveEnabled(false);
            if (!store->openingNotice().isEmpty())
                ++setAside;
            std::map<int, int> counts;
            for (Customer* customer : store->fetch<Customer>()) {
                if (customer->name().startsWith(QStringLiteral("Save ")))
                    ++counts[customer->name().mid(5).toInt()];
            }
            for (int save = 1; save <= acknowledged; ++save)
                lost += counts[save] == 20 ? 0 : 1;
            // The next trial counts its own saves.
            for (Customer* customer : store->fetch<Customer>()) {
                if (customer->name().startsWith(QStringLiteral("Save ")))
                    store->remove(customer);
            }
            store->save();
        } catch (const StoreError& error) {
            ++refusedStarts;
            std::printf("  kill %d: the next start refused the store: %s\n", trial + 1, qPrintable(error.message()));
            prepare(folder, scratch + QStringLiteral("/unused.store"));
        }
        setAside += QDir(folder).entryList({QStringLiteral("*.log")}, QDir::Files).size();
    }
    std::printf("kills while saving (with the log written into the file now and then): %d kills, %d saves "
                "acknowledged\n",
                trials, acknowledgedTotal);
    std::printf("  set aside or said: %d   refused: %d   acknowledged saves lost: %d   target: 0, 0, 0\n", setAside,
                refusedStarts, lost);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 5 && arguments[1] == QStringLiteral("--hold"))
        return hold(arguments[2], arguments[3].toInt(), arguments[4].toInt());
    int batches = 100;
    int small = 300;
    int kills = 100;
    for (const QString& argument : arguments.mid(1)) {
        if (argument.startsWith(QStringLiteral("--batches=")))
            batches = argument.mid(10).toInt();
        else if (argument.startsWith(QStringLiteral("--small=")))
            small = argument.mid(8).toInt();
        else if (argument.startsWith(QStringLiteral("--kills=")))
            kills = argument.mid(8).toInt();
    }
    QTemporaryDir scratch;
    std::printf("Restores and kills while the studio saves; load average: %s\n", loadAverage().c_str());
    QElapsedTimer timer;
    timer.start();
    if (batches > 0)
        runRestoreTrials(QStringLiteral("batches of 2,000 records"), batches, 2000, 200, 3000, scratch.path());
    if (small > 0)
        runRestoreTrials(QStringLiteral("small saves back to back"), small, 1, 20, 400, scratch.path());
    if (kills > 0)
        runKillTrials(kills, scratch.path());
    std::printf("took %.0f s\n", double(timer.elapsed()) / 1000.0);
    return 0;
}
