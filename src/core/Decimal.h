#pragma once

#include <QString>
#include <QMetaType>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

// Exact base-10 number for money, quantities and percentages (IEEE 754 decimal128).
// Arithmetic rounds inexact results to 34 significant digits, ties away from zero.
// Negative zero never leaves the type.
class Decimal {
public:
    enum class RoundingMode {
        plain,   // to nearest, ties away from zero
        down,    // toward negative infinity
        up,      // toward positive infinity
        bankers, // to nearest, ties to even
    };

    Decimal();                       // zero
    Decimal(int value);              // NOLINT(google-explicit-constructor): literals read naturally
    Decimal(std::int64_t value);     // NOLINT(google-explicit-constructor)
    Decimal(long long value);        // NOLINT(google-explicit-constructor)

    static Decimal zero() { return Decimal(); }

    // Canonical text only: optional '-' (or '+'), digits, optional '.' and digits ("12.5", "-0.25").
    // Also accepts an exponent ("1e-3"). No spaces, no ".5" or "5.", nothing beyond the decimal
    // range; more than 34 significant digits round ties away from zero. Used for the store and JSON numbers.
    static std::optional<Decimal> fromCanonicalText(std::string_view text);
    static std::optional<Decimal> fromCanonicalText(const QString& text);
    static std::optional<Decimal> fromCanonicalText(const char* text) { return fromCanonicalText(std::string_view(text)); }

    // Exact value of a binary double's shortest round-trip text; for tests and seeds.
    static Decimal fromDouble(double value);

    // Builds coefficient x 10^-scale exactly (12345, 2 gives 123.45).
    static Decimal fromScaled(std::int64_t coefficient, int scale);

    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator*(const Decimal& other) const;
    // Division by zero gives zero: callers guard every division they care about.
    Decimal operator/(const Decimal& other) const;
    Decimal operator-() const;
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }
    Decimal& operator/=(const Decimal& other) { return *this = *this / other; }

    bool operator==(const Decimal& other) const;
    std::strong_ordering operator<=>(const Decimal& other) const;

    bool isZero() const;
    bool isNegative() const; // strictly below zero
    // How many digits the magnitude has before the point (0 below one): how wide it is
    // written, found without arithmetic.
    int wholeDigits() const;

    // Rounds to `scale` digits after the point; the receiver is unchanged.
    Decimal rounded(int scale, RoundingMode mode) const;

    double doubleValue() const;

    // No exponent, no trailing fractional zeros, no trailing point ("12.5", "-2", "0.0001").
    QString toString() const;
    std::string toStdString() const;

    // Rounded to 4 places (plain), written through a double with "%.4f" in the C locale,
    // then trailing zeros and a trailing point removed.
    QString svgNumber() const;

    // The current locale's currency format in US dollars, at most two fraction digits.
    // Without a named locale (LANG unset, "C" or "POSIX") amounts read as in United
    // States English, "$1,234.50", which spreadsheets take for a number.
    QString currencyString() const;

    // Raw decimal128 words, for hashing and tests.
    std::uint64_t lowWord() const { return m_low; }
    std::uint64_t highWord() const { return m_high; }

private:
    std::uint64_t m_low = 0;
    std::uint64_t m_high = 0;

    friend struct DecimalAccess;
};

// Equal values hash alike whatever their trailing zeros (1.0 and 1).
size_t qHash(const Decimal& value, size_t seed = 0) noexcept;

// Canonical text; lets GoogleTest and debug output print values readably.
std::ostream& operator<<(std::ostream& stream, const Decimal& value);

template <>
struct std::hash<Decimal> {
    size_t operator()(const Decimal& value) const noexcept { return qHash(value); }
};

Q_DECLARE_METATYPE(Decimal)

// The ICU locale amounts of money are written and read in: the default locale, or
// United States English in place of the POSIX locale (whose "$ 1234.50", with a
// no-break space and no grouping, spreadsheets read as text).
std::string moneyLocaleName();
