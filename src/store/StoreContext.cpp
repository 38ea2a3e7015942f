#include "store/StoreContext.h"

#include "store/StoreBackgroundCheck.h"
#include "store/StoreBackgroundReader.h"
#include "store/StoreTables.h"

#include <QMetaObject>
#include <QUuid>

#include <algorithm>
#include <optional>

using StoreSql::quoted;
using StoreTables::UniqueEntry;
using StoreTables::valueAfter;
using StoreTables::valueBefore;

StoreContext::StoreContext(QString path)
    : m_path(std::move(path))
    , m_connectionName(QStringLiteral("store-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    , m_guard(m_path, m_life)
{
    connect(&m_guard, &StoreFileGuard::outsideChangeSeen, this, &StoreContext::lookAfterOutsideChange);
    // From the event loop: the verdict may be taken inside one of SQLite's writes.
    connect(&m_guard, &StoreFileGuard::fileVerdictTaken, this, &StoreContext::checkpointAfterVerdict,
            Qt::QueuedConnection);
}

StoreContext::~StoreContext()
{
    // The file is closed while the records are still here, so that what they hold can be
    // kept when its last look finds another program's file; the records go after.
    close();
    m_tables.clear();
}

void StoreContext::describeTables(const StoreSchema& schema)
{
    for (const EntityInfo* entity : schema.entities) {
        auto table = std::make_unique<Table>();
        table->entity = entity;
        for (const auto& field : entity->fields()) {
            if (field->kind() == FieldInfo::Kind::toMany) {
                if (!field->inverse()) {
                    auto list = std::make_unique<Table::ListTable>();
                    list->field = field.get();
                    list->name = StoreSql::listTableName(*entity, field->name());
                    table->lists.push_back(std::move(list));
                }
            } else {
                table->columns.push_back(field.get());
                // Identities are fresh UUIDs; the table's own constraint guards them.
                if (field->isUnique() && field->name() != QLatin1String("id"))
                    table->uniques.push_back(Table::UniqueIndex{field.get(), {}});
            }
        }
        m_tableByEntity.insert(entity, table.get());
        m_tables.push_back(std::move(table));
    }
}

void StoreContext::prepareStatements()
{
    for (const auto& table : m_tables) {
        QStringList names{QStringLiteral("_pk")};
        QStringList placeholders{QStringLiteral("?")};
        for (const FieldInfo* field : table->columns) {
            names.append(quoted(field->name()));
            placeholders.append(QStringLiteral("?"));
        }
        const QString name = quoted(table->entity->name());
        table->insert.prepareOnFirstUse(m_db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                  .arg(name, names.join(", "), placeholders.join(", ")));
        table->selectOne.prepareOnFirstUse(m_db,
                                           QStringLiteral("SELECT %1 FROM %2 WHERE _pk = ?").arg(names.join(", "), name));
        table->remove.prepareOnFirstUse(m_db, QStringLiteral("DELETE FROM %1 WHERE _pk = ?").arg(name));
        for (const auto& list : table->lists) {
            const QString listName = quoted(list->name);
            list->insert.prepareOnFirstUse(
                m_db, QStringLiteral("INSERT INTO %1 (owner, member, position) VALUES (?, ?, ?)").arg(listName));
            list->clearOwner.prepareOnFirstUse(m_db, QStringLiteral("DELETE FROM %1 WHERE owner = ?").arg(listName));
            list->select.prepareOnFirstUse(
                m_db, QStringLiteral("SELECT member FROM %1 WHERE owner = ? ORDER BY position").arg(listName));
        }
    }
}

void StoreContext::formLoadGroups()
{
    // Record types that reach each other through relationships form one group, so a
    // group's links always resolve within it. Plain union-find over the tables.
    std::vector<int> parent(m_tables.size());
    for (std::size_t index = 0; index < parent.size(); ++index)
        parent[index] = int(index);
    auto root = [&](int index) {
        while (parent[std::size_t(index)] != index)
            index = parent[std::size_t(index)] = parent[std::size_t(parent[std::size_t(index)])];
        return index;
    };
    auto indexOf = [&](const EntityInfo* entity) {
        for (std::size_t index = 0; index < m_tables.size(); ++index) {
            if (m_tables[index]->entity == entity)
                return int(index);
        }
        return -1;
    };
    for (std::size_t index = 0; index < m_tables.size(); ++index) {
        for (const auto& field : m_tables[index]->entity->fields()) {
            const int target = field->target() ? indexOf(field->target()) : -1;
            if (target >= 0)
                parent[std::size_t(root(int(index)))] = root(target);
        }
    }
    for (std::size_t index = 0; index < m_tables.size(); ++index)
        m_tables[index]->group = root(int(index));
    m_groupLoaded.assign(m_tables.size(), false);
}

void StoreContext::loadEverything()
{
    if (!m_readFailure.isEmpty())
        throw StoreError(m_readFailure);
    for (const auto& table : m_tables) {
        if (!m_groupLoaded[std::size_t(table->group)])
            loadGroup(table->group);
    }
    if (!m_readFailure.isEmpty())
        throw StoreError(m_readFailure);
}

bool StoreContext::isFullyLoaded() const
{
    for (const auto& table : m_tables) {
        if (!m_groupLoaded[std::size_t(table->group)])
            return false;
    }
    return true;
}

bool StoreContext::isLoaded(const EntityInfo& entity) const
{
    const Table* table = m_tableByEntity.value(&entity);
    return table && m_groupLoaded[std::size_t(table->group)];
}

void StoreContext::loadGroup(int group)
{
    if (m_groupLoaded[std::size_t(group)])
        return;
    // Records are read only from a file that passed its checks: a first use during the
    // full check waits for it.
    finishFullCheck();
    if (m_life.is(StoreLife::Phase::unopened)) {
        failReading(group, m_readFailure);
        return;
    }
    // Records are read only from the store's own file: not from one another program has
    // written (what the store holds is kept or told from then on), nor read while it wrote
    // (they may be neither its bytes nor the store's). Such a group stays unread.
    // Nor while a long task of the store's lets the event loop run (a keep, a close).
    if (m_inLongTaskHandler || fileWrittenByAnother())
        return;
    // Marked first: a failure below must not lead to a second read.
    m_groupLoaded[std::size_t(group)] = true;
    std::optional<LoadedGroup> loaded = m_reader ? m_reader->take(group) : std::nullopt;
    if (!loaded) {
        try {
            loaded = readGroup(group, m_db);
        } catch (const std::exception& error) {
            loaded = LoadedGroup();
            loaded->group = group;
            loaded->error = QStringLiteral("The store “%1” could not be read: %2.")
                                .arg(m_path, QString::fromUtf8(error.what()));
        }
    }
    // The kernel has told of every write made before the reading ended.
    if (fileWrittenByAnother()) {
        m_groupLoaded[std::size_t(group)] = false;
        return;
    }
    if (!loaded->error.isEmpty()) {
        failReading(group, loaded->error);
        return;
    }
    install(*loaded);
}

bool StoreContext::tellLongTask(const LongTask& task)
{
    // The handler may run the event loop: nothing it leads to tells again meanwhile.
    if (!m_longTaskHandler || m_inLongTaskHandler)
        return true;
    m_inLongTaskHandler = true;
    const bool goOn = m_longTaskHandler(task);
    m_inLongTaskHandler = false;
    return goOn;
}

void StoreContext::tellKeepProgress(LongTask::Step step, qint64 done, qint64 total)
{
    // At the first and the last record of a step, and every so many between (the handler
    // decides how often the window is drawn).
    constexpr qint64 every = 2048;
    if (!m_life.keeping() || (done != 0 && done != total && done % every != 0))
        return;
    m_keepTask.step = step;
    m_keepTask.done = done;
    m_keepTask.total = total;
    tellLongTask(m_keepTask);
}

bool StoreContext::fileWrittenByAnother()
{
    if (m_life.keeping() || m_life.letGoOfFile())
        return true;
    m_guard.lookAtReports();
    // The kernel tells of a large file emptied by a copy only once it has let go of its
    // pages, some milliseconds after the file reads as empty: its size or header, moved
    // meanwhile, make the guard look.
    if (!m_guard.outsideChangeFound() && !m_guard.sizeAndHeaderAsLeft())
        m_guard.changedByAnother();
    return m_guard.outsideChangeFound();
}

void StoreContext::install(LoadedGroup& loaded)
{
    for (std::size_t t = 0; t < loaded.tables.size(); ++t) {
        Table* table = loaded.tables[t].first;
        LoadedGroup::Records& records = loaded.tables[t].second;
        table->live = std::move(records.inOrder);
        table->blocks = std::move(records.blocks);
        if (!table->live.empty())
            table->nextRowKey = table->live.back()->m_rowKey + 1;
        for (std::size_t u = 0; u < table->uniques.size(); ++u)
            table->uniques[u].entries = std::move(loaded.uniqueValues[t][u]);
    }
}

void StoreContext::failReading(int group, const QString& message)
{
    // Any accessor may be the first use, deep inside a screen, so no exception leaves
    // here: the group stays empty, nothing more is written, and the failure is announced
    // once control is back in the event loop.
    m_groupLoaded[std::size_t(group)] = true;
    announceReadFailure(message);
}

void StoreContext::announceReadFailure(const QString& message)
{
    if (!m_readFailure.isEmpty())
        return;
    m_readFailure = message;
    QMetaObject::invokeMethod(this, [this, message] { emit readFailed(message); }, Qt::QueuedConnection);
}

StoreContext::Table& StoreContext::table(const EntityInfo& entity) const
{
    Table* table = m_tableByEntity.value(&entity);
    if (!table)
        throw std::logic_error("record type not registered with the store: " + entity.name().toStdString());
    // A group of record types that has not been read yet is read on first use.
    if (!m_groupLoaded[std::size_t(table->group)]) {
        auto* self = const_cast<StoreContext*>(this);
        ++self->m_readsOnFirstUse;
        self->loadGroup(table->group);
    }
    return *table;
}

const std::vector<StoreObject*>& StoreContext::objects(const EntityInfo& entity) const
{
    return table(entity).live;
}

QStringList StoreContext::uniqueTextsStartingWith(const EntityInfo& entity, const QString& fieldName,
                                                  const QString& prefix) const
{
    Table& t = table(entity);
    const FieldInfo* field = entity.field(fieldName);
    Table::UniqueIndex* index = field ? t.uniqueIndex(field) : nullptr;
    if (!index)
        throw std::logic_error("no unique field " + fieldName.toStdString() + " in " + entity.name().toStdString());
    // Text values are stored as 't' + UTF-8; byte order keeps every value with the
    // prefix in one run.
    const QByteArray start = 't' + prefix.toUtf8();
    QStringList values;
    for (auto it = std::lower_bound(index->entries.begin(), index->entries.end(), start, valueBefore);
         it != index->entries.end() && it->first.startsWith(start); ++it)
        values.append(index->field->valueText(*it->second));
    return values;
}

void StoreContext::checkUnique(const StoreObject& object) const
{
    Table& t = table(object.entityInfo());
    for (Table::UniqueIndex& index : t.uniques) {
        const QByteArray value = index.field->storedBytes(object);
        const auto from = std::lower_bound(index.entries.begin(), index.entries.end(), value, valueBefore);
        const auto to = std::upper_bound(from, index.entries.end(), value, valueAfter);
        for (auto it = from; it != to; ++it) {
            if (it->second != &object) {
                throw StoreError(QStringLiteral("Another %1 already has the %2 “%3”.")
                                     .arg(object.entityInfo().label(), index.field->label(),
                                          index.field->valueText(object)));
            }
        }
    }
}

void StoreContext::indexUnique(StoreObject* object)
{
    Table& t = *m_tableByEntity.value(&object->entityInfo());
    for (Table::UniqueIndex& index : t.uniques) {
        QByteArray value = index.field->storedBytes(*object);
        const auto at = std::upper_bound(index.entries.begin(), index.entries.end(), value, valueAfter);
        index.entries.emplace(at, std::move(value), object);
    }
}

void StoreContext::unindexUnique(StoreObject* object)
{
    Table& t = *m_tableByEntity.value(&object->entityInfo());
    for (Table::UniqueIndex& index : t.uniques) {
        // Found under its value, unless the value changed since it was indexed: then it
        // is looked for among all (only a change to a unique field comes here so).
        const QByteArray value = index.field->storedBytes(*object);
        const auto from = std::lower_bound(index.entries.begin(), index.entries.end(), value, valueBefore);
        const auto to = std::upper_bound(from, index.entries.end(), value, valueAfter);
        auto held = [object](const UniqueEntry& entry) { return entry.second == object; };
        auto found = std::find_if(from, to, held);
        if (found == to)
            found = std::find_if(index.entries.begin(), index.entries.end(), held);
        if (found != index.entries.end())
            index.entries.erase(found);
    }
}

void StoreContext::insert(StoreObject* object)
{
    if (!object)
        return;
    if (object->m_context == this && !object->m_deleted)
        return;
    if (object->m_context)
        throw StoreError(QStringLiteral("This record already belongs to a store."));
    std::vector<StoreObject*> added;
    try {
        insertGraph(object, added);
    } catch (...) {
        // Refused: take back every record this call added, so nothing changes.
        for (StoreObject* o : added) {
            for (const auto& field : o->entityInfo().fields()) {
                StoreObject* target = field->kind() == FieldInfo::Kind::toOne ? field->link(*o) : nullptr;
                if (target && field->inverse() && std::find(added.begin(), added.end(), target) == added.end())
                    field->inverse()->removeRaw(*target, o);
            }
        }
        for (StoreObject* o : added) {
            Table& t = table(o->entityInfo());
            t.live.erase(std::find(t.live.begin(), t.live.end(), o));
            for (auto it = t.owned.begin(); it != t.owned.end(); ++it) {
                if (it->get() == o) {
                    it->release();
                    t.owned.erase(it);
                    break;
                }
            }
            unindexUnique(o);
            m_pendingInserts.erase(std::find(m_pendingInserts.begin(), m_pendingInserts.end(), o));
            o->m_context = nullptr;
            o->m_pendingInsert = false;
            --t.nextRowKey;
        }
        throw;
    }
}

void StoreContext::insertGraph(StoreObject* object, std::vector<StoreObject*>& added)
{
    if (object->m_context)
        return;
    checkUnique(*object);
    Table& t = table(object->entityInfo());
    object->m_context = this;
    object->m_rowKey = t.nextRowKey++;
    object->m_pendingInsert = true;
    t.owned.emplace_back(object);
    t.live.push_back(object);
    indexUnique(object);
    m_pendingInserts.push_back(object);
    added.push_back(object);
    touch(object);
    for (const FieldInfo* field : t.columns) {
        if (field->kind() == FieldInfo::Kind::toOne) {
            if (StoreObject* target = field->link(*object)) {
                insertGraph(target, added);
                if (const FieldInfo* inverse = field->inverse()) {
                    if (!inverse->holds(*target, object))
                        inverse->appendRaw(*target, object);
                    touch(target);
                }
            }
        }
    }
    for (const auto& field : object->entityInfo().fields()) {
        if (field->kind() == FieldInfo::Kind::toMany) {
            for (StoreObject* member : field->members(*object)) {
                insertGraph(member, added);
                // The member's link column names this record now.
                if (field->inverse())
                    noteChanged(member, field->inverse());
            }
        }
    }
    scheduleEndOfTurn();
}

void StoreContext::remove(StoreObject* object)
{
    if (!object || object->m_context != this || object->m_deleted)
        return;
    removeRecursive(object);
    scheduleEndOfTurn();
}

void StoreContext::removeRecursive(StoreObject* object)
{
    if (object->m_deleted)
        return;
    const EntityInfo& entity = object->entityInfo();
    Table& t = table(entity);
    object->m_deleted = true;
    t.live.erase(std::find(t.live.begin(), t.live.end(), object));
    unindexUnique(object);
    const bool stored = !object->m_pendingInsert;
    clearPending(object);
    if (stored)
        m_pendingDeletes.push_back(object);
    touch(object);

    for (const auto& field : entity.fields()) {
        if (field->kind() == FieldInfo::Kind::toOne) {
            StoreObject* target = field->link(*object);
            if (target && field->inverse()) {
                field->inverse()->removeRaw(*target, object);
                touch(target);
            }
        } else if (field->kind() == FieldInfo::Kind::toMany) {
            const QList<StoreObject*> members = field->members(*object);
            if (field->deleteRule() == DeleteRule::cascade) {
                for (StoreObject* member : members)
                    removeRecursive(member);
            } else if (field->inverse()) {
                for (StoreObject* member : members) {
                    if (member->m_deleted)
                        continue;
                    field->inverse()->setLinkRaw(*member, nullptr);
                    noteChanged(member, field->inverse());
                }
            }
        }
    }

    // Links from other records that have no inverse: empty them, and drop the record
    // from lists that hold it.
    for (const auto& other : m_tables) {
        for (const auto& field : other->entity->fields()) {
            if (field->kind() == FieldInfo::Kind::attribute || field->target() != &entity || field->inverse())
                continue;
            for (StoreObject* holder : other->live) {
                if (field->kind() == FieldInfo::Kind::toOne) {
                    if (field->link(*holder) == object) {
                        field->setLinkRaw(*holder, nullptr);
                        noteChanged(holder, field.get());
                    }
                } else if (field->holds(*holder, object)) {
                    field->removeRaw(*holder, object);
                    noteChanged(holder, field.get());
                }
            }
        }
    }
}
