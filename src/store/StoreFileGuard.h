#pragma once

// The one guard of the store file: which file the store is, which log is the studio's
// own, and whether anything but the studio wrote to either.
//
// SQLite applies whatever write-ahead log it finds beside a store file to that file: it
// cannot tell a log written for another file. So while the studio has a store open:
//
// - Every write of the studio's to the store file or its log goes through one bracket
//   (OwnWrite, StoreFileGuardBracket.cpp): SQLite reaches the disk through a file layer of
//   the guard's own (StoreFileLayer). Right before each write the guard takes in what the
//   kernel told since its last write; right after, it checks that the file is what that
//   write must leave: the same file, the size the write leaves, the header the studio last
//   wrote, and no second report of a write to it (the kernel merges the reports of one
//   write into one, so a second, kept apart by something told between them, is another
//   program's write inside the studio's). A write path added tomorrow goes through the
//   bracket without knowing.
// - Whether the file and its log are as the studio's own writes left them is decided in
//   one place (decide(), by the rule of StoreFileAsLeft), which every check asks and which
//   alone finds another program's hand. The file's content decides (StoreFileContent): the
//   guard keeps a digest of every page the studio's own writes left in the file and its
//   log. A write reported outside the studio's own writes is another program's, whatever
//   it wrote; but a writer's close (a program that only read the file may have opened it
//   for writing, and the studio's own background reading does), lost reports, a name
//   moved, or a time that no write explains only make the guard compare the bytes with
//   those digests before its next write, and at the close: the same bytes in the same
//   file mean nothing happened.
// - From the moment another program's hand is found, every further write to the file or
//   its log is refused, and the store is told (outsideChangeSeen) so that it keeps what it
//   holds and tells the owner.
// - The kernel tells the guard of every write to the file and its log (StoreKernelWatch,
//   StoreFileGuardReports.cpp) and of names moved in and out of the folder, also while the
//   studio sits idle: the event loop hears of it at once, and the store acts before
//   anything else. A log whose name went (deleted or moved away by another program) is not
//   another program's file: the store writes what it holds into its file and begins a new
//   log (logGone()).
// - What the file and its log hold where the studio did not write them is read once, on a
//   thread of its own (StoreFileGuardContent.cpp).
// - A note beside the store (StoreFileNote, StoreFileGuardNote.cpp) names the store file and
//   its log by what a new file cannot share, the log also by its header (which the bracket
//   notes before SQLite begins the log anew), and how the studio's last own write left the
//   file; a start after a crash that finds that very log beside another file, or the file
//   written since by another program (by the same rule), sets the log aside instead of
//   letting SQLite apply it. A log the note does not name is the file's own.
// - The store's path is resolved once: the watch, the times, the log, the note, the lock
//   and a kept copy all follow the file a symbolic link leads to.
//
// Where any of this cannot be had (no kernel watch, a network or FUSE file system whose
// writes from elsewhere the kernel never hears of, a note that cannot be written or
// read), protectionNotice() says what will not be noticed; the rest still holds, and a
// new modification time then counts as another program's write.

#include "store/StoreFileAsLeft.h"
#include "store/StoreFileContent.h"
#include "store/StoreFileNote.h"
#include "store/StoreFileStatus.h"
#include "store/StoreKernelWatch.h"
#include "store/StoreLife.h"
#include "store/StorePartSet.h"
#include "store/StoreWorker.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <sys/types.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>

struct StoreFileLayerTarget;
struct sqlite3;

class StoreFileGuard : public QObject {
    Q_OBJECT
public:
    // What a new file cannot share with the one it names (StoreFileStatus.h).
    using Identity = StoreFileIdentity;
    // The regular file at `path` itself (a link is not followed); none for anything else.
    static std::optional<Identity> identityOf(const QString& path);

    // The file a store path leads to: every symbolic link on the way followed, the folder
    // made absolute and canonical where it exists. A path to no file yet stays as given.
    static QString resolvedPath(const QString& path);

    static QString notePath(const QString& storePath);
    // Where a log set aside goes: "<base>.log" (its index file "<base>.log-index"), a name
    // SQLite never reads as a log.
    static QString setAsideLogPath(const QString& base);
    // A name for a file made at `at`: "<stem>YYYY-MM-DD-HHmm", with "-2", "-3"… added while
    // `taken` says the name is in use.
    static QString datedName(const QString& stem, const QDateTime& at,
                             const std::function<bool(const QString&)>& taken);
    // Where a kept copy is written until it is whole.
    static QString partialKeptPath(const QString& keptPath);

    // `storePath` as resolvedPath gives it; `life` is the store's (StoreLife): the guard
    // reads where the store is in it (open for writing, its connection closing, its writes
    // stopped), and stops its writes when it finds another program's hand.
    StoreFileGuard(const QString& storePath, StoreLife& life, QObject* parent = nullptr);
    ~StoreFileGuard() override;
    StoreFileGuard(const StoreFileGuard&) = delete;
    StoreFileGuard& operator=(const StoreFileGuard&) = delete;

    const QString& storePath() const { return m_storePath; }
    // The file opened and checked (none before start(), or for a store still to be made).
    const std::optional<Identity>& fileIdentity() const { return m_fileIdentity; }
    QString logPath() const { return m_storePath + QStringLiteral("-wal"); }

    // At a start, before anything reads the log (StoreFileGuardNote.cpp): sets the log
    // aside ("<store>.set-aside-YYYY-MM-DD-HHmm.log", the time given) when the note says it
    // was written for a file no longer there, or the file was written by another program
    // since the studio's last own write (a backup copied over it after a crash); finishes
    // or clears a kept copy a run ended in the middle of; and returns what the owner is told
    // of all that and of a report the last run could not have read (or an empty text). What
    // the owner is still to read is kept in the note until openingNoticeSeen(). Throws a
    // StoreError, with nothing changed, when the log should be set aside and cannot be.
    QString setAsideLogOfAnotherFile(const QDateTime& at);
    // Something more this start tells the owner, carried with the rest until read; returns
    // all the start tells.
    QString tellAtOpening(const QString& notice);
    // The owner has read what the start said: the note stops carrying it at once, also
    // while the store is not opened for writing yet (its full check still runs).
    void openingNoticeSeen();
    // The store closes without ever having been opened for writing (a quit during its full
    // check, or a file the check refused): nothing of this run's is noted about the file or
    // its log, and the note stays as the last run left it, but for what the owner is to
    // read, which is this start's notice (none once it has been read).
    void closedUnopened();

    // Every write of `db` (the store's own connection) to the file and its log from now on
    // goes through OwnWrite; the log only once SQLite has it open (its first read of the
    // file in write-ahead mode). Whether both the file and the log are guarded.
    bool guardConnection(sqlite3* db);
    // Notes the file at the path as the one opened and checked (none yet for a store about
    // to be made), with the log beside it, and begins to watch them. What the kernel told
    // before is of the file as it was then: a start that looks again begins afresh.
    void start();
    // Takes in what the kernel told since it was last asked: another program's write is
    // found (outsideChangeFound) at once.
    void lookAtReports() { readKernelEvents(); }
    // Once the store is open for writing: the log as the studio's own, in the note.
    void noteOpened();
    // Begins to read the file and its log once, on a thread of its own, for the digests of
    // the pages the studio has not written itself (once the opening has ended, or right
    // before the studio's first write if that comes sooner: nothing on the window's thread
    // waits for it, and a page the studio writes meanwhile is taken from its write). A
    // comparison due before the reading is done waits for it.
    void learnContent();
    // Whether every page of the file and its log is known.
    bool contentKnown();
    // The window has shown itself: the reading of the file for its digests begins (where
    // the store is open for writing), and the note is written again once it has learned
    // the whole file (neither holds up the first paint).
    void openingEnded();
    bool openingHasEnded() const { return m_openingEnded; }

    // How the file at the path differs from the one the studio's last write left.
    enum class Difference {
        none,
        // No file at the path, or another one (moved or renamed over it).
        otherFile,
        // The same file written by another program (a copy written over it in place, a
        // transaction or checkpoint of another program's), or, without the kernel's word,
        // with another size or modification time.
        contentChanged,
    };
    // The look, judged by the one rule: what the kernel told since, and the file's
    // identity, size and times. A write by another program to the file or its log counts even when it leaves
    // the bytes, size and times as they were (a backup copied over it with its times
    // kept), and so does a new modification time the kernel told nothing of (a write
    // through a memory map). A new change time told with its setting (a new link, other
    // permissions or attributes) is taken in as it is. Where what was told cannot rule
    // another program's write out (a writer's close, lost reports, times set with nothing
    // written, a change time moved with nothing told), the bytes are compared with what the
    // studio's own writes left, and only a real difference counts.
    //
    // The file's bytes are read for that on a thread of their own: the look answers with
    // what is known now, and the verdict comes once they are read (fileVerdictTaken). Only
    // a write into the file and the close wait for it (settleComparison); the log is
    // written meanwhile.
    Difference difference();
    // Waits for the comparison of the file's bytes under way, if any, and takes its verdict.
    void settleComparison();
    bool comparisonPending() const { return m_comparison.pending(); }
    // Whether the file at the path holds, byte for byte, what the studio's own writes left in
    // it (read whole, against the digest of every page): false where a page is not known.
    bool fileBytesAsLeft();
    // Whether the file's size and header are still as the studio's last write left them: a
    // write the kernel told may then have set its modification time alone (touch -m),
    // which cannot be told from a copy of the same bytes.
    bool sizeAndHeaderAsLeft() const;
    // Whether the file at the path is still exactly the new store this start made (known by
    // `newStore`, its identity) and has written since: that identity, no other program's hand
    // found, and the size and header the studio's last write left. Only such a file is a
    // start's own to take back.
    bool isStillTheNewStore(const Identity& newStore);
    // Whether the file at the path is not the one the guard started with, or another
    // program wrote to it or its log since (a look, as difference() takes one, with its
    // comparison's verdict waited for).
    bool changedByAnother();
    // Whether the file at the path is still the file opened and checked, and nothing but
    // the studio wrote to it since.
    bool onlyOwnWrites() const;
    // Whether another program wrote to the log, or put another file at its name.
    bool logWrittenByAnother() const { return m_found.parts.has(Found::Part::log); }
    // Whether another file, or another program's write to the file or its log, was found.
    bool outsideChangeFound() const { return m_found.any(); }
    // Whether one of the studio's own writes may have landed in the file (or, with
    // `inLog`, the log) another program wrote in place: it is then not as that program
    // left it.
    bool ownWriteMayHaveLanded() const { return m_found.landed != Found::Landed::nowhere; }
    bool ownWriteMayHaveLandedInLog() const { return m_found.landed == Found::Landed::inLog; }
    // Whether another program's bytes were found in the file while the studio was writing
    // its log into it: the file may hold parts of both, and no check can prove it whole.
    bool foundInOwnCheckpoint() const { return m_found.parts.has(Found::Part::inOwnCheckpoint); }
    // Whether the log's name went while the store had it open (deleted or moved away by
    // another program): the store's saves since are in a file with no name until the store
    // writes them into its file and begins a new log (logBegunAnew).
    bool logGone() const { return m_found.parts.has(Found::Part::logGone); }
    // Whether the log at the path is the one the studio writes, with the header it left,
    // and nothing else wrote to it since: the studio's own to set aside.
    bool logIsOwn();
    // Whether the log at the path is the one that was beside the file when the guard
    // started, nothing wrote to it since, and the last run's note named that very log as
    // the log of the file then at the path: only then is it another file's once the file
    // is replaced. A log no note names (a backup's, copied in with it) is the file's own.
    bool logIsTheOneAtStart();
    // Whether the log at the path is the very one the last run's note names as the file's
    // own, by its identity and its header (what explains a file shorter than its header
    // says: a checkpoint cut short).
    bool logIsTheNotedOne() const;

    // From now on every write of the store's connection to the file or its log is refused
    // (the store's life says so from then on).
    void stopWriting();

    // Writes the note again where this run's could not be written for lack of room (the
    // disk was full as the store opened), as soon as there is room.
    void noteWhereMissing();
    // Whether a note on the disk names the log beside the file as this file's own: only then
    // is that log set aside from another file put at the path before the next start.
    bool noteNamesLog() const { return m_note.has(NoteFact::placed); }

    // The studio's writes of its log into the file (a checkpoint) have ended: the note
    // records the file as they left it. Before the first of them the note says one is under
    // way (the bracket does that), so that a crash in the middle still applies the log.
    void storeWritesEnded();
    // The store's connection began a new log (after its old one's name went): the new one
    // is its own, in the note and the watch.
    void logBegunAnew();

    // A base for setAsideLog at a start: "<store>.set-aside-YYYY-MM-DD-HHmm" (the time
    // given), not taken yet.
    QString setAsideBase(const QDateTime& at) const;
    // Moves the log and its index file to setAsideLogPath(base) and notes where in the note
    // (so a start after a crash in what follows can tell the owner); a log of its header
    // alone holds no save and is removed as SQLite would. Returns where the log went, or an
    // empty text when there was none or it could not be moved (the reason in `failure`).
    QString setAsideLog(const QString& base, QString* failure = nullptr);
    // A kept copy is about to be written to partialKeptPath(keptPath); it holds a complete
    // store from keepIsWhole() on, and has taken its name at noteKeptCopy() (none: no copy
    // could be kept), before it is read back: a run ended while it reads the copy back
    // leaves the next start naming it as a complete copy not read back.
    void noteKeeping(const QString& keptPath);
    // It holds what this session changed (with the records those link to) from here on,
    // not yet the rest: a run ended now leaves the next start naming it for that.
    void keepHoldsChanges();
    void keepIsWhole();
    void noteKeptCopy(const QString& keptPath);
    // The report the owner is told of what another program did (which says what reading the
    // kept copy back found): in the note until the owner has read it (replacementReportSeen),
    // so that a run ended before then (a signal, a crash) leaves it for the next start.
    void noteReport(const QString& report);
    void replacementReportSeen();

    // Whether every write of another program to the file and its log is told: a kernel
    // watch on both and the folder, on a file system whose every write this kernel makes.
    bool isWatching() const;
    // What the owner is told once the window shows when part of this cannot be had; empty
    // otherwise.
    QString protectionNotice() const;

    // At an orderly close, once the store's connection has closed and its log has gone:
    // the close is noted for the next start (LastCloseRecord) when `sound` and nothing but
    // the studio changed the file since its last own write (its change time as that write
    // left it); otherwise the note is taken away, and the next start checks it whole.
    void recordClose(bool sound);
    // The store has closed in order: the note goes, unless it still carries what the owner
    // has not read (or `logLeftBesideFile`: a log it could not set aside, or one a full disk
    // kept the close from writing into the file). The room kept for the next note goes.
    void closed(bool logLeftBesideFile);
    // The store writes no more (its close, or a file another program put in place let go
    // of): the room kept on the disk for the next note goes back to it.
    void giveUpNoteRoom();
    // The store's connection has closed: the descriptor the guard reads the file through
    // goes now. Closing any descriptor of the file lets go of every lock this process holds
    // on it, so it must not outlive the close: a store opened again in the same run would
    // lose its connection's locks when this guard goes, and another program reading the
    // store would then take itself for the last one and write the log into the file.
    void letGoOfFile();

    // The bracket every write of the store's connection to its file or its log goes
    // through (made by the guard's file layer, never by hand): it looks at what the kernel
    // told right before the write, and checks right after that the file is what the write
    // must leave.
    class OwnWrite {
    public:
        enum class Target { file, log };
        // What the write must leave: data written up to `end`, the size set to `size`
        // (a truncate), or the size set to at most `size` (a size hint).
        enum class Kind { write, truncate, sizeHint };
        struct Change {
            Kind kind = Kind::write;
            qint64 end = 0;
            qint64 offset = 0; // where a write begins
            const void* bytes = nullptr; // what a write writes
        };
        OwnWrite(StoreFileGuard& guard, Target target, Change change);
        ~OwnWrite();
        OwnWrite(const OwnWrite&) = delete;
        OwnWrite& operator=(const OwnWrite&) = delete;
        // False when the write must not happen: another program was here first, or the
        // note could not say that the studio writes its log into the file.
        bool allowed() const { return m_progress != Progress::refused; }
        // Refused because the note could not be written on a full disk.
        bool refusedForRoom() const
        {
            return !allowed() && m_guard.m_note.has(NoteFact::lastFoundDiskFull) && !m_guard.m_life.writesStopped();
        }
        // What was written, so the header the studio left is known without reading it;
        // only a write made counts for the check after it.
        void wrote(const void* data, int amount, qint64 offset);

    private:
        StoreFileGuard& m_guard;
        Target m_target;
        Change m_change;
        // Refused before it was made, allowed, or made by the system in whole.
        enum class Progress { refused, allowed, made };
        Progress m_progress = Progress::allowed;
    };

    // For the fault-injection tests: the system gives no kernel watch; what is called each
    // time the note has been put in place (a test ending the program at that moment).
    struct TestHooks {
        bool noKernelWatch = false;
        std::function<void(const StoreFileNote::Note&)> noteWritten;
    };
    static void setTestHooks(TestHooks hooks);
    static const TestHooks& testHooks();
    // For the tests of the comparison: what is called on the comparer's thread before it
    // reads the file (a test holding the comparison under way), and on the guard's thread
    // right before it waits for a comparison's verdict.
    struct ComparisonHooks {
        std::function<void()> comparing;
        std::function<void()> verdictAwaited;
    };
    static void setComparisonHooks(ComparisonHooks hooks);
    static const ComparisonHooks& comparisonHooks();

signals:
    // Another program's hand on the file or its log was found (by the kernel's word, by a
    // look, or by a write that did not leave what it must), or the log's name went: the
    // store looks at once (from the event loop).
    void outsideChangeSeen();
    // A comparison of the file's bytes has found them the studio's own (on the guard's
    // thread; another may have begun since, where something asked for one meanwhile).
    void fileVerdictTaken();

private:
    // The file's size and times as a write left it.
    struct State {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
    };
    static State stateOf(const StoreFileAsLeft::Now& now);
    struct LogState {
        Identity identity;
        QByteArray header;
        std::optional<off_t> size; // as the studio's last write to it left it
    };
    // What was found of another program's: one notion, decided here.
    struct Found {
        enum class Part {
            otherFile,       // another file (or none) at the store's path
            file,            // the file written in place
            log,             // the log written, or another file at its name
            inOwnCheckpoint, // found while the studio wrote its log into the file
            // The log's name went (deleted or moved away): not a hand on the file, as the
            // store begins a new log and goes on.
            logGone,
        };
        // Where one of the studio's own writes may be in what another program wrote.
        enum class Landed { nowhere, inFile, inLog };
        StorePartSet<Part> parts;
        Landed landed = Landed::nowhere;
        // Another program's hand: every further write is refused.
        bool any() const { return parts.hasAny({Part::otherFile, Part::file, Part::log}); }
    };
    // What the next look before a write (and the close) must weigh, each set where it is
    // learned and taken in by the look it is due to.
    enum class Look {
        fileBytes,             // the file's bytes compared with what the studio's writes left
        logBytes,              // the log's bytes, likewise
        afterLostReports,      // the kernel's queue overflowed: names and bytes looked at
        timesSetTold,          // the file's times, permissions, links or attributes set since the last look
        noteAfterVerdict,      // the file's times moved: noted once its bytes are found its own
        ownWriteSinceCompared, // the studio wrote the file since its bytes were last compared
        // Its change time moved with nothing told, or pages could not be compared: nothing
        // is found, but the close does not vouch for the file.
        closeCannotVouch,
    };
    // The studio's writing of its log into the file (a checkpoint), as the note knows it.
    enum class Checkpoint {
        none,
        noted,   // under way, and the note says so
        written, // and a write of it may have landed: the file may hold its pages and another's
    };
    // This run's own note beside the store.
    enum class NoteFact {
        placed,            // this run has put its own note in place
        lastFoundDiskFull, // the last write of the note found the disk full
        digestOwed,        // the whole file's digest is known, and not yet in the note
    };
    // A kept copy as the note records it, so that a run ended in the middle of it leaves the
    // next start what to finish or name.
    struct KeepProgress {
        // The copy under partialKeptPath(writing), until it takes its name.
        enum class Holds { nothingYet, changes, whole, changesThenWhole };
        QString writing;
        Holds holds = Holds::nothingYet;
        // Where what the store held went, named; read back once the report is noted.
        enum class ReadBack { notYet, done };
        QString kept;
        ReadBack readBack = ReadBack::done;
        bool whole() const { return holds == Holds::whole || holds == Holds::changesThenWhole; }
        bool holdsChanges() const { return holds == Holds::changes || holds == Holds::changesThenWhole; }
        bool keptNotReadBack() const { return !kept.isEmpty() && readBack == ReadBack::notYet; }
    };

    std::optional<State> current() const;
    std::optional<LogState> currentLog() const;
    QByteArray storeHeader() const;
    // Reads what the kernel told since it was last asked: writes to the file or log, and a
    // writer's close, are another program's (the studio's own reports are taken with its
    // writes); names moved, and lost reports, are looked at.
    void readKernelEvents();
    // Takes what the kernel told: outside a bracket every write is another program's.
    void take(const StoreKernelWatch::Told& told);
    // Where names moved or reports were lost: whose file is at the file's and the log's
    // names is decided at once; after lost reports their bytes are compared before the
    // next write.
    void lookAtNamesAndSizes(bool reportsLost);
    // The log's name went while the store had it open: the store is told once.
    void logWentAway();
    // The log at the path as the one the studio writes (watched, with its header and size).
    void adoptLogAtPath();
    // The one decision, asked by every check of the run (StoreFileGuardDecision.cpp): the
    // rule (StoreFileAsLeft) judges the file or the log from what the check has; another
    // program's hand is found here alone (with `landed`: what of the studio's own writes
    // may be in what it wrote), a comparison the rule calls for is due before the next
    // write and at the close, bytes it could not compare keep the close from vouching, and
    // a log whose name went is begun anew.
    StoreFileAsLeft::Verdict decide(OwnWrite::Target target, const StoreFileAsLeft::Evidence& evidence,
                                    Found landed);
    StoreFileAsLeft::Verdict decide(OwnWrite::Target target, const StoreFileAsLeft::Evidence& evidence);
    // What is at the file's or the log's name now, against the identity the guard knows.
    StoreFileAsLeft::Evidence lookAtName(OwnWrite::Target target) const;
    // From what another program did: from this moment every further write is refused,
    // and the store is told. Only decide() calls it.
    void found(Found what);
    // Where a look is due (compareFile, compareLog): the file's and the log's bytes
    // compared with what the studio's own writes left, and the rule asked. Pages not
    // known yet decide nothing, but the close does not vouch then. The file's bytes are
    // read for it on a thread of their own (compareFileInBackground); the log's, a
    // checkpoint's worth at most, at once.
    void compareWhereDue();
    void compareFileInBackground();
    // Takes the verdict on the file's bytes once they are read (waiting for them when
    // `wait`; without, only once learnContent's reading has ended too), and begins the next
    // comparison where one was asked for meanwhile.
    void takeFileVerdict(bool wait);
    // Whether learnContent's reading has begun and not ended yet.
    bool learningUnderWay() const;
    void judgeFile(StoreFileContent::Comparison comparison);
    // Takes in what learnContent read, once it has (waiting for it when `wait`).
    void takeLearned(bool wait);
    // Writes the note again where it lacks the whole file's digest it can now hold.
    void noteContent();
    int openLogForReading() const;
    // The check after one of the studio's writes: see OwnWrite.
    // `made`: the system made the whole write (a failed one may have made part of it).
    void checkOwnWrite(OwnWrite::Target target, OwnWrite::Change change, bool made);
    bool noteStoreWriting();
    // Before a write that begins the log anew (a new header at its start): the note names
    // the header about to be written beside the one in place, so that a crash on either side
    // of the write leaves a note naming the log. False where this run's note cannot say so
    // (a full disk): the write is refused, as a log under a header no note names would be
    // applied to whatever file is at the path at the next start.
    bool noteLogBegunAnew(const OwnWrite::Change& change);
    StoreFileNote::Note note() const;
    // Until this run has a note of its own, the last run's stays with what this start
    // told in place of what it left to tell, as the owner has or has not read it.
    void carryOpeningNotice();
    void writeNote();
    void openFileReader();

    // The store's: the guard reads it, stops its writes, and ends a renewal of its log.
    StoreLife& m_life;
    QString m_storePath;
    std::unique_ptr<StoreKernelWatch> m_watch;
    // How the file layer finds this guard, shared with the files it has open.
    std::shared_ptr<StoreFileLayerTarget> m_layerTarget;
    // Read through one descriptor held while the store is open: closing a descriptor of
    // the file would let go of the system locks SQLite holds on it.
    int m_fileReader = -1;
    std::optional<State> m_expected;      // as the studio's last write left it (times taken in)
    std::optional<State> m_afterOwnWrite; // exactly as the studio's last write left it
    std::optional<Identity> m_fileIdentity;
    QByteArray m_expectedHeader;
    std::optional<LogState> m_ownLog;
    std::optional<Identity> m_logAtStart;
    // The log the last run's note names as the file's own, left beside it at this start.
    std::optional<Identity> m_notedLog;
    std::optional<QByteArrayList> m_notedLogHeaders; // and the headers it names it by
    // The mark of the log header about to be written (noteLogBegunAnew), until the write.
    QByteArray m_comingLogHeader;
    Found m_found;
    StorePartSet<Look> m_looks;
    StoreFileContent m_fileContent{StoreFileContent::Layout::store};
    StoreFileContent m_logContent{StoreFileContent::Layout::log};
    // What the reading at the opening found in the file and its log, until taken in.
    struct Learned {
        StoreFileContent::Reading file;
        StoreFileContent::Reading log;
    };
    StoreWork<Learned> m_learner;
    // The file read whole for a comparison, until its verdict is taken. The studio writes
    // nothing into the file meanwhile: what it reads is another program's or the studio's
    // as it last left it.
    StoreWork<StoreFileContent::Reading> m_comparison;
    Checkpoint m_checkpoint = Checkpoint::none;
    bool m_openingEnded = false;   // the window has shown itself
    bool m_signalled = false;      // outsideChangeSeen is on its way
    bool m_fileSystemReportsEveryWrite = false;
    StorePartSet<NoteFact> m_note;
    QString m_noteFailure;  // why the note could not be written or read
    QString m_setAsideLog;  // where the log went
    KeepProgress m_keep;
    QString m_report;       // what the owner was told of another program's hand, not read yet
    // What this start told the owner, not read yet; none until the start has taken in what
    // the last run's note left to tell.
    std::optional<QString> m_openingNotice;
};
