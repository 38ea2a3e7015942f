// Trials of the store against what happens to it on the owner's machine, each in a studio
// of its own (this program started again as the holder of the store):
//
// - a backup copied over the open store (cp or cp -p, alternately) at a random moment
//   while the studio saves batches of 2,000 records (a library install, an import), and
//   while it saves small changes back to back: every acknowledged save must be in the
//   store or in a kept copy, the studio must tell the owner every time, and a restored
//   file left damaged must be refused by the next start, never opened unchecked;
// - the studio killed at a random moment while it saves (its log written into the file
//   now and then): nothing may be set aside, refused or lost;
// - programs that only read the store, run one after another beside the studio for a few
//   seconds while it saves batches of 2,000 records, and while it saves small changes each
//   written into the file at once (a start, a save and a quit, back to back, so that every
//   save's log is written into the file by the close): the sqlite3 shell's `.backup` (its
//   live backup) and `.tables`, and `touch -a`. The studio must not report another
//   program, set anything aside, or lose an acknowledged save from the store in place.
//
// Not a CI test (it takes minutes): run by hand.
//
// restore_trials [--batches=N] [--small=N] [--kills=N] [--readers=N] [--reader-seconds=S]
//   (defaults 100, 300, 100; 5 trials of each reader beside each kind of saves, 4 s each)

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

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// The holder: saves batches of `batch` customers ("Save 1", "Save 2", …), says each once it
// is acknowledged, and on another program's hand says "Told" and ends, as the studio quits.
// Given `seconds`, it closes the store in order once they have passed and says "Closed";
// with `reopen`, it closes and opens the store again after every save, so the close writes
// each save's log into the file.
int hold(const QString& path, int batch, int noteLength, int seconds, bool reopen)
{
    try {
        QElapsedTimer running;
        running.start();
        auto store = StoreContext::open(path, WendlebrookSchema::models());
        store->setAutosaveEnabled(false);
        bool told = false;
        const auto listen = [&told](StoreContext& context) {
            QObject::connect(&context, &StoreContext::fileReplaced, [&told] { told = true; });
        };
        listen(*store);
        say("ready");
        for (int save = 1;; ++save) {
            addCustomers(*store, QStringLiteral("Save %1").arg(save), batch, noteLength);
            if (store->save())
                std::printf("Saved %d\n", save);
            std::fflush(stdout);
            QCoreApplication::processEvents();
            const bool over = seconds > 0 && running.elapsed() >= qint64(seconds) * 1000;
            if (!told && store->replacementReport().isEmpty() && (reopen || over)) {
                store->close();
                if (store->replacementReport().isEmpty() && over) {
                    store.reset();
                    say("Closed");
                    return 0;
                }
                if (store->replacementReport().isEmpty()) {
                    store = StoreContext::open(path, WendlebrookSchema::models());
                    store->setAutosaveEnabled(false);
                    listen(*store);
                }
            }
            if (told || !store->replacementReport().isEmpty()) {
                say("Told");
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
std::map<int, int> savesIn(const QString& path, bool* refused, QString* why = nullptr)
{
    std::map<int, int> counts;
    try {
        auto store = StoreContext::open(path, WendlebrookSchema::models());
        for (Customer* customer : store->fetch<Customer>()) {
            if (customer->name().startsWith(QStringLiteral("Save ")))
                ++counts[customer->name().mid(5).toInt()];
        }
    } catch (const StoreError& error) {
        if (refused)
            *refused = true;
        if (why)
            *why = error.message();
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

// Kills the holder, if it still runs (a process id of 0 would be this program's group).
void killHolder(QProcess& holder)
{
    const qint64 id = holder.processId();
    if (holder.state() != QProcess::NotRunning && id > 0)
        ::kill(pid_t(id), SIGKILL);
    holder.waitForFinished(10000);
}

bool startHolder(QProcess& holder, const QString& path, int batch, int noteLength, int seconds = 0,
                 bool reopen = false)
{
    holder.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--hold"), path, QString::number(batch), QString::number(noteLength),
                  QString::number(seconds), reopen ? QStringLiteral("reopen") : QStringLiteral("keep-open")});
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
        killHolder(holder);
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
        if (holder.state() == QProcess::NotRunning)
            std::printf("  kill %d: the holder had ended: %s\n", trial + 1,
                        holder.readAllStandardError().trimmed().constData());
        killHolder(holder);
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

// A program that only reads the store, as one run of it.
enum class Reader { backup, tables, touchAccess };

const char* readerName(Reader reader)
{
    switch (reader) {
    case Reader::backup:
        return "sqlite3 .backup";
    case Reader::tables:
        return "sqlite3 .tables";
    case Reader::touchAccess:
        return "touch -a";
    }
    return "";
}

void runReader(Reader reader, const QString& path, const QString& scratch)
{
    QString program = QStringLiteral("sqlite3");
    QStringList arguments;
    switch (reader) {
    case Reader::backup: {
        const QString copy = scratch + QStringLiteral("/nightly.store");
        QFile::remove(copy);
        arguments = {path, QStringLiteral(".backup '%1'").arg(copy)};
        break;
    }
    case Reader::tables:
        arguments = {path, QStringLiteral(".tables")};
        break;
    case Reader::touchAccess:
        program = QStringLiteral("touch");
        arguments = {QStringLiteral("-a"), path};
        break;
    }
    QProcess run;
    run.setStandardOutputFile(QProcess::nullDevice());
    run.setStandardErrorFile(QProcess::nullDevice());
    run.start(program, arguments);
    run.waitForFinished(60000);
}

struct ReaderOutcome {
    int acknowledged = 0;
    bool told = false;
    int setAside = 0;  // logs set aside and copies kept, each once
    int lostSaves = 0; // acknowledged saves not whole in the store in place
    bool refused = false;
    QString refusal;
    QString failure;   // why the studio stopped, when it was not told of another program
    int runs = 0;      // of the reader
};

ReaderOutcome readerTrial(Reader reader, const QString& folder, const QString& scratch, int batch, int noteLength,
                          int seconds, bool reopen)
{
    ReaderOutcome outcome;
    prepare(folder, scratch + QStringLiteral("/unused.store"));
    const QString path = folder + QStringLiteral("/default.store");
    QProcess holder;
    if (!startHolder(holder, path, batch, noteLength, seconds, reopen)) {
        outcome.refused = true;
        return outcome;
    }
    QByteArray output;
    QDeadlineTimer deadline(qint64(seconds) * 1000 + 60000);
    while (holder.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        runReader(reader, path, scratch);
        ++outcome.runs;
        holder.waitForReadyRead(0);
        output += holder.readAllStandardOutput();
    }
    if (!holder.waitForFinished(20000)) {
        killHolder(holder);
    }
    output += holder.readAllStandardOutput();
    outcome.acknowledged = acknowledgedIn(output, &outcome.told);
    if (!outcome.told && !output.contains("Closed"))
        outcome.failure = QString::fromLocal8Bit(holder.readAllStandardError()).section(QLatin1Char('\n'), 0, 0);
    // Each log set aside ("….log", with its index file) and each copy kept counts once.
    for (const QString& name :
         QDir(folder).entryList({QStringLiteral("*.set-aside-*"), QStringLiteral("*.kept-*")}, QDir::Files)) {
        if (!name.endsWith(QStringLiteral(".log-index")) && !name.endsWith(QStringLiteral("-wal"))
            && !name.endsWith(QStringLiteral("-shm")))
            ++outcome.setAside;
    }
    const std::map<int, int> found = savesIn(path, &outcome.refused, &outcome.refusal);
    for (int save = 1; save <= outcome.acknowledged; ++save) {
        const auto saved = found.find(save);
        if (saved == found.end() || saved->second != batch)
            ++outcome.lostSaves;
    }
    return outcome;
}

void runReaderTrials(int trials, int seconds, const QString& scratch)
{
    const struct {
        const char* title;
        int batch;
        int noteLength;
        bool reopen;
    } savings[] = {
        {"batches of 2,000 records", 2000, 200, false},
        {"small saves, each written into the file (start, save, quit)", 1, 20, true},
    };
    for (const auto& saving : savings) {
        for (const Reader reader : {Reader::backup, Reader::tables, Reader::touchAccess}) {
            int told = 0;
            int setAside = 0;
            int lost = 0;
            int refused = 0;
            int acknowledged = 0;
            int runs = 0;
            int failed = 0;
            QString firstRefusal;
            QString firstFailure;
            for (int trial = 0; trial < trials; ++trial) {
                const ReaderOutcome outcome = readerTrial(reader, scratch + QStringLiteral("/readers"), scratch,
                                                          saving.batch, saving.noteLength, seconds, saving.reopen);
                told += outcome.told ? 1 : 0;
                setAside += outcome.setAside;
                lost += outcome.lostSaves;
                refused += outcome.refused ? 1 : 0;
                acknowledged += outcome.acknowledged;
                runs += outcome.runs;
                if (outcome.refused && firstRefusal.isEmpty())
                    firstRefusal = outcome.refusal.section(QLatin1Char('\n'), 0, 0);
                if (!outcome.failure.isNull() && failed++ == 0)
                    firstFailure = outcome.failure;
            }
            std::printf("%s beside %s: %d trials of %d s, %d runs of it, %d saves acknowledged\n", readerName(reader),
                        saving.title, trials, seconds, runs, acknowledged);
            std::printf("  reports: %d   set aside or kept: %d   acknowledged saves lost: %d   refused: %d   "
                        "stopped otherwise: %d   target: 0, 0, 0, 0, 0\n",
                        told, setAside, lost, refused, failed);
            if (!firstRefusal.isEmpty())
                std::printf("  the next start refused the store: %s\n", qPrintable(firstRefusal));
            if (!firstFailure.isEmpty())
                std::printf("  the studio stopped: %s\n", qPrintable(firstFailure));
            std::fflush(stdout);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 7 && arguments[1] == QStringLiteral("--hold")) {
        return hold(arguments[2], arguments[3].toInt(), arguments[4].toInt(), arguments[5].toInt(),
                    arguments[6] == QStringLiteral("reopen"));
    }
    int batches = 100;
    int small = 300;
    int kills = 100;
    int readers = 5;
    int readerSeconds = 4;
    for (const QString& argument : arguments.mid(1)) {
        if (argument.startsWith(QStringLiteral("--batches=")))
            batches = argument.mid(10).toInt();
        else if (argument.startsWith(QStringLiteral("--small=")))
            small = argument.mid(8).toInt();
        else if (argument.startsWith(QStringLiteral("--kills=")))
            kills = argument.mid(8).toInt();
        else if (argument.startsWith(QStringLiteral("--readers=")))
            readers = argument.mid(10).toInt();
        else if (argument.startsWith(QStringLiteral("--reader-seconds=")))
            readerSeconds = argument.mid(17).toInt();
    }
    QTemporaryDir scratch;
    std::printf("Restores, kills and readers while the studio saves; load average: %s\n", loadAverage().c_str());
    QElapsedTimer timer;
    timer.start();
    if (batches > 0)
        runRestoreTrials(QStringLiteral("batches of 2,000 records"), batches, 2000, 200, 3000, scratch.path());
    if (small > 0)
        runRestoreTrials(QStringLiteral("small saves back to back"), small, 1, 20, 400, scratch.path());
    if (kills > 0)
        runKillTrials(kills, scratch.path());
    if (readers > 0)
        runReaderTrials(readers, readerSeconds, scratch.path());
    std::printf("took %.0f s\n", double(timer.elapsed()) / 1000.0);
    return 0;
}
