/*
 * Makes names usable as file names: one function only swaps characters and keeps the length, the
 * other also collapses dots, shortens and falls back.
 */
#include "services/shell/ExportFilenames.h"

#include "core/CharacterCount.h"

#include <algorithm>

QString hyphenatedFilename(const QString& name)
{
    QString result = name;
    result.replace(u'/', u'-');
    result.replace(u':', u'-');
    result.replace(u' ', u'-');
    return result;
}

namespace {

bool isFiller(QChar c)
{
    return c == u'-' || c == u'.' || c.isSpace();
}

} // namespace

QString fittedFilenameBase(const QString& base, const QString& fallback)
{
    QString name;
    name.reserve(base.size());
    for (const QChar c : base) {
        // The dot test looks at the output built so far, so "a...b/c" becomes "a.b-c".
        if (c == u'\0' || c == u'\\' || c == u'/')
            name += u'-';
        else if (c != u'.' || !name.endsWith(u'.'))
            name += c;
    }
    const qsizetype length =
        leadingCharacters(name, int(filenameBaseCharacterLimit), filenameBaseByteLimit).size();
    // Only a cut drops trailing hyphens; an uncut "a-" keeps its own.
    if (length < name.size()) {
        name.truncate(length);
        while (name.endsWith(u'-'))
            name.chop(1);
    }
    // A dot at the end would meet the extension's dot.
    while (name.endsWith(u'.'))
        name.chop(1);
    // all_of is true for an empty range, so an empty name gives the fallback too.
    if (std::all_of(name.cbegin(), name.cend(), isFiller))
        return fallback;
    return name;
}
