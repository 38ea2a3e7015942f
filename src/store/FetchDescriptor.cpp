#include "store/FetchDescriptor.h"

namespace StoreSorting {

int compareText(const QString& a, const QString& b)
{
    // Built once: the store is used from the main thread only.
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    return collator.compare(a, b);
}

} // namespace StoreSorting
