// The one decision: whether the file and its log are as the studio's own writes left them
// (the rule: StoreFileAsLeft), asked by every check of the run, and what is found of
// another program's, in one place.

#include "store/StoreFileGuard.h"

#include "store/LastCloseRecord.h"
#include "store/StoreFileStatus.h"

#include <QMetaObject>

#include <unistd.h>

using StoreFileAsLeft::Verdict;

StoreFileAsLeft::Verdict StoreFileGuard::decide(OwnWrite::Target target, const StoreFileAsLeft::Evidence& evidence,
                                                Found landed)
{
    const bool file = target == OwnWrite::Target::file;
    const Verdict verdict = StoreFileAsLeft::judge(evidence);
    switch (verdict) {
    case Verdict::asLeft:
        break;
    case Verdict::bytesDecide:
        // Compared before the next write, and at the close.
        m_looks.add(file ? Look::fileBytes : Look::logBytes);
        break;
    case Verdict::unknown:
        // Nothing found, but the close does not vouch for the file.
        m_looks.add(Look::closeCannotVouch);
        break;
    case Verdict::gone:
        // A log whose name went holds the studio's saves: the store writes them into its
        // file and begins a new one. A store file that went is another program's doing.
        if (!file) {
            logWentAway();
            break;
        }
        [[fallthrough]];
    case Verdict::otherFile:
    case Verdict::written:
        landed.parts.add(file ? (verdict == Verdict::written ? Found::Part::file : Found::Part::otherFile)
                              : Found::Part::log);
        found(landed);
        break;
    }
    return verdict;
}

StoreFileAsLeft::Verdict StoreFileGuard::decide(OwnWrite::Target target, const StoreFileAsLeft::Evidence& evidence)
{
    return decide(target, evidence, Found());
}

StoreFileAsLeft::Evidence StoreFileGuard::lookAtName(OwnWrite::Target target) const
{
    const bool file = target == OwnWrite::Target::file;
    const std::optional<StoreFileStatus> status = statusOf(file ? m_storePath : logPath());
    StoreFileAsLeft::Evidence evidence{.looked = true};
    if (status)
        evidence.now = StoreFileAsLeft::nowOf(*status);
    evidence.left.identity = file ? m_fileIdentity
                                  : (m_ownLog ? std::optional<Identity>(m_ownLog->identity) : std::nullopt);
    return evidence;
}

void StoreFileGuard::found(Found what)
{
    // Written in place while the studio was writing its log into it: both hands' pages.
    if (what.parts.has(Found::Part::file) && m_checkpoint == Checkpoint::written) {
        if (what.landed == Found::Landed::nowhere)
            what.landed = Found::Landed::inFile;
        what.parts.add(Found::Part::inOwnCheckpoint);
    }
    m_found.parts.add(what.parts);
    if (m_found.landed == Found::Landed::nowhere)
        m_found.landed = what.landed;
    if (!m_found.any())
        return;
    // The first step, before the store is even told: not one more byte into the file or
    // its log.
    m_life.stopWriting();
    if (m_signalled)
        return;
    m_signalled = true;
    // From the event loop: this may be deep inside one of SQLite's writes.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_signalled = false;
            emit outsideChangeSeen();
        },
        Qt::QueuedConnection);
}

void StoreFileGuard::compareWhereDue()
{
    // The log is compared only once it is the studio's own (before its connection opens,
    // the start decides whose it is).
    if (!m_looks.has(Look::logBytes) || !m_ownLog || m_life.connectionClosing())
        m_looks.remove(Look::logBytes);
    if (!m_fileIdentity)
        m_looks.remove(Look::fileBytes);
    if (!m_looks.hasAny({Look::fileBytes, Look::logBytes}))
        return;
    // What the reading at the opening learned comes first (a verdict waits for it). Where
    // it had not begun (a file the guard had no descriptor of then), it is begun now: the
    // pages the studio did not write are then taken as they are, which finds no alarm in
    // them but proves nothing either (another program's page may already be among them),
    // so the close does not vouch for the file.
    if (!m_learner.started() && m_fileReader >= 0)
        m_looks.add(Look::closeCannotVouch);
    learnContent();
    // A comparison under way may have read pages before what asked for this one: the next
    // begins once its verdict is in.
    if (m_looks.has(Look::fileBytes) && !m_comparison.pending()) {
        m_looks.remove(Look::fileBytes);
        const StoreFileAsLeft::Evidence look = lookAtName(OwnWrite::Target::file);
        if (decide(OwnWrite::Target::file, look) != Verdict::asLeft)
            return;
        // Another size than the studio left needs no reading.
        if (qint64(look.now->size) != m_fileContent.size())
            judgeFile(StoreFileContent::Comparison::differs);
        else if (m_fileReader < 0)
            judgeFile(StoreFileContent::Comparison::partlyUnknown);
        else
            compareFileInBackground();
        if (m_found.any())
            return;
    }
    if (m_looks.take(Look::logBytes)) {
        const StoreFileAsLeft::Evidence look = lookAtName(OwnWrite::Target::log);
        if (decide(OwnWrite::Target::log, look) != Verdict::asLeft)
            return;
        const int descriptor = openLogForReading();
        const StoreFileContent::Comparison comparison = descriptor >= 0
            ? m_logContent.compareWith(descriptor, qint64(look.now->size))
            : StoreFileContent::Comparison::partlyUnknown;
        if (descriptor >= 0)
            ::close(descriptor);
        // The log is written into the file: what cannot be compared is not vouched for.
        decide(OwnWrite::Target::log, {.bytes = comparison});
    }
}

void StoreFileGuard::compareFileInBackground()
{
    m_comparison.start(
        [file = m_fileReader, comparing = comparisonHooks().comparing](InspectionStop&) {
            if (comparing)
                comparing();
            return StoreFileContent::readWhole(file, StoreFileContent::Layout::store);
        },
        // Judged on the guard's thread (which waits for the worker before it goes).
        [this](const StoreFileContent::Reading&) {
            tellOwner(this, [this] { takeFileVerdict(false); });
        });
}

bool StoreFileGuard::learningUnderWay() const
{
    return m_learner.pending() && !m_learner.ended();
}

void StoreFileGuard::takeFileVerdict(bool wait)
{
    if (!m_comparison.pending())
        return;
    const bool ready = m_comparison.ended();
    if (!wait) {
        // Not yet, or the digests it is judged by are still being read: the window never
        // waits for either. The reading's end takes the verdict in.
        if (!ready || learningUnderWay())
            return;
    } else if (!ready) {
        if (const std::function<void()>& awaited = comparisonHooks().verdictAwaited)
            awaited();
    }
    // Taken once the worker has ended: nothing of it runs beside what follows.
    const StoreFileContent::Reading now = m_comparison.take();
    takeLearned(true);
    if (m_found.any())
        return;
    judgeFile(m_fileContent.compareWith(now));
    if (m_found.any())
        return;
    if (m_looks.take(Look::noteAfterVerdict) && !m_looks.has(Look::closeCannotVouch) && m_note.has(NoteFact::placed)
        && m_checkpoint == Checkpoint::none)
        writeNote();
    // Told before the next comparison begins: whatever waited for this verdict then finds
    // that one under way, and waits for it in turn.
    emit fileVerdictTaken();
    if (m_looks.has(Look::fileBytes))
        compareWhereDue();
}

namespace {

StoreFileGuard::ComparisonHooks& comparisonHooksInForce()
{
    static StoreFileGuard::ComparisonHooks hooks;
    return hooks;
}

} // namespace

void StoreFileGuard::setComparisonHooks(ComparisonHooks hooks)
{
    comparisonHooksInForce() = std::move(hooks);
}

const StoreFileGuard::ComparisonHooks& StoreFileGuard::comparisonHooks()
{
    return comparisonHooksInForce();
}

void StoreFileGuard::settleComparison()
{
    while (m_comparison.pending())
        takeFileVerdict(true);
}

void StoreFileGuard::judgeFile(StoreFileContent::Comparison comparison)
{
    // Bytes no report told of outside the studio's writes came inside one of them: where
    // the studio has written its log into the file since its bytes were last known as its
    // own, its pages and the other program's may both be in it now.
    const bool mixed = m_checkpoint == Checkpoint::written || m_looks.has(Look::ownWriteSinceCompared);
    const Found landed = mixed ? Found{.parts = {Found::Part::inOwnCheckpoint}, .landed = Found::Landed::inFile}
                               : Found{};
    const Verdict verdict = decide(OwnWrite::Target::file, {.bytes = comparison}, landed);
    if (verdict == Verdict::asLeft && comparison == StoreFileContent::Comparison::same)
        m_looks.remove(Look::ownWriteSinceCompared);
}

StoreFileGuard::Difference StoreFileGuard::difference()
{
    if (!m_fileIdentity)
        return Difference::none;
    readKernelEvents();
    StoreFileAsLeft::Evidence evidence = lookAtName(OwnWrite::Target::file);
    if (m_found.any()) {
        // What was found stays found; another file at the name is still news.
        decide(OwnWrite::Target::file, evidence);
        return m_found.parts.has(Found::Part::otherFile) ? Difference::otherFile : Difference::contentChanged;
    }
    // With the kernel's word, a time or attribute set is told (IN_ATTRIB; the modification
    // time set alone is told as a write): a change time moved with its setting told
    // (permissions, a link, an attribute) needs no look. A new modification time with no
    // report of it is a write no report told (through a memory map, or where the kernel
    // tells nothing): another program's. Times set with the kernel's word (touch, a sync
    // tool keeping another copy's times), or a change time moved with nothing told, may or
    // may not have come with other bytes: those decide, now.
    evidence.told.timesSet = m_looks.take(Look::timesSetTold) && isWatching();
    evidence.left.size = m_expected->size;
    evidence.left.modified = m_expected->modified;
    evidence.left.changed = m_expected->changed;
    decide(OwnWrite::Target::file, evidence);
    if (!m_found.any())
        compareWhereDue();
    if (m_found.parts.has(Found::Part::otherFile))
        return Difference::otherFile;
    if (m_found.any())
        return Difference::contentChanged;
    // A setting of the times taken in, as it is.
    const StoreFileAsLeft::Now& now = *evidence.now;
    const bool timesMoved = !sameTime(now.modified, m_expected->modified) || !sameTime(now.changed, m_expected->changed);
    m_expected->modified = now.modified;
    m_expected->changed = now.changed;
    if (timesMoved && comparisonPending())
        m_looks.add(Look::noteAfterVerdict);
    else if (timesMoved && !m_looks.has(Look::closeCannotVouch) && m_note.has(NoteFact::placed)
             && m_checkpoint == Checkpoint::none)
        writeNote();
    return Difference::none;
}

bool StoreFileGuard::changedByAnother()
{
    const Difference now = difference();
    settleComparison();
    return now != Difference::none || outsideChangeFound();
}

void StoreFileGuard::recordClose(bool sound)
{
    readKernelEvents();
    compareWhereDue();
    settleComparison();
    if (!sound || !onlyOwnWrites() || m_looks.has(Look::closeCannotVouch) || !m_afterOwnWrite) {
        LastCloseRecord::remove(m_storePath);
        return;
    }
    // Described only when the file is still exactly as the studio's last write left it.
    const StoreFileAsLeft::Left left{.identity = m_fileIdentity,
                                     .size = m_afterOwnWrite->size,
                                     .modified = m_afterOwnWrite->modified,
                                     .changed = m_afterOwnWrite->changed};
    takeLearned(true);
    LastCloseRecord::record(
        m_storePath,
        [&left](const struct stat& file) {
            const StoreFileAsLeft::Now now{{file.st_dev, file.st_ino, std::nullopt}, file.st_size, file.st_mtim, file.st_ctim};
            return StoreFileAsLeft::judge({.looked = true, .now = now, .left = left}) == Verdict::asLeft;
        },
        m_fileContent.wholeDigest());
}
