// Another program's hand on the open store's file: a backup moved or copied over it, the
// file moved away or deleted, a transaction of another program written into it. The
// file at the store's path then belongs to the owner, as it is: the store writes nothing
// more into it, nor into the log or the index file beside it, and never lets its own log
// be applied to it. What the store held is kept as a complete store file beside it:
//
// - when the file it opened is still sound to read (moved or deleted, since the store
//   still has it open; or changed through SQLite, which keeps it whole), a copy of it
//   through the store's own connection, and then every change not saved yet;
// - when a copy was written over it in place, its pages are the copy's now and the
//   store's own connection would read a mix: the records held in memory are written out
//   whole instead, and any record type not read yet is named as lost.
//
// Then the store's connection closes without a checkpoint, and its own log and index
// file go when the file they belong to is no longer at the path.

#include "store/StoreBackgroundReader.h"
#include "store/StoreTables.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QSignalBlocker>

#include <optional>

QString StoreContext::keptCopyPath(const QString& path, const QDateTime& at)
{
    const QString base = path + QStringLiteral(".kept-") + at.toString(QStringLiteral("yyyy-MM-dd-HHmm"));
    QString candidate = base;
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink()
         || QFileInfo::exists(candidate + QStringLiteral("-wal"));
         ++n)
        candidate = base + QLatin1Char('-') + QString::number(n);
    return candidate;
}

StoreContext::OutsideChange StoreContext::outsideChange()
{
    if (!m_opened || !m_db || m_keeping)
        return OutsideChange::none;
    const LastCloseRecord::OwnWrites::Difference difference = m_ownWrites.difference();
    if (difference == LastCloseRecord::OwnWrites::Difference::otherFile) {
        const QFileInfo info(m_path);
        return info.exists() || info.isSymLink() ? OutsideChange::fileReplaced : OutsideChange::fileGone;
    }
    // Only another connection's commits move the data version; a copy written over the
    // file in place goes past SQLite altogether.
    std::optional<std::int64_t> version;
    try {
        version = pragmaInteger(m_db, "PRAGMA data_version");
    } catch (const SqliteFailure&) {
    }
    if (version && *version != m_dataVersionAtOpen)
        return OutsideChange::changedThroughSqlite;
    if (difference == LastCloseRecord::OwnWrites::Difference::contentChanged || !version)
        return OutsideChange::contentReplaced;
    return OutsideChange::none;
}

bool StoreContext::fileIsOwn()
{
    if (!m_replacementReport.isEmpty())
        return false;
    const OutsideChange change = outsideChange();
    if (change == OutsideChange::none)
        return true;
    keepAfterOutsideChange(change);
    return false;
}

void StoreContext::keepAfterOutsideChange(OutsideChange change)
{
    // What is still to be read would be read from a file that is not the store's.
    m_reader.reset();
    const QString keptPath = keptCopyPath(m_path, QDateTime::currentDateTime());
    QStringList notKept;
    QString failure;
    m_keeping = true;
    try {
        m_keptRefusals = writeKeptCopy(change, keptPath, notKept);
        m_keptPath = keptPath;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
        finalizeStatements();
        closeConnection(false);
    }
    m_keeping = false;
    // The store's own log and index file belong to the file it opened; beside another
    // file (or none) they would be applied to it at the next start. Taken away also when
    // nothing could be kept: the file the owner put there comes first.
    if (change != OutsideChange::changedThroughSqlite && m_ownWrites.logIsOwn()) {
        QFile::remove(m_path + QStringLiteral("-wal"));
        QFile::remove(m_path + QStringLiteral("-shm"));
    }
    // Nothing is read any more: there is no file of the store's to read from.
    m_groupLoaded.assign(m_groupLoaded.size(), true);
    LastCloseRecord::remove(m_path);
    m_replacementReport = describeReplacement(change, notKept, failure);
    QMetaObject::invokeMethod(
        this, [this, report = m_replacementReport] { emit fileReplaced(report); }, Qt::QueuedConnection);
}

QString StoreContext::writeKeptCopy(OutsideChange change, const QString& keptPath, QStringList& notKept)
{
    const bool fileStillSound = change != OutsideChange::contentReplaced;
    if (fileStillSound) {
        // A consistent copy of what the connection reads, its log's changes included, as
        // the copy kept before an upgrade is made.
        Statement copy;
        copy.prepare(m_db, QStringLiteral("VACUUM INTO ?"));
        copy.bindText(1, QFile::encodeName(keptPath));
        copy.execute();
    } else {
        // Every record held becomes a new record of the kept store.
        for (const auto& table : m_tables) {
            if (!m_groupLoaded[std::size_t(table->group)]) {
                notKept.append(table->entity->label());
                continue;
            }
            for (StoreObject* object : table->live) {
                object->m_pendingUpdate = false;
                if (!object->m_pendingInsert) {
                    object->m_pendingInsert = true;
                    m_pendingInserts.push_back(object);
                }
            }
        }
        m_pendingUpdates.clear();
        m_pendingDeletes.clear();
    }
    finalizeStatements();
    closeConnection(false);

    QFile::remove(keptPath + QStringLiteral("-wal"));
    QFile::remove(keptPath + QStringLiteral("-shm"));
    openDatabase(keptPath);
    if (!fileStillSound) {
        StoreSchema schema;
        schema.version = m_schemaVersion;
        for (const auto& table : m_tables)
            schema.entities.push_back(table->entity);
        prepareSchema(true, 0, schema);
    }
    prepareStatements();
    bool saved = false;
    {
        // The owner hears of this once, from the report: not as a failed save.
        const QSignalBlocker quiet(this);
        saved = save();
    }
    finalizeStatements();
    closeConnection(true);
    // A change the kept copy refused (another program deleted its record, say) is
    // undone and named; a failure that keeps every change kept nothing.
    if (!saved && hasChanges())
        throw std::runtime_error(m_lastSaveError.toStdString());
    return saved ? QString() : m_lastSaveError;
}

QString StoreContext::describeReplacement(OutsideChange change, const QStringList& notKept,
                                          const QString& failure) const
{
    QString what;
    switch (change) {
    case OutsideChange::fileReplaced:
    case OutsideChange::contentReplaced:
        what = QStringLiteral("The store “%1” was replaced by another program while Thistlemarch Pro had it open (a "
                              "backup put in its place, for instance). The file now in its place is kept exactly as "
                              "it is: Thistlemarch Pro has not written to it and will not.")
                   .arg(m_path);
        break;
    case OutsideChange::fileGone:
        what = QStringLiteral("The store “%1” was moved away or deleted by another program while Thistlemarch Pro had "
                              "it open, and no file was put in its place. Thistlemarch Pro has not written to any file "
                              "there and will not; a start without a store there begins an empty one.")
                   .arg(m_path);
        break;
    case OutsideChange::changedThroughSqlite:
        what = QStringLiteral("The store “%1” was changed by another program while Thistlemarch Pro had it open. The "
                              "store is kept as that program left it: Thistlemarch Pro has not written to it since and "
                              "will not.")
                   .arg(m_path);
        break;
    case OutsideChange::none:
        break;
    }
    const QString kept = QFileInfo(m_path).fileName();
    QString work;
    if (!failure.isEmpty()) {
        work = QStringLiteral("What Thistlemarch Pro held could not be kept (%1): the changes made in this session "
                              "that the file now in place does not hold are lost.")
                   .arg(failure);
    } else {
        work = change == OutsideChange::contentReplaced
            ? QStringLiteral("Today's work (every record Thistlemarch Pro held, with the changes not saved yet) is kept "
                             "as a complete store in “%1”.")
            : QStringLiteral("Today's work (the store as Thistlemarch Pro had it, with the changes not saved yet) is "
                             "kept as a complete store in “%1”.");
        work = work.arg(m_keptPath);
        if (!m_keptRefusals.isEmpty())
            work += QLatin1Char(' ') + m_keptRefusals;
        if (!notKept.isEmpty()) {
            QStringList kinds;
            for (const QString& label : notKept)
                kinds.append(label + QStringLiteral(" records"));
            work += QStringLiteral(" Not kept, since they had not been read yet: the %1.")
                        .arg(kinds.join(QStringLiteral(", ")));
        }
        work += QStringLiteral(" To go on with it instead, quit Thistlemarch Pro and put that file in place as “%1”.")
                    .arg(kept);
    }
    return what + QStringLiteral("\n\n") + work;
}
