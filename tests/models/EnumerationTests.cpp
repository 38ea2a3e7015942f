// The record enumerations and the typed accessors that read and write them as raw text.

#include "support/StoreFixture.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One enumeration, seen through its raw texts so that every enumeration fits one table.
struct EnumerationCase {
    // Doubles as the suffix of the generated test names, so it must be unique in the table and
    // hold only letters, digits and underscores.
    std::string name;
    QStringList expected;  // every raw text, in picker order
    // Holds slips that slightVariants cannot produce, such as "Canceled" for "Cancelled", and
    // texts that are valid only in another enumeration.
    QStringList nearMisses; // texts that resemble a case but must convert to none
    std::function<QStringList()> rawTexts;
    // Gives the index of the converted case within allCases, or nullopt when the text converts to
    // none. An index lets cases of different enum types be compared as plain ints.
    std::function<std::optional<int>(const QString&)> positionOf; // via fromRawValue
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EnumerationCase. Failure output then shows the name instead of a dump of the object's bytes.
void PrintTo(const EnumerationCase& c, std::ostream* out)
{
    *out << c.name;
}

// E appears in no parameter, so each call must name it. The two lambdas capture nothing and carry
// E only in their bodies, which is what lets EnumerationCase itself stay a plain type that fits
// one table.
template <typename E>
EnumerationCase enumeration(std::string name, QStringList expected, QStringList nearMisses = {})
{
    // The braces fill the fields in declaration order. The two lists have the same type, so
    // swapping them would still compile and would only show up as failing tests.
    return {std::move(name), std::move(expected), std::move(nearMisses),
            [] {
                QStringList texts;
                for (E value : allCases<E>())
                    texts << rawValue(value);
                return texts;
            },
            [](const QString& text) -> std::optional<int> {
                const std::optional<E> value = fromRawValue<E>(text);
                // Nullopt keeps "no such case" apart from position 0, which is a real case.
                if (!value)
                    return std::nullopt;
                // Both iterators below must come from one vector, hence the local. Two separate
                // calls to allCases could hand out iterators into different vectors.
                const std::vector<E> cases = allCases<E>();
                // A value that converts but is missing from allCases gives the size of the list,
                // for instance 2 for an enumeration of two cases. No index in the round-trip test
                // equals that, so the omission fails there.
                return int(std::find(cases.begin(), cases.end(), *value) - cases.begin());
            }};
}

// The ways a stored text can miss a case by a little: letter case and spaces count.
QStringList slightVariants(const QString& text)
{
    // For "Gift Boxes" these are "gift boxes", "GIFT BOXES" and the text with a trailing space, a
    // leading space and a trailing newline.
    QStringList variants{text.toLower(), text.toUpper(), text + " ", " " + text, text + "\n"};
    // "T-shirts" adds "T shirts" and "Tshirts". The text is copied first because replace and
    // remove change the string they are called on.
    if (text.contains('-'))
        variants << QString(text).replace('-', ' ') << QString(text).remove('-');
    // "Gift Boxes" adds "GiftBoxes" and the same words with two spaces between them.
    if (text.contains(' '))
        variants << QString(text).remove(' ') << QString(text).replace(' ', "  ");
    // A text written wholly in one letter case would equal its own toLower or toUpper. It is a
    // valid text, so leaving it in the list would make the callers expect a correct conversion to
    // fail.
    variants.removeAll(text);
    return variants;
}

class RecordEnumerations : public ::testing::TestWithParam<EnumerationCase> { };

TEST_P(RecordEnumerations, ListEveryCaseInPickerOrder)
{
    // Comparing whole lists catches a missing, extra, renamed or moved case at once. A deliberate
    // change to an enumeration therefore needs the same change in the table below.
    EXPECT_EQ(GetParam().rawTexts(), GetParam().expected);
}

TEST_P(RecordEnumerations, EachRawTextConvertsBackToItsOwnCase)
{
    // The texts come from the enumeration and not from the expected list, so the round trip is
    // still checked when the two lists disagree.
    const QStringList texts = GetParam().rawTexts();
    // Positions are compared rather than texts, so two cases sharing one raw text are noticed: the
    // text can convert to only one of them, and the other index fails.
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(GetParam().positionOf(texts[i]), i) << texts[i].toStdString();
}

// Conversion has to be an exact match, with no trimming and no folding of letter case. A new case
// whose text is a slight variant of another case in the same enumeration would fail here.
TEST_P(RecordEnumerations, OnlyTheExactTextConverts)
{
    EXPECT_EQ(GetParam().positionOf(""), std::nullopt);
    QStringList misses = GetParam().nearMisses;
    for (const QString& text : GetParam().expected)
        misses << slightVariants(text);
    // The quotes in the message make leading and trailing spaces visible.
    for (const QString& text : misses)
        EXPECT_EQ(GetParam().positionOf(text), std::nullopt) << '"' << text.toStdString() << '"';
}

// Several near misses are borrowed from a neighbouring enumeration: "Unpaid" is a payment status
// but no order status, and "T-shirts" is a product category but no inventory category. Others
// differ in one letter's case, as "Ready For Pickup" does.
INSTANTIATE_TEST_SUITE_P(
    All, RecordEnumerations,
    ::testing::Values(
        enumeration<OrderStatus>("OrderStatus",
                                 {"New", "Design Needed", "Proof Ready", "Awaiting Customer Approval", "Approved",
                                  "Ready to Cut", "In Production", "Quality Check", "Ready for Pickup",
                                  "Ready to Ship", "Shipped", "Completed", "On Hold", "Cancelled"},
                                 {"Ready For Pickup", "Canceled", "Not Started", "Unpaid"}),
        enumeration<PaymentStatus>("PaymentStatus", {"Unpaid", "Deposit Paid", "Partially Paid", "Paid", "Refunded"},
                                   {"Paid in Full", "Deposit paid"}),
        enumeration<ProofApprovalStatus>("ProofApprovalStatus",
                                         {"Not Started", "Proof Ready", "Sent to Customer", "Changes Requested",
                                          "Approved", "Declined"},
                                         {"Sent To Customer", "New", "Design Needed"}),
        enumeration<FulfillmentMethod>("FulfillmentMethod", {"Pickup", "Shipping"}, {"Pick-up", "Ship"}),
        enumeration<ProductCategory>("ProductCategory",
                                     {"T-shirts", "Sweatshirts", "Tumblers", "Mugs", "Wedding Signs",
                                      "Realtor Closing Gifts", "Dealership Gifts", "Business Signs", "Window Decals",
                                      "Vehicle Decals", "Pantry Labels", "Gift Boxes", "Ornaments", "Home Decor",
                                      "Employee Recognition", "Event Products", "Custom Products"},
                                     {"T-Shirts", "Stickers", "Shirts", "Other"}),
        enumeration<InventoryCategory>("InventoryCategory",
                                       {"Adhesive Vinyl", "Heat-Transfer Vinyl", "Printable Vinyl", "Transfer Tape",
                                        "Cardstock", "Sticker Paper", "Shirts", "Sweatshirts", "Tumblers", "Mugs",
                                        "Wood Blanks", "Acrylic Blanks", "Gift Boxes", "Packaging",
                                        "Shipping Supplies", "Tools", "Other"},
                                       {"Heat Transfer Vinyl", "T-shirts", "Custom Products"}),
        enumeration<UnitOfMeasure>("UnitOfMeasure",
                                   {"Each", "Sheet", "Roll", "Inch", "Foot", "Yard", "Ounce", "Pound"},
                                   {"Yards", "Feet", "Inches"}),
        enumeration<PreferredContactMethod>("PreferredContactMethod",
                                            {"Email", "Phone", "Text Message", "No Preference"},
                                            {"E-mail", "Text"}),
        enumeration<CustomerType>("CustomerType",
                                  {"Individual", "Wedding Client", "Realtor", "Dealership", "Corporate Client",
                                   "School or Teacher", "Event Planner", "Small Business", "Wholesale Customer",
                                   "Other"},
                                  {"Teacher", "School Or Teacher", "School/Teacher"}),
        enumeration<MeasurementUnit>("MeasurementUnit", {"Inches", "Millimeters", "Centimeters"},
                                     {"Inch", "Millimetres", "mm"})),
    [](const ::testing::TestParamInfo<EnumerationCase>& info) { return info.param.name; });

// One typed accessor of a record, with the raw-text field behind it.
struct TypedAccessor {
    // Used as the test name suffix, so record and field are joined by an underscore and not by a
    // dot, which GoogleTest does not accept.
    std::string name;
    std::function<std::unique_ptr<StoreObject>()> make; // a blank record with a fresh id
    // This and the three functions after it cast the StoreObject to the concrete record type
    // without a check, so they may only be given a record that came from this entry's own make.
    std::function<QString(const StoreObject&)> raw;
    std::function<void(StoreObject&, const QString&)> setRaw;
    // Returned as text so that the tests need not know the enum type. An unknown stored text shows
    // up here as the fallback's text, while raw still gives what is stored.
    std::function<QString(const StoreObject&)> read; // raw text of the case the accessor gives
    std::function<void(StoreObject&, int)> write;    // writes the case at a position of allCases
    // Kept in allCases order, so index i here and position i given to write mean the same case.
    QStringList caseTexts;
    QString fallback;
    // Mostly valid texts of a related enumeration, such as "Paid" for the order status, which
    // would expose an accessor converting through the wrong type.
    QStringList unknownTexts; // besides the slight variants of every case text
};

void PrintTo(const TypedAccessor& a, std::ostream* out)
{
    *out << a.name;
}

// R and E are deduced from the member pointers and the fallback, so a typed getter, setter and
// fallback of different enumerations do not compile. The raw pair deals in plain QString, so
// passing another field's raw accessors of the same record does compile and is left for the tests
// to catch.
template <typename R, typename E>
TypedAccessor accessor(std::string name, const QString& (R::*raw)() const, void (R::*setRaw)(const QString&),
                       E (R::*get)() const, void (R::*set)(E), E fallback, QStringList unknownTexts)
{
    QStringList texts;
    for (E value : allCases<E>())
        texts << rawValue(value);
    return {std::move(name),
            [] {
                auto record = std::make_unique<R>();
                // The store test finds its record again by this id after reopening.
                record->setId(QUuid::createUuid());
                return std::unique_ptr<StoreObject>(std::move(record));
            },
            [raw](const StoreObject& o) { return (static_cast<const R&>(o).*raw)(); },
            [setRaw](StoreObject& o, const QString& text) { (static_cast<R&>(o).*setRaw)(text); },
            [get](const StoreObject& o) { return rawValue((static_cast<const R&>(o).*get)()); },
            [set](StoreObject& o, int position) { (static_cast<R&>(o).*set)(allCases<E>().at(position)); },
            texts,
            rawValue(fallback),
            std::move(unknownTexts)};
}

// StoreFixture already is a GoogleTest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class TypedAccessors : public StoreFixture, public ::testing::WithParamInterface<TypedAccessor> { };

TEST_P(TypedAccessors, UnknownTextReadsAsTheFallbackAndStaysStored)
{
    const TypedAccessor& a = GetParam();
    QStringList unknown = a.unknownTexts;
    unknown << "" << "Something Else";
    // These must fall back rather than be matched loosely: "shipped" in an order's status reads as
    // "New", not as "Shipped". Variants of the fallback's own text cannot show that difference,
    // which is why the variants of all cases are used.
    for (const QString& text : a.caseTexts)
        unknown << slightVariants(text);

    // One record serves for all the texts, since each setRaw replaces the one before.
    const std::unique_ptr<StoreObject> record = a.make();
    for (const QString& text : unknown) {
        a.setRaw(*record, text);
        EXPECT_EQ(a.read(*record), a.fallback) << '"' << text.toStdString() << '"';
        // Checked after the read on purpose, because a getter that normalised the field would have
        // changed it by now.
        EXPECT_EQ(a.raw(*record), text) << "reading rewrote the stored text";
    }
}

TEST_P(TypedAccessors, EveryCaseIsReadFromItsTextAndWrittenAsItsText)
{
    const TypedAccessor& a = GetParam();
    const std::unique_ptr<StoreObject> record = a.make();
    for (int i = 0; i < a.caseTexts.size(); ++i) {
        a.setRaw(*record, a.caseTexts[i]);
        EXPECT_EQ(a.read(*record), a.caseTexts[i]);

        // The step above left the expected text in the field. Without this reset a setter that did
        // nothing would pass.
        a.setRaw(*record, "Something Else");
        a.write(*record, i);
        EXPECT_EQ(a.raw(*record), a.caseTexts[i]);
    }
}

TEST_P(TypedAccessors, AFallbackReadNeverReachesTheStore)
{
    const TypedAccessor& a = GetParam();
    std::unique_ptr<StoreObject> made = a.make();
    // The id and the entity are taken now because made gives up its record at the insert below.
    const QUuid id = made->id();
    const EntityInfo& entity = made->entityInfo();
    // The trailing space would be lost if saving or loading trimmed the text.
    a.setRaw(*made, "legacy text ");
    store->insert(std::move(made));
    // Saving first gives a store without pending changes, so a change reported further down can
    // only come from the read.
    ASSERT_TRUE(store->save());

    // Looks the record up afresh on each call, since a pointer obtained before reopen must not be
    // used after it. The search goes by entity and id because the concrete record type is not
    // known here.
    const auto find = [&]() -> StoreObject* {
        for (StoreObject* o : store->objects(entity)) {
            if (o->id() == id)
                return o;
        }
        return nullptr;
    };
    EXPECT_EQ(a.read(*find()), a.fallback);
    EXPECT_FALSE(store->hasChanges()) << "reading marked the record as changed";
    reopen();

    StoreObject* loaded = find();
    // An assertion that ends the test, because the lines below dereference the pointer.
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(a.raw(*loaded), "legacy text ");
    EXPECT_EQ(a.read(*loaded), a.fallback);
    EXPECT_FALSE(store->hasChanges());

    // Writing the case the text already read as is what replaces the text.
    const int fallbackPosition = int(a.caseTexts.indexOf(a.fallback));
    // For an order status this writes "New" over "legacy text ", which already reads as "New". A
    // setter that skipped the write because the typed value looks unchanged would leave the old
    // text in place. If the fallback were not among the case texts, the position would be -1 and
    // the range-checked at() would throw.
    a.write(*loaded, fallbackPosition);
    EXPECT_TRUE(store->hasChanges());
    // No save is called in between, so the check below relies on the pending change being written
    // as part of reopening.
    reopen();
    EXPECT_EQ(a.raw(*find()), a.fallback);
}

// Each row lists the raw getter and setter, then the typed pair, the fallback case and further
// unknown texts. The fallback given here is the expected behaviour of the getter, so changing a
// default in a record means changing its row.
INSTANTIATE_TEST_SUITE_P(
    All, TypedAccessors,
    ::testing::Values(
        accessor("Customer_preferredContactMethod", &Customer::preferredContactMethodRawValue,
                 &Customer::setPreferredContactMethodRawValue, &Customer::preferredContactMethod,
                 &Customer::setPreferredContactMethod, PreferredContactMethod::noPreference, {"E-mail"}),
        accessor("Customer_customerType", &Customer::customerTypeRawValue, &Customer::setCustomerTypeRawValue,
                 &Customer::customerType, &Customer::setCustomerType, CustomerType::other, {"Teacher"}),
        accessor("Product_category", &Product::categoryRawValue, &Product::setCategoryRawValue, &Product::category,
                 &Product::setCategory, ProductCategory::customProducts, {"Stickers", "T-Shirts", "Shirts"}),
        accessor("CustomerOrder_status", &CustomerOrder::statusRawValue, &CustomerOrder::setStatusRawValue,
                 &CustomerOrder::status, &CustomerOrder::setStatus, OrderStatus::new_,
                 {"Not Started", "Declined", "Paid"}),
        accessor("CustomerOrder_paymentStatus", &CustomerOrder::paymentStatusRawValue,
                 &CustomerOrder::setPaymentStatusRawValue, &CustomerOrder::paymentStatus,
                 &CustomerOrder::setPaymentStatus, PaymentStatus::unpaid, {"Completed", "Store Credit"}),
        accessor("CustomerOrder_fulfillmentMethod", &CustomerOrder::fulfillmentMethodRawValue,
                 &CustomerOrder::setFulfillmentMethodRawValue, &CustomerOrder::fulfillmentMethod,
                 &CustomerOrder::setFulfillmentMethod, FulfillmentMethod::pickup, {"Ready for Pickup", "Delivery"}),
        accessor("CustomerOrder_proofApprovalStatus", &CustomerOrder::proofApprovalStatusRawValue,
                 &CustomerOrder::setProofApprovalStatusRawValue, &CustomerOrder::proofApprovalStatus,
                 &CustomerOrder::setProofApprovalStatus, ProofApprovalStatus::notStarted,
                 {"Design Needed", "Awaiting Customer Approval"}),
        accessor("InventoryMaterial_category", &InventoryMaterial::categoryRawValue,
                 &InventoryMaterial::setCategoryRawValue, &InventoryMaterial::category,
                 &InventoryMaterial::setCategory, InventoryCategory::other,
                 {"Heat Transfer Vinyl", "T-shirts", "Custom Products"}),
        accessor("InventoryMaterial_unitOfMeasure", &InventoryMaterial::unitOfMeasureRawValue,
                 &InventoryMaterial::setUnitOfMeasureRawValue, &InventoryMaterial::unitOfMeasure,
                 &InventoryMaterial::setUnitOfMeasure, UnitOfMeasure::each, {"Yards", "Inches"})),
    [](const ::testing::TestParamInfo<TypedAccessor>& info) { return info.param.name; });

// The creators take typed cases and must store each one's text in its own field.
TEST(RecordCreation, TypedCasesAreStoredAsTheirRawTexts)
{
    const QDateTime when = QDateTime::fromString("2025-05-01T12:00:00Z", Qt::ISODate);

    // The cases passed in this test all differ from the fallbacks of their fields, so a default
    // left in place cannot pass for the argument.
    const Customer customer(QUuid::createUuid(), "Ada", "", "", "", "", "", PreferredContactMethod::textMessage,
                            CustomerType::weddingClient, "", when);
    // The raw text is compared and not the typed getter, which would hide a wrong or empty text
    // behind its fallback.
    EXPECT_EQ(customer.preferredContactMethodRawValue(), "Text Message");
    EXPECT_EQ(customer.customerTypeRawValue(), "Wedding Client");

    // The four enumerated fields are all held as text, so the compiler would not notice a creator
    // storing one in another's place. Four different texts make such a mix-up visible.
    const CustomerOrder order(QUuid::createUuid(), "QDV-1", nullptr, when, when, FulfillmentMethod::shipping,
                              OrderStatus::readyForPickup, PaymentStatus::depositPaid, Decimal(0), "", "",
                              ProofApprovalStatus::changesRequested, "", Decimal(0), Decimal(0), Decimal(0),
                              Decimal(0), Decimal(0), Decimal(0), {}, {});
    EXPECT_EQ(order.fulfillmentMethodRawValue(), "Shipping");
    EXPECT_EQ(order.statusRawValue(), "Ready for Pickup");
    EXPECT_EQ(order.paymentStatusRawValue(), "Deposit Paid");
    EXPECT_EQ(order.proofApprovalStatusRawValue(), "Changes Requested");

    // Category and unit are checked together for the same reason: both end up as plain text in one
    // record.
    const InventoryMaterial material(QUuid::createUuid(), "Oak", InventoryCategory::woodBlanks, "", "", "", "",
                                     UnitOfMeasure::yard, Decimal(0), Decimal(0), Decimal(0), Decimal(0), Decimal(0),
                                     "", std::nullopt, "");
    EXPECT_EQ(material.categoryRawValue(), "Wood Blanks");
    EXPECT_EQ(material.unitOfMeasureRawValue(), "Yard");

    const BusinessSettings settings(QUuid::createUuid(), "", "", std::nullopt, "", "", "", "", Decimal(0), Decimal(0),
                                    Decimal(0), Decimal(0), Decimal(0), Decimal(0), Decimal(0), "",
                                    MeasurementUnit::millimeters, std::nullopt, false, std::nullopt, when, when);
    // This field uses MeasurementUnit, whose texts are plural ("Inches"), unlike the singular ones
    // of UnitOfMeasure ("Inch").
    EXPECT_EQ(settings.measurementUnitRawValue(), "Millimeters");
}

} // namespace
