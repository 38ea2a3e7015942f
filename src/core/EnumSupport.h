#pragma once

// Enumerations stored as their raw text. Each enumeration specialises EnumCases
// with its table of cases in declaration order; the free functions below give
// every enumeration the same raw-text conversion, list of cases and display name.

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

template <typename E>
struct EnumCases; // specialise: static constexpr std::array<std::pair<E, const char*>, N> table

// The raw texts in declaration order, converted once: typed accessors run in every
// sort and filter, so they must not allocate.
template <typename E>
const std::array<QString, EnumCases<E>::table.size()>& rawTexts()
{
    static const auto texts = [] {
        std::array<QString, EnumCases<E>::table.size()> result;
        for (std::size_t i = 0; i < result.size(); ++i)
            result[i] = QString::fromUtf8(EnumCases<E>::table[i].second);
        return result;
    }();
    return texts;
}

template <typename E>
QString rawValue(E value)
{
    const auto& table = EnumCases<E>::table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].first == value)
            return rawTexts<E>()[i];
    }
    return QString();
}

// Exact match: letter case and spaces count, nothing is trimmed. An enumeration whose
// EnumCases declares `static constexpr bool canonicalEquivalence = true` also matches a
// text that differs from a raw text only in how its characters are composed ("e" and a
// combining accent against "é"); its raw texts are written composed (NFC).
template <typename E>
std::optional<E> fromRawValue(const QString& text)
{
    const auto& texts = rawTexts<E>();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (text == texts[i])
            return EnumCases<E>::table[i].first;
    }
    if constexpr (requires { EnumCases<E>::canonicalEquivalence; }) {
        if constexpr (EnumCases<E>::canonicalEquivalence) {
            const QString composed = text.normalized(QString::NormalizationForm_C);
            if (composed != text)
                return fromRawValue<E>(composed);
        }
    }
    return std::nullopt;
}

template <typename E>
std::vector<E> allCases()
{
    std::vector<E> cases;
    cases.reserve(EnumCases<E>::table.size());
    for (const auto& entry : EnumCases<E>::table)
        cases.push_back(entry.first);
    return cases;
}

// Where the raw text is the display title, the display name is the raw text.
// Enumerations with a separate display name overload displayName for themselves.
template <typename E>
QString displayName(E value)
{
    return rawValue(value);
}

// The typed view of a stored raw text: the matching case, or the record's fallback.
// Reading never writes the fallback back.
template <typename E>
E enumValueOr(const QString& text, E fallback)
{
    return fromRawValue<E>(text).value_or(fallback);
}
