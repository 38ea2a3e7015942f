#include "core/TextComparison.h"

#include <QLocale>

QCollator caseInsensitiveCollator()
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    return collator;
}

bool containsIgnoringCase(const QString& text, const QString& part)
{
    return text.contains(part, Qt::CaseInsensitive);
}
