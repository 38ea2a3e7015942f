// Nothing the owner changed is lost without being told: a save writes every pending
// change in one transaction. A change the file refuses for good (a unique value, a
// constraint, its row gone) is undone on its own and reported, and every other change is
// saved; a failure that may pass (a full disk, a busy file) writes nothing and keeps
// every change for the next save.

#include "store/StoreTables.h"

#include <algorithm>
#include <optional>
#include <string>

using StoreSql::quoted;
using StoreTables::findByRowKey;

namespace {

bool isDiskFull(int code)
{
    return (code & 0xff) == SQLITE_FULL;
}

// A refusal that trying again will not change: the change itself is at fault.
bool isRefusal(int code)
{
    switch (code & 0xff) {
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
    case SQLITE_RANGE:
        return true;
    default:
        return false;
    }
}

} // namespace

// A change the file refused, with the record it concerns when known.
struct StoreContext::WriteFailure {
    StoreObject* object = nullptr;
    int code = 0;
    QString message;
    bool rowGone = false;
};

bool StoreContext::save()
{
    if (m_inLongTaskHandler) {
        // Asked while a keep or the close lets the event loop run: that task uses the
        // connection; the changes stay pending.
        m_lastSaveError = QStringLiteral("The store “%1” is busy keeping its work or closing: the changes could not "
                                         "be saved now.")
                              .arg(m_path);
        return false;
    }
    if (m_life.letGoOfFile()) {
        // Nothing more is written where another program put its own file; fileReplaced
        // has told the owner where the store's work was kept.
        m_lastSaveError = m_replacementReport;
        return false;
    }
    if (!hasChanges())
        return true;
    if (m_life.closeBegun() && !m_life.keeping()) {
        m_lastSaveError = QStringLiteral("The store “%1” is closed: the changes could not be saved.").arg(m_path);
        return false;
    }
    if (!m_readFailure.isEmpty()) {
        // A store that could not be read in full is not written to; readFailed has
        // already told the owner why.
        m_lastSaveError = m_readFailure;
        return false;
    }
    if (!m_life.keeping() && !fileIsOwn()) {
        m_lastSaveError = m_replacementReport;
        return false;
    }
    QStringList refusals;
    // Each refusal undoes one change, so this ends after at most one try per change.
    for (;;) {
        std::optional<WriteFailure> failure;
        try {
            exec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
            if (m_indexesAfterWrites) {
                SchemaEditor editor(m_db);
                for (const auto& table : m_tables)
                    editor.dropIndexes(*table->entity);
                writePending();
                // Made by sorting, once every record is in: one that refuses a value held
                // twice takes the whole save back.
                for (const auto& table : m_tables)
                    editor.createIndexes(*table->entity);
            } else {
                writePending();
            }
            if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
                WriteFailure commitFailure{nullptr, sqlite3_extended_errcode(m_db),
                                           QString::fromUtf8(sqlite3_errmsg(m_db)), false};
                // Links checked at the end: find the records whose links point nowhere
                // while the transaction is still open.
                if (commitFailure.code == SQLITE_CONSTRAINT_FOREIGNKEY) {
                    const std::vector<StoreObject*> broken = objectsBreakingLinks();
                    if (!broken.empty())
                        commitFailure.object = broken.front();
                }
                throw commitFailure;
            }
            break;
        } catch (const WriteFailure& error) {
            failure = error;
        } catch (const SqliteFailure& error) {
            failure = WriteFailure{nullptr, error.code(), QString::fromUtf8(error.what()), false};
        }
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        if ((failure->code & 0xff) == SQLITE_CORRUPT || (failure->code & 0xff) == SQLITE_NOTADB)
            m_sawDamage = true;
        // Only a change still pending can be undone; anything else is kept for a retry,
        // which also bounds this loop by the number of pending changes.
        const bool undoable = failure->object && (failure->object->m_pendingInsert || failure->object->m_pendingUpdate);
        if (undoable && (failure->rowGone || isRefusal(failure->code))) {
            StoreObject* object = failure->object;
            const bool wasNew = object->m_pendingInsert;
            // The reason names the refused value; the record is named as it is stored.
            const QString reason = failure->rowGone ? QStringLiteral("it is no longer in the store")
                                                    : refusalReason(*object, failure->code, failure->message);
            if (failure->rowGone)
                forget(object);
            else
                undoChange(object);
            const QString record = describeRecord(*object); // "the customer “Ann”" or "a customer"
            const QString what = !wasNew ? QStringLiteral("The change to %1").arg(record)
                : record.startsWith(QLatin1String("the ")) ? QStringLiteral("The new %1").arg(record.mid(4))
                                                           : QStringLiteral("The new %1").arg(object->entityInfo().label());
            refusals.append(QStringLiteral("%1 could not be saved and has been undone: %2.").arg(what, reason));
            if (hasChanges())
                continue;
            break;
        }
        // Another program's write seen in the middle of it stopped it: what the store holds
        // is kept, and the owner hears of that rather than of a failed save.
        if (!m_life.keeping() && m_life.writesStopped()) {
            fileIsOwn();
            m_lastSaveError = m_replacementReport;
            return false;
        }
        // May pass: everything stays pending for the next attempt.
        m_lastSaveError = refusals.isEmpty() ? describeFailure(failure->code, failure->message)
                                             : (refusals + QStringList{describeFailure(failure->code, failure->message)})
                                                   .join(QLatin1Char('\n'));
        emit saveFailed(m_lastSaveError);
        return false;
    }
    if (!m_life.keeping()) {
        m_savedInSession = true;
        m_changedInSession.insert(m_pendingInserts.begin(), m_pendingInserts.end());
        m_changedInSession.insert(m_pendingUpdates.begin(), m_pendingUpdates.end());
    }
    for (StoreObject* o : m_pendingInserts) {
        o->m_pendingInsert = false;
        o->m_dirty.clear();
    }
    for (StoreObject* o : m_pendingUpdates) {
        o->m_pendingUpdate = false;
        o->m_dirty.clear();
    }
    m_pendingInserts.clear();
    m_pendingUpdates.clear();
    m_pendingDeletes.clear();
    // Another program's hand found while this save was written (by what one of its writes
    // left), or the log's name gone meanwhile: the look and what follows it, before the
    // save is said to be done.
    if (!m_life.keeping() && (m_guard.outsideChangeFound() || m_guard.logGone()) && !fileIsOwn()) {
        m_lastSaveError = m_replacementReport;
        return false;
    }
    // The note that names the log as this file's, where the disk had no room for it until
    // now: without it, a log left beside the file would be applied to a backup put there.
    m_guard.noteWhereMissing();
    checkpointIfDue();
    if (m_life.letGoOfFile()) {
        // Saved into the log, but the file it belongs to is no longer at the path: the
        // work is in the kept copy.
        m_lastSaveError = m_replacementReport;
        return false;
    }
    if (!refusals.isEmpty()) {
        m_lastSaveError = refusals.join(QLatin1Char('\n'));
        emit saveFailed(m_lastSaveError);
        return false;
    }
    m_lastSaveError.clear();
    emit saveSucceeded();
    return true;
}

void StoreContext::writePending()
{
    StoreObject* current = nullptr;
    // A keep tells how far it has come, over all of its saves.
    const qint64 total = qint64(m_pendingDeletes.size() + m_pendingInserts.size() + m_pendingUpdates.size());
    const qint64 keepTotal = std::max(m_keepRecords, m_keepWritten + total);
    qint64 done = m_keepWritten;
    try {
        // Deletions first: a record may take over a unique value (an order number) of one
        // deleted in the same save. Links are checked only at the commit.
        for (StoreObject* object : m_pendingDeletes) {
            current = object;
            tellKeepProgress(LongTask::Step::writing, ++done, keepTotal);
            Table& t = table(object->entityInfo());
            for (const auto& list : t.lists) {
                list->clearOwner.bindInteger(1, object->m_rowKey);
                list->clearOwner.execute();
            }
            t.remove.bindInteger(1, object->m_rowKey);
            t.remove.execute();
        }
        for (StoreObject* object : m_pendingInserts) {
            current = object;
            tellKeepProgress(LongTask::Step::writing, ++done, keepTotal);
            Table& t = table(object->entityInfo());
            writeRow(t, *object, true);
            writeLists(t, *object, false);
        }
        for (StoreObject* object : m_pendingUpdates) {
            if (object->m_deleted)
                continue;
            current = object;
            tellKeepProgress(LongTask::Step::writing, ++done, keepTotal);
            Table& t = table(object->entityInfo());
            writeRow(t, *object, false);
            writeLists(t, *object, true);
        }
    } catch (const SqliteFailure& error) {
        // A deletion is not undone: the record is gone from every screen already, and a
        // deletion the file refuses stays pending like any failure that may pass.
        const bool isDeletion = current && current->m_deleted;
        throw WriteFailure{isDeletion ? nullptr : current, error.code(), QString::fromUtf8(error.what()), false};
    }
}

void StoreContext::writeRow(Table& t, StoreObject& object, bool isInsert)
{
    if (isInsert) {
        Statement& statement = t.insert;
        statement.reset();
        int parameter = 1;
        statement.bindInteger(parameter++, object.m_rowKey);
        for (const FieldInfo* field : t.columns)
            bindColumn(statement, parameter++, field, object);
        statement.execute();
        return;
    }

    // Only the columns that changed are written: a stored value this version cannot
    // read stays as it is unless the owner changed that very field.
    std::string key;
    std::vector<const FieldInfo*> changed;
    for (const FieldInfo* field : t.columns) {
        if (field->index() < object.m_dirty.size() && object.m_dirty.testBit(field->index())) {
            changed.push_back(field);
            key += std::to_string(field->index()) + ',';
        }
    }
    if (changed.empty())
        return;
    std::unique_ptr<Statement>& statement = t.updates[key];
    if (!statement) {
        QStringList assignments;
        for (const FieldInfo* field : changed)
            assignments.append(quoted(field->name()) + QStringLiteral(" = ?"));
        statement = std::make_unique<Statement>();
        statement->prepare(m_db, QStringLiteral("UPDATE %1 SET %2 WHERE _pk = ?")
                                     .arg(quoted(t.entity->name()), assignments.join(", ")));
    }
    statement->reset();
    int parameter = 1;
    for (const FieldInfo* field : changed)
        bindColumn(*statement, parameter++, field, object);
    statement->bindInteger(parameter, object.m_rowKey);
    statement->execute();
    if (sqlite3_changes(m_db) == 0)
        throw WriteFailure{&object, 0, QString(), true};
}

void StoreContext::bindColumn(ColumnSink& sink, int parameter, const FieldInfo* field, const StoreObject& object) const
{
    if (field->kind() == FieldInfo::Kind::toOne) {
        StoreObject* target = field->link(object);
        if (target && !target->m_deleted && target->m_context == this)
            sink.bindInteger(parameter, target->m_rowKey);
        else
            sink.bindNull(parameter);
    } else {
        field->write(object, sink, parameter);
    }
}

void StoreContext::writeLists(Table& t, StoreObject& object, bool replace)
{
    for (const auto& list : t.lists) {
        if (replace) {
            const int index = list->field->index();
            if (index >= object.m_dirty.size() || !object.m_dirty.testBit(index))
                continue;
            list->clearOwner.bindInteger(1, object.m_rowKey);
            list->clearOwner.execute();
        }
        std::int64_t position = 0;
        for (StoreObject* member : list->field->members(object)) {
            if (member->m_deleted || member->m_context != this)
                continue;
            list->insert.bindInteger(1, object.m_rowKey);
            list->insert.bindInteger(2, member->m_rowKey);
            list->insert.bindInteger(3, position++);
            list->insert.execute();
        }
    }
}

std::vector<StoreObject*> StoreContext::objectsBreakingLinks()
{
    std::vector<StoreObject*> found;
    try {
        Statement check;
        check.prepare(m_db, QStringLiteral("PRAGMA foreign_key_check"));
        while (check.step()) {
            const QString tableName = check.string(0);
            const std::int64_t row = check.integer(1);
            auto keyOf = [](StoreObject* o) { return o->m_rowKey; };
            for (const auto& t : m_tables) {
                std::int64_t ownerKey = -1;
                if (t->entity->name() == tableName) {
                    ownerKey = row;
                } else {
                    for (const auto& list : t->lists) {
                        if (list->name != tableName)
                            continue;
                        Statement owner;
                        owner.prepare(m_db, QStringLiteral("SELECT owner FROM %1 WHERE rowid = ?").arg(quoted(list->name)));
                        owner.bindInteger(1, row);
                        if (owner.step())
                            ownerKey = owner.integer(0);
                    }
                }
                if (ownerKey < 0)
                    continue;
                // Links broken before this save (by another program) are not this save's doing.
                StoreObject* object = findByRowKey(t->live, ownerKey, keyOf);
                if (object && (object->m_pendingInsert || object->m_pendingUpdate)) {
                    if (std::find(found.begin(), found.end(), object) == found.end())
                        found.push_back(object);
                }
            }
        }
    } catch (const SqliteFailure&) {
        // Without the check the failure stays one that keeps every change.
    }
    return found;
}

void StoreContext::undoChange(StoreObject* object)
{
    if (object->m_pendingInsert) {
        // Never stored: the record leaves the store, as a deletion would take it.
        removeRecursive(object);
        return;
    }
    reloadFromFile(object);
}

void StoreContext::reloadFromFile(StoreObject* object)
{
    Table& t = table(object->entityInfo());
    t.selectOne.reset();
    t.selectOne.bindInteger(1, object->m_rowKey);
    bool found = false;
    try {
        found = t.selectOne.step();
        if (found) {
            unindexUnique(object);
            auto keyOf = [](StoreObject* o) { return o->m_rowKey; };
            int column = 1;
            for (const FieldInfo* field : t.columns) {
                if (field->kind() == FieldInfo::Kind::toOne) {
                    StoreObject* target = t.selectOne.isNull(column)
                        ? nullptr
                        : findByRowKey(table(*field->target()).live, t.selectOne.integer(column), keyOf);
                    StoreObject* former = field->link(*object);
                    if (former != target) {
                        if (const FieldInfo* inverse = field->inverse()) {
                            if (former)
                                inverse->removeRaw(*former, object);
                            if (target)
                                inverse->appendRaw(*target, object);
                        }
                        field->setLinkRaw(*object, target);
                        touch(*field->target());
                    }
                } else {
                    field->read(*object, t.selectOne, column);
                }
                ++column;
            }
            indexUnique(object);
        }
        t.selectOne.reset();
        for (const auto& list : t.lists) {
            if (!found)
                break;
            auto keyOf = [](StoreObject* o) { return o->m_rowKey; };
            QList<StoreObject*> members;
            list->select.reset();
            list->select.bindInteger(1, object->m_rowKey);
            while (list->select.step()) {
                if (StoreObject* member = findByRowKey(table(*list->field->target()).live, list->select.integer(0), keyOf))
                    members.append(member);
            }
            list->select.reset();
            list->field->setMembersRaw(*object, members);
        }
    } catch (const SqliteFailure&) {
        t.selectOne.reset();
        found = true; // left as it is; the change is dropped all the same
    }
    if (!found) {
        forget(object);
        return;
    }
    clearPending(object);
    touch(object);
}

void StoreContext::forget(StoreObject* object)
{
    // The row is gone from the file: the record leaves the store without a deletion to write.
    removeRecursive(object);
    m_pendingDeletes.erase(std::remove(m_pendingDeletes.begin(), m_pendingDeletes.end(), object),
                           m_pendingDeletes.end());
}

QString StoreContext::describeRecord(const StoreObject& object) const
{
    const EntityInfo& entity = object.entityInfo();
    const FieldInfo* title = entity.titleField();
    const QString text = title ? title->valueText(object).trimmed() : QString();
    if (text.isEmpty())
        return QStringLiteral("a %1").arg(entity.label());
    return QStringLiteral("the %1 “%2”").arg(entity.label(), text);
}

QString StoreContext::refusalReason(const StoreObject& object, int code, const QString& sqliteMessage) const
{
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
        const Table& t = table(object.entityInfo());
        for (const FieldInfo* field : t.columns) {
            if (field->isUnique() && sqliteMessage.endsWith(QLatin1Char('.') + field->name())) {
                const QString value = field->name() == QLatin1String("id")
                    ? QString::fromLatin1(StoreText::uuidText(object.id()))
                    : field->valueText(object);
                return QStringLiteral("another %1 already has the %2 “%3”")
                    .arg(object.entityInfo().label(), field->label(), value);
            }
        }
    }
    if (code == SQLITE_CONSTRAINT_FOREIGNKEY)
        return QStringLiteral("it refers to a record that is no longer in the store");
    return QStringLiteral("the store refused it (%1)").arg(sqliteMessage);
}

QString StoreContext::describeFailure(int code, const QString& sqliteMessage) const
{
    if (isDiskFull(code)) {
        return QStringLiteral("The changes could not be saved: the disk that holds the store is full. They are kept "
                              "in Thistlemarch Pro and will be saved again with the next change once there is "
                              "room; everything saved before is in “%1”.")
            .arg(m_path);
    }
    return QStringLiteral("The changes could not be saved to the store (%1). They are kept in Thistlemarch Pro and "
                          "will be saved again with the next change; everything saved before is in “%2”.")
        .arg(sqliteMessage, m_path);
}
