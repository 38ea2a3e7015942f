#pragma once

// Reads rows straight from a store file with SQLite alone, every column fetched by its
// stored type into plain values: what the store's own load is compared with.

#include <QString>
#include <QStringList>

#include <cstdint>

class EntityInfo;
struct StoreSchema;

namespace RawStoreRead {

struct Result {
    std::int64_t rows = 0;
    std::int64_t values = 0;
    std::uint64_t checksum = 0; // keeps the reads from being optimised away
};

// Every row and every column of `tables`, in one read-only connection. Throws
// std::runtime_error when the file or a table cannot be read.
Result read(const QString& path, const QStringList& tables);

// The tables the store reads for `schema`: one per record type and one per list kept
// in its own table. The schema's links are resolved (as they are once a store was
// opened with it).
QStringList tablesOf(const StoreSchema& schema);

} // namespace RawStoreRead
