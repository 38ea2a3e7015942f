#pragma once

// What a store file holds, and how an older file is brought up to date.
//
// Every store records its schema version in the file (SQLite's user_version).
// A file of the current version is used as it is; an older one is brought up to
// date by the ordered upgrade steps below, all in one transaction, after a copy of
// it is kept beside it; a newer one is refused. Nothing in the file's layout is ever
// changed on a guess: only an upgrade step changes it.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct sqlite3;
class ColumnSink;
class ColumnSource;
class EntityInfo;
class FieldInfo;

// The changes one upgrade step may make, on the open transaction of the store.
class SchemaEditor {
public:
    explicit SchemaEditor(sqlite3* db)
        : m_db(db)
    {
    }

    bool hasTable(const QString& name) const;
    QStringList columns(const QString& table) const;

    // How a new table keeps each unique field to one record per value: by a UNIQUE column,
    // or by a unique index of its own, which a table filled in one go drops and makes again
    // (by sorting, rather than a record at a time) within the same transaction.
    enum class Uniqueness { columns, indexes };
    // Creates the record type's table and the tables of its own lists, as the record
    // type is described now: its unique fields kept unique, its lists indexed.
    void createTable(const EntityInfo& entity, Uniqueness uniqueness = Uniqueness::columns);
    // The indexes of a table made with Uniqueness::indexes, and of its lists: dropped before
    // the table is filled in one go and made again before that transaction ends (a unique
    // one then refuses a repeated value as the table's own constraint would).
    void dropIndexes(const EntityInfo& entity);
    void createIndexes(const EntityInfo& entity);
    // Adds one field of the record type, as described now, with its empty value.
    void addColumn(const EntityInfo& entity, const QString& field);
    void execute(const QString& sql);
    // Runs a query and hands over each row, its columns read as the store reads its own
    // (ColumnCodec).
    void forEachRow(const QString& sql, const std::function<void(const ColumnSource&)>& row) const;
    // Runs one change in which the SQL function valueFor(key) gives the value `value`
    // writes for that key (as parameter 1): every row of a table given a value of its own
    // in one pass, without a table of the values to join.
    void executeWithValues(const QString& sql, const std::function<void(std::int64_t, ColumnSink&)>& value);

    // What the given record types need and the file lacks ("the table “X”",
    // "the column “y” of “X”"); empty when the layout is complete.
    QStringList missingParts(const std::vector<const EntityInfo*>& entities) const;

    // A unique field that no unique index of the file keeps to one record per value (a
    // kept copy cut short before it had its indexes, a store another program made).
    struct NotKeptUnique {
        const EntityInfo* entity = nullptr;
        const FieldInfo* field = nullptr;
    };
    std::vector<NotKeptUnique> fieldsNotKeptUnique(const std::vector<const EntityInfo*>& entities) const;
    // Gives each such field its unique index, and every list table its indexes: refused
    // (SQLITE_CONSTRAINT_UNIQUE) where a value is held twice. A value held twice, when one
    // is, as the file holds it.
    void keepUnique(const std::vector<const EntityInfo*>& entities, const std::vector<NotKeptUnique>& fields);
    std::optional<QString> valueHeldTwice(const NotKeptUnique& field) const;

private:
    void createListTables(const EntityInfo& entity);
    void createUniqueIndex(const EntityInfo& entity, const FieldInfo& field);
    sqlite3* m_db;
};

struct SchemaUpgrade {
    int fromVersion = 0; // brings a store of this version to fromVersion + 1
    std::function<void(SchemaEditor&)> apply;
};

struct StoreSchema {
    int version = 1;
    std::vector<const EntityInfo*> entities;
    std::vector<SchemaUpgrade> upgrades;
};

namespace StoreSql {
QString quoted(const QString& identifier);
QString listTableName(const EntityInfo& entity, const QString& field);
} // namespace StoreSql
