// A first start's new store: made and committed whole under a name of its own beside the
// store's path, where no other program looks for a store, before it takes the store's name.

#include "store/StoreContext.h"

#include "store/WriteAheadLogCheck.h"

#include <QFile>
#include <QFileInfo>

QString StoreContext::storeMadeAsidePath(const QString& path)
{
    return path + QStringLiteral(".new");
}

void StoreContext::removeStoreMadeAside(const QString& path)
{
    // The file and the companions SQLite may have left beside it.
    const QString aside = storeMadeAsidePath(path);
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(aside + suffix);
}

StoreFileAsLeft::Now StoreContext::makeStoreAside(const StoreSchema& schema)
{
    const QString aside = storeMadeAsidePath(m_path);
    removeStoreMadeAside(m_path);
    std::optional<StoreFileAsLeft::Now> made;
    try {
        openDatabase(aside);
        prepareSchema(true, schema.version, schema);
        // The last connection's close writes the log into the file and removes it: the
        // file alone then holds the whole store.
        closeConnection(true);
        if (QFileInfo(aside + QStringLiteral("-wal")).size() > logHeaderBytes) {
            throw StoreError(QStringLiteral("The store “%1” could not be made: its first save could not be written "
                                            "into the file.")
                                 .arg(m_path));
        }
        made = StoreFileAsLeft::lookAt(aside);
        if (!made)
            throw StoreError(QStringLiteral("The store “%1” could not be made.").arg(m_path));
    } catch (...) {
        closeConnection(false);
        removeStoreMadeAside(m_path);
        throw;
    }
    return *made;
}

