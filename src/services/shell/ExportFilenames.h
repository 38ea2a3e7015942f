#pragma once

#include <QString>

// A name made fit to suggest as a file name: every "/", ":" and space becomes "-";
// nothing else changes.
QString hyphenatedFilename(const QString& name);

// The longest base a suggested file or folder name keeps before its suffixes: in
// characters as the owner counts them, and in bytes of UTF-8, so that the base with a
// suffix such as "-Cricut-Handoff-12" or ".svg" stays within the 255 bytes a file
// name may have.
constexpr qsizetype filenameBaseCharacterLimit = 100;
constexpr qsizetype filenameBaseByteLimit = 200;

// The base of a file or folder name (before its suffixes) made fit for the file
// system, the one rule every suggested name passes: NUL, "\" and "/" become "-"; each
// run of dots becomes one dot and dots at the end go, so ".." never reaches a name,
// not even before an extension; a longer base is cut to the limits above between two
// whole characters, and the hyphens left at the cut are dropped. A base with nothing
// but hyphens, dots and blanks gives `fallback`.
QString fittedFilenameBase(const QString& base, const QString& fallback);
