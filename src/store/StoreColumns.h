#pragma once

// The narrow view of one SQL row (reading) or one statement's parameters
// (writing) that field descriptions use; the store implements both over SQLite.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string_view>

class ColumnSource {
public:
    virtual ~ColumnSource() = default;
    virtual bool isNull(int column) const = 0;
    virtual std::string_view text(int column) const = 0; // UTF-8, valid until the next row
    // The text as a string; a source reading many rows may hand out one shared copy of
    // a value that repeats.
    virtual QString string(int column) const
    {
        const std::string_view t = text(column);
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    }
    virtual std::int64_t integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual QByteArray blob(int column) const = 0;
};

class ColumnSink {
public:
    virtual ~ColumnSink() = default;
    virtual void bindNull(int parameter) = 0;
    virtual void bindText(int parameter, const QByteArray& utf8) = 0;
    virtual void bindInteger(int parameter, std::int64_t value) = 0;
    virtual void bindReal(int parameter, double value) = 0;
    virtual void bindBlob(int parameter, const QByteArray& data) = 0;
};
