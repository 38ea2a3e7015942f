/*
 * Runs the test binary again as a second process that holds, reads or first creates a store, so
 * that tests can see what a kill or a busy file leaves. The starting functions launch the binary
 * with an option, and in the child holdStoreWhenAsked turns that option back into a call. The
 * child answers on standard output with "ready" or "reading", flushed at once, and the parent
 * waits for that word. Kills are raised inside the child by traps and hooks set beforehand, so
 * they fall at a chosen write or step and not at a chosen time.
 */
#include "support/StoreHolder.h"

#include "support/SqliteWriteTrap.h"
#include "support/StoreWriteTrap.h"

#include "models/Customer.h"
#include "models/WendlebrookSchema.h"
#include "platform/TerminationRequests.h"
#include "store/StoreContext.h"
#include "store/StoreFileGuard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <iterator>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>

namespace {

// The words that carry a HolderEnds across the command line, each at the position of its enum
// value. Sending indexes this table and receiving casts the position back, so
// "kill-in-checkpoint", at position 2, becomes HolderEnds(2). A new ending needs its word at the
// matching place.
const char* const endings[] = {"", "end-on-signal", "kill-in-checkpoint", "kill-keep-before-commit",
                               "kill-keep-between-saves", "kill-keep-after-commit", "kill-keep-read-back",
                               "kill-before-new-log-header", "kill-after-new-log-header"};

bool endsWith(const char* name, const char* suffix)
{
    const std::size_t length = std::strlen(name);
    const std::size_t suffixLength = std::strlen(suffix);
    // The length is compared first: with a name shorter than the suffix, the pointer would fall
    // before the start of the name.
    return length >= suffixLength && std::strcmp(name + length - suffixLength, suffix) == 0;
}

// Dies at the write `ends` names, as a power cut or a kill would stop it there.
void armEnding(HolderEnds ends, const QString& path)
{
    // SIGKILL cannot be caught, so no destructor, close or closing checkpoint runs after it.
    const auto die = [] { ::raise(SIGKILL); };
    const QByteArray store = QFile::encodeName(path);
    switch (ends) {
    case HolderEnds::inOwnCheckpoint:
        // The filter keeps its own copy of the name, as it is used after this function has
        // returned. Saves go to the write-ahead log first, so the next write to the main file is a
        // checkpoint's.
        StoreWriteTrap::Installed::arm(
            [store](const char* name, int flags) { return (flags & SQLITE_OPEN_MAIN_DB) && store == name; }, 0, die);
        break;
    case HolderEnds::inKeepBeforeCommit:
        // At the copy's first write: nothing of it is committed yet.
        StoreWriteTrap::Installed::arm(
            [](const char* name, int flags) { return (flags & SQLITE_OPEN_MAIN_DB) && endsWith(name, ".part"); }, 0,
            die);
        break;
    case HolderEnds::inKeepBetweenSaves:
        // Once the session's changes are committed to the copy (its note says so), as the
        // rest is written into it.
        StoreWriteTrap::Installed::arm(
            [note = path + QStringLiteral(".log-owner")](const char* name, int flags) {
                // The flags and the name are tested first, so the note is read only for a copy in
                // the making; a note that cannot be opened counts as no match.
                if (!(flags & SQLITE_OPEN_MAIN_DB) || !endsWith(name, ".part"))
                    return false;
                QFile file(note);
                return file.open(QIODevice::ReadOnly) && file.readAll().contains("keep-changes=1");
            },
            0, die);
        break;
    case HolderEnds::inKeepAfterCommit:
        // The moment the copy's records are all committed (its note says the copy is whole).
        StoreFileGuard::setTestHooks({.noteWritten = [die](const StoreFileNote::Note& note) {
            if (note.keepWhole)
                die();
        }});
        break;
    case HolderEnds::inKeepReadBack:
        // The copy opened under its own name: it is being read back.
        SqliteWriteTrap::armOpen(
            [](const char* name, int flags) {
                // A copy still being written also ends in ".part" and is passed over.
                return (flags & SQLITE_OPEN_MAIN_DB) && std::strstr(name, ".kept-") && !endsWith(name, ".part");
            },
            die);
        break;
    case HolderEnds::beforeNewLogHeader:
    case HolderEnds::afterNewLogHeader:
        // The note names two headers only while the log is begun anew after a checkpoint:
        // the one in place and the one its next write puts there.
        StoreFileGuard::setTestHooks({.noteWritten = [die, ends](const StoreFileNote::Note& note) {
            // Notes without headers, or with another number of them, belong to other moments and
            // are let through.
            if (!note.logHeaders || note.logHeaders->size() != 2)
                return;
            if (ends == HolderEnds::beforeNewLogHeader)
                die();
            // Armed only once this note is written, so that no earlier write to the log can set it
            // off.
            StoreWriteTrap::Installed::armAfter(StoreWriteTrap::Target::log, 0, die);
        }});
        break;
    case HolderEnds::whenKilled:
    case HolderEnds::inOrderOnSignal:
        break;
    }
}

} // namespace

// The wall clock is the same for every process on the machine, so a moment chosen in the parent
// means the same in the child. Two seconds and 5 ns give 2,000,000,005; the cast keeps the product
// in 64 bits.
qint64 realTimeNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Returns only when something ends the hold: 3 for a failed save, 4 for a StoreError, 5 when no
// background check is running, or the event loop's status with the idle wait. The other waits last
// until the process is killed.
int holdStoreUntilKilled(const QString& path, qint64 startAtNanoseconds, HolderWaits waits, HolderEnds ends)
{
    // QCoreApplication keeps references to argc and argv, so both are locals that outlive it.
    int argc = 1;
    char name[] = "store-holder";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    // Spins instead of sleeping, so that processes given the same moment go on as close together
    // as possible. A moment of 0 is already past.
    while (realTimeNanoseconds() < startAtNanoseconds) {
    }
    if (ends == HolderEnds::inKeepReadBack)
        SqliteWriteTrap::install(); // beneath the store's layer, before it is put in place
    std::unique_ptr<TerminationRequests> requests;
    // The request only quits the event loop, so this ending works with the idle wait, where exec()
    // then returns; the saving loop has no exec() to leave.
    if (ends == HolderEnds::inOrderOnSignal)
        requests = std::make_unique<TerminationRequests>([](int) { QCoreApplication::quit(); });
    try {
        // The checking waits end in this block: they insert and save nothing, and never reach
        // armEnding.
        if (waits == HolderWaits::checking || waits == HolderWaits::checkingNoticeRead) {
            auto store = StoreContext::open(StoreContext::takeLock(path), WendlebrookSchema::models(),
                                            StoreContext::Loading::onFirstUse, StoreContext::FullCheck::inBackground);
            // Tested before "ready" is printed, so a test is not told of a check that is not
            // running.
            if (!store->isChecking()) {
                std::fprintf(stderr, "The store was not checked whole.\n");
                return 5;
            }
            if (waits == HolderWaits::checkingNoticeRead)
                store->openingNoticeSeen();
            std::printf("ready\n");
            std::fflush(stdout);
            for (;;)
                QThread::sleep(60);
        }
        auto store = StoreContext::open(path, WendlebrookSchema::models());
        store->setAutosaveEnabled(false);
        store->insert(std::make_unique<Customer>(QUuid::createUuid(), QStringLiteral("Saved before the end"), "", "",
                                                 "", "", "", PreferredContactMethod::email, CustomerType::individual,
                                                 "", QDateTime::currentDateTimeUtc()));
        if (!store->save())
            return 3;
        // As the studio after its first paint: the file read once for what it holds.
        store->startReadingInBackground();
        // Waits up to a minute, running events by hand because exec() has not started. Running out
        // of time is no failure: the holder goes on and says "ready" all the same.
        QDeadlineTimer learning(60000);
        while (!store->fileContentKnown() && !learning.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::printf("ready\n");
        std::fflush(stdout);
        // Armed after the opening and the first save, so that their own writes cannot set off the
        // kill.
        armEnding(ends, path);
        if (waits == HolderWaits::idle) {
            const int status = QCoreApplication::exec();
            // Ended in order: the store closes as the studio's does.
            store.reset();
            return status;
        }
        if (waits == HolderWaits::saving) {
            for (int saved = 1;; ++saved) {
                // The twenty customers of a round share one name and one save, with 2,000
                // characters each, so every save carries at least 40,000 characters of text.
                for (int i = 0; i < 20; ++i) {
                    store->insert(std::make_unique<Customer>(
                        QUuid::createUuid(), QStringLiteral("Saved %1").arg(saved), QString(2000, QLatin1Char('n')), "",
                        "", "", "", PreferredContactMethod::email, CustomerType::individual, "",
                        QDateTime::currentDateTimeUtc()));
                }
                if (!store->save())
                    return 3;
                // Printed only after save() has succeeded, so each number the parent reads stands
                // for a finished save. Output to a pipe is buffered, and without the flush a kill
                // would lose it.
                std::printf("Saved %d\n", saved);
                std::fflush(stdout);
                // This loop never reaches exec(), so queued events are handled only here.
                QCoreApplication::processEvents();
            }
        }
        for (;;)
            QThread::sleep(60);
    } catch (const StoreError& error) {
        // startStoreHolder hands this text back through its failure argument.
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 4;
    }
}

namespace {

int readStoreFor(const QByteArray& path, int holdMs)
{
    sqlite3* db = nullptr;
    // SQLite's own file layer, as any other program has it.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, "unix") != SQLITE_OK)
        return 3;
    // Waits up to five seconds for a lock another connection holds before giving up.
    sqlite3_busy_timeout(db, 5000);
    // BEGIN alone takes no lock; the SELECT starts the read. From then until COMMIT the connection
    // keeps its view of the file, which is what another process's checkpoint has to work around.
    int rc = sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        // Said only once the read has begun, so the parent can count on it being held.
        std::puts("reading");
        std::fflush(stdout);
        QThread::msleep(unsigned(holdMs));
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return rc == SQLITE_OK ? 0 : 3;
}

} // namespace

namespace {

// Opens the store, says "ready" and waits for the kill the caller has armed (or for the
// test to kill it); a refused open is written on standard error.
int openAndWaitToBeKilled(const QString& path)
{
    try {
        auto store = StoreContext::open(path, WendlebrookSchema::models());
        std::printf("ready\n");
        std::fflush(stdout);
        // The wait stays inside the store's scope: leaving it would close the store in order,
        // which a killed process does not do.
        for (;;)
            QThread::sleep(60);
    } catch (const StoreError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 4;
    }
}

// A first start cut off (a kill, a power cut) at the write that comes after `skip` more of
// SQLite's writes to any file; one that gets through says "ready" and hangs.
int runFirstStartKilledAt(const QString& path, int skip)
{
    int argc = 1;
    char name[] = "store-holder";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    // Armed before the store is opened, so the writes that create it are counted. With a skip of
    // 3, three writes pass and the process dies at the fourth.
    StoreWriteTrap::Installed::arm(
        [](const char*, int flags) {
            // Main files, logs and rollback journals share one count; SQLite's temporary files are
            // left out of it.
            return (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
        },
        skip, [] { ::raise(SIGKILL); });
    return openAndWaitToBeKilled(path);
}

// A first start on a file system answering as `ways` says ("no-rename", "no-links",
// "neither"), killed at the placement's step numbered `step`.
int runFirstStartKilledInPlacement(const QString& path, const QByteArray& ways, int step)
{
    int argc = 1;
    char name[] = "store-holder";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    // Any other word, such as the "all" the parent sends, leaves both answers false.
    StoreFileSystems::setTestAnswers({.noRenameNoReplace = ways == "no-rename" || ways == "neither",
                                      .noLinks = ways == "no-links" || ways == "neither",
                                      .atStep = [step](StoreFileSystems::PlacementStep reached) {
                                          if (int(reached) == step)
                                              ::raise(SIGKILL);
                                      }});
    return openAndWaitToBeKilled(path);
}

} // namespace

// An empty result means that the arguments do not ask for a holder; any other is the exit status
// for the child process.
std::optional<int> holdStoreWhenAsked(int argc, char** argv)
{
    if (argc < 3)
        return std::nullopt;
    const QByteArray option(argv[1]);
    if (option == "--first-start-killed-at" && argc == 4)
        return runFirstStartKilledAt(QFile::decodeName(argv[2]), QByteArray(argv[3]).toInt());
    if (option == "--first-start-killed-in-placement" && argc == 5)
        return runFirstStartKilledInPlacement(QFile::decodeName(argv[2]), argv[3], QByteArray(argv[4]).toInt());
    if (option == "--read-store" && argc == 4)
        return readStoreFor(argv[2], QByteArray(argv[3]).toInt());
    const QString path = QFile::decodeName(argv[2]);
    HolderEnds ends = HolderEnds::whenKilled;
    // With "--hold-store" the last argument is a starting moment, not an ending, so it is not
    // looked up here.
    if (argc == 4 && option != "--hold-store") {
        const auto found = std::find_if(std::begin(endings), std::end(endings),
                                        [&](const char* ending) { return QByteArray(argv[3]) == ending; });
        // An unknown ending is refused outright, so the child does not go on to hold a store that
        // would never end as asked.
        if (found == std::end(endings))
            return std::nullopt;
        ends = HolderEnds(found - std::begin(endings));
    }
    // Text that is not a number reads as 0, which starts the hold at once.
    if (option == "--hold-store" && argc <= 4)
        return holdStoreUntilKilled(path, argc == 4 ? QByteArray(argv[3]).toLongLong() : 0);
    if (option == "--hold-store-idle" && argc <= 4)
        return holdStoreUntilKilled(path, 0, HolderWaits::idle, ends);
    if (option == "--hold-store-saving" && argc <= 4)
        return holdStoreUntilKilled(path, 0, HolderWaits::saving, ends);
    // The checking waits take no ending: with one added, the count no longer matches and the call
    // is refused.
    if (option == "--hold-store-checking" && argc == 3)
        return holdStoreUntilKilled(path, 0, HolderWaits::checking);
    if (option == "--hold-store-checking-read" && argc == 3)
        return holdStoreUntilKilled(path, 0, HolderWaits::checkingNoticeRead);
    return std::nullopt;
}

// True once the child has said "ready"; false when it exits first or stays silent for a minute,
// with its standard error in failure if that is given. Endings are meant for the idle and saving
// waits, the two whose options read one.
bool startStoreHolder(QProcess& holder, const QString& path, QString* failure, HolderWaits waits, HolderEnds ends)
{
    const QString option = waits == HolderWaits::idle     ? QStringLiteral("--hold-store-idle")
        : waits == HolderWaits::saving                    ? QStringLiteral("--hold-store-saving")
        : waits == HolderWaits::checking                  ? QStringLiteral("--hold-store-checking")
        : waits == HolderWaits::checkingNoticeRead        ? QStringLiteral("--hold-store-checking-read")
                                                          : QStringLiteral("--hold-store");
    QStringList arguments{option, path};
    if (ends != HolderEnds::whenKilled)
        arguments.append(QString::fromLatin1(endings[int(ends)]));
    holder.start(QCoreApplication::applicationFilePath(), arguments);
    while (holder.waitForReadyRead(60000)) {
        // Reading takes all that has arrived, so "Saved" lines that come together with "ready" are
        // gone for the caller.
        if (holder.readAllStandardOutput().contains("ready"))
            return true;
    }
    if (failure)
        *failure = QString::fromLocal8Bit(holder.readAllStandardError());
    return false;
}

// Returns while the reader still has its transaction open; the reader commits and exits by itself
// after holdMs.
bool startStoreReader(QProcess& reader, const QString& path, int holdMs)
{
    reader.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--read-store"), path, QString::number(holdMs)});
    while (reader.waitForReadyRead(60000)) {
        if (reader.readAllStandardOutput().contains("reading"))
            return true;
    }
    return false;
}

namespace {

// Runs the test binary with `arguments` as a first start that may be killed; whether it was
// killed before it said it was open (one that got through is killed then).
bool killedInFirstStart(const QStringList& arguments)
{
    QProcess start;
    start.start(QCoreApplication::applicationFilePath(), arguments);
    bool killed = false;
    // Leaves on "ready", on the process ending, or after ten seconds without output.
    while (start.state() != QProcess::NotRunning && start.waitForReadyRead(10000)) {
        if (start.readAllStandardOutput().contains("ready"))
            break;
    }
    // A process that has ended has the id 0, and kill() with 0 would signal the whole process
    // group, this test run included. One still running got past the kill point, or hung, so the
    // result stays false.
    if (start.state() != QProcess::NotRunning) {
        ::kill(pid_t(start.processId()), SIGKILL);
        start.waitForFinished(10000);
    } else {
        start.waitForFinished(10000);
        // On Unix, QProcess reports death by a signal as CrashExit. A refused open exits with 4,
        // which is a normal exit and so not a kill.
        killed = start.exitStatus() == QProcess::CrashExit;
    }
    return killed;
}

} // namespace

// False once skip is past the last write of a first start, so a test can count up from 0 to cut it
// at each write in turn.
bool firstStartKilledAt(const QString& path, int skip)
{
    return killedInFirstStart({QStringLiteral("--first-start-killed-at"), path, QString::number(skip)});
}

// Only the two flags of answers cross to the child, as one word; its atStep is not used, since the
// child sets its own from the step's number.
bool firstStartKilledInPlacement(const QString& path, const StoreFileSystems::TestAnswers& answers,
                                 StoreFileSystems::PlacementStep step)
{
    const QString ways = answers.noRenameNoReplace && answers.noLinks ? QStringLiteral("neither")
        : answers.noRenameNoReplace                                   ? QStringLiteral("no-rename")
        : answers.noLinks                                             ? QStringLiteral("no-links")
                                                                      : QStringLiteral("all");
    return killedInFirstStart({QStringLiteral("--first-start-killed-in-placement"), path, ways,
                               QString::number(int(step))});
}
