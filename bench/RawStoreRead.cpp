/*
 * Reads whole tables through the SQLite C interface, building no objects from the rows. tablesOf
 * turns a schema into table names, and read() selects from each named table in turn over one
 * connection, adding rows, values and a checksum into a single Result.
 */
#include "RawStoreRead.h"

#include "store/EntityInfo.h"
#include "store/StoreSchema.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace RawStoreRead {

Result read(const QString& path, const QStringList& tables)
{
    Result result;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before the close; SQLite wants
        // the handle closed even after a failed open.
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("raw open failed: " + message);
    }
    for (const QString& table : tables) {
        sqlite3_stmt* statement = nullptr;
        const QByteArray sql = "SELECT * FROM " + StoreSql::quoted(table).toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
            const std::string message = sqlite3_errmsg(db);
            sqlite3_close(db);
            throw std::runtime_error("raw read failed: " + message);
        }
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++result.rows;
            for (int c = 0; c < columns; ++c) {
                ++result.values;
                switch (sqlite3_column_type(statement, c)) {
                case SQLITE_INTEGER:
                    result.checksum += std::uint64_t(sqlite3_column_int64(statement, c));
                    break;
                case SQLITE_FLOAT:
                    result.checksum += std::uint64_t(sqlite3_column_double(statement, c));
                    break;
                case SQLITE_TEXT: {
                    const unsigned char* text = sqlite3_column_text(statement, c);
                    // Byte length plus first byte: "Oak" adds 3 + 79 = 82.
                    result.checksum += std::uint64_t(sqlite3_column_bytes(statement, c)) + (text ? text[0] : 0);
                    break;
                }
                case SQLITE_BLOB: {
                    const void* blob = sqlite3_column_blob(statement, c);
                    result.checksum += std::uint64_t(sqlite3_column_bytes(statement, c)) + (blob ? 1 : 0);
                    break;
                }
                // NULL counts as a value but adds nothing to the checksum.
                default:
                    break;
                }
            }
        }
        // A connection with unfinished statements refuses to close, so each one is finalized
        // before the next table.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

QStringList tablesOf(const StoreSchema& schema)
{
    // Names come out in schema order, each entity's own table followed by its list tables.
    QStringList tables;
    for (const EntityInfo* entity : schema.entities) {
        tables.append(entity->name());
        for (const auto& field : entity->fields()) {
            // A list with an inverse is kept from the other side's link column.
            if (field->kind() == FieldInfo::Kind::toMany && !field->inverse())
                tables.append(StoreSql::listTableName(*entity, field->name()));
        }
    }
    return tables;
}

} // namespace RawStoreRead
