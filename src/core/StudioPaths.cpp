/*
 * Builds the paths of the data folder, the store file inside it and the settings file from Qt's
 * standard locations, composing names only and creating nothing on disk.
 */
#include "core/StudioPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace StudioPaths {

QString applicationSupportFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("com.wendlebrook.studio"));
}

QString storeFile()
{
    return QDir(applicationSupportFolder()).filePath(QStringLiteral("default.store"));
}

QString settingsFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("com.wendlebrook.studio.conf"));
}

} // namespace StudioPaths
