/*
 * Builds and runs the SQL that creates, changes and checks the tables behind the record types. The
 * naming and column helpers at the top are shared by creation, removal and checking, so an index
 * or list table is found again under the name it was made with. Methods of SchemaEditor work on
 * the borrowed connection m_db and open no transaction themselves, so the caller has to begin one
 * and commit or roll it back. An upgrade changes tables first, then missingParts compares the file
 * with the record types, and fieldsNotKeptUnique, valueHeldTwice and keepUnique settle missing
 * unique indexes in that order.
 */
#include "store/StoreSchema.h"

#include "store/EntityInfo.h"
#include "store/SqliteStatement.h"

namespace StoreSql {

QString quoted(const QString& identifier)
{
    // A quote inside the name is doubled so that it cannot end the identifier: a"b becomes "a""b".
    // The replacement works on a copy, since QString::replace changes the string it is called on.
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString listTableName(const EntityInfo& entity, const QString& field)
{
    // The name is returned unquoted, because it is both bound as a value in hasTable and put into
    // SQL text, where the caller must quote it.
    return entity.name() + QLatin1Char('_') + field;
}

} // namespace StoreSql

using StoreSql::quoted;

namespace {

bool isColumn(const FieldInfo& field)
{
    return field.kind() != FieldInfo::Kind::toMany;
}

// A to-many list without an inverse is kept in a table of its own.
bool hasListTable(const FieldInfo& field)
{
    return field.kind() == FieldInfo::Kind::toMany && !field.inverse();
}

QString uniqueIndexName(const EntityInfo& entity, const FieldInfo& field)
{
    // Creating and dropping the index both go through this name; changing its form would leave
    // indexes in existing files that dropIndexes no longer finds.
    return entity.name() + "_" + field.name() + "_unique";
}

// The two indexes of a list table: its members in order, and the lists a record is in.
QString ownerIndexName(const QString& listTable)
{
    return listTable + QStringLiteral("_owner");
}

QString memberIndexName(const QString& listTable)
{
    return listTable + QStringLiteral("_member");
}

// `added`: by an upgrade, with the empty value; `uniqueApart`: its unique index made apart.
QString columnDefinition(const FieldInfo& field, bool added, bool uniqueApart = false)
{
    if (field.kind() == FieldInfo::Kind::toOne) {
        // The link is checked at commit, not at each statement, so records that point at each
        // other can be written in any order within a transaction. With no DEFAULT clause, a link
        // added by an upgrade is null in the existing rows.
        return quoted(field.name()) + QStringLiteral(" INTEGER REFERENCES ") + quoted(field.target()->name())
            + QStringLiteral("(_pk) ON DELETE SET NULL DEFERRABLE INITIALLY DEFERRED");
    }
    QString definition = quoted(field.name()) + QLatin1Char(' ') + field.sqlType();
    // SQLite refuses ALTER TABLE ADD COLUMN with UNIQUE, so an added column leaves it out here and
    // addColumn makes an index afterwards.
    if (field.isUnique() && !added && !uniqueApart)
        definition += QStringLiteral(" UNIQUE");
    if (added)
        definition += QStringLiteral(" DEFAULT ") + field.emptyLiteral();
    return definition;
}

} // namespace

bool SchemaEditor::hasTable(const QString& name) const
{
    Statement statement;
    statement.prepare(m_db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    statement.bindText(1, name.toUtf8());
    return statement.step();
}

QStringList SchemaEditor::columns(const QString& table) const
{
    QStringList names;
    Statement info;
    info.prepare(m_db, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    info.bindText(1, table.toUtf8());
    while (info.step())
        names.append(info.string(0));
    return names;
}

void SchemaEditor::execute(const QString& sql)
{
    exec(m_db, sql);
}

void SchemaEditor::forEachRow(const QString& sql, const std::function<void(const ColumnSource&)>& row) const
{
    Statement statement;
    statement.prepare(m_db, sql);
    while (statement.step())
        row(statement);
}

namespace {

// Writes a value as the result of an SQL function call.
class FunctionResult : public ColumnSink {
public:
    // An SQL function has a single result, so the parameter index passed to each bind method is
    // ignored.
    explicit FunctionResult(sqlite3_context* context)
        : m_context(context)
    {
    }
    void bindNull(int) override { sqlite3_result_null(m_context); }
    void bindText(int, const QByteArray& utf8) override
    {
        // SQLITE_TRANSIENT makes SQLite take its own copy at once, as the byte array may be gone
        // by the time the result is used.
        sqlite3_result_text64(m_context, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    void bindInteger(int, std::int64_t value) override { sqlite3_result_int64(m_context, value); }
    void bindReal(int, double value) override { sqlite3_result_double(m_context, value); }
    void bindBlob(int, const QByteArray& data) override
    {
        sqlite3_result_blob64(m_context, data.constData(), sqlite3_uint64(data.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_context* m_context;
};

using ValueForKey = std::function<void(std::int64_t, ColumnSink&)>;

void valueForKey(sqlite3_context* context, int, sqlite3_value** arguments)
{
    FunctionResult result(context);
    (*static_cast<const ValueForKey*>(sqlite3_user_data(context)))(sqlite3_value_int64(arguments[0]), result);
}

// The function is known to the connection only while the change runs.
struct FunctionRemoval {
    sqlite3* db;
    // Registering null callbacks removes a function, but only for the same name, argument count
    // and encoding; these must stay in step with the registration in executeWithValues.
    ~FunctionRemoval() { sqlite3_create_function_v2(db, "valueFor", 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr); }
};

} // namespace

void SchemaEditor::executeWithValues(const QString& sql, const std::function<void(std::int64_t, ColumnSink&)>& value)
{
    // SQLite is given the address of the caller's function object, not a copy, so the registration
    // must not outlive this call. SQLITE_DIRECTONLY keeps valueFor out of triggers, views and
    // other parts of the schema.
    if (sqlite3_create_function_v2(m_db, "valueFor", 1, SQLITE_UTF8 | SQLITE_DIRECTONLY,
                                   const_cast<ValueForKey*>(&value), &valueForKey, nullptr, nullptr, nullptr)
        != SQLITE_OK)
        throw SqliteFailure::from(m_db);
    // Declared once registration has succeeded, so the function is removed on return and also when
    // exec throws.
    const FunctionRemoval removal{m_db};
    exec(m_db, sql);
}

void SchemaEditor::createTable(const EntityInfo& entity, Uniqueness uniqueness)
{
    // An INTEGER PRIMARY KEY is SQLite's own row id, so it needs no separate index; links and list
    // tables refer to it.
    QStringList definitions{QStringLiteral("_pk INTEGER PRIMARY KEY")};
    for (const auto& field : entity.fields()) {
        if (isColumn(*field))
            definitions.append(columnDefinition(*field, false, uniqueness == Uniqueness::indexes));
    }
    exec(m_db, QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(entity.name()), definitions.join(", ")));
    // Both branches make the list tables, since createIndexes ends by calling createListTables.
    if (uniqueness == Uniqueness::indexes)
        createIndexes(entity);
    else
        createListTables(entity);
}

void SchemaEditor::createIndexes(const EntityInfo& entity)
{
    for (const auto& field : entity.fields()) {
        if (isColumn(*field) && field->isUnique())
            createUniqueIndex(entity, *field);
    }
    createListTables(entity);
}

void SchemaEditor::dropIndexes(const EntityInfo& entity)
{
    // List tables and their rows stay; just their indexes go. Indexes that SQLite made for UNIQUE
    // columns have other names and are not touched.
    for (const auto& field : entity.fields()) {
        if (isColumn(*field) && field->isUnique())
            exec(m_db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoted(uniqueIndexName(entity, *field))));
        if (hasListTable(*field)) {
            const QString name = StoreSql::listTableName(entity, field->name());
            exec(m_db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoted(ownerIndexName(name))));
            exec(m_db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoted(memberIndexName(name))));
        }
    }
}

void SchemaEditor::createUniqueIndex(const EntityInfo& entity, const FieldInfo& field)
{
    exec(m_db, QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2(%3)")
                   .arg(quoted(uniqueIndexName(entity, field)), quoted(entity.name()), quoted(field.name())));
}

void SchemaEditor::addColumn(const EntityInfo& entity, const QString& name)
{
    const FieldInfo* field = entity.field(name);
    // Refused before any SQL runs: a to-many field has no column to add.
    if (!field || !isColumn(*field))
        throw std::logic_error("no stored field " + name.toStdString() + " in " + entity.name().toStdString());
    exec(m_db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoted(entity.name()), columnDefinition(*field, true)));
    if (field->isUnique())
        createUniqueIndex(entity, *field);
}

void SchemaEditor::createListTables(const EntityInfo& entity)
{
    for (const auto& field : entity.fields()) {
        if (!hasListTable(*field))
            continue;
        const QString name = StoreSql::listTableName(entity, field->name());
        // Removing either the owner or the member removes the row that joins them. SQLite does not
        // look for the referenced tables at creation, so record types can be created in any order,
        // even when their lists refer to each other.
        exec(m_db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ("
                                  "owner INTEGER NOT NULL REFERENCES %2(_pk) ON DELETE CASCADE "
                                  "DEFERRABLE INITIALLY DEFERRED, "
                                  "member INTEGER NOT NULL REFERENCES %3(_pk) ON DELETE CASCADE "
                                  "DEFERRABLE INITIALLY DEFERRED, "
                                  "position INTEGER NOT NULL)")
                       .arg(quoted(name), quoted(entity.name()), quoted(field->target()->name())));
        exec(m_db, QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2(owner, position)")
                       .arg(quoted(ownerIndexName(name)), quoted(name)));
        // Besides finding the lists a record is in, this spares the cascade from a deleted member
        // a scan of the whole table.
        exec(m_db, QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2(member)").arg(quoted(memberIndexName(name)), quoted(name)));
    }
}

QStringList SchemaEditor::missingParts(const std::vector<const EntityInfo*>& entities) const
{
    QStringList missing;
    for (const EntityInfo* entity : entities) {
        if (!hasTable(entity->name())) {
            missing.append(QStringLiteral("the table “%1”").arg(entity->name()));
            // A missing table is reported once, without also naming its columns and list tables.
            continue;
        }
        const QStringList present = columns(entity->name());
        for (const auto& field : entity->fields()) {
            if (isColumn(*field) && !present.contains(field->name()))
                missing.append(QStringLiteral("the column “%1” of “%2”").arg(field->name(), entity->name()));
            if (hasListTable(*field) && !hasTable(StoreSql::listTableName(*entity, field->name())))
                missing.append(QStringLiteral("the table “%1”").arg(StoreSql::listTableName(*entity, field->name())));
        }
    }
    return missing;
}

std::vector<SchemaEditor::NotKeptUnique>
SchemaEditor::fieldsNotKeptUnique(const std::vector<const EntityInfo*>& entities) const
{
    std::vector<NotKeptUnique> found;
    Statement indexes;
    // The list includes the indexes SQLite makes for UNIQUE columns, so both ways of keeping a
    // field unique are recognised. Partial indexes are left out because they cover just some of
    // the rows.
    indexes.prepare(m_db, QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE \"unique\" = 1 AND partial = 0"));
    Statement keyColumns;
    keyColumns.prepare(m_db, QStringLiteral("SELECT name FROM pragma_index_info(?)"));
    for (const EntityInfo* entity : entities) {
        // The columns each unique index of the table keeps to one row per value on its own.
        QStringList keptUnique;
        // The two statements are prepared once and reused; SQLite does not accept a new binding on
        // a statement still being stepped, so each is reset first.
        indexes.reset();
        indexes.bindText(1, entity->name().toUtf8());
        while (indexes.step()) {
            keyColumns.reset();
            keyColumns.bindText(1, indexes.string(0).toUtf8());
            QStringList columns;
            while (keyColumns.step())
                columns.append(keyColumns.string(0));
            // An index over (a, b) still allows a to repeat with different b, so it proves nothing
            // for either column alone.
            if (columns.size() == 1)
                keptUnique.append(columns.front());
        }
        for (const auto& field : entity->fields()) {
            if (isColumn(*field) && field->isUnique() && !keptUnique.contains(field->name()))
                found.push_back({entity, field.get()});
        }
    }
    return found;
}

void SchemaEditor::keepUnique(const std::vector<const EntityInfo*>& entities, const std::vector<NotKeptUnique>& fields)
{
    for (const NotKeptUnique& missing : fields)
        createUniqueIndex(*missing.entity, *missing.field);
    // Tables already there are left as they are, and the indexes they lack are added.
    for (const EntityInfo* entity : entities)
        createListTables(*entity);
}

std::optional<QString> SchemaEditor::valueHeldTwice(const NotKeptUnique& field) const
{
    Statement twice;
    // Nulls are skipped because a unique index accepts any number of them: 7, 7, 9, null, null
    // gives “7”. The cast lets a value of another type be read as text for a message.
    twice.prepare(m_db, QStringLiteral("SELECT CAST(%1 AS TEXT) FROM %2 WHERE %1 IS NOT NULL GROUP BY %1 HAVING count(*) > 1 "
                                       "LIMIT 1")
                            .arg(quoted(field.field->name()), quoted(field.entity->name())));
    if (!twice.step())
        return std::nullopt;
    return twice.string(0);
}
