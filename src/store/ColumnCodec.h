/*
 * Ties a C++ value type to its column at compile time. A ColumnCodec specialisation holds the
 * column's SQL declaration, the SQL literal of an empty value, and a matching write and read pair.
 * Values go out through a ColumnSink at a parameter position and come in through a ColumnSource at
 * a column position. The date and UUID codecs rely on the StoreText functions, and the optional
 * codec wraps the one of its inner type. A change to a write needs the same change in its read, or
 * stored rows no longer load as they were saved.
 */
#pragma once

// How each kind of stored value is written to and read from a SQLite column:
// decimals as exact canonical text, dates as ISO-8601 UTC text with milliseconds,
// UUIDs as upper-case text, optional values as NULL, data as BLOB.

#include "core/Decimal.h"
#include "store/StoreColumns.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace StoreText {
// "2025-01-31T12:34:56.789Z"; the date is converted to UTC first.
QByteArray dateText(const QDateTime& date);
// Reads exactly the form dateText writes; an invalid QDateTime for anything else.
QDateTime dateFromText(std::string_view text);
// 36 characters, with hyphens and without braces.
QByteArray uuidText(const QUuid& id);
// Takes upper and lower case digits alike; text that QUuid cannot read either gives a null UUID.
QUuid uuidFromText(std::string_view text);
} // namespace StoreText

// Declared without a body, so using a type that has no specialisation stops the build.
template <typename T>
struct ColumnCodec;

template <>
struct ColumnCodec<QString> {
    static constexpr const char* sqlType = "TEXT NOT NULL";
    // This is SQL source, so the quotes belong to it.
    static constexpr const char* emptyLiteral = "''";
    static void write(const QString& v, ColumnSink& sink, int p) { sink.bindText(p, v.toUtf8()); }
    static QString read(const ColumnSource& src, int c) { return src.string(c); }
};

template <>
struct ColumnCodec<Decimal> {
    static constexpr const char* sqlType = "TEXT NOT NULL";
    static constexpr const char* emptyLiteral = "'0'";
    static void write(const Decimal& v, ColumnSink& sink, int p)
    {
        const std::string text = v.toStdString();
        // The QByteArray copies the characters, so it does not depend on the local string.
        sink.bindText(p, QByteArray(text.data(), qsizetype(text.size())));
    }
    static Decimal read(const ColumnSource& src, int c)
    {
        // Text that is no canonical decimal reads as zero instead of raising an error.
        return Decimal::fromCanonicalText(src.text(c)).value_or(Decimal());
    }
};

template <>
struct ColumnCodec<std::int64_t> {
    static constexpr const char* sqlType = "INTEGER NOT NULL";
    static constexpr const char* emptyLiteral = "0";
    static void write(std::int64_t v, ColumnSink& sink, int p) { sink.bindInteger(p, v); }
    static std::int64_t read(const ColumnSource& src, int c) { return src.integer(c); }
};

template <>
struct ColumnCodec<bool> {
    static constexpr const char* sqlType = "INTEGER NOT NULL";
    static constexpr const char* emptyLiteral = "0";
    static void write(bool v, ColumnSink& sink, int p) { sink.bindInteger(p, v ? 1 : 0); }
    // Writing produces 0 or 1, but any other non-zero number also reads as true.
    static bool read(const ColumnSource& src, int c) { return src.integer(c) != 0; }
};

template <>
struct ColumnCodec<double> {
    static constexpr const char* sqlType = "REAL NOT NULL";
    static constexpr const char* emptyLiteral = "0";
    static void write(double v, ColumnSink& sink, int p) { sink.bindReal(p, v); }
    static double read(const ColumnSource& src, int c) { return src.real(c); }
};

template <>
struct ColumnCodec<QDateTime> {
    static constexpr const char* sqlType = "TEXT NOT NULL";
    // The same text dateText() writes for an invalid date, so both kinds of empty date look alike
    // in the column.
    static constexpr const char* emptyLiteral = "'1970-01-01T00:00:00.000Z'";
    static void write(const QDateTime& v, ColumnSink& sink, int p) { sink.bindText(p, StoreText::dateText(v)); }
    static QDateTime read(const ColumnSource& src, int c) { return StoreText::dateFromText(src.text(c)); }
};

template <>
struct ColumnCodec<QUuid> {
    static constexpr const char* sqlType = "TEXT NOT NULL";
    // The null UUID in the form uuidText() writes.
    static constexpr const char* emptyLiteral = "'00000000-0000-0000-0000-000000000000'";
    static void write(const QUuid& v, ColumnSink& sink, int p) { sink.bindText(p, StoreText::uuidText(v)); }
    static QUuid read(const ColumnSource& src, int c) { return StoreText::uuidFromText(src.text(c)); }
};

template <>
struct ColumnCodec<QByteArray> {
    static constexpr const char* sqlType = "BLOB NOT NULL";
    // SQL's literal for a blob of zero bytes.
    static constexpr const char* emptyLiteral = "X''";
    static void write(const QByteArray& v, ColumnSink& sink, int p) { sink.bindBlob(p, v); }
    static QByteArray read(const ColumnSource& src, int c) { return src.blob(c); }
};

// Optional values are NULL when absent; the column allows NULL.
template <typename T>
struct ColumnCodec<std::optional<T>> {
    static constexpr const char* sqlType = ColumnCodec<T>::sqlType; // "NOT NULL" is cut off when declared
    static constexpr const char* emptyLiteral = "NULL";
    static void write(const std::optional<T>& v, ColumnSink& sink, int p)
    {
        // Presence decides, not content: an optional holding an empty string is written as an
        // empty string, and NULL stands for no value.
        if (v)
            ColumnCodec<T>::write(*v, sink, p);
        else
            sink.bindNull(p);
    }
    static std::optional<T> read(const ColumnSource& src, int c)
    {
        // NULL has to be tested before the inner read, because that returns a plain T and cannot
        // report an absent value.
        if (src.isNull(c))
            return std::nullopt;
        return ColumnCodec<T>::read(src, c);
    }
};

// Tells at compile time whether a member type is optional: false for QString, true for
// std::optional<QString> through the specialisation below.
template <typename T>
constexpr bool isOptionalColumn = false;
template <typename T>
constexpr bool isOptionalColumn<std::optional<T>> = true;
