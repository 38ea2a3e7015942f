/*
 * Holds JSON values as a tree, reads them from UTF-8 and writes them back in a compact or a
 * sorted, indented form. Numbers are kept as text from parsing to writing and become decimals only
 * when asked for, so their digits are not passed through a double. An object stores its keys and
 * its items in two parallel lists, which lookup, comparison and both writers walk by the same
 * index. Reading goes through a builder that collects the parser's events and yields a tree only
 * if the whole input was accepted.
 */
#include "core/Json.h"

#include "core/UuidText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <charconv>
#include <numeric>
#include <string>

// --- Values ---

JsonValue JsonValue::fromBool(bool value)
{
    JsonValue result;
    result.m_type = Type::boolean;
    result.m_bool = value;
    return result;
}

JsonValue JsonValue::fromDecimal(const Decimal& value)
{
    JsonValue result;
    result.m_type = Type::number;
    result.m_number = value.toString().toLatin1();
    return result;
}

// NaN and the infinities have no JSON spelling and become null. The comparison with zero also
// catches -0.0, which would otherwise be written as "-0". Without a precision, to_chars gives the
// shortest digits that read back as the same double, so 0.1 is stored as "0.1".
JsonValue JsonValue::fromDouble(double value)
{
    JsonValue result;
    if (!std::isfinite(value))
        return result;
    // Plain notation of the largest double needs 309 digits; the shortest form of any
    // other has at most 17 significant digits after its leading zeros.
    std::array<char, 400> buffer;
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value == 0 ? 0.0 : value,
                                       std::chars_format::fixed);
    result.m_type = Type::number;
    result.m_number = QByteArray(buffer.data(), qsizetype(written.ptr - buffer.data()));
    return result;
}

JsonValue JsonValue::fromInteger(std::int64_t value)
{
    JsonValue result;
    result.m_type = Type::number;
    result.m_number = QByteArray::number(qlonglong(value));
    return result;
}

JsonValue JsonValue::fromString(const QString& value)
{
    JsonValue result;
    result.m_type = Type::string;
    result.m_string = value;
    return result;
}

JsonValue JsonValue::fromUuid(const QUuid& value)
{
    return fromString(UuidText::write(value));
}

JsonValue JsonValue::array()
{
    JsonValue result;
    result.m_type = Type::array;
    return result;
}

JsonValue JsonValue::object()
{
    JsonValue result;
    result.m_type = Type::object;
    return result;
}

std::optional<bool> JsonValue::toBool() const
{
    if (m_type != Type::boolean)
        return std::nullopt;
    return m_bool;
}

std::optional<Decimal> JsonValue::toDecimal() const
{
    if (m_type != Type::number)
        return std::nullopt;
    return Decimal::fromCanonicalText(std::string_view(m_number.constData(), std::size_t(m_number.size())));
}

std::optional<std::int64_t> JsonValue::toInteger() const
{
    const std::optional<Decimal> value = toDecimal();
    // Rounding to no decimals must leave the number unchanged, so 2.5 gives nothing instead of
    // being cut to 2.
    if (!value || value->rounded(0, Decimal::RoundingMode::down) != *value)
        return std::nullopt;
    const std::string text = value->toStdString();
    std::int64_t result = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    // A value beyond 64 bits sets the error, and any text left after the digits also refuses the
    // number.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return result;
}

std::optional<QString> JsonValue::toString() const
{
    if (m_type != Type::string)
        return std::nullopt;
    return m_string;
}

// A linear search, comparing keys exactly. The pointer leads into this object's own items, so
// adding a member afterwards can leave it dangling.
const JsonValue* JsonValue::member(QStringView key) const
{
    if (m_type != Type::object)
        return nullptr;
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        if (m_keys.at(i) == key)
            return &m_items[std::size_t(i)];
    }
    return nullptr;
}

// A missing key, a null and a value of another type all give nothing, here and in the typed
// lookups below; a caller that must tell them apart uses member().
std::optional<QString> JsonValue::stringMember(QStringView key) const
{
    const JsonValue* value = member(key);
    return value ? value->toString() : std::nullopt;
}

std::optional<Decimal> JsonValue::decimalMember(QStringView key) const
{
    const JsonValue* value = member(key);
    return value ? value->toDecimal() : std::nullopt;
}

std::optional<bool> JsonValue::boolMember(QStringView key) const
{
    const JsonValue* value = member(key);
    return value ? value->toBool() : std::nullopt;
}


std::optional<QUuid> JsonValue::uuidMember(QStringView key) const
{
    const std::optional<QString> text = stringMember(key);
    return text ? UuidText::read(*text) : std::nullopt;
}

// All or nothing: one item that is not a string refuses the whole list. An empty array gives an
// empty list, which differs from no list at all.
std::optional<QStringList> JsonValue::stringListMember(QStringView key) const
{
    const JsonValue* value = member(key);
    if (!value || !value->isArray())
        return std::nullopt;
    QStringList result;
    result.reserve(value->size());
    for (const JsonValue& item : value->items()) {
        if (!item.isString())
            return std::nullopt;
        result.append(item.m_string);
    }
    return result;
}

// For arrays only: no key is added, so on an object the keys and items would stop lining up.
JsonValue& JsonValue::append(JsonValue item)
{
    m_items.push_back(std::move(item));
    return *this;
}

// Keeps keys unique. A repeated key replaces the value but holds its first position, so reading
// {"a":1,"b":2,"a":3} gives a as 3, followed by b as 2.
JsonValue& JsonValue::insert(const QString& key, JsonValue value)
{
    const qsizetype existing = m_keys.indexOf(key);
    if (existing >= 0) {
        m_items[std::size_t(existing)] = std::move(value);
    } else {
        m_keys.append(key);
        m_items.push_back(std::move(value));
    }
    return *this;
}

bool JsonValue::operator==(const JsonValue& other) const
{
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case Type::null:
        return true;
    case Type::boolean:
        return m_bool == other.m_bool;
    case Type::number: {
        // Compared by value, so 1.0 equals 1 although their texts differ. The texts decide only
        // when either one cannot be read as a decimal.
        const std::optional<Decimal> mine = toDecimal();
        const std::optional<Decimal> theirs = other.toDecimal();
        if (mine && theirs)
            return *mine == *theirs;
        return m_number == other.m_number;
    }
    case Type::string:
        return m_string == other.m_string;
    case Type::array:
        return m_items == other.m_items;
    case Type::object:
        // Members are unordered: the same keys with equal values.
        if (m_keys.size() != other.m_keys.size())
            return false;
        // With equal counts and unique keys, finding each of these keys on the other side is
        // enough; nothing extra can be left over there.
        for (qsizetype i = 0; i < m_keys.size(); ++i) {
            const JsonValue* theirs = other.member(m_keys.at(i));
            if (!theirs || !(*theirs == m_items[std::size_t(i)]))
                return false;
        }
        return true;
    }
    return false;
}

// --- Reading ---

// Builds a JsonValue tree from the parser's events. Numbers arrive with their text
// (integers as exact 64-bit values), so nothing is rounded on the way.
class JsonTreeBuilder final : public nlohmann::json_sax<nlohmann::json> {
public:
    // How many containers may be open at once; one more stops the parse. This also bounds the
    // recursion of the writers and of the comparison on a parsed tree, since they go one call
    // deeper per level.
    static constexpr std::size_t maximumDepth = 512;

    bool null() override { return add(JsonValue()); }
    bool boolean(bool value) override { return add(JsonValue::fromBool(value)); }
    bool number_integer(number_integer_t value) override { return addNumber(std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override { return addNumber(std::to_string(value)); }
    // The double is ignored and the literal's text kept. Integers too large for 64 bits arrive
    // here as well, so they keep their digits too.
    bool number_float(number_float_t, const string_t& text) override { return addNumber(withPoint(text)); }
    bool string(string_t& value) override
    {
        return add(JsonValue::fromString(QString::fromUtf8(value.data(), qsizetype(value.size()))));
    }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(JsonValue::object()); }
    bool key(string_t& value) override
    {
        // The last slot belongs to the innermost open container. The value follows in a later
        // event, possibly after whole nested containers, which use slots of their own.
        m_keys.back() = QString::fromUtf8(value.data(), qsizetype(value.size()));
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(JsonValue::array()); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        // Returning false makes the parser give up and report failure instead of carrying on.
        return false;
    }

    std::optional<JsonValue> result;

private:
    // The parser hands a fraction over with the C library's decimal point, which the
    // program's locale sets ("1,35" under German): a JSON number has only digits,
    // signs, an exponent mark and its point, so anything else is the point.
    static std::string withPoint(std::string text)
    {
        for (char& c : text)
            if (!(c >= '0' && c <= '9') && c != '-' && c != '+' && c != 'e' && c != 'E')
                c = '.';
        return text;
    }

    bool addNumber(const std::string& text)
    {
        JsonValue number;
        number.m_type = JsonValue::Type::number;
        number.m_number = QByteArray(text.data(), qsizetype(text.size()));
        return add(std::move(number));
    }

    bool add(JsonValue value)
    {
        // With nothing open, the value is the document's root.
        if (m_open.empty()) {
            result = std::move(value);
            return true;
        }
        JsonValue& parent = m_open.back();
        if (parent.isObject())
            parent.insert(m_keys.back(), std::move(value));
        else
            parent.append(std::move(value));
        return true;
    }

    // Pushes onto both stacks together. An array gets a key slot it never uses, so that the last
    // key always belongs to the last container.
    bool open(JsonValue container)
    {
        if (m_open.size() >= maximumDepth)
            return false;
        m_open.push_back(std::move(container));
        m_keys.emplace_back();
        return true;
    }

    bool close()
    {
        // The container must leave the stacks before it is added, or it would be added to itself.
        // For {"a":[1]}, closing the array uncovers the object and its pending key "a", under
        // which the array is then stored.
        JsonValue done = std::move(m_open.back());
        m_open.pop_back();
        m_keys.pop_back();
        return add(std::move(done));
    }

    std::vector<JsonValue> m_open; // the containers being filled, outermost first
    std::vector<QString> m_keys;   // per open container: the key of the member being read
};

namespace Json {

// Gives nothing for malformed, empty or too deeply nested input. The final argument asks for
// strict parsing, so text after the first complete value refuses the whole input.
std::optional<JsonValue> parse(QByteArrayView utf8)
{
    // The parser stops at a NUL byte as at the end; valid JSON never holds one.
    if (utf8.contains('\0'))
        return std::nullopt;
    JsonTreeBuilder builder;
    const char* begin = utf8.data();
    const char* end = begin + utf8.size();
    bool accepted = false;
    try {
        accepted = nlohmann::json::sax_parse(begin, end, &builder, nlohmann::json::input_format_t::json, true);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!accepted || !builder.result)
        return std::nullopt;
    return std::move(builder.result);
}

// --- Writing ---

namespace {

void writeString(const QString& text, QByteArray& out)
{
    static const char hex[] = "0123456789abcdef";
    out.append('"');
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        // Plain char may be signed, which would make the bytes of non-ASCII characters negative
        // and send them into the control character branch. As unsigned they are 0x80 or more and
        // are copied through as UTF-8.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '/': out.append("\\/"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default:
            if (byte < 0x20) {
                out.append("\\u00");
                out.append(hex[byte >> 4]);
                out.append(hex[byte & 0xF]);
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
}

// Each dereference relies on the type just matched. Arrays and objects would write nothing, so
// both writers rule them out before calling this.
void writeScalar(const JsonValue& value, QByteArray& out)
{
    switch (value.type()) {
    case JsonValue::Type::null: out.append("null"); break;
    case JsonValue::Type::boolean: out.append(*value.toBool() ? "true" : "false"); break;
    case JsonValue::Type::number: out.append(value.numberText()); break;
    case JsonValue::Type::string: writeString(*value.toString(), out); break;
    default: break;
    }
}

// Members come out in the order they were inserted, so two objects that compare equal can give
// different texts.
void writeCompactTo(const JsonValue& value, QByteArray& out)
{
    if (value.isArray()) {
        out.append('[');
        for (std::size_t i = 0; i < value.items().size(); ++i) {
            if (i > 0)
                out.append(',');
            writeCompactTo(value.items()[i], out);
        }
        out.append(']');
    } else if (value.isObject()) {
        out.append('{');
        for (std::size_t i = 0; i < value.items().size(); ++i) {
            if (i > 0)
                out.append(',');
            writeString(value.keys().at(qsizetype(i)), out);
            out.append(':');
            writeCompactTo(value.items()[i], out);
        }
        out.append('}');
    } else {
        writeScalar(value, out);
    }
}

// The indent is the column of the closing bracket; the opening one continues the current line,
// after the key if there is one.
void writePrettyTo(const JsonValue& value, int indent, QByteArray& out)
{
    if (!value.isArray() && !value.isObject()) {
        writeScalar(value, out);
        return;
    }
    const char open = value.isArray() ? '[' : '{';
    const char close = value.isArray() ? ']' : '}';
    out.append(open);
    if (value.items().empty()) {
        // An empty container still spans lines: the opening bracket, a blank line, then the
        // closing bracket at its indent.
        out.append("\n\n");
        out.append(QByteArray(indent, ' '));
        out.append(close);
        return;
    }
    // Positions are sorted rather than members, which leaves the value untouched and each key
    // paired with its item. For an array the positions stay as they are, since its order carries
    // meaning.
    std::vector<std::size_t> order(value.items().size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    if (value.isObject()) {
        const QStringList& keys = value.keys();
        std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
            return keyLessThan(keys.at(qsizetype(a)), keys.at(qsizetype(b)));
        });
    }
    const QByteArray inner(indent + 2, ' ');
    for (std::size_t n = 0; n < order.size(); ++n) {
        out.append(n == 0 ? "\n" : ",\n");
        out.append(inner);
        if (value.isObject()) {
            writeString(value.keys().at(qsizetype(order[n])), out);
            out.append(" : ");
        }
        writePrettyTo(value.items()[order[n]], indent + 2, out);
    }
    out.append('\n');
    out.append(QByteArray(indent, ' '));
    out.append(close);
}

// Narrower than QChar::isDigit, which also takes digits of other scripts; the comparison of digit
// runs by character code needs '0' to '9'.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Case-insensitive, digit runs by value; 0 when the keys differ only in case or in
// leading zeros.
int compareKeysLoosely(const QString& a, const QString& b)
{
    // Each key has its own position because equal runs can differ in length, as in "a007" and
    // "a7".
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
            qsizetype endA = i;
            while (endA < a.size() && isAsciiDigit(a[endA]))
                ++endA;
            qsizetype endB = j;
            while (endB < b.size() && isAsciiDigit(b[endB]))
                ++endB;
            qsizetype startA = i;
            // Stops before the last digit, so "000" is still compared as "0".
            while (startA + 1 < endA && a[startA] == u'0')
                ++startA;
            qsizetype startB = j;
            while (startB + 1 < endB && b[startB] == u'0')
                ++startB;
            const qsizetype lengthA = endA - startA;
            const qsizetype lengthB = endB - startB;
            // Without leading zeros the longer run is the larger number, so "item10" comes after
            // "item9".
            if (lengthA != lengthB)
                return lengthA < lengthB ? -1 : 1;
            // For runs of equal length, text order is number order. Nothing is converted to an
            // integer, so a run of any length cannot overflow.
            const int digits = QStringView(a).mid(startA, lengthA).compare(QStringView(b).mid(startB, lengthB));
            if (digits != 0)
                return digits < 0 ? -1 : 1;
            i = endA;
            j = endB;
            continue;
        }
        const char16_t x = a[i].toCaseFolded().unicode();
        const char16_t y = b[j].toCaseFolded().unicode();
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    // One key has run out. If the other has text left it sorts later, so "item" comes before
    // "item2".
    const bool aLeft = i < a.size();
    const bool bLeft = j < b.size();
    if (aLeft == bLeft)
        return 0;
    return aLeft ? 1 : -1;
}

} // namespace

bool keyLessThan(const QString& a, const QString& b)
{
    // Keys that tie loosely, such as "a01" and "a1", are settled by plain text order, which puts
    // "a01" first. Different keys therefore never tie, and the sorted output does not depend on
    // insertion order.
    const int loose = compareKeysLoosely(a, b);
    if (loose != 0)
        return loose < 0;
    return a < b;
}

QByteArray writeCompact(const JsonValue& value)
{
    QByteArray out;
    writeCompactTo(value, out);
    return out;
}

// Starts at column zero and adds no line break after the last character.
QByteArray writePrettySorted(const JsonValue& value)
{
    QByteArray out;
    writePrettyTo(value, 0, out);
    return out;
}

} // namespace Json
