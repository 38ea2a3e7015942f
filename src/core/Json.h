#pragma once

// The program's one JSON reader and writer.
//
// Numbers keep their exact text from reading to writing, so a decimal never passes
// through a binary double. Objects keep their members in the order they were given
// (or read); the compact form writes them in that order, the pretty form sorts them.

#include "core/Decimal.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

class JsonValue {
public:
    enum class Type { null, boolean, number, string, array, object };

    JsonValue() = default; // null
    static JsonValue fromBool(bool value);
    static JsonValue fromDecimal(const Decimal& value); // the decimal's canonical text
    static JsonValue fromInteger(std::int64_t value);
    // The shortest text that reads back as the same double, in plain notation: a whole
    // value has no fraction ("787000000"), others as many digits as they need. A value
    // that is not finite has no JSON form and gives null.
    static JsonValue fromDouble(double value);
    static JsonValue fromString(const QString& value);
    // The 36-character 8-4-4-4-12 form with upper-case letters.
    static JsonValue fromUuid(const QUuid& value);
    static JsonValue array();
    static JsonValue object();

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::null; }
    bool isBool() const { return m_type == Type::boolean; }
    bool isNumber() const { return m_type == Type::number; }
    bool isString() const { return m_type == Type::string; }
    bool isArray() const { return m_type == Type::array; }
    bool isObject() const { return m_type == Type::object; }

    // Each gives nothing when the value is of another type.
    std::optional<bool> toBool() const;
    // A number as an exact decimal; none for a number beyond the decimal range.
    std::optional<Decimal> toDecimal() const;
    // A number that is a whole value within the signed 64-bit range ("3", "3.0", "3e2").
    std::optional<std::int64_t> toInteger() const;
    std::optional<QString> toString() const;
    // A number's text as written in the JSON (or made from a decimal).
    const QByteArray& numberText() const { return m_number; }

    // Arrays: the items in order. Objects: the values, in member order.
    const std::vector<JsonValue>& items() const { return m_items; }
    // Objects: the keys, in member order (parallel to items()).
    const QStringList& keys() const { return m_keys; }
    qsizetype size() const { return qsizetype(m_items.size()); }

    // Objects: the member's value, or none when absent (or not an object).
    const JsonValue* member(QStringView key) const;
    // Objects: a member read as one type; none when absent or of another type. What
    // strict decoders are made of.
    std::optional<QString> stringMember(QStringView key) const;
    std::optional<Decimal> decimalMember(QStringView key) const;
    std::optional<bool> boolMember(QStringView key) const;
    // A string in the 8-4-4-4-12 form, letters of either case; no braces or other spelling.
    std::optional<QUuid> uuidMember(QStringView key) const;
    // An array whose items are all strings.
    std::optional<QStringList> stringListMember(QStringView key) const;

    // Arrays: appends an item.
    JsonValue& append(JsonValue item);
    // Objects: sets a member, replacing one of the same key in its place, otherwise
    // appending it; returns this object so members can be chained.
    JsonValue& insert(const QString& key, JsonValue value);

    // Numbers by value, objects by their members whatever their order.
    bool operator==(const JsonValue& other) const;

private:
    Type m_type = Type::null;
    bool m_bool = false;
    QString m_string;
    QByteArray m_number;
    std::vector<JsonValue> m_items;
    QStringList m_keys;

    friend class JsonTreeBuilder;
};

namespace Json {

// Reads one JSON text (UTF-8, RFC 8259; a top-level scalar is allowed). None when the
// text is not valid JSON, holds invalid UTF-8, or nests deeper than 512 levels.
// A key that occurs twice in one object keeps its last value.
std::optional<JsonValue> parse(QByteArrayView utf8);

// No white space; members in their order.
QByteArray writeCompact(const JsonValue& value);

// Two-space indent, `"key" : value`, one item or member per line; keys sorted
// case-insensitively with runs of digits compared by value, ties by code unit. An
// empty array or object is its bracket, two line feeds, the indent and the closing
// bracket. No final line feed.
QByteArray writePrettySorted(const JsonValue& value);

// The key order of the pretty form: true when `a` sorts before `b`.
bool keyLessThan(const QString& a, const QString& b);

// A JSON array read item by item with `decodeItem` (a JsonValue to an optional T). All
// or nothing: none when the text is not an array or any item is refused.
template <typename T, typename DecodeItem>
std::optional<QList<T>> decodeArray(QByteArrayView utf8, DecodeItem decodeItem)
{
    const std::optional<JsonValue> list = parse(utf8);
    if (!list || !list->isArray())
        return std::nullopt;
    QList<T> result;
    result.reserve(list->size());
    for (const JsonValue& item : list->items()) {
        std::optional<T> decoded = decodeItem(item);
        if (!decoded)
            return std::nullopt;
        result.append(std::move(*decoded));
    }
    return result;
}

} // namespace Json
