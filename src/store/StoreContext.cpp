#include "store/StoreContext.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>
#include <QVariant>

#include <sqlite3.h>

namespace {

// Marks the file as one of our stores ("WBST"), so a foreign SQLite file is never taken for one.
constexpr int applicationId = 0x57425354;

QString quoted(const QString& identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString listTableName(const EntityInfo& entity, const FieldInfo& field)
{
    return entity.name() + QLatin1Char('_') + field.name();
}

// One prepared statement on the store's connection; reads a row and binds parameters.
class Statement final : public ColumnSource, public ColumnSink {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() override { sqlite3_finalize(m_stmt); }

    void prepare(sqlite3* db, const QString& sql)
    {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        m_db = db;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr)
            != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    bool isPrepared() const { return m_stmt != nullptr; }

    // Runs the statement to its end (or to its next row); false at the end.
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    void execute()
    {
        step();
        reset();
    }
    void reset()
    {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    bool isNull(int c) const override { return sqlite3_column_type(m_stmt, c) == SQLITE_NULL; }
    std::string_view text(int c) const override
    {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, c));
        return data ? std::string_view(data, size_t(sqlite3_column_bytes(m_stmt, c))) : std::string_view();
    }
    std::int64_t integer(int c) const override { return sqlite3_column_int64(m_stmt, c); }
    double real(int c) const override { return sqlite3_column_double(m_stmt, c); }
    QByteArray blob(int c) const override
    {
        const void* data = sqlite3_column_blob(m_stmt, c);
        return data ? QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(m_stmt, c)) : QByteArray("");
    }

    void bindNull(int p) override { sqlite3_bind_null(m_stmt, p); }
    void bindText(int p, const QByteArray& utf8) override
    {
        sqlite3_bind_text(m_stmt, p, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void bindInteger(int p, std::int64_t value) override { sqlite3_bind_int64(m_stmt, p, value); }
    void bindReal(int p, double value) override { sqlite3_bind_double(m_stmt, p, value); }
    void bindBlob(int p, const QByteArray& data) override
    {
        sqlite3_bind_blob(m_stmt, p, data.constData(), int(data.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

void exec(sqlite3* db, const QString& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

std::int64_t pragmaInteger(sqlite3* db, const char* pragma)
{
    Statement statement;
    statement.prepare(db, QString::fromLatin1(pragma));
    const std::int64_t value = statement.step() ? statement.integer(0) : 0;
    return value;
}

} // namespace

struct StoreContext::Table {
    struct ListTable {
        const FieldInfo* field = nullptr;
        QString name;
        Statement insert;
        Statement clearOwner;
        Statement clearMember;
    };

    const EntityInfo* entity = nullptr;
    std::vector<const FieldInfo*> columns; // attributes and to-one links, in declaration order
    std::vector<std::unique_ptr<ListTable>> lists; // to-many lists kept in their own tables
    std::vector<std::unique_ptr<StoreObject>> owned;
    std::vector<StoreObject*> live;
    std::int64_t nextRowKey = 1;
    int group = 0; // record types linked by relationships load together
    Statement insert;
    Statement update;
    Statement remove;
};

StoreContext::StoreContext(QString path)
    : m_path(std::move(path))
    , m_connectionName(QStringLiteral("store-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

StoreContext::~StoreContext()
{
    // Statements must be finalised before the connection closes.
    m_tables.clear();
    m_db = nullptr;
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

std::unique_ptr<StoreContext> StoreContext::open(const QString& path, const std::vector<const EntityInfo*>& schema,
                                                 Loading loading)
{
    // Relationships name their targets; link them to this schema's record types.
    for (const EntityInfo* entity : schema)
        const_cast<EntityInfo*>(entity)->resolve(schema);

    std::unique_ptr<StoreContext> context(new StoreContext(path));
    for (const EntityInfo* entity : schema) {
        auto table = std::make_unique<Table>();
        table->entity = entity;
        for (const auto& field : entity->fields()) {
            if (field->kind() == FieldInfo::Kind::toMany) {
                if (!field->inverse()) {
                    auto list = std::make_unique<Table::ListTable>();
                    list->field = field.get();
                    list->name = listTableName(*entity, *field);
                    table->lists.push_back(std::move(list));
                }
            } else {
                table->columns.push_back(field.get());
            }
        }
        context->m_tableByEntity.insert(entity, table.get());
        context->m_tables.push_back(std::move(table));
    }

    const QFileInfo info(path);
    const bool existed = info.exists();
    const bool isNew = !existed || info.size() == 0;
    try {
        if (existed && !info.isFile())
            throw StoreError(QStringLiteral("“%1” is not a file.").arg(path));
        if (!existed && !QDir().mkpath(info.absolutePath()))
            throw StoreError(QStringLiteral("The folder “%1” could not be created.").arg(info.absolutePath()));
        context->openDatabase(existed);
        context->prepareSchema(isNew);
        context->formLoadGroups();
        if (loading == Loading::atOpen)
            context->loadEverything();
    } catch (const std::exception& error) {
        context.reset();
        // A file this call created is ours to take back; an existing one is never touched.
        if (!existed) {
            for (const char* suffix : {"", "-wal", "-shm"})
                QFile::remove(path + QLatin1String(suffix));
        }
        if (const auto* storeError = dynamic_cast<const StoreError*>(&error))
            throw *storeError;
        throw StoreError(QStringLiteral("The store “%1” could not be opened: %2.")
                             .arg(path, QString::fromUtf8(error.what())));
    }
    return context;
}

void StoreContext::openDatabase(bool existed)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(m_path);
    if (!db.open())
        throw StoreError(QStringLiteral("The store “%1” could not be opened: %2.").arg(m_path, db.lastError().text()));
    const QVariant handle = db.driver()->handle();
    m_db = handle.isValid() ? *static_cast<sqlite3* const*>(handle.data()) : nullptr;
    if (!m_db)
        throw StoreError(QStringLiteral("The store “%1” could not be opened.").arg(m_path));
    sqlite3_extended_result_codes(m_db, 1);

    // Read before anything is written: a damaged or foreign file fails here and stays as it is.
    std::int64_t id = 0;
    try {
        id = pragmaInteger(m_db, "PRAGMA application_id");
        pragmaInteger(m_db, "SELECT count(*) FROM sqlite_master");
    } catch (const std::exception& error) {
        throw StoreError(QStringLiteral("“%1” is damaged or is not a Thistlemarch Pro store (%2). "
                                        "The file has been left untouched.")
                             .arg(m_path, QString::fromUtf8(error.what())));
    }
    const bool empty = QFileInfo(m_path).size() == 0;
    if (existed && !empty && id != applicationId) {
        throw StoreError(QStringLiteral("“%1” is not a Thistlemarch Pro store. The file has been left untouched.")
                             .arg(m_path));
    }
    exec(m_db, QStringLiteral("PRAGMA foreign_keys = ON"));
    Statement journal;
    journal.prepare(m_db, QStringLiteral("PRAGMA journal_mode = WAL"));
    if (!journal.step() || journal.text(0) != "wal")
        throw StoreError(QStringLiteral("The store “%1” could not be opened in write-ahead mode.").arg(m_path));
    exec(m_db, QStringLiteral("PRAGMA synchronous = FULL"));
}

void StoreContext::prepareSchema(bool isNew)
{
    exec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        if (isNew)
            exec(m_db, QStringLiteral("PRAGMA application_id = %1").arg(applicationId));
        for (const auto& table : m_tables) {
            const EntityInfo& entity = *table->entity;
            QStringList existing;
            {
                Statement info;
                info.prepare(m_db, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(entity.name())));
                while (info.step())
                    existing.append(QString::fromUtf8(info.text(1).data(), qsizetype(info.text(1).size())));
            }
            auto columnDefinition = [](const FieldInfo& field, bool added) {
                if (field.kind() == FieldInfo::Kind::toOne) {
                    return quoted(field.name()) + QStringLiteral(" INTEGER REFERENCES ") + quoted(field.target()->name())
                        + QStringLiteral("(_pk) ON DELETE SET NULL DEFERRABLE INITIALLY DEFERRED");
                }
                QString definition = quoted(field.name()) + QLatin1Char(' ') + field.sqlType();
                if (field.isUnique() && !added)
                    definition += QStringLiteral(" UNIQUE");
                if (added)
                    definition += QStringLiteral(" DEFAULT ") + field.emptyLiteral();
                return definition;
            };
            if (existing.isEmpty()) {
                QStringList definitions{QStringLiteral("_pk INTEGER PRIMARY KEY")};
                for (const FieldInfo* field : table->columns)
                    definitions.append(columnDefinition(*field, false));
                exec(m_db, QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(entity.name()), definitions.join(", ")));
            } else {
                // Fields added to a record type since the store was written get their empty value.
                for (const FieldInfo* field : table->columns) {
                    if (existing.contains(field->name()))
                        continue;
                    exec(m_db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                   .arg(quoted(entity.name()), columnDefinition(*field, true)));
                    if (field->isUnique()) {
                        exec(m_db, QStringLiteral("CREATE UNIQUE INDEX %1 ON %2(%3)")
                                       .arg(quoted(entity.name() + "_" + field->name() + "_unique"),
                                            quoted(entity.name()), quoted(field->name())));
                    }
                }
            }
            for (const auto& list : table->lists) {
                exec(m_db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ("
                                          "owner INTEGER NOT NULL REFERENCES %2(_pk) ON DELETE CASCADE "
                                          "DEFERRABLE INITIALLY DEFERRED, "
                                          "member INTEGER NOT NULL REFERENCES %3(_pk) ON DELETE CASCADE "
                                          "DEFERRABLE INITIALLY DEFERRED, "
                                          "position INTEGER NOT NULL)")
                               .arg(quoted(list->name), quoted(entity.name()), quoted(list->field->target()->name())));
                exec(m_db, QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2(owner, position)")
                               .arg(quoted(list->name + "_owner"), quoted(list->name)));
                exec(m_db, QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2(member)")
                               .arg(quoted(list->name + "_member"), quoted(list->name)));
            }
        }
        exec(m_db, QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }

    for (const auto& table : m_tables) {
        QStringList names{QStringLiteral("_pk")};
        QStringList placeholders{QStringLiteral("?")};
        QStringList assignments;
        for (const FieldInfo* field : table->columns) {
            names.append(quoted(field->name()));
            placeholders.append(QStringLiteral("?"));
            assignments.append(quoted(field->name()) + QStringLiteral(" = ?"));
        }
        const QString name = quoted(table->entity->name());
        table->insert.prepare(m_db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(name, names.join(", "), placeholders.join(", ")));
        table->update.prepare(m_db, QStringLiteral("UPDATE %1 SET %2 WHERE _pk = ?").arg(name, assignments.join(", ")));
        table->remove.prepare(m_db, QStringLiteral("DELETE FROM %1 WHERE _pk = ?").arg(name));
        for (const auto& list : table->lists) {
            const QString listName = quoted(list->name);
            list->insert.prepare(m_db, QStringLiteral("INSERT INTO %1 (owner, member, position) VALUES (?, ?, ?)")
                                           .arg(listName));
            list->clearOwner.prepare(m_db, QStringLiteral("DELETE FROM %1 WHERE owner = ?").arg(listName));
            list->clearMember.prepare(m_db, QStringLiteral("DELETE FROM %1 WHERE member = ?").arg(listName));
        }
    }
}

namespace {
StoreObject* findByRowKey(const std::vector<StoreObject*>& sorted, std::int64_t key, std::int64_t (*keyOf)(StoreObject*))
{
    auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                               [keyOf](StoreObject* o, std::int64_t k) { return keyOf(o) < k; });
    return (it != sorted.end() && keyOf(*it) == key) ? *it : nullptr;
}
} // namespace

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
}

bool StoreContext::isFullyLoaded() const
{
    for (const auto& table : m_tables) {
        if (!m_groupLoaded[std::size_t(table->group)])
            return false;
    }
    return true;
}

void StoreContext::loadGroup(int group)
{
    // Marked first: resolving links below looks up the group's own tables.
    m_groupLoaded[std::size_t(group)] = true;
    try {
        readGroup(group);
    } catch (const std::exception& error) {
        for (const auto& table : m_tables) {
            if (table->group == group) {
                table->live.clear();
                table->owned.clear();
            }
        }
        m_groupLoaded[std::size_t(group)] = false;
        if (const auto* storeError = dynamic_cast<const StoreError*>(&error))
            throw *storeError;
        throw StoreError(QStringLiteral("The store “%1” could not be read: %2.")
                             .arg(m_path, QString::fromUtf8(error.what())));
    }
}

void StoreContext::failReading(int group, const QString& message)
{
    // Any accessor may be the first use, deep inside a screen, so no exception leaves
    // here: the group stays empty, nothing more is written, and the failure is announced
    // once control is back in the event loop.
    m_groupLoaded[std::size_t(group)] = true;
    if (!m_readFailure.isEmpty())
        return;
    m_readFailure = message;
    QMetaObject::invokeMethod(this, [this, message] { emit readFailed(message); }, Qt::QueuedConnection);
}

void StoreContext::readGroup(int group)
{
    struct PendingLink {
        StoreObject* object;
        const FieldInfo* field;
        std::int64_t target;
    };
    std::vector<PendingLink> links;
    auto keyOf = [](StoreObject* o) { return o->m_rowKey; };

    for (const auto& table : m_tables) {
        if (table->group != group)
            continue;
        QStringList names{QStringLiteral("_pk")};
        for (const FieldInfo* field : table->columns)
            names.append(quoted(field->name()));
        Statement select;
        select.prepare(m_db, QStringLiteral("SELECT %1 FROM %2 ORDER BY _pk")
                                 .arg(names.join(", "), quoted(table->entity->name())));
        while (select.step()) {
            std::unique_ptr<StoreObject> object = table->entity->create();
            object->m_rowKey = select.integer(0);
            object->m_context = this;
            int column = 1;
            for (const FieldInfo* field : table->columns) {
                if (field->kind() == FieldInfo::Kind::toOne) {
                    if (!select.isNull(column))
                        links.push_back({object.get(), field, select.integer(column)});
                } else {
                    field->read(*object, select, column);
                }
                ++column;
            }
            table->live.push_back(object.get());
            table->owned.push_back(std::move(object));
        }
        if (!table->live.empty())
            table->nextRowKey = table->live.back()->m_rowKey + 1;
    }

    for (const PendingLink& link : links) {
        StoreObject* target = findByRowKey(table(*link.field->target()).live, link.target, keyOf);
        if (!target)
            continue;
        link.field->setLinkRaw(*link.object, target);
        if (const FieldInfo* inverse = link.field->inverse())
            inverse->appendRaw(*target, link.object);
    }

    for (const auto& table : m_tables) {
        if (table->group != group)
            continue;
        for (const auto& list : table->lists) {
            Statement select;
            select.prepare(m_db, QStringLiteral("SELECT owner, member FROM %1 ORDER BY owner, position")
                                     .arg(quoted(list->name)));
            const std::vector<StoreObject*>& members = this->table(*list->field->target()).live;
            StoreObject* owner = nullptr;
            while (select.step()) {
                const std::int64_t ownerKey = select.integer(0);
                if (!owner || owner->m_rowKey != ownerKey)
                    owner = findByRowKey(table->live, ownerKey, keyOf);
                StoreObject* member = findByRowKey(members, select.integer(1), keyOf);
                if (owner && member)
                    list->field->appendRaw(*owner, member);
            }
        }
    }
}

StoreContext::Table& StoreContext::table(const EntityInfo& entity) const
{
    Table* table = m_tableByEntity.value(&entity);
    if (!table)
        throw std::logic_error("record type not registered with the store: " + entity.name().toStdString());
    // A group of record types that has not been read yet is read on first use.
    if (!m_groupLoaded[std::size_t(table->group)]) {
        auto* self = const_cast<StoreContext*>(this);
        try {
            self->loadGroup(table->group);
        } catch (const StoreError& error) {
            self->failReading(table->group, error.message());
        }
    }
    return *table;
}

const std::vector<StoreObject*>& StoreContext::objects(const EntityInfo& entity) const
{
    return table(entity).live;
}

void StoreContext::checkUnique(const StoreObject& object) const
{
    const Table& t = table(object.entityInfo());
    for (const FieldInfo* field : t.columns) {
        // Identities are fresh UUIDs; the table's own constraint guards them at save.
        if (!field->isUnique() || field->name() == QLatin1String("id"))
            continue;
        for (const StoreObject* other : t.live) {
            if (other != &object && field->sameValue(*other, object)) {
                const QString label = object.entityInfo().label();
                throw StoreError(QStringLiteral("Another %1 already has the %2 “%3”.")
                                     .arg(label, field->label(), field->valueText(object)));
            }
        }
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
    m_pendingInserts.push_back(object);
    added.push_back(object);
    touch(object->entityInfo());
    for (const FieldInfo* field : t.columns) {
        if (field->kind() == FieldInfo::Kind::toOne) {
            if (StoreObject* target = field->link(*object)) {
                insertGraph(target, added);
                if (const FieldInfo* inverse = field->inverse()) {
                    if (!inverse->holds(*target, object))
                        inverse->appendRaw(*target, object);
                    touch(*field->target());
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
                    noteChanged(member);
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
    if (object->m_pendingInsert) {
        object->m_pendingInsert = false;
        m_pendingInserts.erase(std::find(m_pendingInserts.begin(), m_pendingInserts.end(), object));
    } else {
        m_pendingDeletes.push_back(object);
    }
    touch(entity);

    for (const auto& field : entity.fields()) {
        if (field->kind() == FieldInfo::Kind::toOne) {
            StoreObject* target = field->link(*object);
            if (target && field->inverse()) {
                field->inverse()->removeRaw(*target, object);
                touch(target->entityInfo());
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
                    noteChanged(member);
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
                        noteChanged(holder);
                    }
                } else if (field->holds(*holder, object)) {
                    field->removeRaw(*holder, object);
                    noteChanged(holder);
                }
            }
        }
    }
}

void StoreContext::noteChanged(StoreObject* object)
{
    if (object->m_context != this || object->m_deleted)
        return;
    if (!object->m_pendingInsert && !object->m_pendingUpdate) {
        object->m_pendingUpdate = true;
        m_pendingUpdates.push_back(object);
    }
    touch(object->entityInfo());
    scheduleEndOfTurn();
}

void StoreContext::touch(const EntityInfo& entity)
{
    m_touched.insert(entity.name());
    scheduleEndOfTurn();
}

void StoreContext::scheduleEndOfTurn()
{
    if (m_endOfTurnScheduled)
        return;
    m_endOfTurnScheduled = true;
    QMetaObject::invokeMethod(this, &StoreContext::processPendingChanges, Qt::QueuedConnection);
}

void StoreContext::processPendingChanges()
{
    m_endOfTurnScheduled = false;
    const QSet<QString> touched = std::exchange(m_touched, {});
    for (const auto& table : m_tables) {
        if (touched.contains(table->entity->name()))
            emit objectsChanged(table->entity->name());
    }
    if (m_autosave && hasChanges())
        save();
}

bool StoreContext::hasChanges() const
{
    return !m_pendingInserts.empty() || !m_pendingUpdates.empty() || !m_pendingDeletes.empty();
}

bool StoreContext::save()
{
    if (!hasChanges())
        return true;
    if (!m_readFailure.isEmpty()) {
        // A store that could not be read in full is not written to; readFailed has
        // already told the owner why.
        m_lastSaveError = m_readFailure;
        return false;
    }
    try {
        exec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
        writePending();
        exec(m_db, QStringLiteral("COMMIT"));
    } catch (const std::exception& error) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        const auto* storeError = dynamic_cast<const StoreError*>(&error);
        m_lastSaveError = storeError ? storeError->message()
                                     : describeFailure(nullptr, sqlite3_extended_errcode(m_db),
                                                       QString::fromUtf8(error.what()));
        emit saveFailed(m_lastSaveError);
        return false;
    }
    for (StoreObject* o : m_pendingInserts)
        o->m_pendingInsert = false;
    for (StoreObject* o : m_pendingUpdates)
        o->m_pendingUpdate = false;
    m_pendingInserts.clear();
    m_pendingUpdates.clear();
    m_pendingDeletes.clear();
    m_lastSaveError.clear();
    emit saveSucceeded();
    return true;
}

void StoreContext::writePending()
{
    const StoreObject* current = nullptr;
    try {
        for (StoreObject* object : m_pendingInserts) {
            current = object;
            Table& t = table(object->entityInfo());
            writeRow(t, *object, true);
            writeLists(t, *object, false);
        }
        for (StoreObject* object : m_pendingUpdates) {
            if (object->m_deleted)
                continue;
            current = object;
            Table& t = table(object->entityInfo());
            writeRow(t, *object, false);
            writeLists(t, *object, true);
        }
        for (StoreObject* object : m_pendingDeletes) {
            current = object;
            Table& t = table(object->entityInfo());
            for (const auto& list : t.lists) {
                list->clearOwner.bindInteger(1, object->m_rowKey);
                list->clearOwner.execute();
            }
            t.remove.bindInteger(1, object->m_rowKey);
            t.remove.execute();
        }
    } catch (const std::exception& error) {
        const int code = sqlite3_extended_errcode(m_db);
        throw StoreError(describeFailure(current, code, QString::fromUtf8(error.what())));
    }
}

void StoreContext::writeRow(Table& t, StoreObject& object, bool isInsert)
{
    Statement& statement = isInsert ? t.insert : t.update;
    statement.reset();
    int parameter = 1;
    if (isInsert)
        statement.bindInteger(parameter++, object.m_rowKey);
    for (const FieldInfo* field : t.columns) {
        if (field->kind() == FieldInfo::Kind::toOne) {
            StoreObject* target = field->link(object);
            if (target && !target->m_deleted && target->m_context == this)
                statement.bindInteger(parameter, target->m_rowKey);
            else
                statement.bindNull(parameter);
        } else {
            field->write(object, statement, parameter);
        }
        ++parameter;
    }
    if (!isInsert)
        statement.bindInteger(parameter, object.m_rowKey);
    statement.execute();
}

void StoreContext::writeLists(Table& t, StoreObject& object, bool replace)
{
    for (const auto& list : t.lists) {
        if (replace) {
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

QString StoreContext::describeFailure(const StoreObject* object, int code, const QString& sqliteMessage) const
{
    if (object && code == SQLITE_CONSTRAINT_UNIQUE) {
        const Table& t = table(object->entityInfo());
        for (const FieldInfo* field : t.columns) {
            if (field->isUnique() && sqliteMessage.endsWith(QLatin1Char('.') + field->name())) {
                const QString value = field->name() == QLatin1String("id")
                    ? QString::fromLatin1(StoreText::uuidText(object->id()))
                    : field->valueText(*object);
                return QStringLiteral("The changes could not be saved: another %1 already has the %2 “%3”.")
                    .arg(object->entityInfo().label(), field->label(), value);
            }
        }
    }
    return QStringLiteral("The changes could not be saved to the store (%1). They are kept and will be saved "
                          "again with the next change.")
        .arg(sqliteMessage);
}
