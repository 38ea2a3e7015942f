// Learning what the file and its log hold where the studio has not written them itself:
// read once, whole, by a worker of its own, and taken in on the guard's thread.

#include "store/StoreFileGuard.h"

#include "store/StoreFileStatus.h"

#include <QMetaObject>

#include <sys/stat.h>
#include <unistd.h>

int StoreFileGuard::openLogForReading() const
{
    if (!m_ownLog)
        return -1;
    const int descriptor = openForReading(logPath());
    struct stat log {};
    if (descriptor >= 0 && ::fstat(descriptor, &log) == 0 && log.st_dev == m_ownLog->identity.device
        && log.st_ino == m_ownLog->identity.inode)
        return descriptor;
    if (descriptor >= 0)
        ::close(descriptor);
    return -1;
}

void StoreFileGuard::learnContent()
{
    if (m_learner.started() || m_fileReader < 0)
        return;
    m_fileContent.beginLearning();
    m_logContent.beginLearning();
    // Read through the descriptor the guard holds (closing another would let go of the
    // connection's locks); the log through one of its own, closed once read.
    const int file = m_fileReader;
    const int log = openLogForReading();
    m_learner.start(
        [file, log](InspectionStop&) {
            Learned learned;
            learned.file = StoreFileContent::readWhole(file, StoreFileContent::Layout::store);
            if (log >= 0) {
                learned.log = StoreFileContent::readWhole(log, StoreFileContent::Layout::log);
                ::close(log);
            }
            return learned;
        },
        // Taken in on the guard's thread (dropped with the guard, which waits for this).
        [this](const Learned&) {
            tellOwner(this, [this] { takeLearned(false); });
        });
}

void StoreFileGuard::takeLearned(bool wait)
{
    if (!m_learner.pending() || (!wait && !m_learner.ended()))
        return;
    {
        const Learned learned = m_learner.take();
        m_fileContent.learn(learned.file);
        m_logContent.learn(learned.log);
    }
    // The note can now say what the whole file holds: at once, or once the window shows.
    m_note.add(NoteFact::digestOwed);
    if (m_openingEnded)
        noteContent();
    // A comparison whose reading ended first was left for this: its verdict is taken in
    // from the event loop.
    if (m_comparison.pending())
        QMetaObject::invokeMethod(this, [this] { takeFileVerdict(false); }, Qt::QueuedConnection);
}

void StoreFileGuard::openingEnded()
{
    m_openingEnded = true;
    // The reading begins once the window has shown, so that it never runs beside the first
    // paint; the studio writes nothing before then, so another program's bytes could be in
    // the file meanwhile only by a write reported outside the studio's own. (A store still
    // checked in full begins its reading once it opens for writing.)
    if (m_life.openForWriting())
        learnContent();
    noteContent();
}

void StoreFileGuard::noteContent()
{
    if (m_note.has(NoteFact::digestOwed) && m_note.has(NoteFact::placed) && m_checkpoint == Checkpoint::none
        && !m_found.any())
        writeNote();
}

bool StoreFileGuard::fileBytesAsLeft()
{
    takeLearned(true);
    const std::optional<std::uint64_t> left = m_fileContent.wholeDigest();
    return left && StoreFileContent::wholeDigestOf(m_storePath) == left;
}

bool StoreFileGuard::contentKnown()
{
    takeLearned(false);
    return m_fileContent.known() && (!m_ownLog || m_logContent.known());
}
