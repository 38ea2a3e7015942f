#pragma once

// Faults put under the store as the owner's machine would: another connection that
// holds the file's write lock, SQL run on the file by another program (also one killed
// before its changes left the log), damage only the full check sees, and a tiny disk
// of its own (a tmpfs, where this machine lets the tests mount one).

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

// Runs SQL on the store file through a connection of its own, as another program would.
inline void runOnFile(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

inline QString textOnFile(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return QStringLiteral("<cannot open>");
    sqlite3_stmt* statement = nullptr;
    QString result = QStringLiteral("<no row>");
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

// The three files of a store (with its lock file, the fourth, when asked), each as a
// digest (or "absent").
inline QStringList storeFileDigests(const QString& path, bool withLock = false)
{
    QStringList digests;
    QStringList suffixes{QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};
    if (withLock)
        suffixes.append(QStringLiteral(".lock"));
    for (const QString& suffix : suffixes) {
        QFile file(path + suffix);
        digests.append(file.open(QIODevice::ReadOnly)
                           ? QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex())
                           : QStringLiteral("absent"));
    }
    return digests;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The schema of the store at `path`: every table and index, as its file describes them.
inline QString schemaOf(const QString& path)
{
    return textOnFile(path, "SELECT group_concat(type || ' ' || name || ' ' || coalesce(sql, ''), char(10)) FROM "
                            "(SELECT * FROM sqlite_master ORDER BY name)");
}

// What the store at `path` keeps and how it finds it: every table with its columns, and
// every index with its table, its columns and whether it is unique, however it is declared
// (a UNIQUE column or an index made apart) and named.
inline QString layoutOf(const QString& path)
{
    return textOnFile(path,
                      "SELECT group_concat(line, char(10)) FROM ("
                      "SELECT 'table ' || m.name || '(' || (SELECT group_concat(name) FROM pragma_table_info(m.name)) "
                      "|| ')' AS line FROM sqlite_master m WHERE m.type = 'table' "
                      "UNION SELECT 'index on ' || m.name || CASE i.\"unique\" WHEN 1 THEN ' unique(' ELSE '(' END "
                      "|| (SELECT group_concat(name) FROM pragma_index_info(i.name)) || ')' "
                      "FROM sqlite_master m, pragma_index_list(m.name) i WHERE m.type = 'table' ORDER BY line)");
}

// Another program's insert of a second customer "Twin" with every value of the first one,
// its id included.
inline const char* insertTwinOfACustomerSql()
{
    return "CREATE TEMP TABLE twin AS SELECT * FROM Customer LIMIT 1; "
           "UPDATE twin SET _pk = (SELECT max(_pk) + 1 FROM Customer), name = 'Twin'; "
           "INSERT INTO Customer SELECT * FROM twin";
}

// Whether the store at `path` refuses a second customer of an id another already has, as
// every store the studio makes does (the file left as it was).
inline bool refusesASecondCustomerOfAnId(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    const int result = sqlite3_exec(db, insertTwinOfACustomerSql(), nullptr, nullptr, nullptr);
    const int code = sqlite3_extended_errcode(db);
    sqlite3_close(db);
    return result != SQLITE_OK && code == SQLITE_CONSTRAINT_UNIQUE;
}

// Runs `sql` as another program would, then leaves the files as they are when that
// program is killed before its changes reach the store file: the change is in the
// write-ahead log only, beside its index file.
inline void leaveInLogOnly(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_autocheckpoint = 0", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    QMap<QString, QByteArray> image;
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        image.insert(suffix, fileBytes(path + suffix));
    sqlite3_close(db); // writes the log into the file and removes it: put the image back
    for (auto it = image.begin(); it != image.end(); ++it)
        writeFile(path + it.key(), it.value());
    ASSERT_GT(QFileInfo(path + "-wal").size(), 0);
}

// Points a unique index of the orders (the store must hold some) at the pages of an
// empty one: the table keeps its rows, the index has none of them. SQLite's quick check
// does not see it; the full check does.
inline QString dropRowsFromAUniqueIndexSql(const QString& path)
{
    runOnFile(path, "CREATE TABLE Spare (x TEXT UNIQUE)");
    const QString index = textOnFile(path, "SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                           "tbl_name = 'CustomerOrder' AND sql IS NULL ORDER BY name DESC LIMIT 1");
    const QString root = textOnFile(path, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(index));
    const QString spareRoot = textOnFile(path, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_Spare_1'");
    return QStringLiteral("PRAGMA writable_schema = ON; "
                          "UPDATE sqlite_master SET rootpage = %1 WHERE name = '%2'; "
                          "UPDATE sqlite_master SET rootpage = %3 WHERE name = 'sqlite_autoindex_Spare_1'; "
                          "PRAGMA writable_schema = OFF;")
        .arg(spareRoot, index, root);
}

// Holds the file's write lock from a second connection until released: the store
// finds the file busy.
class WriteLockHolder {
public:
    explicit WriteLockHolder(const QString& path)
    {
        sqlite3_open(QFile::encodeName(path).constData(), &m_db);
        sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~WriteLockHolder() { release(); }
    void release()
    {
        if (!m_db)
            return;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
    }

private:
    sqlite3* m_db = nullptr;
};

// A small disk of its own, mounted on a temporary folder; isMounted() is false where
// the machine does not allow it, and tests that need it skip.
class TinyDisk {
public:
    explicit TinyDisk(const char* size = "256k")
    {
        if (!m_folder.isValid())
            return;
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                                      {"-t", "tmpfs", "-o", QStringLiteral("size=%1").arg(size), "tmpfs",
                                       m_folder.path()})
            == 0;
    }
    ~TinyDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {"-l", m_folder.path()});
    }
    bool isMounted() const { return m_mounted; }
    QString path() const { return m_folder.path(); }

    // Fills what is left of the disk with one file.
    void fill()
    {
        QFile filler(m_folder.filePath("filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        // Smaller pieces take the last partial block.
        const QByteArray byte(1, 'x');
        while (filler.write(byte) == 1 && filler.flush()) {
        }
    }
    void freeSpace() { QFile::remove(m_folder.filePath("filler")); }
    bool setReadOnly(bool readOnly)
    {
        return QProcess::execute(QStringLiteral("mount"),
                                 {"-o", readOnly ? QStringLiteral("remount,ro") : QStringLiteral("remount,rw"),
                                  m_folder.path()})
            == 0;
    }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
};
