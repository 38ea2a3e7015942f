#pragma once

// How the library cuts a text into words, for the duplicate review and the search:
// lower-cased with the default Unicode mapping (no locale), cut at every character
// that is no letter, combining mark or number of any script, empty pieces dropped.

#include <QString>
#include <QStringList>

namespace TemplateWords {

QStringList words(const QString& text);

// The words joined with single spaces: "Bride-to-Be  Tumbler!" gives "bride to be tumbler".
QString normalized(const QString& text);

} // namespace TemplateWords
