#pragma once

// The one object store: a SQLite file in WAL mode, every record loaded into
// memory once (one object per row), queries answered from memory, and pending
// inserts, changes and deletions written back in one transaction, by the
// autosave at the end of the event-loop turn or by an explicit save().
//
// One program at a time owns a store (StoreLock). Before anything is written, an
// existing file is checked through a connection that cannot write to it
// (StoreInspection): a file that is refused is left exactly as it was. Opening and
// closing the file are in StoreOpening.cpp and StoreConnection.cpp; an orderly close notes how it left the
// file (LastCloseRecord), so the next start need not read it whole. A file that must
// be checked whole may be checked in the background (StoreBackgroundCheck): the store
// opens its file for writing, and reads its records, only once the check has passed.
// A change the file refuses for good (a constraint, a row that is gone) is undone
// on its own and reported, so it never holds back the other changes; a failure
// that may pass (a full disk, a busy file) keeps every change for the next save.
//
// The context ties its parts together, each in a file of its own: reading a group of
// record types from the file (StoreRecordReading.cpp), reading in the background
// (StoreBackgroundReader), noting and announcing changes (StoreChangeTracking.cpp),
// and saving with its undoing of refused changes (StoreSaving.cpp). This file's own
// part keeps the records in memory: their tables and load groups, inserting and
// deleting with their relationships, the indexes of unique values, and the objects
// kept with the store.

#include "store/EntityInfo.h"
#include "store/FetchDescriptor.h"
#include "store/LastCloseRecord.h"
#include "store/StoreFileGuard.h"
#include "store/StoreError.h"
#include "store/StoreInspection.h"
#include "store/StoreLife.h"
#include "store/StoreLock.h"
#include "store/StorePartSet.h"
#include "store/StoreObject.h"
#include "store/StoreSchema.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <vector>

struct sqlite3;

class StoreContext : public QObject {
    Q_OBJECT
public:
    enum class Loading {
        atOpen,  // every record is read while opening
        onFirstUse, // a record type's records (with those linked to them) are read when first used
    };
    // Where a full check of the file (after a crash, of a copy) runs, with onFirstUse.
    enum class FullCheck {
        beforeOpening, // open() returns once it has passed
        // open() returns after the checks of the header and the layout, with the full
        // check to run on a thread of its own (isChecking): it starts with the reading
        // in the background, or at a first use of records. The file is opened for
        // writing once it has passed (fullCheckPassed), and refused as open() would
        // refuse it when it fails (readFailed). An older store that needs an upgrade is
        // checked before opening all the same.
        inBackground,
    };

    // Opens the store file at `path`, creating it (and its folder) when there is none,
    // and reads the records of the given types. Refused with a StoreError, the file, its
    // write-ahead log and its index file left untouched and no new file left behind: a
    // store another program has open, one that is damaged, unreadable, read-only, not
    // one of our stores or of a newer version, and a disk too full to open it on. What a
    // refusal takes back is only what this call made while it held the lock: a start
    // that loses to another changes nothing of the winner's files. An older store is
    // brought up to date after a copy of it is kept beside it (see beforeUpgradeCopyPath).
    // With onFirstUse, a read that fails later leaves that group empty, announces
    // readFailed and refuses every later save, so nothing is written over records that
    // could not be read.
    // A store marked as open on another computer, and one whose folder cannot be locked,
    // is refused (StoreOpenOnAnotherComputer, StoreFolderCannotBeLocked) unless the
    // owner's consent says otherwise.
    static std::unique_ptr<StoreContext> open(const QString& path, const StoreSchema& schema,
                                              Loading loading = Loading::atOpen, StoreLock::Consent consent = {});
    // Opens the store whose lock the caller holds (see takeLock), so that what the caller
    // does first with the store's folder (bringing over an earlier installation's data)
    // is done under the lock too. The lock goes with the store, or with a refusal.
    // `longTasks` becomes the long-task handler (see setLongTaskHandler) from the start on:
    // a start that waits for a backup still being copied in shows itself through it, and
    // stops (StoreOpeningStopped) when it answers false.
    struct LongTask;
    static std::unique_ptr<StoreContext> open(std::unique_ptr<StoreLock> lock, const StoreSchema& schema,
                                              Loading loading = Loading::atOpen,
                                              FullCheck fullCheck = FullCheck::beforeOpening,
                                              std::function<bool(const LongTask&)> longTasks = {});
    // Takes the lock of the store at `path` after the checks that need no lock (the path
    // names a file or nothing; the file and its folder can be written). Nothing of the
    // store's folder but the lock file (and the folder itself, when missing) is touched.
    // A path through symbolic links is resolved here, once: the lock, the log, the notes
    // and a kept copy all go beside the file the path leads to.
    static std::unique_ptr<StoreLock> takeLock(const QString& path, StoreLock::Consent consent = {});

    // Where the copy of a store kept before its upgrade goes: "<store>.before-upgrade",
    // or with "-2", "-3", … when that name is taken.
    static QString beforeUpgradeCopyPath(const QString& path);
    // Where a store keeps what it holds when another program replaced or changed its
    // file while it was open: "<store>.kept-2026-12-15-1432" (the local time given), or
    // with "-2", "-3", … when that name is taken.
    static QString keptCopyPath(const QString& path, const QDateTime& at);
    // The lock file that marks a store as open.
    static QString lockFilePath(const QString& path);
    // Where a first start makes its new store before it takes the store's name:
    // "<store>.new". Only ever a start's own, under the lock: a later start removes what one
    // cut off left there.
    static QString storeMadeAsidePath(const QString& path);

    // How the file was checked as it was opened (in full, or only its header and layout).
    const StoreOpeningCheck& openingCheck() const { return m_openingCheck; }
    // Whether the full check in the background has not ended yet. Meanwhile no record
    // is read and nothing is written: a first use of records waits for the check (and
    // for the read), so a change made meanwhile is saved only once the check has passed.
    bool isChecking() const { return m_life.is(StoreLife::Phase::checking); }
    // Stops that check at once, as the program quits: the file is neither opened for
    // writing nor read, and the close notes nothing about it.
    void stopChecking();

    // Reads every record not read yet; throws StoreError when that fails (or failed before).
    void loadEverything();
    // Reads the records not read yet on a worker thread, without holding the event loop;
    // each group is handed over as it arrives. A first use before then waits for it.
    // During the full check in the background, starts that check; the reading follows
    // once it has passed. The guard then also reads the file once, on a thread of its own,
    // for the digests of what the studio's own writes did not leave (StoreFileGuard).
    void startReadingInBackground();
    // Whether the guard knows every page of the file and its log by its digest.
    bool fileContentKnown() { return m_guard.contentKnown(); }
    // Stops that reading at once, as the program quits: what it has not handed over stays
    // unread (a later use would read it on the spot).
    void stopReadingInBackground();
    bool isFullyLoaded() const;
    // Whether the records of a type have been read, without reading them.
    bool isLoaded(const EntityInfo& entity) const;
    // How often an accessor found its records not read yet and read them, or waited for
    // the background reader, before it could answer. Once the first window has painted
    // no screen should: tests check that this stays unchanged.
    int readsOnFirstUse() const { return m_readsOnFirstUse; }
    ~StoreContext() override;

    const QString& path() const { return m_path; }

    // Hands the record (and every record it links to that is not yet inserted) to the
    // context, which owns it from now on. Refused with a StoreError, changing nothing,
    // when a unique field would repeat the value of another record.
    void insert(StoreObject* object);
    template <typename T>
    T* insert(std::unique_ptr<T> object)
    {
        T* raw = object.get();
        insert(static_cast<StoreObject*>(raw));
        object.release();
        return raw;
    }

    // Deletes the record, following each relationship's delete rule. The object stays
    // valid (isDeleted() is true) for as long as the context lives.
    void remove(StoreObject* object);

    // The live records of a type in the store's order (load order, then insertion).
    const std::vector<StoreObject*>& objects(const EntityInfo& entity) const;

    // The values of a unique text field that begin with `prefix` (case-sensitive), for
    // every live record, saved or not; found through the field's index.
    QStringList uniqueTextsStartingWith(const EntityInfo& entity, const QString& field, const QString& prefix) const;

    template <typename T>
    QList<T*> fetch(const FetchDescriptor<T>& descriptor = {}) const
    {
        QList<T*> result;
        const std::vector<StoreObject*>& all = objects(T::staticEntityInfo());
        result.reserve(qsizetype(all.size()));
        for (StoreObject* object : all) {
            T* record = static_cast<T*>(object);
            if (!descriptor.predicate || descriptor.predicate(*record))
                result.append(record);
        }
        if (!descriptor.sortBy.empty()) {
            std::stable_sort(result.begin(), result.end(), [&](const T* a, const T* b) {
                for (const auto& sort : descriptor.sortBy) {
                    const int order = sort.compare(*a, *b);
                    if (order != 0)
                        return order < 0;
                }
                return false;
            });
        }
        return result;
    }

    // The first record of a type, as single-row records are read.
    template <typename T>
    T* first() const
    {
        const std::vector<StoreObject*>& all = objects(T::staticEntityInfo());
        return all.empty() ? nullptr : static_cast<T*>(all.front());
    }

    // Moves each time a record of the type is inserted, changed or deleted, or the type's
    // records are handed over by the background reading. It moves at the change itself,
    // before the end-of-turn signals, so a figure kept from the records is current exactly
    // while the count it was made at is unchanged, whichever signal handler asks first.
    std::uint64_t changeCount(const EntityInfo& entity) const;
    // The same for every record type at once: moves with any of them. A figure worked out
    // from records of several types is current while this is unchanged, without a list
    // of the types it reads to keep up to date.
    std::uint64_t changeCount() const { return m_changeCount; }

    // The records inserted, changed, deleted or touched in this turn, which recordsChanged
    // will announce at its end: for a figure asked for within the turn of a change.
    QList<StoreObject*> recordsTouchedThisTurn() const { return m_touchedRecords.values(); }

    // The one object of type T kept with this store: made by `make` (a new T) on first
    // use, owned by the store and gone with it. Orderings, indexes and figures that the
    // screens share and keep from one opening to the next live here; widgets never do.
    // Each type is kept under a key of its own, so two types of one name (each in an
    // anonymous namespace of its own file) are never taken for one another.
    template <typename T, typename Make>
    T& companion(Make make)
    {
        QObject*& kept = m_companions[companionKey<T>()];
        if (!kept) {
            T* made = make();
            made->setParent(this);
            kept = made;
        }
        T* typed = dynamic_cast<T*>(kept);
        if (!typed)
            throw std::logic_error(std::string("an object of another type is kept as ") + typeid(T).name());
        return *typed;
    }

    template <typename T>
    qsizetype count() const
    {
        return qsizetype(objects(T::staticEntityInfo()).size());
    }

    bool hasChanges() const;

    // Whether the file at the store's path is still the one the store opened, changed by
    // nothing but the store: checked before every save, before every checkpoint and as
    // the store closes, whenever asked (the program asks when its window comes to the
    // front again), and as soon as the kernel tells of another program's write to the
    // file or its log, or of a file moved in or out under its name, from the event loop
    // (StoreFileGuard). Another program may have put another file in its place (a
    // backup moved or copied over it, also with its times kept), moved or deleted it, or
    // written to it (a backup restored through SQLite). Then, in this order: the store
    // writes nothing more into that path, its log or its index file; its own log and
    // index file are set aside when they no longer belong to the file at the path (so no
    // crash from then on can apply them to it, nor are they lost); what it held is kept
    // as a complete store file beside it (keptCopyPath) and read back, record by record;
    // fileReplaced tells the owner once. No close is noted and every save is refused
    // with the report. A file only touched, or changed in its links, permissions or
    // attributes, is still the store's own.
    bool fileIsOwn();
    // What the owner is told of it: what happened, that the file now at the path is kept
    // as it is, and where the store's work went. Empty while the file is the store's own.
    const QString& replacementReport() const { return m_replacementReport; }
    // Where what the store held was kept; empty when nothing was.
    const QString& keptPath() const { return m_keptPath; }
    // What the owner is told after a start that found the store's log beside a file it
    // was not written for and set it aside (see StoreFileGuard); empty otherwise.
    const QString& openingNotice() const { return m_openingNotice; }
    // The owner has read the opening notice, or the report of another program's hand: until
    // then a run ended in any way leaves it for the next start to tell.
    void openingNoticeSeen();
    void replacementReportSeen();
    // What the owner is told once the window shows when the store cannot see every write
    // of another program's, or cannot note which file its log belongs to; empty otherwise.
    QString protectionNotice() const;
    // What the owner is told once the store has closed: that a full disk kept the close
    // from writing the last saves into the file, and that they wait in its log for the next
    // start; empty otherwise.
    const QString& closeNotice() const { return m_closeNotice; }

    // What the store does that may take long, told as it goes: the keep of its work after
    // another program's hand (the records written to the kept copy, then read back), and
    // the close waiting for another program that holds a read of the store.
    struct LongTask {
        // A start waiting for a file another program is still writing (a backup being
        // copied in) is a long task too: told with the bytes there so far, and of so many
        // where the file's header says.
        enum class Kind { keeping, closingBesideReader, waitingForCopy };
        enum class Step {
            begun,
            comparing,   // the file now in place read and compared with what the store holds
            writing,     // the kept copy written
            readingBack, // the kept copy read back
            waiting,     // the close waits for the other program's read to end; a start for a copy
            ended,
        };
        Kind kind = Kind::keeping;
        Step step = Step::begun;
        qint64 done = 0;  // records written or read back so far
        qint64 total = 0; // of so many (0 while not known)
        QString keptPath; // where the work is kept
        QString storePath; // the store's file
    };
    // Called on the store's thread as such a task begins, every so often while it runs
    // and as it ends. It may let the event loop run (to show the task): the store takes no
    // other use meanwhile (a save is refused, no record is read). While the close waits,
    // false ends the wait at once: the store's log then stays beside the file, every save
    // in it, for the next start to apply.
    void setLongTaskHandler(std::function<bool(const LongTask&)> handler) { m_longTaskHandler = std::move(handler); }

    // Closes the store's file, as the destructor would: the last look at the file comes
    // right before the close writes the log into it (a file found replaced now is kept
    // as fileIsOwn keeps it, and replacementReport says so), then the close is noted for
    // the next start. The records stay readable; nothing more is saved.
    void close();

    // Writes every pending change in one transaction.
    // A change the file refuses for good (a unique value, a constraint, its row gone) is
    // undone on its own (its record shows the stored state again), every other change is
    // saved, and the refusal is reported: false, lastSaveError() and saveFailed().
    // Any other failure (a full disk, an I/O error, a busy file) writes nothing and keeps
    // every change for the next attempt, reported the same way.
    bool save();
    const QString& lastSaveError() const { return m_lastSaveError; }

    bool autosaveEnabled() const { return m_autosave; }
    void setAutosaveEnabled(bool enabled) { m_autosave = enabled; }

    // What the end of the event-loop turn does: announce changed record types, then autosave.
    void processPendingChanges();

    // Called by records when one of their stored fields changed.
    void noteChanged(StoreObject* object, const FieldInfo* field);
    // Called when something shown with the record changed that is not stored with it
    // (a list kept from the other side's links): its screens refresh.
    void noteTouched(StoreObject* object);

signals:
    // One record type's records were inserted, changed or deleted, or were read in
    // the background and are there to be shown.
    void objectsChanged(const QString& entityName);
    // Once per turn, after objectsChanged for each of them: every record type announced
    // in that turn. A screen that shows several types works its page out once from it.
    void objectTypesChanged(const QSet<QString>& entityNames);
    // Once per turn, before objectTypesChanged: every record inserted, changed, deleted
    // or touched in that turn, each once, in no fixed order (a deleted one stays valid and
    // tells isDeleted()). Records handed over by the background reading are not listed:
    // their types are announced. For a screen that keeps figures of its own up to date.
    void recordsChanged(const QList<StoreObject*>& records);
    void saveFailed(const QString& message);
    // Records read on first use could not be read, or the file failed the full check
    // that ran in the background; the program should stop.
    void readFailed(const QString& message);
    // The full check that ran in the background passed: the file is open for writing,
    // and its records can be read.
    void fullCheckPassed();
    void saveSucceeded();
    // The store's file was replaced or changed by another program (see fileIsOwn).
    // Announced from the event loop, once.
    void fileReplaced(const QString& report);

private:
    // One per type T: a type in an anonymous namespace has its own in each file.
    template <typename T>
    static const void* companionKey()
    {
        static const char key = 0;
        return &key;
    }

    struct Table;
    struct LoadedGroup;
    struct WriteFailure;
    class BackgroundReader;
    class BackgroundCheck;

    explicit StoreContext(QString path);
    // Opening the file (StoreOpening.cpp, StoreFirstStart.cpp, StoreSchemaPreparation.cpp), its
    // connection and closing it (StoreConnection.cpp).
    static void checkWritable(const QString& path);
    void openDatabase(const QString& file);
    void prepareSchema(bool newStore, int storedVersion, const StoreSchema& schema,
                       SchemaEditor::Uniqueness uniqueness = SchemaEditor::Uniqueness::columns);
    // A store of this version that lacks the unique constraints of the studio's stores is
    // given them (in a transaction of its own), or refused where a value is held twice.
    void bringToUniqueConstraints(const StoreSchema& schema);
    // `missing`: the unique fields no unique index of the file keeps unique.
    void keepUniqueValuesUnique(SchemaEditor& editor, const StoreSchema& schema,
                                const std::vector<SchemaEditor::NotKeptUnique>& missing);
    // The new store this start made where it found no file at the path (StoreFirstStart.cpp):
    // made aside, put at the path whole, and known by the identity, size and header its
    // making left it with. Only that very file is ever the start's own, to open as a new
    // store (nothing of it is checked) or to take back when the start fails.
    class NewStore {
    public:
        enum class Stage {
            none,          // a file was at the path (or the log of one still to come): none made
            making,        // being made aside: a start that fails now has made none
            lostToAnother, // made, but another file took the path first: removed
            notPlaced,     // made, but it could not be put at the path: removed
            placed,        // put at the path
            opened,        // put at the path, and the very file the start last looked at
        };
        // This start found nothing at the path and set out to make a new store there.
        bool begun() const { return m_stage != Stage::none; }
        bool is(Stage stage) const { return m_stage == stage; }
        // The store this start opens is the new store.
        bool opened() const { return m_stage == Stage::opened; }
        // Makes it aside and puts it at the path; refused (a StoreError) where another file
        // took the path first or it cannot be put there, with nothing of it left behind.
        void makeAndPlace(StoreContext& context, const StoreSchema& schema);
        // Whether the file at the path is the new store, as its making left it.
        bool isAt(const QString& path) const;
        // Right after the guard has started on the file at the path: whether that file is
        // the new store, which the start then opens as it is. A start that looks at the file
        // again has not found it there yet (lookAgain).
        bool takeAsOpened(const QString& path);
        void lookAgain();
        // A failed start closes the new store's connection without writing its log
        // anywhere, and looks at it while the guard still knows what the start's own writes
        // left...
        void closeForTakingBack(StoreContext& context);
        // ...then, once the context has gone and while the lock is still held, takes back
        // what of it is still its own: the file, its log, index file and journal (those
        // beside the path before this start excepted).
        void takeBack(const QString& path, bool walExisted, bool shmExisted, bool journalExisted) const;
        // Another file was put at the path in the new store's place.
        bool replacedAtPath(const QString& path) const;
        // One of the new store's writes to its file may have come in the same moment.
        bool ownWriteMayHaveLanded() const { return m_atTakingBack.has(AtTakingBack::ownWriteInAnothersFile); }
        // What the owner is told of a file put at the path while the new store was made.
        static QString replacedMessage(const QString& path, bool landed);

    private:
        // What the look before taking it back found.
        enum class AtTakingBack { fileIsIt, logIsIts, ownWriteInAnothersFile };
        Stage m_stage = Stage::none;
        std::optional<StoreFileAsLeft::Now> m_asMade;
        StorePartSet<AtTakingBack> m_atTakingBack;
    };
    // The new store, made and committed whole under storeMadeAsidePath() in the store's
    // folder, where no other program looks for a store: the file as its making left it.
    // What a start cut off before left there is removed first; a failure leaves nothing.
    StoreFileAsLeft::Now makeStoreAside(const StoreSchema& schema);
    // Removes what a making aside left under storeMadeAsidePath(), with its companions
    // (regular files only); whether anything was removed.
    static bool removeStoreMadeAside(const QString& path);
    // What a first start cut off (a kill, a power cut) left, removed by every start under
    // the lock: its claim of the store's name, while still the very empty file it recorded;
    // a second name of the store; a new store that never took the store's name, with its
    // log, index file and journal. Never the store, its log or anything else at the path.
    static void removeWhatAFirstStartLeft(const QString& path);
    void finalizeStatements();
    // Closes the connection; without a checkpoint, the file and its log stay as they are.
    void closeConnection(bool checkpoint);
    // The file's part of close(): the connection closed and the close noted as the file
    // stands; the lock is close()'s to let go.
    void closeFile();
    QString logLeftByAFullDisk(bool unsavedChanges) const;
    // Writes the log into the file once it has grown long, as SQLite would by itself,
    // but only into the store's own file.
    void checkpointIfDue();
    // A comparison of the file's bytes has given its verdict: a checkpoint left for it runs.
    void checkpointAfterVerdict();
    // The log's name went while the store had it open (deleted or moved away by another
    // program): writes everything in it into the store's own file and begins a new log, so
    // that a crash from then on loses nothing. Whether that was done; if not, what the store
    // holds is kept and the owner told (as after another program's hand).
    bool beginNewLog();
    static int walCommitted(void* context, sqlite3* db, const char* database, int frames);
    // After the full check in the background: opens the file for writing, or refuses it.
    void finishFullCheck();
    // The kernel told of another program's hand on the file (StoreFileGuard).
    void lookAfterOutsideChange();
    // Before the store is first opened for writing: refuses a file replaced or written by
    // another program since this start looked at it, with the log that was beside it set
    // aside.
    void refuseIfReplacedSinceStart();
    // The same as the store opens (the `looks`-th look): such a file (or one found still
    // being written, `moving`) is looked at again, with the log that was beside it set
    // aside; whether it is. Refused when it does not come to rest.
    bool lookAgainIfReplacedSinceStart(int looks, bool moving);
    // Waits while another program writes the file (a backup being copied in: emptied, then
    // filled from its first byte on), shown as a long task: until it is whole (as long as
    // its header says, unless a log beside it holds changes) and, with `untilStill` or once
    // it was found moving, two looks a moment apart find it alike. Refused when it stays
    // empty, stops short of its header's size, or is still moving after long; stopped
    // (StoreOpeningStopped) when the owner quits meanwhile.
    void waitWhileCopied(bool untilStill);
    // After a refusal of the file: whether it is still being written after all (shorter
    // than its header says, or changed a moment later), so that the refusal is no verdict.
    bool stillBeingWritten() const;
    // Records in memory.
    void describeTables(const StoreSchema& schema);
    void prepareStatements();
    void formLoadGroups();
    void loadGroup(int group);
    // Whether another program's hand on the file or its log has been found (what the kernel
    // told up to now taken in first), or the store keeps its work already.
    bool fileWrittenByAnother();
    void install(LoadedGroup& loaded);
    void failReading(int group, const QString& message);
    // Nothing more is read or written; readFailed announces why, once, from the event loop.
    void announceReadFailure(const QString& message);
    Table& table(const EntityInfo& entity) const;
    void insertGraph(StoreObject* object, std::vector<StoreObject*>& added);
    void checkUnique(const StoreObject& object) const;
    void indexUnique(StoreObject* object);
    void unindexUnique(StoreObject* object);
    void removeRecursive(StoreObject* object);
    // Reading a group from the file, on any thread (StoreRecordReading.cpp).
    LoadedGroup readGroup(int group, sqlite3* db) const;
    // Noting changes (StoreChangeTracking.cpp).
    void touch(const EntityInfo& entity);
    void touch(StoreObject* record);
    void scheduleEndOfTurn();
    void clearPending(StoreObject* object);
    // Saving (StoreSaving.cpp).
    void writePending();
    void writeRow(Table& table, StoreObject& object, bool isInsert);
    // Binds the field's column of the record: a link binds its target's row key when the
    // target is live and in this store, and NULL otherwise.
    void bindColumn(ColumnSink& sink, int parameter, const FieldInfo* field, const StoreObject& object) const;
    void writeLists(Table& table, StoreObject& object, bool replace);
    std::vector<StoreObject*> objectsBreakingLinks();
    void undoChange(StoreObject* object);
    void reloadFromFile(StoreObject* object);
    void forget(StoreObject* object);
    QString describeRecord(const StoreObject& object) const;
    QString refusalReason(const StoreObject& object, int code, const QString& sqliteMessage) const;
    QString describeFailure(int code, const QString& sqliteMessage) const;
    // Another program's doing (StoreOutsideChanges.cpp).
    enum class OutsideChange {
        none,
        fileReplaced,         // another file at the path
        fileGone,             // no file at the path
        contentReplaced,      // the file written over in place (a copy over it)
        changedThroughSqlite, // another program's transaction on it
        logLost,              // its log's name went, and a new log could not be begun
    };
    OutsideChange outsideChange();
    void keepAfterOutsideChange(OutsideChange change);
    // Tells the handler of a long task; whether to go on (a wait only). Steps of records are
    // told every so many records.
    bool tellLongTask(const LongTask& task);
    void tellKeepProgress(LongTask::Step step, qint64 done, qint64 total);
    // Another program's hand while the store is still being read at its start, with nothing
    // changed in this session: nothing to keep, and the owner told so.
    void tellReplacedAsItStarted(OutsideChange change);
    // What became of the store's work when it was kept.
    struct KeptCopy {
        QString named;            // where the kept file is, once it has its name (empty: none)
        QString failure;          // why nothing could be kept (no file left)
        QString unsavedNotKept;   // why the changes not saved yet are not in it
        QString restNotKept;      // why it holds only what this session changed
        QString refusals;         // changes the kept copy refused, undone
        QStringList notRead;      // record types not read yet, so not kept
        QStringList lacks;        // what reading it back found missing
    };
    KeptCopy writeKeptCopy(OutsideChange change, const QString& keptPath);
    // Reads the kept file back, record by record and list by list, beside what the store
    // holds (the changes not written into it left out when `everythingWritten` is false).
    // Returns what it lacks.
    // Told as `step` of the keep, record by record.
    QStringList checkKeptCopy(const QString& keptPath, bool everythingWritten,
                              LongTask::Step step = LongTask::Step::readingBack);
    QString describeReplacement(OutsideChange change, const KeptCopy& kept, const QString& setAsideLog,
                                const QString& setAsideFailure) const;

    QString m_path;
    QString m_connectionName;
    std::unique_ptr<StoreLock> m_lock;
    // Where the store is in its life: opening, checking, open, keeping, closing, closed.
    StoreLife m_life;
    StoreFileGuard m_guard; // the file, its log and every write to them
    StoreOpeningCheck m_openingCheck;
    NewStore m_newStore; // the new, empty store this start made, if it made one
    std::int64_t m_dataVersionAtOpen = 0; // changes by other connections move it
    bool m_dataVersionUnknown = false;    // the last look could not ask it
    bool m_sawDamage = false; // SQLite found the file damaged while the store was open
    sqlite3* m_db = nullptr;
    std::unique_ptr<BackgroundReader> m_reader;
    std::unique_ptr<BackgroundCheck> m_check;
    std::vector<std::unique_ptr<Table>> m_tables;
    QHash<const EntityInfo*, Table*> m_tableByEntity;
    std::vector<StoreObject*> m_pendingInserts;
    std::vector<StoreObject*> m_pendingUpdates;
    std::vector<StoreObject*> m_pendingDeletes;
    QSet<QString> m_touched;
    QSet<StoreObject*> m_touchedRecords;
    std::vector<bool> m_groupLoaded; // by group number
    std::uint64_t m_changeCount = 0;
    QHash<const void*, QObject*> m_companions; // children of the store, by companionKey
    int m_readsOnFirstUse = 0;
    bool m_endOfTurnScheduled = false;
    bool m_committedOnOpen = false; // an upgrade was written while opening
    bool m_savedInSession = false;  // a change of the owner's was saved since the store opened
    // The store opened with a log beside it that no note of the studio's named (a backup's,
    // say), which SQLite applied: its saves are kept, and told, like this session's own.
    bool m_appliedUnnamedLog = false;
    std::unordered_set<const StoreObject*> m_changedInSession; // records inserted or changed by a save since then
    std::function<bool(const LongTask&)> m_longTaskHandler;
    bool m_inLongTaskHandler = false; // the handler runs (and may run the event loop)
    LongTask m_keepTask;              // the keep under way, as last told
    qint64 m_keepRecords = 0;         // the records the keep writes in all
    qint64 m_keepWritten = 0;         // of which its earlier saves wrote so many
    int m_schemaVersion = 0;
    int m_logFrames = 0;         // in the write-ahead log after the last commit
    bool m_checkpointAfterVerdict = false; // a checkpoint due is left until the file's bytes are found its own
    bool m_indexesAfterWrites = false; // a save drops the tables' indexes and makes them again after its writes
    QString m_replacementReport; // the store's file is no longer its own
    QString m_keptPath;
    QString m_openingNotice;
    QString m_logSetAsideWhileChecking; // the file was replaced during the full check
    bool m_logLeftBesideFile = false;   // the close left the log for the next start
    QString m_closeNotice;              // why, when the owner is to hear of it
    QString m_newLogFailure;            // why a new log could not be begun after the old one's name went
    bool m_autosave = true;
    QString m_lastSaveError;
    QString m_readFailure;
};
