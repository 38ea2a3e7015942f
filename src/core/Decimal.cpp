/*
 * Holds a number as the two words of a decimal128 value: each operation unpacks them into the BID
 * library's type, calls the library and packs the result again. Results of parsing, building and
 * arithmetic pass through DecimalAccess::make, which drops NaN, infinity and negative zero;
 * comparison, sign tests and hashing rely on that. One number can have several encodings (1 and
 * 1.0), so equality, hashing and text go by value, not by words. Short plain text is encoded
 * directly, other text by the library's parser. Currency text goes through ICU.
 */
#include "Decimal.h"

#include "core/IcuNumberFormat.h"

#include <QHashFunctions>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <ostream>

#include <unicode/uloc.h>
#include <unicode/unum.h>

// The BID headers define many short macros; keep them to this file.
#include <bid_conf.h>
#include <bid_functions.h>

namespace {

using u128 = unsigned __int128;

constexpr std::uint64_t kSignBit = std::uint64_t(1) << 63;
constexpr std::uint64_t kSpecialMask = std::uint64_t(0x78) << 56; // infinity or NaN
constexpr std::uint64_t kSteeringMask = std::uint64_t(0x60) << 56;
// The stored exponent is the true one plus this bias, so stored 0 to 12287 means -6176 to 6111.
constexpr int kExponentBias = 6176;
constexpr int kMinExponent = -kExponentBias;
constexpr int kMaxExponent = 12287 - kExponentBias;
constexpr std::uint64_t kHighCoefficientMask = (std::uint64_t(1) << 49) - 1;

// Largest valid decimal128 coefficient, 10^34 - 1.
constexpr u128 kMaxCoefficient = u128(0x0001ED09BEAD87C0ULL) << 64 | u128(0x378D8E63FFFFFFFFULL);

constexpr _IDEC_round kArithmeticRounding = BID_ROUNDING_TIES_AWAY;

// Sign, coefficient and power of ten of a finite value. Not unique: 12.5 is 125 with exponent -1
// or 1250 with exponent -2.
struct Parts {
    bool negative = false;
    u128 coefficient = 0;
    int exponent = 0;
};

// Builds a finite value from its parts; the caller keeps the coefficient
// below 10^34 and the exponent in range.
BID_UINT128 compose(bool negative, u128 coefficient, int exponent)
{
    // 12.5 comes in as coefficient 125, exponent -1: the low word is 125 and the high word holds
    // 6175 from bit 49 up. Nothing is checked, so an exponent out of range would spill into the
    // sign bit or wrap.
    BID_UINT128 result;
    result.w[0] = std::uint64_t(coefficient);
    result.w[1] = (negative ? kSignBit : 0)
        | (std::uint64_t(exponent + kExponentBias) << 49)
        | (std::uint64_t(coefficient >> 64) & kHighCoefficientMask);
    return result;
}

// Splits a finite value. Non-canonical encodings (coefficient of 10^34 or
// more) mean zero, as in the library.
Parts decompose(const BID_UINT128& value)
{
    Parts parts;
    const std::uint64_t high = value.w[1];
    parts.negative = (high & kSignBit) != 0;
    // With both steering bits set the exponent sits two bits lower and the coefficient would be at
    // least 2^113, which is above 10^34 - 1. Such a value is therefore zero, and only its exponent
    // is read.
    if ((high & kSteeringMask) == kSteeringMask) {
        parts.exponent = int((high >> 47) & 0x3FFF) - kExponentBias;
        parts.coefficient = 0;
        return parts;
    }
    parts.exponent = int((high >> 49) & 0x3FFF) - kExponentBias;
    parts.coefficient = u128(high & kHighCoefficientMask) << 64 | value.w[0];
    if (parts.coefficient > kMaxCoefficient)
        parts.coefficient = 0;
    return parts;
}

// Must be asked of a raw library result, before make: afterwards a failure can't be told from a
// true zero. decompose doesn't test for it and expects a finite value.
bool isSpecial(const BID_UINT128& value)
{
    return (value.w[1] & kSpecialMask) == kSpecialMask;
}

// Every value leaving the type goes through here: negative zero becomes zero,
// and the out-of-range results (overflow past 10^6144) become zero as well so
// that NaN and infinity never appear.
BID_UINT128 finish(BID_UINT128 value)
{
    if (isSpecial(value))
        return compose(false, 0, 0);
    if ((value.w[1] & kSignBit) && bid128_isZero(value))
        value.w[1] &= ~kSignBit;
    return value;
}

_IDEC_round bidMode(Decimal::RoundingMode mode)
{
    switch (mode) {
    case Decimal::RoundingMode::plain:
        return BID_ROUNDING_TIES_AWAY;
    case Decimal::RoundingMode::down:
        return BID_ROUNDING_DOWN;
    case Decimal::RoundingMode::up:
        return BID_ROUNDING_UP;
    case Decimal::RoundingMode::bankers:
        return BID_ROUNDING_TO_NEAREST;
    }
    // Reached only by a value outside the enumeration.
    return BID_ROUNDING_TIES_AWAY;
}

// Decimal digits of a coefficient, most significant first, no leading zeros.
std::string coefficientDigits(u128 coefficient)
{
    // The loop below writes nothing for zero, so zero needs its own answer.
    if (coefficient == 0)
        return "0";
    // A 128-bit number has at most 39 digits; they are filled in from the back, as the remainders
    // come lowest digit first.
    char buffer[40];
    char* end = buffer + sizeof buffer;
    char* p = end;
    while (coefficient != 0) {
        *--p = char('0' + int(coefficient % 10));
        coefficient /= 10;
    }
    return std::string(p, end);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// The bridge between the private words and the library's type. It stays outside the unnamed
// namespace because the header befriends it by this name; inside, it would be another type without
// access.
struct DecimalAccess {
    static BID_UINT128 bits(const Decimal& value)
    {
        BID_UINT128 result;
        result.w[0] = value.m_low;
        result.w[1] = value.m_high;
        return result;
    }

    static Decimal make(const BID_UINT128& bits)
    {
        const BID_UINT128 clean = finish(bits);
        Decimal result;
        result.m_low = clean.w[0];
        result.m_high = clean.w[1];
        return result;
    }

    // Parses text already known to be ASCII. Plain texts with up to 19
    // significant digits are encoded directly: opening a store parses
    // hundreds of thousands of them.
    static std::optional<Decimal> parse(std::string_view text)
    {
        std::size_t i = 0;
        const std::size_t n = text.size();
        bool negative = false;
        if (i < n && (text[i] == '-' || text[i] == '+')) {
            negative = text[i] == '-';
            ++i;
        }

        std::uint64_t coefficient = 0;
        int significantDigits = 0;
        int fractionDigits = 0;

        const std::size_t integerStart = i;
        for (; i < n && isDigit(text[i]); ++i) {
            if (significantDigits > 0 || text[i] != '0') {
                ++significantDigits;
                // Nineteen digits always fit in 64 bits, a twentieth may not. The count goes on so
                // that the longer text is sent to the library below, and the cut-off coefficient
                // is then not used.
                if (significantDigits <= 19)
                    coefficient = coefficient * 10 + std::uint64_t(text[i] - '0');
            }
        }
        if (i == integerStart)
            return std::nullopt;

        if (i < n && text[i] == '.') {
            ++i;
            const std::size_t fractionStart = i;
            for (; i < n && isDigit(text[i]); ++i) {
                // Leading zeros count here though they are not significant: "0.05" gives
                // coefficient 5 with two fraction digits, so 5 x 10^-2.
                ++fractionDigits;
                if (significantDigits > 0 || text[i] != '0') {
                    ++significantDigits;
                    if (significantDigits <= 19)
                        coefficient = coefficient * 10 + std::uint64_t(text[i] - '0');
                }
            }
            if (i == fractionStart)
                return std::nullopt;
        }

        bool hasExponent = false;
        if (i < n && (text[i] == 'e' || text[i] == 'E')) {
            hasExponent = true;
            ++i;
            if (i < n && (text[i] == '-' || text[i] == '+'))
                ++i;
            const std::size_t exponentStart = i;
            for (; i < n && isDigit(text[i]); ++i) {
            }
            // Longer exponents are far outside the decimal range; refuse
            // them rather than let the library's exponent arithmetic wrap.
            if (i == exponentStart || i - exponentStart > 5)
                return std::nullopt;
        }
        if (i != n)
            return std::nullopt;

        // "12.50" becomes 1250 x 10^-2, trailing zero kept. "-0" is composed with its sign, which
        // make then clears.
        if (!hasExponent && significantDigits <= 19 && fractionDigits <= -kMinExponent)
            return make(compose(negative, coefficient, -fractionDigits));

        // Texts with an exponent or more digits: the library rounds to 34
        // digits and checks the range.
        std::string terminated(text);
        _IDEC_flags flags = 0;
        // The library reads up to a terminating null, which a string_view need not have; hence the
        // copy.
        const BID_UINT128 parsed = bid128_from_string(terminated.data(), kArithmeticRounding, &flags);
        // A text such as "1e9999" comes back as infinity. It is refused here because make would
        // turn it into zero.
        if (isSpecial(parsed))
            return std::nullopt;
        return make(parsed);
    }
};

namespace {

BID_UINT128 bits(const Decimal& value)
{
    return DecimalAccess::bits(value);
}

Decimal make(const BID_UINT128& value)
{
    return DecimalAccess::make(value);
}

Decimal fromSignedInteger(long long value)
{
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the lowest value defined: its magnitude, 2^63, doesn't
    // fit in a signed 64-bit integer.
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(value) : std::uint64_t(value);
    return make(compose(negative, magnitude, 0));
}

} // namespace

// Both words zero mean coefficient 0 with exponent -6176, while Decimal(0) has exponent 0. The
// words differ, yet the two compare equal and hash alike.
Decimal::Decimal() = default;

Decimal::Decimal(int value)
    : Decimal(static_cast<long long>(value))
{
}

// Declared beside the long long overload, so the two types must be distinct on the platform;
// either then matches exactly instead of being ambiguous.
Decimal::Decimal(std::int64_t value)
    : Decimal(static_cast<long long>(value))
{
}

Decimal::Decimal(long long value)
{
    const Decimal built = fromSignedInteger(value);
    m_low = built.m_low;
    m_high = built.m_high;
}

std::optional<Decimal> Decimal::fromCanonicalText(std::string_view text)
{
    return DecimalAccess::parse(text);
}

std::optional<Decimal> Decimal::fromCanonicalText(const QString& text)
{
    // Valid texts are short and ASCII; copy without allocating.
    std::array<char, 64> buffer;
    if (text.size() <= qsizetype(buffer.size())) {
        const QChar* chars = text.constData();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t unit = chars[i].unicode();
            // Tested before narrowing to char, which would keep only the low byte: U+0131 would
            // pass as the digit '1'.
            if (unit > 0x7F)
                return std::nullopt;
            buffer[std::size_t(i)] = char(unit);
        }
        return DecimalAccess::parse(std::string_view(buffer.data(), std::size_t(text.size())));
    }
    // Longer texts can still be valid, for instance with many fraction digits, so they get the
    // same test and a heap copy.
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
    }
    const QByteArray bytes = text.toLatin1();
    return DecimalAccess::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

Decimal Decimal::fromDouble(double value)
{
    if (!std::isfinite(value))
        return Decimal();
    std::array<char, 64> buffer;
    // Shortest text that reads back as the same double, so 0.1 becomes exactly one tenth and not
    // its long binary expansion. It may carry an exponent ("1e+23"), which parse accepts.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (result.ec != std::errc())
        return Decimal();
    return DecimalAccess::parse(std::string_view(buffer.data(), std::size_t(result.ptr - buffer.data())))
        .value_or(Decimal());
}

Decimal Decimal::fromScaled(std::int64_t coefficient, int scale)
{
    const bool negative = coefficient < 0;
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(coefficient) : std::uint64_t(coefficient);
    const long long exponent = -static_cast<long long>(scale);
    if (exponent >= kMinExponent && exponent <= kMaxExponent)
        return make(compose(negative, magnitude, int(exponent)));
    _IDEC_flags flags = 0;
    // An exponent outside the format can still be reachable by moving digits into the coefficient:
    // 1 x 10^6112 is held as 10 x 10^6111. What remains too large becomes zero in make.
    return make(bid128_scalbn(compose(negative, magnitude, 0), int(exponent), kArithmeticRounding, &flags));
}

Decimal Decimal::operator+(const Decimal& other) const
{
    // The library call needs a place for its status flags; here, as in the other operators, they
    // are not read. An overflow shows only as infinity, which make turns into zero.
    _IDEC_flags flags = 0;
    return make(bid128_add(bits(*this), bits(other), kArithmeticRounding, &flags));
}

Decimal Decimal::operator-(const Decimal& other) const
{
    _IDEC_flags flags = 0;
    return make(bid128_sub(bits(*this), bits(other), kArithmeticRounding, &flags));
}

Decimal Decimal::operator*(const Decimal& other) const
{
    _IDEC_flags flags = 0;
    return make(bid128_mul(bits(*this), bits(other), kArithmeticRounding, &flags));
}

Decimal Decimal::operator/(const Decimal& other) const
{
    // Infinity or NaN from the library would become zero in make as well; the test settles it
    // before the call.
    if (other.isZero())
        return Decimal();
    _IDEC_flags flags = 0;
    return make(bid128_div(bits(*this), bits(other), kArithmeticRounding, &flags));
}

Decimal Decimal::operator-() const
{
    // Negating zero sets its sign bit; make clears it again.
    return make(bid128_negate(bits(*this)));
}

bool Decimal::operator==(const Decimal& other) const
{
    // Identical words are equal at once, which holds only because NaN is never stored. Different
    // words prove nothing: 1 is coefficient 1 with exponent 0, 1.0 is 10 with exponent -1, so the
    // library compares the values.
    if (m_low == other.m_low && m_high == other.m_high)
        return true;
    _IDEC_flags flags = 0;
    return bid128_quiet_equal(bits(*this), bits(other), &flags) != 0;
}

std::strong_ordering Decimal::operator<=>(const Decimal& other) const
{
    if (*this == other)
        return std::strong_ordering::equal;
    _IDEC_flags flags = 0;
    // With equality ruled out and no NaN in the type, not less can only mean greater.
    return bid128_quiet_less(bits(*this), bits(other), &flags) ? std::strong_ordering::less
                                                               : std::strong_ordering::greater;
}

bool Decimal::isZero() const
{
    // Zero has many encodings: "0.00" keeps exponent -2, so comparing the words with 0 would miss
    // it.
    return bid128_isZero(bits(*this)) != 0;
}

bool Decimal::isNegative() const
{
    // No zero leaves the type with its sign set (finish): the sign alone tells.
    return (m_high & kSignBit) != 0;
}

int Decimal::wholeDigits() const
{
    constexpr std::array<std::uint64_t, 20> powers = [] {
        std::array<std::uint64_t, 20> table{};
        std::uint64_t power = 1;
        for (std::uint64_t& entry : table) {
            entry = power;
            // After 10^19 is stored the last multiplication wraps, which is defined for unsigned
            // numbers, and the result is never used.
            power *= 10;
        }
        return table;
    }();
    const Parts parts = decompose(bits(*this));
    if (parts.coefficient == 0)
        return 0;
    // The coefficient's digits: nineteen for each step down to one word, then the powers
    // of ten the word reaches.
    int digits = 0;
    u128 rest = parts.coefficient;
    while (rest >> 64 != 0) {
        // Anything above 64 bits exceeds 10^19, so the quotient is at least 1 and exactly nineteen
        // digits go. A 34-digit coefficient needs one pass and leaves fifteen.
        rest /= u128(powers[19]);
        digits += 19;
    }
    const auto word = std::uint64_t(rest);
    int wordDigits = 1;
    // The size test ends the count at 20, the most digits a 64-bit word can have; without it the
    // index would run past the table.
    while (wordDigits < int(powers.size()) && word >= powers[std::size_t(wordDigits)])
        ++wordDigits;
    digits += wordDigits;
    // 123.45 is 12345 with exponent -2: 5 - 2 = 3. 0.05 gives 1 - 2 = -1, raised to 0. 5 x 10^3
    // gives 4.
    return std::max(0, digits + parts.exponent);
}

Decimal Decimal::rounded(int scale, RoundingMode mode) const
{
    // Widened before the sign changes, as the lowest int has no positive counterpart. A negative
    // scale rounds left of the point: 1250 at scale -2 in plain mode gives 13 x 10^2.
    const long long exponent = -static_cast<long long>(scale);
    if (exponent < kMinExponent || exponent > kMaxExponent)
        return *this;
    _IDEC_flags flags = 0;
    // Quantize takes only the exponent from its second operand; the coefficient 1 there is a
    // placeholder. 2.345 at scale 2 gives 2.35 in plain mode and 2.34 in bankers; -2.341 gives
    // -2.35 in down mode.
    const BID_UINT128 result = bid128_quantize(bits(*this), compose(false, 1, int(exponent)), bidMode(mode), &flags);
    // Quantize fails only when the value already has no more than `scale`
    // fraction digits but padding it would exceed 34 digits: nothing to round.
    if (isSpecial(result))
        return *this;
    return make(result);
}

double Decimal::doubleValue() const
{
    _IDEC_flags flags = 0;
    return bid128_to_binary64(bits(*this), BID_ROUNDING_TO_NEAREST, &flags);
}

std::string Decimal::toStdString() const
{
    const Parts parts = decompose(bits(*this));
    // Returned before the exponent is looked at, so 0.00 also reads "0".
    if (parts.coefficient == 0)
        return "0";

    std::string digits = coefficientDigits(parts.coefficient);
    int exponent = parts.exponent;
    std::size_t length = digits.size();
    // Only zeros after the point go: 1250 with exponent -2 becomes 125 with exponent -1, while 100
    // with exponent 0 stays whole. The first digit is never zero, so the length can't reach 0.
    while (exponent < 0 && digits[length - 1] == '0') {
        --length;
        ++exponent;
    }
    digits.resize(length);

    std::string text;
    if (parts.negative)
        text += '-';
    if (exponent >= 0) {
        text += digits;
        text.append(std::size_t(exponent), '0');
    } else {
        const std::size_t fraction = std::size_t(-exponent);
        // 125 with one fraction digit splits into "12" and "5". With no digit left for the whole
        // part a zero stands in: 5 with four fraction digits takes three padding zeros, "0.0005".
        if (digits.size() > fraction) {
            text.append(digits, 0, digits.size() - fraction);
            text += '.';
            text.append(digits, digits.size() - fraction, std::string::npos);
        } else {
            text += "0.";
            text.append(fraction - digits.size(), '0');
            text += digits;
        }
    }
    return text;
}

QString Decimal::toString() const
{
    return QString::fromLatin1(toStdString());
}

QString Decimal::svgNumber() const
{
    // Rounding happens in decimal, where a tie is exact: 0.00005 becomes 0.0001. Its double may
    // lie slightly to either side, which would leave the outcome to chance.
    double value = rounded(4, RoundingMode::plain).doubleValue();
    if (value == 0)
        value = 0; // never "-0"
    // Fixed notation of the largest double needs 309 digits plus the fraction.
    std::array<char, 400> buffer;
    // Unlike printf, to_chars ignores the locale, so the separator is a point in every language.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 4);
    if (result.ec != std::errc())
        return QStringLiteral("0");
    std::string_view text(buffer.data(), std::size_t(result.ptr - buffer.data()));
    if (text.find('.') != std::string_view::npos) {
        // The loop stops at the point at the latest, so zeros of the whole part stay: "100.0000"
        // becomes "100", "2.5000" becomes "2.5".
        while (text.back() == '0')
            text.remove_suffix(1);
        if (text.back() == '.')
            text.remove_suffix(1);
    }
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

std::string moneyLocaleName()
{
    const char* defaultLocale = uloc_getDefault();
    char language[ULOC_LANG_CAPACITY] = {};
    char variant[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLanguage(defaultLocale, language, sizeof language, &status);
    // ICU calls return without doing anything when handed a failed status, so an error from the
    // first call must not reach the second.
    status = U_ZERO_ERROR;
    // The variant is needed because the language of en_US_POSIX is plain "en", the same as for an
    // ordinary English locale.
    uloc_getVariant(defaultLocale, variant, sizeof variant, &status);
    const std::string lang(language);
    // LANG unset, "C" and "POSIX" reach ICU as en_US_POSIX; the bare names and the
    // root locale are taken the same way should they ever arrive.
    if (lang.empty() || lang == "c" || lang == "posix" || lang == "und" || std::string(variant) == "POSIX")
        return "en_US";
    return defaultLocale;
}

QString Decimal::currencyString() const
{
    // Built on the first call and shared by later ones; it is const, so nothing a call does can
    // alter it for the next.
    static const NumberFormatSettings dollars = [] {
        NumberFormatSettings settings;
        settings.style = UNUM_CURRENCY;
        settings.currencyCode = u"USD";
        settings.maxFractionDigits = 2;
        return settings;
    }();
    const QString text = formatExactly(localeNumberFormat(dollars), *this);
    return text.isEmpty() ? QStringLiteral("$0.00") : text;
}

size_t qHash(const Decimal& value, size_t seed) noexcept
{
    // Hash the value with trailing zeros removed, so equal values agree.
    BID_UINT128 raw;
    raw.w[0] = value.lowWord();
    raw.w[1] = value.highWord();
    Parts parts = decompose(raw);
    // Zero must leave here: 0 % 10 is 0, so the loop below would never end. It also gives zeros
    // with different exponents one hash.
    if (parts.coefficient == 0)
        return qHashMulti(seed, 0);
    // 1.0 arrives as 10 with exponent -1 and 1 as 1 with exponent 0; both end as 1 with exponent
    // 0. This has to stay in step with operator==, or equal keys would be lost in a hash table.
    while (parts.coefficient % 10 == 0) {
        parts.coefficient /= 10;
        ++parts.exponent;
    }
    return qHashMulti(seed, parts.negative, std::uint64_t(parts.coefficient),
                      std::uint64_t(parts.coefficient >> 64), parts.exponent);
}

std::ostream& operator<<(std::ostream& stream, const Decimal& value)
{
    return stream << value.toStdString();
}
