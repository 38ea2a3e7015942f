// Design templates: typed views of the stored texts, and the stored element list.

#include "models/DesignTemplate.h"
#include "support/StoreFaults.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

// Takes the value without a check, so the text passed in must be a readable decimal.
Decimal dec(const char* text)
{
    return *Decimal::fromCanonicalText(text);
}

// Reads UTC times with milliseconds, given the Z that ends each literal.
QDateTime at(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

// The values are awkward on purpose of comparison: 43.20 has a trailing zero, others are negative
// or have many digits, and the text mixes an accent, quotes and a slash. With the id 0F6A8C3E...,
// kind line and name "Rule" the result matches elementJson.
DesignElementDTO element(const char* id, DesignElementKind kind, const QString& name)
{
    return DesignElementDTO{QUuid::fromString(QLatin1StringView(id)), kind, name, dec("43.20"), dec("-0.0001"),
                            dec("1234567.89012345"), dec("-48"), dec("-15.5"), true, false, QStringLiteral("Café \"A\"/B"),
                            QStringLiteral("Avenir Next"), QStringLiteral("#1F6FEB")};
}

// Both dates are the same and the width and height differ, so a stamped time or swapped sizes can
// be seen.
std::unique_ptr<DesignTemplate> makeTemplate(const QStringList& tags = {}, const QList<DesignElementDTO>& elements = {})
{
    return std::make_unique<DesignTemplate>(QUuid::createUuid(), "Welcome Sign", TemplateCategory::weddingWelcomeSigns,
                                            tags, false, false, dec("12"), dec("18"), MeasurementUnit::inches, elements,
                                            at("2026-03-01T10:00:00.000Z"), at("2026-03-01T10:00:00.000Z"));
}

// The exact encoding of one element: id in upper case without braces, 43.20 shortened to 43.2,
// decimals as bare numbers, the slash escaped and the é written as it is. Other tests also alter
// this text to build input for the decoder.
const char* const elementJson =
    R"({"id":"0F6A8C3E-2B7D-4E21-9C55-7A1B2C3D4E5F","kind":"line","name":"Rule","x":43.2,"y":-0.0001,)"
    R"("width":1234567.89012345,"height":-48,"rotationDegrees":-15.5,"isLocked":true,"isHidden":false,)"
    R"("text":"Café \"A\"\/B","fontName":"Avenir Next","fillColorHex":"#1F6FEB"})";

} // namespace

TEST(DesignTemplateTags, ReadTrimmedWithoutEmptyPiecesAndWrittenTheSameWay)
{
    // The constructor only joins with a comma, so the space in " b" is stored and disappears when
    // the tags are read.
    auto design = makeTemplate({"a", " b"});
    EXPECT_EQ(design->tagsRawValue(), "a, b") << "the initialiser stores the tags as given";
    EXPECT_EQ(design->tags(), QStringList({"a", "b"}));

    design->setTagsRawValue(" a , ,\n b ,,");
    EXPECT_EQ(design->tags(), QStringList({"a", "b"}));

    // Unlike the constructor, setTags() trims each tag and drops empty ones before joining, so " x
    // ", "", "y", "x" become "x,y,x".
    design->setTags({" x ", "", "y", "x"});
    EXPECT_EQ(design->tagsRawValue(), "x,y,x") << "no spaces added, duplicates and case kept";

    // Commas inside a tag are not escaped, so the tag splits when read.
    design->setTags({"gold, white"});
    EXPECT_EQ(design->tags(), QStringList({"gold", "white"})) << "a tag holding a comma reads as two";
}

TEST(DesignTemplateEnumerations, UnknownTextsReadAsTheirFallbackAndStayStored)
{
    auto design = makeTemplate();
    EXPECT_EQ(design->category(), TemplateCategory::weddingWelcomeSigns);
    // Only the letter case is wrong, yet the typed view falls back to custom while the stored text
    // stays.
    design->setCategoryRawValue("wedding welcome signs");
    EXPECT_EQ(design->category(), TemplateCategory::custom);
    EXPECT_EQ(design->categoryRawValue(), "wedding welcome signs");

    // The fallback for units is inches, so a misspelt "millimeters" reads as a different unit.
    // Code that needs to notice this must look at the raw text.
    design->setMeasurementUnitRawValue("millimeters");
    EXPECT_EQ(design->measurementUnit(), MeasurementUnit::inches);
    EXPECT_EQ(design->measurementUnitRawValue(), "millimeters");
    design->setMeasurementUnitRawValue("Millimeters");
    EXPECT_EQ(design->measurementUnit(), MeasurementUnit::millimeters);
    // The typed setter overwrites the stored text with the exact title of the unit.
    design->setMeasurementUnit(MeasurementUnit::centimeters);
    EXPECT_EQ(design->measurementUnitRawValue(), "Centimeters");

    EXPECT_EQ(allCases<TemplateCategory>().size(), 16u);
    // Raw values need not resemble the case names: this one has a hyphen and spaces, while element
    // kinds are stored as plain identifiers.
    EXPECT_EQ(rawValue(TemplateCategory::qrCodeCounterSigns), "QR-Code Counter Signs");
    EXPECT_EQ(rawValue(DesignElementKind::uploadedArtwork), "uploadedArtwork");
}

TEST(DesignElementList, IsCompactJsonWithExactDecimalsAndReadsBackEqual)
{
    const QList<DesignElementDTO> elements{
        element("{0f6a8c3e-2b7d-4e21-9c55-7a1b2c3d4e5f}", DesignElementKind::line, "Rule")};
    // One element needs only the brackets around it; no space or line break is added.
    EXPECT_EQ(DesignElementDTO::encodeList(elements), QByteArray("[") + elementJson + "]");

    QList<DesignElementDTO> all;
    // One element for each kind, all with the same id, which the list accepts without dropping or
    // merging any.
    for (DesignElementKind kind : allCases<DesignElementKind>())
        all.append(element("{4b1e2c3d-0000-4000-8000-00000000000a}", kind, rawValue(kind)));
    // A tiny decimal must come back unrounded. The indexes used here and below need at least four
    // kinds to exist.
    all[1].x = dec("0.000000000000000000000000000001");
    all[2].isHidden = true;
    all[3].text.clear();
    EXPECT_EQ(DesignElementDTO::decodeList(DesignElementDTO::encodeList(all)), all);

    EXPECT_EQ(DesignElementDTO::encodeList({}), "[]");
    // Empty bytes count as an empty list and not as a failure, unlike
    // AIConceptRecommendation::decodeList, which refuses them.
    EXPECT_EQ(DesignElementDTO::decodeList(""), QList<DesignElementDTO>());
}

TEST(DesignElementList, ReadsIdsInEitherCaseAndIgnoresExtraMembers)
{
    QByteArray json = QByteArray("[") + elementJson + "]";
    json.replace("0F6A8C3E-2B7D-4E21-9C55-7A1B2C3D4E5F", "0f6a8c3e-2b7d-4e21-9c55-7a1b2c3d4e5f");
    // Puts an unknown member holding an array in front of the id, so the decoder must skip a
    // nested value and cannot rely on the id coming first.
    json.replace("{\"id\"", "{\"layerColor\":[1,2],\"id\"");
    const auto decoded = DesignElementDTO::decodeList(json);
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->size(), 1);
    // Comparing the whole element shows that the extra member disturbed none of the others.
    EXPECT_EQ(decoded->front(), element("{0f6a8c3e-2b7d-4e21-9c55-7a1b2c3d4e5f}", DesignElementKind::line, "Rule"));
}

TEST(DesignElementList, OneUnreadableElementEmptiesTheWholeList)
{
    const QByteArray good = elementJson;
    // Each row changes a fresh copy of the good element in one place, leaving the original intact.
    // If a search text no longer matched elementJson, the copy would stay readable and the loop
    // below would fail.
    const std::vector<std::pair<const char*, QByteArray>> broken{
        {"a member missing", QByteArray(good).replace(R"(,"fontName":"Avenir Next")", "")},
        {"a number as text", QByteArray(good).replace(R"("x":43.2)", R"("x":"43.2")")},
        {"a null", QByteArray(good).replace(R"("text":"Café \"A\"\/B")", R"("text":null)")},
        {"a flag as a number", QByteArray(good).replace(R"("isLocked":true)", R"("isLocked":1)")},
        {"an unknown kind", QByteArray(good).replace(R"("kind":"line")", R"("kind":"Line")")},
        {"an id in braces", QByteArray(good).replace("\"0F6A8C3E-2B7D-4E21-9C55-7A1B2C3D4E5F\"",
                                                     "\"{0F6A8C3E-2B7D-4E21-9C55-7A1B2C3D4E5F}\"")},
        {"an id that is not hexadecimal", QByteArray(good).replace("0F6A8C3E", "0F6A8C3G")},
    };
    for (const auto& [fault, object] : broken) {
        auto design = makeTemplate();
        // The good element comes first, so the test shows that elements read before the fault are
        // dropped too.
        const QByteArray data = "[" + good + "," + object + "]";
        design->setDesignData(data);
        // The reader reports a fault only as an empty list. The stored bytes are what still tells
        // it from a design without elements.
        EXPECT_TRUE(design->designElements().isEmpty()) << fault;
        EXPECT_EQ(design->designData(), data) << "reading leaves the stored bytes alone";
    }
    // decodeList() itself does tell a fault from an empty list: an object, an array of numbers, a
    // cut-off text and null all give nullopt.
    for (const char* data : {"{}", "[1]", "[", "null"})
        EXPECT_FALSE(DesignElementDTO::decodeList(data).has_value()) << data;
}

TEST(DesignTemplateElements, OnlyTheElementSetterStampsUpdatedAt)
{
    auto design = makeTemplate({}, {element("{0f6a8c3e-2b7d-4e21-9c55-7a1b2c3d4e5f}", DesignElementKind::text, "T")});
    // Holds the modification time as constructed, before any setter has run.
    const QDateTime created = design->updatedAt();
    design->setName("Renamed");
    design->setTags({"x"});
    design->setCategory(TemplateCategory::custom);
    design->setIsFavorite(true);
    EXPECT_EQ(design->updatedAt(), created);

    const QDateTime later = at("2026-04-02T08:30:00.250Z");
    // Writes back the same elements with a time supplied by the test. The setter stamps without
    // comparing old and new lists.
    design->setDesignElements(design->designElements(), [later] { return later; });
    EXPECT_EQ(design->updatedAt(), later) << "an unchanged list still stamps the time";
}

using DesignTemplateStore = StoreFixture;

TEST_F(DesignTemplateStore, KeepsEveryFieldAcrossAReopen)
{
    const QList<DesignElementDTO> elements{
        element("{0f6a8c3e-2b7d-4e21-9c55-7a1b2c3d4e5f}", DesignElementKind::rectangle, "Frame")};
    auto made = makeTemplate({"gold", " white"}, elements);
    // Matches no unit, so the stored text itself has to survive, not the unit it reads as.
    made->setMeasurementUnitRawValue("Furlongs");
    const QUuid id = made->id();
    // Taken before the move, to compare the loaded bytes with those first written.
    const QByteArray data = made->designData();
    store->insert(std::move(made));
    reopen();

    const auto designs = store->fetch<DesignTemplate>();
    ASSERT_EQ(designs.size(), 1);
    const DesignTemplate* design = designs.front();
    EXPECT_EQ(design->id(), id);
    EXPECT_EQ(design->tagsRawValue(), "gold, white");
    EXPECT_EQ(design->measurementUnitRawValue(), "Furlongs");
    EXPECT_EQ(design->finishedHeight(), dec("18"));
    // The bytes must match exactly, and the elements decoded from them must equal the originals as
    // well.
    EXPECT_EQ(design->designData(), data);
    EXPECT_EQ(design->designElements(), elements);
    EXPECT_EQ(design->updatedAt(), at("2026-03-01T10:00:00.000Z"));
}

TEST_F(DesignTemplateStore, AVersionOneStoreGetsTheTableAndKeepsItsRecords)
{
    addCustomer("Ada");
    ASSERT_TRUE(store->save());
    // Closes the store before its file is changed from outside.
    store.reset();
    // What the previous version wrote: every record type but the design templates.
    runOnFile(storePath(), "DROP TABLE DesignTemplate; PRAGMA user_version = 1");

    // Opening finds version 1 and must add the table while keeping the customer.
    open();
    EXPECT_EQ(store->count<Customer>(), 1);
    store->insert(makeTemplate({"x"}));
    reopen();
    EXPECT_EQ(store->count<DesignTemplate>(), 1);
    // The file is read directly below, so the store is closed first.
    store.reset();
    // The upgrade also raises the stored version from 1 to that of the current schema.
    EXPECT_EQ(textOnFile(storePath(), "PRAGMA user_version").toInt(), WendlebrookSchema::models().version);
    // Opening an older store leaves a copy beside it. The copy has no DesignTemplate table, so it
    // shows the file as it was before the upgrade added one.
    EXPECT_EQ(textOnFile(storePath() + ".before-upgrade",
                         "SELECT count(*) FROM sqlite_master WHERE name = 'DesignTemplate'"),
              "0");
}
