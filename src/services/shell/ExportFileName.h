#pragma once

#include <QString>

// A suggested export file name built from a record's name or number: every "/", ":"
// and space becomes "-"; nothing else changes.
inline QString exportFileStem(const QString& name)
{
    QString stem = name;
    stem.replace(u'/', u'-');
    stem.replace(u':', u'-');
    stem.replace(u' ', u'-');
    return stem;
}
