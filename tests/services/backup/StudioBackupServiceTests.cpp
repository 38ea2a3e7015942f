// The backup summary: its exact layout, the rows it makes of each record type, and
// that nothing of a text, a decimal or a count is lost on the way.

#include "services/backup/StudioBackupService.h"

#include "core/Json.h"
#include "models/AIProjectIdea.h"
#include "models/CompletionModels.h"
#include "models/Customer.h"
#include "models/DesignTemplate.h"
#include "models/InventoryMaterial.h"
#include "models/Order.h"
#include "models/Product.h"
#include "models/templatelibrary/CraftTemplate.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Parses ISO text with optional milliseconds. The texts used here carry "Z" or an offset, so the
// instant doesn't depend on the time zone of the machine running the tests.
QDateTime at(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

// The result is dereferenced unchecked, so pass only literals that fromCanonicalText accepts. A
// malformed literal is an error in the test itself and won't show up as a neat test failure.
Decimal decimal(const char* text)
{
    return *Decimal::fromCanonicalText(text);
}

// Owns the records handed to the service, which reads them through plain pointers.
class BackupTest : public ::testing::Test {
protected:
    // Adds a default-constructed record and hands back a plain pointer to it. The pointer stays
    // valid while more records are made: when the vector grows it moves the unique_ptrs, not the
    // records they own.
    template <typename T>
    T* make(std::vector<std::unique_ptr<T>>& owner)
    {
        owner.push_back(std::make_unique<T>());
        return owner.back().get();
    }

    // Takes a snapshot in the order of creation, which is what lets tests address rows by index. A
    // customer made after this call isn't in the list, so finish making records first.
    static QList<Customer*> pointers(const std::vector<std::unique_ptr<Customer>>& records)
    {
        QList<Customer*> list;
        for (const auto& record : records)
            list.append(record.get());
        return list;
    }

    // Runs the service with a fixed clock, so createdAt is the same in every run. The last five
    // lists, which appear in the summary only as counts, are passed empty; a test that needs them
    // filled has to call backupJSON itself.
    StudioBackupDocument backup(const QList<Customer*>& customers = {}, const QList<Product*>& products = {},
                                const QList<CustomerOrder*>& orders = {},
                                const QList<InventoryMaterial*>& inventory = {}) const
    {
        return StudioBackupService([] { return at("2026-12-13T10:00:00Z"); })
            .backupJSON(customers, products, orders, inventory, {}, {}, {}, {}, {});
    }

    // Returns a value, and gtest's ASSERT_ macros work only in functions returning void, so
    // failures here are recorded with EXPECT_ and the test goes on. value_or keeps a failed backup
    // from dereferencing an empty json; the caller then gets a default JsonValue.
    static JsonValue parsedDocument(const StudioBackupDocument& document)
    {
        EXPECT_TRUE(document.succeeded()) << document.errorDescription.toStdString();
        const std::optional<JsonValue> value = Json::parse(document.json.value_or(QString()).toUtf8());
        EXPECT_TRUE(value && value->isObject());
        return value.value_or(JsonValue());
    }

    // Expects the list to hold exactly one row, so a test with two records of a kind must index
    // the rows itself. The reference points into the document passed in: keep that document in a
    // local variable, never a temporary.
    static const JsonValue& firstRow(const JsonValue& document, const char16_t* list)
    {
        const JsonValue* rows = document.member(list);
        EXPECT_TRUE(rows && rows->size() == 1);
        return rows->items().front();
    }

    // gtest builds a new fixture for each test, so these start empty every time. They own the
    // records until the test ends, which outlasts every service call that reads them through the
    // plain pointers.
    std::vector<std::unique_ptr<Customer>> customers;
    std::vector<std::unique_ptr<Product>> products;
    std::vector<std::unique_ptr<CustomerOrder>> orders;
    std::vector<std::unique_ptr<InventoryMaterial>> materials;
};

} // namespace

// Compares the whole text, so spacing counts as well as content: two-space indents, a space on
// both sides of each colon, an empty list written as brackets around a blank line, and no newline
// after the last brace. Four record types appear as lists and five only as counts. A new key or a
// changed indent breaks this test first.
TEST_F(BackupTest, NineEmptyListsGiveTheBareDocument)
{
    const StudioBackupDocument document = backup();
    ASSERT_TRUE(document.succeeded());
    EXPECT_EQ(*document.json, QStringLiteral("{\n"
                                             "  \"aiIdeaCount\" : 0,\n"
                                             "  \"appName\" : \"Thistlemarch Pro\",\n"
                                             "  \"createdAt\" : 818848800,\n"
                                             "  \"customers\" : [\n\n  ],\n"
                                             "  \"designTemplateCount\" : 0,\n"
                                             "  \"detailedTemplateCount\" : 0,\n"
                                             "  \"inventory\" : [\n\n  ],\n"
                                             "  \"orders\" : [\n\n  ],\n"
                                             "  \"products\" : [\n\n  ],\n"
                                             "  \"proofRecordCount\" : 0,\n"
                                             "  \"templateMasterCount\" : 0\n"
                                             "}"));
}

// Zero is midnight UTC on 1 January 2001, and an earlier moment is negative: one second before
// gives -1. Trailing zeros of the fraction are dropped, so .250 becomes .25, and a whole second
// has no decimal point. 11:00 at +01:00 is the same instant as 10:00 UTC and so gives the same
// 818848800.
TEST_F(BackupTest, CreatedAtIsTheShortestTextOfTheSecondsSince2001)
{
    const struct {
        const char* clock;
        const char* text;
    } cases[] = {
        {"2001-01-01T00:00:00Z", "0"},
        {"2026-12-13T10:00:00.250Z", "818848800.25"},
        {"2026-12-13T10:00:00.001Z", "818848800.001"},
        {"2000-12-31T23:59:59Z", "-1"},
        {"2026-12-13T11:00:00+01:00", "818848800"},
    };
    for (const auto& c : cases) {
        const StudioBackupDocument document
            = StudioBackupService([&] { return at(c.clock); }).backupJSON({}, {}, {}, {}, {}, {}, {}, {}, {});
        // The comma and line break after %1 pin the end of the number. Without them the expected
        // "818848800" would also be found inside "818848800.25".
        EXPECT_TRUE(document.json.value_or(QString()).contains(QStringLiteral("\"createdAt\" : %1,\n").arg(c.text)))
            << c.clock;
    }
}

// Fills one known and one odd record where it can, then reads the rows back from the parsed JSON.
// Stored texts that match no enum case must still give a readable title: "Other" for a customer
// type or material category, "Custom Products" for a product category and "New" for an order
// status.
TEST_F(BackupTest, RowsTakeTitlesAndFallBackForUnknownStoredValues)
{
    Customer* known = make(customers);
    known->setName("Ada");
    known->setEmail("ada@example.com");
    known->setPhoneNumber("555-0100");
    known->setCustomerType(CustomerType::realtor);
    Customer* unknown = make(customers);
    unknown->setCustomerTypeRawValue("Wholesale Partner");

    Product* product = make(products);
    product->setName("Mug");
    product->setCategoryRawValue("Not a category");
    product->setSuggestedRetailPrice(decimal("18.5"));
    // A negative stock count is passed on as it is; the row must show -3, not 0.
    product->setCurrentQuantity(-3);

    // The deposit exceeds the sale, 55 against 40, and the balance must stop at 0 instead of
    // showing -15. This order also has no customer, which must give an empty customerName.
    CustomerOrder* paidTooMuch = make(orders);
    paidTooMuch->setOrderNumber("ORD-1");
    paidTooMuch->setStatusRawValue("Lost in transit");
    paidTooMuch->setTotalSale(decimal("40"));
    paidTooMuch->setDepositAmount(decimal("55"));
    // The ordinary case beside it: 40 less a deposit of 15.25 leaves a balance of 24.75, and the
    // name comes from the linked customer.
    CustomerOrder* open = make(orders);
    open->setCustomer(known);
    open->setTotalSale(decimal("40"));
    open->setDepositAmount(decimal("15.25"));

    // Unlike an order's balance, the available quantity may go below zero: 10 on hand less 12
    // reserved is -2. The value is taken from the quantity on hand, 10 × 1.25 = 12.5, and ignores
    // the reservation.
    InventoryMaterial* overReserved = make(materials);
    overReserved->setName("Vinyl");
    overReserved->setCategoryRawValue("???");
    overReserved->setQuantityOnHand(decimal("10"));
    overReserved->setQuantityReserved(decimal("12"));
    overReserved->setAverageUnitCost(decimal("1.25"));

    const JsonValue document = parsedDocument(backup(pointers(customers), {product}, {paidTooMuch, open},
                                                     {overReserved}));

    const JsonValue* customerRows = document.member(u"customers");
    ASSERT_TRUE(customerRows && customerRows->size() == 2);
    const JsonValue& ada = customerRows->items()[0];
    EXPECT_EQ(ada.stringMember(u"name"), "Ada");
    EXPECT_EQ(ada.stringMember(u"email"), "ada@example.com");
    EXPECT_EQ(ada.stringMember(u"phone"), "555-0100");
    EXPECT_EQ(ada.stringMember(u"customerType"), "Realtor");
    EXPECT_EQ(customerRows->items()[1].stringMember(u"customerType"), "Other");

    const JsonValue& productRow = firstRow(document, u"products");
    EXPECT_EQ(productRow.stringMember(u"category"), "Custom Products");
    // numberText compares the digits as written, so "18.50" or a rounding tail such as 18.499999
    // would fail here even where the numeric value is close.
    EXPECT_EQ(productRow.member(u"retailPrice")->numberText(), "18.5");
    EXPECT_EQ(productRow.member(u"quantity")->toInteger(), -3);

    const JsonValue* orderRows = document.member(u"orders");
    ASSERT_TRUE(orderRows && orderRows->size() == 2);
    EXPECT_EQ(orderRows->items()[0].stringMember(u"orderNumber"), "ORD-1");
    EXPECT_EQ(orderRows->items()[0].stringMember(u"customerName"), "");
    EXPECT_EQ(orderRows->items()[0].stringMember(u"status"), "New");
    EXPECT_EQ(orderRows->items()[0].member(u"balance")->numberText(), "0");
    EXPECT_EQ(orderRows->items()[1].stringMember(u"customerName"), "Ada");
    EXPECT_EQ(orderRows->items()[1].member(u"totalSale")->numberText(), "40");
    EXPECT_EQ(orderRows->items()[1].member(u"balance")->numberText(), "24.75");

    const JsonValue& materialRow = firstRow(document, u"inventory");
    EXPECT_EQ(materialRow.stringMember(u"category"), "Other");
    EXPECT_EQ(materialRow.member(u"available")->numberText(), "-2");
    EXPECT_EQ(materialRow.member(u"value")->numberText(), "12.5");
}

// The expected lists are complete as well as alphabetical, since comparing QStringLists checks
// length and order. A key added to a row must be entered here in its sorted place.
TEST_F(BackupTest, KeysAreSortedInEveryObject)
{
    make(customers)->setName("A");
    // These records keep their default values, so the test also shows that no key is left out when
    // its field was never set, such as customerName on an order without a customer.
    make(products);
    make(orders);
    make(materials);
    const QList<Customer*> customerList = pointers(customers);
    const QString text = *backup(customerList, {products[0].get()}, {orders[0].get()}, {materials[0].get()}).json;
    // Puts the text back into a document with an empty second field, so that parsedDocument can be
    // reused for it.
    const JsonValue document = parsedDocument(StudioBackupDocument{text, {}});

    const auto expectSorted = [](const JsonValue& object, const QStringList& keys) {
        EXPECT_EQ(object.keys(), keys);
    };
    expectSorted(document, {"aiIdeaCount", "appName", "createdAt", "customers", "designTemplateCount",
                            "detailedTemplateCount", "inventory", "orders", "products", "proofRecordCount",
                            "templateMasterCount"});
    expectSorted(firstRow(document, u"customers"), {"customerType", "email", "name", "phone"});
    expectSorted(firstRow(document, u"products"), {"category", "name", "quantity", "retailPrice"});
    expectSorted(firstRow(document, u"orders"), {"balance", "customerName", "orderNumber", "status", "totalSale"});
    expectSorted(firstRow(document, u"inventory"), {"available", "category", "name", "value"});
}

TEST_F(BackupTest, NoCharacterOrDigitIsLost)
{
    // Covers quotes, line breaks and tabs, accented letters, both slashes, a character outside the
    // 16-bit range that QString holds as a surrogate pair, and a null string. The null one comes
    // back as empty text, which Qt treats as equal to it.
    const QString names[] = {
        QStringLiteral("Say \"cheese\""),     QStringLiteral("Line one\nLine two\r\n\tend"),
        QStringLiteral("Crème brûlée é"),     QStringLiteral("A/B \\ C"),
        QStringLiteral("Emoji \U0001F389 ok"), QString(),
    };
    for (const QString& name : names)
        make(customers)->setName(name);
    InventoryMaterial* precise = make(materials);
    // 25 digits before the point and 9 after it make 34, about twice what a double can hold, so a
    // detour through floating point would show. The unit cost of 1 makes the value equal to the
    // quantity.
    precise->setQuantityOnHand(decimal("1234567890123456789012345.678901234"));
    precise->setAverageUnitCost(decimal("1"));

    const StudioBackupDocument document = backup(pointers(customers), {}, {}, {precise});
    ASSERT_TRUE(document.succeeded());
    EXPECT_TRUE(document.json->contains(QStringLiteral("\"A\\/B \\\\ C\""))) << "a slash is escaped";
    EXPECT_TRUE(document.json->contains(QStringLiteral("Crème brûlée é"))) << "non-ASCII is written as is";

    const JsonValue parsed = parsedDocument(document);
    const JsonValue* customerRows = parsed.member(u"customers");
    ASSERT_TRUE(customerRows && customerRows->size() == qsizetype(std::size(names)));
    for (qsizetype i = 0; i < customerRows->size(); ++i)
        EXPECT_EQ(customerRows->items()[std::size_t(i)].stringMember(u"name"), names[i]);
    EXPECT_EQ(firstRow(parsed, u"inventory").member(u"value")->toDecimal(),
              decimal("1234567890123456789012345.678901234"))
        << "all 34 digits come back";
}

TEST_F(BackupTest, CountsTheFiveCountedLists)
{
    // Every list has a different size, so two counts swapped in the service can't pass unnoticed.
    // The vectors start out holding null pointers; listOf creates the records.
    std::vector<std::unique_ptr<DesignTemplate>> designs(2);
    std::vector<std::unique_ptr<AIProjectIdea>> ideas(3);
    std::vector<std::unique_ptr<TemplateMasterRecord>> masters(500);
    std::vector<std::unique_ptr<CraftTemplate>> detailed(10);
    std::vector<std::unique_ptr<ProofRecord>> proofs(1);
    // Works for all five record types by deriving the type from the vector. decltype of a
    // reference parameter is itself a reference, so it has to be stripped before value_type and
    // element_type can be named.
    const auto listOf = [](auto& records) {
        QList<typename std::remove_reference_t<decltype(records)>::value_type::element_type*> list;
        for (auto& record : records) {
            record = std::make_unique<typename std::remove_reference_t<decltype(record)>::element_type>();
            list.append(record.get());
        }
        return list;
    };
    const StudioBackupDocument document
        = StudioBackupService([] { return at("2026-12-13T10:00:00Z"); })
              .backupJSON({}, {}, {}, {}, listOf(designs), listOf(ideas), listOf(masters), listOf(detailed),
                          listOf(proofs));
    const JsonValue parsed = parsedDocument(document);
    const struct {
        const char16_t* key;
        int count;
    } expected[] = {{u"designTemplateCount", 2}, {u"aiIdeaCount", 3}, {u"templateMasterCount", 500},
                    {u"detailedTemplateCount", 10}, {u"proofRecordCount", 1}};
    for (const auto& e : expected)
        EXPECT_EQ(parsed.member(e.key)->toInteger(), e.count) << QString::fromUtf16(e.key).toStdString();
}

TEST_F(BackupTest, ATextThatCannotBecomeUtf8FailsInsteadOfLosingACharacter)
{
    Customer* customer = make(customers);
    // 0xD800 is the first half of a surrogate pair, and the space after it isn't a second half, so
    // the name has no valid UTF-8 form. The backup must report an error instead of quietly writing
    // a replacement character.
    customer->setName(QStringLiteral("Broken ") + QChar(0xD800) + QStringLiteral(" name"));
    const StudioBackupDocument document = backup(pointers(customers));
    EXPECT_FALSE(document.succeeded());
    EXPECT_EQ(document.errorDescription, "The text could not be encoded as UTF-8.");
}

TEST_F(BackupTest, ReportsEachRecordGroupAndTheEncodingAsDone)
{
    // Progress is reported even when every list is empty: done climbs from 1 to 5 without gaps and
    // total stays at 5. A progress bar fed from this therefore reaches its end on an empty studio
    // too.
    QList<std::pair<int, int>> steps;
    StudioBackupService([] { return at("2026-12-13T10:00:00Z"); })
        .backupJSON({}, {}, {}, {}, {}, {}, {}, {}, {}, [&](int done, int total) { steps.append({done, total}); });
    // The extra parentheses are needed because the preprocessor would otherwise split the braced
    // list at its commas and pass the macro too many arguments.
    EXPECT_EQ(steps, (QList<std::pair<int, int>>{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
}
