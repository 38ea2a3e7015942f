#pragma once

// Lengths the owner sees: user-perceived characters (grapheme clusters), so that a
// cut never splits an accented letter, an emoji or a flag.

#include <QString>

// The first `count` user-perceived characters of the text; the whole text when it has
// no more than that.
QString leadingCharacters(const QString& text, int count);

// The same, keeping also within `utf8Bytes` bytes of UTF-8 (a file name's limit is
// counted in bytes).
QString leadingCharacters(const QString& text, int count, qsizetype utf8Bytes);

// The first `count` user-perceived characters, cut back to the last white space
// within them so that no word is split, trailing white space dropped. A cut that
// already falls between two words keeps all of them; a first word longer than
// `count` is cut inside it, as there is nothing before it to keep.
QString leadingWholeWords(const QString& text, int count);
