#pragma once

// A query over one record type: an optional predicate and sort descriptors
// applied in turn (the first that tells two records apart decides). Queries run
// over the context's records in memory, so unsaved changes are always seen.

#include <QCollator>
#include <QDateTime>
#include <QString>

#include <compare>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

enum class SortOrder { forward, reverse };

namespace StoreSorting {
// Text as people sort it: by the current locale, ignoring letter case, digits by value.
int compareText(const QString& a, const QString& b);
// The same ordering as a key made once per text, for sorting many records: keys
// compare as compareText compares their texts.
QCollatorSortKey textSortKey(const QString& text);

template <typename V>
int compareValues(const V& a, const V& b)
{
    if constexpr (std::is_same_v<V, QString>) {
        return compareText(a, b);
    } else if constexpr (std::is_same_v<V, bool>) {
        return int(a) - int(b);
    } else if constexpr (requires { a.has_value(); }) {
        // No value sorts before any value.
        if (!a.has_value() || !b.has_value())
            return int(a.has_value()) - int(b.has_value());
        return compareValues(*a, *b);
    } else {
        return a < b ? -1 : (b < a ? 1 : 0);
    }
}
} // namespace StoreSorting

template <typename T>
struct SortDescriptor {
    std::function<int(const T&, const T&)> compare;

    // Sorts by the value a member function returns (a stored field or a derived value).
    template <typename R>
    static SortDescriptor by(R (T::*getter)() const, SortOrder order = SortOrder::forward)
    {
        using V = std::remove_cvref_t<R>;
        return SortDescriptor{[getter, order](const T& a, const T& b) {
            const int result = StoreSorting::compareValues<V>((a.*getter)(), (b.*getter)());
            return order == SortOrder::forward ? result : -result;
        }};
    }
};

template <typename T>
struct FetchDescriptor {
    std::function<bool(const T&)> predicate = {};
    std::vector<SortDescriptor<T>> sortBy = {};
};
