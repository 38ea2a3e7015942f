#pragma once

// The full check of a store file: every page, every record, and every index against
// its table, so a file is never taken as sound while a row is missing from an index
// (which would let a unique value be taken twice, and saves change the wrong rows).
//
// SQLite's own full check (integrity_check) looks up each row's index entries one by
// one; for an index of random identifiers that is a random read per row, most of its
// time on a large store (seconds at 200,000 orders). This check finds the same faults
// while reading each table and each index once, in order:
//  - SQLite's quick check: the structure of every table and index, every page used
//    once, and the values a column may not hold;
//  - for every index, the table's rows and the index's entries hold the same values
//    with the same row numbers (the same count, and the same sums of a hash of each);
//  - for every unique index, no value twice.
// A table or index it cannot read that way (an index on expressions, a partial index,
// another collation, a table without row numbers) gets SQLite's own check instead.

#include <QStringList>

struct sqlite3;

// The problems found, at most `limit` of them; empty when the file is sound. Throws a
// SqliteFailure when SQLite cannot read the file (a damaged page among them).
QStringList storeFullCheckProblems(sqlite3* db, int limit = 3);
