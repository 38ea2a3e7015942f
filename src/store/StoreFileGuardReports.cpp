// What the kernel told of the file, its log and their names (StoreKernelWatch), taken in
// between the studio's own writes.

#include "store/StoreFileGuard.h"

#include "store/StoreFileStatus.h"

#include <QMetaObject>

void StoreFileGuard::readKernelEvents()
{
    take(m_watch->read());
}

void StoreFileGuard::take(const StoreKernelWatch::Told& told)
{
    if (told.fileAttributes)
        m_looks.add(Look::timesSetTold);
    // Between the studio's writes, every write told is another program's. A writer's
    // close alone is not: a program that only read the file may have opened it so, and
    // one that wrote inside one of the studio's own writes closes after it; the bytes
    // decide before the next write. (The studio's own connection closes only as it closes.)
    const bool closesCount = !m_life.connectionClosing();
    decide(OwnWrite::Target::file,
           {.told = {.written = told.fileWritten, .toCompare = closesCount && told.fileClosedAfterWriting}});
    decide(OwnWrite::Target::log,
           {.told = {.written = told.logWritten, .toCompare = closesCount && told.logClosedAfterWriting}});
    if (told.overflow)
        m_looks.add(Look::afterLostReports);
    const bool reportsLost = m_looks.has(Look::afterLostReports);
    if (told.namesMoved || reportsLost)
        lookAtNamesAndSizes(reportsLost);
}

void StoreFileGuard::lookAtNamesAndSizes(bool reportsLost)
{
    // Whatever the lost reports said, the bytes decide.
    if (m_fileIdentity) {
        StoreFileAsLeft::Evidence file = lookAtName(OwnWrite::Target::file);
        file.told.toCompare = reportsLost;
        const StoreFileAsLeft::Verdict verdict = decide(OwnWrite::Target::file, file);
        if (verdict == StoreFileAsLeft::Verdict::gone || verdict == StoreFileAsLeft::Verdict::otherFile)
            return;
    }
    if (m_ownLog && !m_life.connectionClosing()) {
        StoreFileAsLeft::Evidence log = lookAtName(OwnWrite::Target::log);
        log.told.toCompare = reportsLost;
        if (decide(OwnWrite::Target::log, log) == StoreFileAsLeft::Verdict::otherFile)
            return;
    }
    if (reportsLost)
        m_looks.remove(Look::afterLostReports);
}

void StoreFileGuard::logWentAway()
{
    // Deleted or moved away: the saves in it are the studio's, in a file no name reaches
    // now; the store writes them into its file at once and begins a new log.
    if (!m_ownLog || logGone())
        return;
    m_found.parts.add(Found::Part::logGone);
    QMetaObject::invokeMethod(this, &StoreFileGuard::outsideChangeSeen, Qt::QueuedConnection);
}
