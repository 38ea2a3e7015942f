#include "store/FetchDescriptor.h"

#include "core/TextComparison.h"

namespace StoreSorting {

namespace {

// Built once: the store is used from the main thread only.
const QCollator& textCollator()
{
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    return collator;
}

} // namespace

int compareText(const QString& a, const QString& b)
{
    return textCollator().compare(a, b);
}

QCollatorSortKey textSortKey(const QString& text)
{
    static SortKeyMemo memo(textCollator());
    return memo.key(text);
}

} // namespace StoreSorting
