#pragma once

#include <QFileInfo>
#include <QString>

// Whether anything at all stands at the path: a file, a folder, or a symbolic link,
// also one whose target is gone. Code that must never write over or into something
// that exists asks this, not QFileInfo::exists, which follows links.
inline bool somethingExistsAt(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}
