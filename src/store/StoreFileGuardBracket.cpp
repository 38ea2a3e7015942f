// The bracket every write of the store's connection to its file or its log goes through
// (StoreFileGuard::OwnWrite): what the kernel told is read right before the write, and
// what the write left is checked right after it.

#include "store/StoreFileGuard.h"

#include "store/StoreFileStatus.h"
#include "store/WriteAheadLogCheck.h"

#include <algorithm>
#include <unistd.h>

StoreFileGuard::OwnWrite::OwnWrite(StoreFileGuard& guard, Target target, Change change)
    : m_guard(guard)
    , m_target(target)
    , m_change(change)
{
    // What the kernel told before this write: writes are another program's; a close, lost
    // reports or a write inside one of the studio's own make the bytes decide, now.
    // The file's bytes are compared on a thread of their own: a write into the file waits
    // for the verdict, one into the log goes on meanwhile.
    if (!m_guard.m_life.writesStopped()) {
        m_guard.readKernelEvents();
        m_guard.compareWhereDue();
        if (target == Target::file)
            m_guard.settleComparison();
        // Where the studio writes before its opening has ended, the reading of the file for
        // its digests begins before that first write: a page the studio writes while it
        // reads is taken from the write, never from the reading.
        m_guard.learnContent();
    }
    // Before the first write of the log into the file, the note says one is under way: a
    // crash in the middle must still have the log applied. Before the log is begun anew, the
    // note names the header it is about to have.
    if (m_guard.m_life.writesStopped() || (target == Target::file && !m_guard.noteStoreWriting())
        || (target == Target::log && !m_guard.noteLogBegunAnew(change))) {
        m_progress = Progress::refused;
        return;
    }
    // The note's write and a comparison take milliseconds. What the kernel told meanwhile
    // is read once more, right before the write: a write by another hand in that time
    // would otherwise be merged with this write's into one report.
    m_guard.readKernelEvents();
    m_guard.compareWhereDue();
    if (target == Target::file)
        m_guard.settleComparison();
    if (m_guard.m_life.writesStopped())
        m_progress = Progress::refused;
    else if (target == Target::file)
        m_guard.m_checkpoint = Checkpoint::written;
}

void StoreFileGuard::OwnWrite::wrote(const void* data, int amount, qint64 offset)
{
    if (m_progress == Progress::allowed)
        m_progress = Progress::made;
    if (data && amount > 0)
        (m_target == Target::file ? m_guard.m_fileContent : m_guard.m_logContent).wrote(data, amount, offset);
    if (offset != 0 || !data)
        return;
    const auto* bytes = static_cast<const char*>(data);
    if (m_target == Target::file && amount >= storeHeaderBytes)
        m_guard.m_expectedHeader = QByteArray(bytes, storeHeaderBytes);
    else if (m_target == Target::log && amount >= logHeaderBytes && m_guard.m_ownLog)
        m_guard.m_ownLog->header = QByteArray(bytes, logHeaderBytes); // the log begun anew
}

StoreFileGuard::OwnWrite::~OwnWrite()
{
    // The header the log has now is the one in place (the note on the disk may still name
    // both until it is next written: either is this log).
    if (m_target == Target::log)
        m_guard.m_comingLogHeader.clear();
    if (allowed())
        m_guard.checkOwnWrite(m_target, m_change, m_progress == Progress::made);
}

void StoreFileGuard::checkOwnWrite(OwnWrite::Target target, OwnWrite::Change change, bool made)
{
    const bool toFile = target == OwnWrite::Target::file;
    const StoreKernelWatch::Told told = m_watch->read();
    if (told.fileAttributes)
        m_looks.add(Look::timesSetTold);
    // Made while the studio wrote to one of them: a write to the other is another
    // program's. One write told of the file written to may be the studio's own: what the
    // write left says whose it was. A writer's close of either may be a reader's (opened
    // for writing, nothing written) or a writer's that wrote inside this write: the bytes
    // decide, before the next write.
    const bool closesCount = !m_life.connectionClosing();
    if (toFile) {
        decide(OwnWrite::Target::log,
               {.told = {.written = told.logWritten, .toCompare = closesCount && told.logClosedAfterWriting}});
    } else {
        decide(OwnWrite::Target::file,
               {.told = {.written = told.fileWritten, .toCompare = closesCount && told.fileClosedAfterWriting}});
    }
    StoreFileContent& content = toFile ? m_fileContent : m_logContent;
    if (change.kind == OwnWrite::Kind::truncate && made) {
        content.truncated(change.end);
        // The header the studio left is cut with the file (a log emptied by a checkpoint).
        QByteArray& ownHeader = toFile ? m_expectedHeader : (m_ownLog ? m_ownLog->header : m_expectedHeader);
        if (change.end < ownHeader.size())
            ownHeader.truncate(qsizetype(change.end));
    }

    StoreFileAsLeft::Evidence evidence = lookAtName(target);
    if (toFile && evidence.now && !m_fileIdentity) {
        // A store just made is watched from its first write on.
        m_fileIdentity = evidence.now->identity;
        evidence.left.identity = m_fileIdentity;
        m_watch->watchFile(m_storePath);
        openFileReader();
    }
    // This write is one report of the file it went to; a second, kept apart from it by
    // something told between them, is another program's write inside this one, whatever
    // bytes it left (a backup of the very bytes the file held, copied in whole before this
    // write landed on it, leaves nothing else to tell it by).
    evidence.told.written = toFile ? told.fileWriteReports > 1 : told.logWriteReports > 1;
    evidence.told.toCompare = closesCount && (toFile ? told.fileClosedAfterWriting : told.logClosedAfterWriting);
    // The name gone or another file over it: the write went into the file the studio has
    // open. Still the same file: it must be exactly what the write leaves.
    const std::optional<Identity>& own = evidence.left.identity;
    const bool sameFile = evidence.now && own && StoreFileAsLeft::sameFile(evidence.now->identity, *own);
    if (sameFile) {
        const std::optional<off_t> before = toFile ? (m_afterOwnWrite ? std::optional<off_t>(m_afterOwnWrite->size)
                                                                      : std::nullopt)
                                                   : m_ownLog->size;
        if (before) {
            const off_t end = off_t(change.end);
            if (change.kind == OwnWrite::Kind::truncate) {
                evidence.left.size = end;
            } else if (change.kind == OwnWrite::Kind::write && made) {
                evidence.left.size = std::max(*before, end);
            } else {
                // A size hint, or a write that failed (a full disk) after making any part of itself.
                evidence.left.size = *before;
                evidence.left.sizeUpTo = std::max(*before, end);
            }
        }
        evidence.now->header = toFile ? storeHeader() : headerOf(logPath(), logHeaderBytes);
        QByteArray& ownHeader = toFile ? m_expectedHeader : m_ownLog->header;
        // Part of a failed write over the header may be there, or none of it: what is
        // there now is the studio's.
        const bool headerUnknown = !made && change.kind == OwnWrite::Kind::write
            && change.offset < (toFile ? storeHeaderBytes : logHeaderBytes);
        if (headerUnknown)
            ownHeader = evidence.now->header;
        else
            evidence.left.header = ownHeader;
    }
    // What another program did to the very file this write went into: the write is in it.
    decide(target, evidence,
           sameFile ? Found{.landed = toFile ? Found::Landed::inFile : Found::Landed::inLog} : Found{});
    // Nothing of the studio's is checked once another program's hand is found: its writes
    // stop at once.
    if (m_found.any())
        return;
    const std::optional<StoreFileAsLeft::Now>& now = evidence.now;
    if (toFile && made)
        m_looks.add(Look::ownWriteSinceCompared);
    // The file as this write of the studio's left it.
    if (now && toFile) {
        m_expected = stateOf(*now);
        m_afterOwnWrite = m_expected;
    } else if (now && m_ownLog) {
        m_ownLog->size = now->size;
    }
    if (now && change.kind == OwnWrite::Kind::sizeHint && qint64(now->size) != content.size())
        content.resized(qint64(now->size));
    // A write that was not made (a full disk, an I/O error) is still the studio's own: what
    // part of it reached the file is read back below, at the size the file really has, so
    // that a later comparison finds the studio's own bytes.
    if (now && change.kind == OwnWrite::Kind::write && !made)
        content.unsure(change.offset, change.end, qint64(now->size));
    // Pages written in part: their digests from what the file holds now.
    if (content.hasPagesToReadBack()) {
        if (toFile) {
            content.readBack(m_fileReader);
        } else {
            const int descriptor = openLogForReading();
            content.readBack(descriptor);
            if (descriptor >= 0)
                ::close(descriptor);
        }
    }
    // Then the other one, where a name moved or reports were lost meanwhile.
    if (told.namesMoved || told.overflow) {
        if (told.overflow)
            m_looks.add(Look::afterLostReports);
        lookAtNamesAndSizes(m_looks.has(Look::afterLostReports));
    }
}
