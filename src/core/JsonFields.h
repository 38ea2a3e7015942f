#pragma once

// Plain value records written as JSON objects and read back, field by field, through
// the one JSON reader and writer (core/Json.h).
//
// A record type describes its fields once, in declared order, by specialising
// JsonFields::Shape:
//
//     template <> struct JsonFields::Shape<Colour> {
//         static constexpr auto fields = std::make_tuple(JsonFields::field("name", &Colour::name),
//                                                        JsonFields::field("hex", &Colour::hex));
//     };
//
// Writing emits every field, in that order, also empty texts, zeros, false and empty
// lists. Reading is strict and all or nothing: every key is required, a null counts as
// missing, a value of another JSON type, an integer that is not whole or does not fit 64
// bits, or a text that is no raw text of its enumeration fails the whole value; keys
// of other names are ignored.
//
// Field values may be texts, 64-bit integers, decimals, Booleans, enumerations with
// EnumCases (as their raw text), other described records, and lists of any of these.

#include "core/Decimal.h"
#include "core/EnumSupport.h"
#include "core/Json.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>

namespace JsonFields {

template <typename Record, typename Value>
struct Field {
    const char* key;
    Value Record::*member;
};

template <typename Record, typename Value>
constexpr Field<Record, Value> field(const char* key, Value Record::*member)
{
    return {key, member};
}

template <typename Record>
struct Shape; // specialise with `static constexpr auto fields = std::make_tuple(field(...), ...)`

template <typename T>
concept Described = requires { Shape<T>::fields; };

template <typename T>
concept Enumerated = std::is_enum_v<T> && requires { EnumCases<T>::table; };

// --- Writing ---

inline JsonValue encode(const QString& value)
{
    return JsonValue::fromString(value);
}

inline JsonValue encode(std::int64_t value)
{
    return JsonValue::fromInteger(value);
}

inline JsonValue encode(const Decimal& value)
{
    return JsonValue::fromDecimal(value);
}

inline JsonValue encode(bool value)
{
    return JsonValue::fromBool(value);
}

template <Enumerated E>
JsonValue encode(E value)
{
    return JsonValue::fromString(rawValue(value));
}

template <Described Record>
JsonValue encode(const Record& record);

template <typename Item>
JsonValue encode(const QList<Item>& items)
{
    JsonValue array = JsonValue::array();
    for (const Item& item : items)
        array.append(encode(item));
    return array;
}

template <Described Record>
JsonValue encode(const Record& record)
{
    JsonValue object = JsonValue::object();
    std::apply([&](const auto&... fields) { (object.insert(QString::fromLatin1(fields.key), encode(record.*(fields.member))), ...); },
               Shape<Record>::fields);
    return object;
}

// --- Reading ---

inline bool decode(const JsonValue& json, QString& out)
{
    const std::optional<QString> value = json.toString();
    if (!value)
        return false;
    out = *value;
    return true;
}

inline bool decode(const JsonValue& json, std::int64_t& out)
{
    const std::optional<std::int64_t> value = json.toInteger();
    if (!value)
        return false;
    out = *value;
    return true;
}

inline bool decode(const JsonValue& json, Decimal& out)
{
    const std::optional<Decimal> value = json.toDecimal();
    if (!value)
        return false;
    out = *value;
    return true;
}

inline bool decode(const JsonValue& json, bool& out)
{
    const std::optional<bool> value = json.toBool();
    if (!value)
        return false;
    out = *value;
    return true;
}

template <Enumerated E>
bool decode(const JsonValue& json, E& out)
{
    const std::optional<QString> text = json.toString();
    if (!text)
        return false;
    const std::optional<E> value = fromRawValue<E>(*text);
    if (!value)
        return false;
    out = *value;
    return true;
}

template <Described Record>
bool decode(const JsonValue& json, Record& out);

template <typename Item>
bool decode(const JsonValue& json, QList<Item>& out)
{
    if (!json.isArray())
        return false;
    QList<Item> items;
    items.reserve(json.size());
    for (const JsonValue& element : json.items()) {
        Item item{};
        if (!decode(element, item))
            return false;
        items.append(std::move(item));
    }
    out = std::move(items);
    return true;
}

template <Described Record>
bool decode(const JsonValue& json, Record& out)
{
    if (!json.isObject())
        return false;
    return std::apply(
        [&](const auto&... fields) {
            const auto readOne = [&](const auto& f) {
                const JsonValue* value = json.member(QString::fromLatin1(f.key));
                return value && !value->isNull() && decode(*value, out.*(f.member));
            };
            return (readOne(fields) && ...);
        },
        Shape<Record>::fields);
}

} // namespace JsonFields
