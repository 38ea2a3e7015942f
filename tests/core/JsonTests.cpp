// The one JSON reader and writer: exact numbers, both written forms, strict reading.

#include "core/Json.h"

#include "support/DecimalCommaCLocale.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// A refused text is reported without ending the test, and a null value stands in so the caller can
// go on. The text ends at its first NUL, so input holding one has to be built as a QByteArray with
// an explicit length.
JsonValue parsed(const char* text)
{
    const std::optional<JsonValue> value = Json::parse(QByteArray(text));
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(JsonValue());
}

} // namespace

TEST(JsonNumbers, KeepTheirExactTextFromReadingToWriting)
{
    // Each number would lose something on the way through a double: the trailing zero of 43.20,
    // the exponent form of 1e-3, the 33 digits of the long one. The huge one is 2^64, one more
    // than an unsigned 64-bit integer holds.
    const char* text = R"({"x":43.20,"tiny":1e-3,"long":123456789012345678901234567.123456,)"
                       R"("huge":18446744073709551616,"negative":-0.1})";
    const JsonValue value = parsed(text);
    // The written bytes equal those read, so 43.20 keeps its zero here, although its decimal value
    // equals 43.2.
    EXPECT_EQ(Json::writeCompact(value), QByteArray(text));
    EXPECT_EQ(value.member(u"x")->toDecimal(), Decimal::fromCanonicalText("43.2"));
    EXPECT_EQ(value.member(u"tiny")->toDecimal(), Decimal::fromCanonicalText("0.001"));
    EXPECT_EQ(value.member(u"long")->toDecimal()->toString(), "123456789012345678901234567.123456");
    EXPECT_EQ(value.member(u"huge")->toDecimal()->toString(), "18446744073709551616");
    EXPECT_EQ(value.member(u"negative")->toDecimal()->toString(), "-0.1");
}

TEST(JsonNumbers, ReadTheSameUnderACLibraryLocaleWithADecimalComma)
{
    // The program runs with the desktop's locale in the C library too (Qt sets it).
    const char* text = R"({"x":43.20,"tiny":1.5e-3,"negative":-0.1})";
    // Declared outside the block so that the value read under the comma locale is still there for
    // the checks after it.
    std::optional<JsonValue> value;
    {
        const DecimalCommaCLocale german;
        // A locale that could not be set ends the test here as a failure; otherwise it would pass
        // without having read anything under a decimal comma.
        ASSERT_EQ(german.failure(), "");
        value = Json::parse(QByteArray(text));
    }
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(Json::writeCompact(*value), QByteArray(text));
    EXPECT_EQ(value->member(u"x")->toDecimal(), Decimal::fromCanonicalText("43.2"));
    EXPECT_EQ(value->member(u"tiny")->toDecimal(), Decimal::fromCanonicalText("0.0015"));
}

TEST(JsonNumbers, DecimalsAreWrittenInCanonicalText)
{
    JsonValue list = JsonValue::array();
    // Trailing zeros go, and the point with them when no fraction is left: 2.50 becomes 2.5 and
    // -3.000 becomes -3.
    list.append(JsonValue::fromDecimal(*Decimal::fromCanonicalText("2.50")))
        .append(JsonValue::fromDecimal(*Decimal::fromCanonicalText("-3.000")))
        .append(JsonValue::fromDecimal(*Decimal::fromCanonicalText("0.0001")))
        .append(JsonValue::fromInteger(-42));
    EXPECT_EQ(Json::writeCompact(list), "[2.5,-3,0.0001,-42]");
}

TEST(JsonNumbers, DoublesAreWrittenInTheirShortestPlainText)
{
    // Negative zero loses its sign, and neither 1e21 nor 5e-7 is written with an exponent.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {818848800.0, "818848800"},     {818848800.25, "818848800.25"}, {0.1, "0.1"},
        {-2.5, "-2.5"},                 {-0.0, "0"},                    {1e21, "1000000000000000000000"},
        {1.0 / 3.0, "0.3333333333333333"}, {5e-7, "0.0000005"},
    };
    for (const auto& c : cases) {
        const JsonValue value = JsonValue::fromDouble(c.value);
        EXPECT_EQ(value.numberText(), QByteArray(c.text)) << c.text;
        // Shortest must still be exact: the 16 digits written for 1.0 / 3.0 have to give back the
        // very same double.
        EXPECT_EQ(std::stod(c.text), c.value == 0 ? 0.0 : c.value) << "reads back as the same double";
    }
    // JSON has no notation for NaN or infinity, so both become null.
    EXPECT_TRUE(JsonValue::fromDouble(std::numeric_limits<double>::quiet_NaN()).isNull());
    EXPECT_TRUE(JsonValue::fromDouble(std::numeric_limits<double>::infinity()).isNull());
}

TEST(JsonNumbers, WholeNumbersReadAsIntegersOnlyWhenTheyFit)
{
    // The value decides, not the spelling: 3.0 and 3e2 are whole, 3.5 is not. The lowest 64-bit
    // integer still fits, while 9223372036854775808 is one above the highest. A string of digits
    // is not converted.
    EXPECT_EQ(parsed("3").toInteger(), 3);
    EXPECT_EQ(parsed("3.0").toInteger(), 3);
    EXPECT_EQ(parsed("3e2").toInteger(), 300);
    EXPECT_EQ(parsed("-9223372036854775808").toInteger(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(parsed("3.5").toInteger(), std::nullopt);
    EXPECT_EQ(parsed("9223372036854775808").toInteger(), std::nullopt);
    EXPECT_EQ(parsed("\"3\"").toInteger(), std::nullopt);
    // Here the reader itself refuses the text, so there is no value to ask for an integer.
    EXPECT_FALSE(Json::parse("1e999").has_value()) << "beyond the range of numbers read";
}

TEST(JsonWriting, EscapesTheSameCharactersInBothForms)
{
    // 0x01 and 0x1F are control characters that must be escaped, while 0x7F, just past ASCII's
    // printable range, is written raw. The last character needs two UTF-16 units and must come out
    // as UTF-8, not as two escapes.
    const QString text = QStringLiteral("a\"b\\c/d\b\f\n\r\t") + QChar(0x01) + QChar(0x1F) + QChar(0x7F)
        + QStringLiteral("é✂") + QString::fromUcs4(U"\U0001F9F5");
    // A hex escape swallows every hex digit after it, so the literal ends right after \x7f.
    const QByteArray expected = "\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\\u0001\\u001f\x7f" + QStringLiteral("é✂").toUtf8()
        + QString::fromUcs4(U"\U0001F9F5").toUtf8() + "\"";
    EXPECT_EQ(Json::writeCompact(JsonValue::fromString(text)), expected);
    EXPECT_EQ(Json::writePrettySorted(JsonValue::fromString(text)), expected);
    EXPECT_EQ(parsed(expected.constData()).toString(), text);
}

TEST(JsonWriting, CompactKeepsMemberOrderAndHasNoWhiteSpace)
{
    JsonValue inner = JsonValue::object();
    inner.insert("z", JsonValue::fromBool(true)).insert("a", JsonValue());
    JsonValue value = JsonValue::object();
    value.insert("b", JsonValue::array()).insert("a", std::move(inner)).insert("c", JsonValue::object());
    EXPECT_EQ(Json::writeCompact(value), R"({"b":[],"a":{"z":true,"a":null},"c":{}})");
}

TEST(JsonWriting, PrettySortsKeysAndWritesEmptyContainersOnThreeLines)
{
    JsonValue nested = JsonValue::array();
    nested.append(JsonValue::fromInteger(1)).append(JsonValue::array()).append(JsonValue::object());
    JsonValue value = JsonValue::object();
    // Inserted out of order, so only sorting can give the expected result. Digits compare as
    // numbers, putting item2 before item10, and case matters only between otherwise equal keys: B
    // comes before b although b was inserted first.
    for (const char* key : {"b", "item10", "B", "item2", "a", "Item2", "item02", "_x", "10"})
        value.insert(QString::fromLatin1(key), JsonValue::fromString(QString::fromLatin1(key)));
    value.insert("list", std::move(nested));
    value.insert("empty", JsonValue::object());
    // Only object keys are sorted; the list keeps its elements in the order they were appended.
    const QByteArray expected = "{\n"
                                "  \"10\" : \"10\",\n"
                                "  \"_x\" : \"_x\",\n"
                                "  \"a\" : \"a\",\n"
                                "  \"B\" : \"B\",\n"
                                "  \"b\" : \"b\",\n"
                                "  \"empty\" : {\n"
                                "\n"
                                "  },\n"
                                "  \"Item2\" : \"Item2\",\n"
                                "  \"item02\" : \"item02\",\n"
                                "  \"item2\" : \"item2\",\n"
                                "  \"item10\" : \"item10\",\n"
                                "  \"list\" : [\n"
                                "    1,\n"
                                "    [\n"
                                "\n"
                                "    ],\n"
                                "    {\n"
                                "\n"
                                "    }\n"
                                "  ]\n"
                                "}";
    EXPECT_EQ(Json::writePrettySorted(value), expected);
    EXPECT_EQ(Json::writePrettySorted(JsonValue::array()), "[\n\n]");
    // The value read back has its members in sorted order, unlike the one built above, so equality
    // must not depend on member order.
    EXPECT_EQ(*Json::parse(expected), value) << "the pretty form reads back as the same value";
    EXPECT_EQ(Json::writePrettySorted(*Json::parse(expected)), expected);
}

TEST(JsonReading, RefusesAnythingButOneValidDocument)
{
    // The less obvious ones: \xff never occurs in UTF-8, \xc3 lacks its second byte, a raw line
    // break stands inside a string, and the explicit length 4 keeps the NUL after [1] as part of
    // the input. The last goes one level deeper than the 512 accepted below.
    const std::vector<QByteArray> broken{
        "", " ", "{", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "[1 2]", "1 2", "nan", "'a'", "[01]", "[.5]", "[5.]",
        "/* note */ 1", "\"\xff\"", "\"\xc3\"", "\"a\nb\"", "{a:1}", QByteArray("[1]\0", 4), "tru",
        QByteArray(513, '[') + QByteArray(513, ']'),
    };
    for (const QByteArray& text : broken)
        EXPECT_FALSE(Json::parse(text).has_value()) << text.toStdString();
    EXPECT_TRUE(Json::parse(QByteArray(512, '[') + QByteArray(512, ']')).has_value()) << "512 levels are fine";
    EXPECT_TRUE(Json::parse(" \n\"\\u00e9\\ud83e\\uddf5\" \r\n").has_value());
}

TEST(JsonReading, ARepeatedKeyKeepsItsPlaceAndItsLastValue)
{
    // The second "a" replaces 1 with 3 but stays ahead of "b".
    const JsonValue value = parsed(R"({"a":1,"b":2,"a":3})");
    EXPECT_EQ(value.keys(), QStringList({"a", "b"}));
    EXPECT_EQ(value.member(u"a")->toInteger(), 3);
    // A missing member is a null pointer, not a null JsonValue, so it has to be checked before it
    // is followed.
    EXPECT_EQ(value.member(u"missing"), nullptr);
    EXPECT_EQ(parsed("[1]").member(u"a"), nullptr) << "an array has no members";
}
