#pragma once

// Thin helpers over the SQLite C interface, for the store's own use: a prepared
// statement that reads rows and binds parameters, and failures that keep SQLite's
// extended result code so callers can tell a full disk from a refused change.

#include "store/StoreColumns.h"

#include <QString>

#include <sqlite3.h>

#include <stdexcept>
#include <string>

class SqliteFailure : public std::runtime_error {
public:
    SqliteFailure(int code, const std::string& message, int systemError = 0)
        : std::runtime_error(message)
        , m_code(code)
        , m_systemError(systemError)
    {
    }
    static SqliteFailure from(sqlite3* db)
    {
        return SqliteFailure(sqlite3_extended_errcode(db), sqlite3_errmsg(db), sqlite3_system_errno(db));
    }

    int code() const { return m_code; }
    int primaryCode() const { return m_code & 0xff; }
    // The system's error number behind an I/O error (ENOSPC for a full disk), 0 when none.
    int systemError() const { return m_systemError; }

private:
    int m_code;
    int m_systemError;
};

// Closes a raw connection however the code that opened it ends; statements on it
// finalized later still close it then.
struct ConnectionCloser {
    sqlite3* db = nullptr;
    ConnectionCloser() = default;
    ConnectionCloser(const ConnectionCloser&) = delete;
    ConnectionCloser& operator=(const ConnectionCloser&) = delete;
    ~ConnectionCloser() { sqlite3_close_v2(db); }
};

class Statement final : public ColumnSource, public ColumnSink {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() override { sqlite3_finalize(m_stmt); }

    void prepare(sqlite3* db, const QString& sql)
    {
        prepareOnFirstUse(db, sql);
        ready();
    }
    // Kept as text and prepared when first bound or run: of the many statements a store
    // keeps, a start runs few, and it need not wait while SQLite compiles the rest. A
    // statement that cannot be prepared then fails as its run would.
    void prepareOnFirstUse(sqlite3* db, const QString& sql)
    {
        finalize();
        m_db = db;
        m_sql = sql.toUtf8();
    }
    // Lets go of the statement, so that its connection can close.
    void finalize()
    {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        m_db = nullptr;
        m_sql.clear();
    }

    // Runs the statement to its end (or to its next row); false at the end.
    bool step()
    {
        ready();
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw SqliteFailure::from(m_db);
    }
    void execute()
    {
        try {
            step();
        } catch (...) {
            reset();
            throw;
        }
        reset();
    }
    void reset()
    {
        // Nothing to reset before the first use.
        if (!m_stmt)
            return;
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    bool isNull(int c) const override { return sqlite3_column_type(m_stmt, c) == SQLITE_NULL; }
    std::string_view text(int c) const override
    {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, c));
        return data ? std::string_view(data, size_t(sqlite3_column_bytes(m_stmt, c))) : std::string_view();
    }
    QString string(int c) const override
    {
        const std::string_view t = text(c);
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    }
    std::int64_t integer(int c) const override { return sqlite3_column_int64(m_stmt, c); }
    double real(int c) const override { return sqlite3_column_double(m_stmt, c); }
    QByteArray blob(int c) const override
    {
        const void* data = sqlite3_column_blob(m_stmt, c);
        return data ? QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(m_stmt, c)) : QByteArray("");
    }

    void bindNull(int p) override { sqlite3_bind_null(ready(), p); }
    void bindText(int p, const QByteArray& utf8) override
    {
        sqlite3_bind_text(ready(), p, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void bindInteger(int p, std::int64_t value) override { sqlite3_bind_int64(ready(), p, value); }
    void bindReal(int p, double value) override { sqlite3_bind_double(ready(), p, value); }
    void bindBlob(int p, const QByteArray& data) override
    {
        sqlite3_bind_blob(ready(), p, data.constData(), int(data.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt* ready()
    {
        if (!m_stmt && !m_sql.isEmpty()
            && sqlite3_prepare_v3(m_db, m_sql.constData(), int(m_sql.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt,
                                  nullptr)
                != SQLITE_OK)
            throw SqliteFailure::from(m_db);
        return m_stmt;
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QByteArray m_sql; // what it is prepared from
};

inline void exec(sqlite3* db, const QString& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(db);
        const std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw SqliteFailure(code, message);
    }
}

inline std::int64_t pragmaInteger(sqlite3* db, const char* pragma)
{
    Statement statement;
    statement.prepare(db, QString::fromLatin1(pragma));
    return statement.step() ? statement.integer(0) : 0;
}
