/*
 * Checks an open SQLite store by first running quick_check on its structure, then comparing each
 * table with its indexes through hashes. An aggregate function registered on the connection
 * reduces a scan to one short text, computed once over the table and once over each index;
 * differing texts mean the index and table disagree. The function must be registered before any
 * comparison runs, and the comparisons run only if quick_check reports nothing. Tables with an
 * index that can't be compared this way, or whose comparison query fails for a reason other than
 * damage, resources or interruption, go to integrity_check.
 */
#include "store/StoreFullCheck.h"

#include "store/SqliteStatement.h"
#include "store/StoreSchema.h"

#include <QMap>

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

using StoreSql::quoted;

namespace {

// The entries an aggregate saw: how many, and two order-free sums of a hash of each
// (its values and row number), so a table and an index are compared in one pass each.
struct EntryDigest {
    sqlite3_int64 count = 0;
    quint64 sum = 0;
    quint64 mixedSum = 0;
};

// Feeds the bytes in memory order, so a hash depends on the machine's byte order. That does no
// harm here, as digests are compared only within one run and are not stored.
void addBytes(quint64& hash, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ULL; // FNV-1a
    }
}

// Each step can be undone, so two different hashes never become equal here. The mixing spreads
// every input bit over the whole word before the values are added up.
quint64 finalMix(quint64 x)
{
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

void addValue(quint64& hash, sqlite3_value* value)
{
    int type = sqlite3_value_type(value);
    // A whole number held as a real in one place and as an integer in the other is one value.
    if (type == SQLITE_FLOAT) {
        const double real = sqlite3_value_double(value);
        // The bound keeps the later cast within a 64-bit integer, whose largest value is about
        // 9.22e18. So 3.0 is hashed as the integer 3, while 2.5, 1e19 and infinity stay reals.
        if (std::trunc(real) == real && std::abs(real) < 9.0e18)
            type = SQLITE_INTEGER;
    }
    const unsigned char tag = static_cast<unsigned char>(type);
    // The type goes in first, so the text 'a' and a blob of the same byte differ. A NULL adds its
    // tag alone.
    addBytes(hash, &tag, 1);
    switch (type) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 integer = sqlite3_value_type(value) == SQLITE_FLOAT
            ? sqlite3_int64(sqlite3_value_double(value))
            : sqlite3_value_int64(value);
        addBytes(hash, &integer, sizeof integer);
        break;
    }
    case SQLITE_FLOAT: {
        const double real = sqlite3_value_double(value);
        addBytes(hash, &real, sizeof real);
        break;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const void* data = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(value))
                                               : sqlite3_value_blob(value);
        // Asked for after the text or blob call, since fetching text may convert the value and
        // change its byte count.
        const int size = sqlite3_value_bytes(value);
        // The length before the bytes keeps neighbouring columns apart: ('ab', 'c') and ('a',
        // 'bc') would otherwise feed the same characters.
        addBytes(hash, &size, sizeof size);
        if (data && size > 0)
            addBytes(hash, data, std::size_t(size));
        break;
    }
    default:
        break;
    }
}

void digestStep(sqlite3_context* context, int count, sqlite3_value** values)
{
    // SQLite hands out zeroed memory on the first row and the same block afterwards. No
    // constructor runs, so every field of the digest must be valid, and mean empty, as all zero
    // bits.
    auto* digest = static_cast<EntryDigest*>(sqlite3_aggregate_context(context, sizeof(EntryDigest)));
    if (!digest) {
        sqlite3_result_error_nomem(context);
        return;
    }
    quint64 hash = 14695981039346656037ULL;
    for (int i = 0; i < count; ++i)
        addValue(hash, values[i]);
    ++digest->count;
    // Unsigned sums wrap harmlessly and ignore order, which matters because an index returns rows
    // in its own order. Unlike XOR, addition doesn't let an entry seen twice cancel itself out.
    digest->sum += finalMix(hash);
    digest->mixedSum += finalMix(hash ^ 0x9e3779b97f4a7c15ULL) ^ hash;
}

void digestFinal(sqlite3_context* context)
{
    // Size 0 allocates nothing and gives null when no row was seen, so an empty table and its
    // empty index both yield "0:0:0".
    const auto* digest = static_cast<EntryDigest*>(sqlite3_aggregate_context(context, 0));
    const EntryDigest empty;
    const EntryDigest& result = digest ? *digest : empty;
    const QByteArray text = QByteArray::number(result.count) + ':' + QByteArray::number(result.sum) + ':'
        + QByteArray::number(result.mixedSum);
    // SQLITE_TRANSIENT makes SQLite copy the text, which is destroyed on return.
    sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

struct IndexToCompare {
    QString name;
    QStringList columns; // quoted
    bool unique = false;
};

QStringList rows(sqlite3* db, const QString& sql)
{
    Statement statement;
    statement.prepare(db, sql);
    QStringList result;
    while (statement.step())
        result.append(statement.string(0));
    return result;
}

// The index as plain columns of its table, or none when it is not one this check reads.
std::optional<IndexToCompare> plainIndex(sqlite3* db, const QString& name, bool unique, bool partial)
{
    if (partial)
        return std::nullopt;
    IndexToCompare index{name, {}, unique};
    Statement columns;
    // Only key columns are wanted; the row number that ends each entry is passed to the digest
    // separately.
    columns.prepare(db, QStringLiteral("SELECT cid, name, coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"));
    columns.bindText(1, name.toUtf8());
    while (columns.step()) {
        // A negative cid marks an expression or the row number, neither of which is a named column
        // to select.
        if (columns.integer(0) < 0 || columns.string(2).compare(QLatin1String("BINARY"), Qt::CaseInsensitive) != 0)
            return std::nullopt;
        index.columns.append(quoted(columns.string(1)));
    }
    if (index.columns.isEmpty())
        return std::nullopt;
    return index;
}

// Compares a table with each of its indexes; the problems found are appended.
void compareWithIndexes(sqlite3* db, const QString& table, const std::vector<IndexToCompare>& indexes,
                        QStringList& problems)
{
    QStringList digests;
    for (const IndexToCompare& index : indexes)
        digests.append(QStringLiteral("store_entry_digest(rowid, %1)").arg(index.columns.join(", ")));
    Statement tableScan;
    // NOT INDEXED forces a read of the table itself. Otherwise SQLite could answer from a covering
    // index, and the index would be compared with itself.
    tableScan.prepare(db, QStringLiteral("SELECT %1 FROM %2 NOT INDEXED").arg(digests.join(", "), quoted(table)));
    if (!tableScan.step())
        return;
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        const IndexToCompare& index = indexes[i];
        const QString fromIndex = rows(db, QStringLiteral("SELECT store_entry_digest(rowid, %1) FROM %2 INDEXED BY %3")
                                               .arg(index.columns.join(", "), quoted(table), quoted(index.name)))
                                      .value(0);
        if (fromIndex != tableScan.string(int(i))) {
            problems.append(QStringLiteral("the index %1 does not hold the rows of the table %2").arg(index.name, table));
            continue;
        }
        if (index.unique) {
            QStringList present;
            // A unique index allows repeated NULLs, so (1, NULL) twice is no fault and such rows
            // are left out.
            for (const QString& column : index.columns)
                present.append(column + QStringLiteral(" IS NOT NULL"));
            // Matching digests can't reveal this: a duplicate present in both table and index
            // counts equally on each side.
            const QStringList repeated = rows(
                db, QStringLiteral("SELECT 1 FROM %1 INDEXED BY %2 WHERE %3 GROUP BY %4 HAVING count(*) > 1 LIMIT 1")
                        .arg(quoted(table), quoted(index.name), present.join(" AND "), index.columns.join(", ")));
            if (!repeated.isEmpty())
                problems.append(QStringLiteral("the unique index %1 holds a value twice").arg(index.name));
        }
    }
}

} // namespace

QStringList storeFullCheckProblems(sqlite3* db, int limit)
{
    QStringList problems = rows(db, QStringLiteral("PRAGMA quick_check(%1)").arg(limit));
    if (problems != QStringList{QStringLiteral("ok")})
        return problems;
    problems.clear();

    if (sqlite3_create_function_v2(db, "store_entry_digest", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                                   digestStep, digestFinal, nullptr)
        != SQLITE_OK)
        throw SqliteFailure::from(db);

    // Every index, by its table, in the file's order.
    QMap<QString, std::vector<std::pair<QString, std::pair<bool, bool>>>> indexesByTable;
    // Keeps the order in which tables were first listed, since the map sorts by name.
    QStringList tables;
    {
        Statement list;
        list.prepare(db, QStringLiteral("SELECT m.tbl_name, i.name, i.\"unique\", i.partial FROM sqlite_master m, "
                                        "pragma_index_list(m.name) i WHERE m.type = 'table' ORDER BY m.rowid, i.seq"));
        while (list.step()) {
            const QString table = list.string(0);
            if (!tables.contains(table))
                tables.append(table);
            indexesByTable[table].push_back({list.string(1), {list.integer(2) != 0, list.integer(3) != 0}});
        }
    }
    for (const QString& table : tables) {
        // Tested only between tables, so one table may push the list past the limit; the surplus
        // is trimmed at the end.
        if (problems.size() >= limit)
            break;
        std::vector<IndexToCompare> plain;
        bool needsSqliteCheck = false;
        for (const auto& [name, flags] : indexesByTable.value(table)) {
            std::optional<IndexToCompare> index = plainIndex(db, name, flags.first, flags.second);
            if (index)
                plain.push_back(*index);
            else
                needsSqliteCheck = true;
        }
        try {
            if (!plain.empty())
                compareWithIndexes(db, table, plain, problems);
        } catch (const SqliteFailure& failure) {
            // A table without row numbers cannot be read this way; damage is damage, and a
            // check interrupted (the program quits) ends here.
            if (failure.primaryCode() == SQLITE_CORRUPT || failure.primaryCode() == SQLITE_NOTADB
                || failure.primaryCode() == SQLITE_IOERR || failure.primaryCode() == SQLITE_NOMEM
                || failure.primaryCode() == SQLITE_INTERRUPT)
                throw;
            needsSqliteCheck = true;
        }
        if (needsSqliteCheck) {
            const QStringList found = rows(db, QStringLiteral("PRAGMA integrity_check(%1)").arg(quoted(table)));
            if (found != QStringList{QStringLiteral("ok")})
                problems.append(found);
        }
    }
    while (problems.size() > limit)
        problems.removeLast();
    return problems;
}
