/*
 * Fills a store with a small made-up craft business: settings, an AI configuration, customers,
 * products, materials and orders. fill() turns tables of plain rows into records with the help of
 * day() and money(), and it must insert customers and products before orders, which refer to both
 * by their place in those tables. Dates and figures are fixed, so they come out the same on each
 * run, while the ids are new each time. It neither looks for earlier records nor calls save(), so
 * a second call on the same store adds a second set.
 */
#include "GalleryFixture.h"

#include "models/AIConfiguration.h"
#include "models/BusinessSettings.h"
#include "models/Customer.h"
#include "models/InventoryMaterial.h"
#include "models/Order.h"
#include "models/Product.h"
#include "store/StoreContext.h"

#include <QDateTime>
#include <QUuid>

namespace GalleryFixture {

namespace {

// Local time, 10:00 in 2026. The month comes first: day(12, 1) is 1 December.
QDateTime day(int month, int dayOfMonth)
{
    return QDateTime(QDate(2026, month, dayOfMonth), QTime(10, 0));
}

// Amounts are given as text so that 8.25 or 0.18 need not be written as a double. The result is
// dereferenced unchecked, so the text has to be in a form that fromCanonicalText() accepts.
Decimal money(const char* text) { return *Decimal::fromCanonicalText(text); }

} // namespace

void fill(StoreContext& store)
{
    const QDateTime created = day(1, 5);
    // The order editor's pictures fetch this record with store.first() and use it without a null
    // check, so it has to be there. Its "QDV" is also how the order numbers further down begin.
    store.insert(std::make_unique<BusinessSettings>(
        QUuid::createUuid(), "Thistlemarch Pro", "Morgan Hale", std::nullopt, "hello@thistlemarch.example",
        "(555) 201-8890", "12 Mill Lane, Wendlebrook", "thistlemarch.example", Decimal(0), Decimal(25), Decimal(10),
        Decimal(60), Decimal(50), Decimal(12000), Decimal(6000), "QDV", MeasurementUnit::inches, std::nullopt, false,
        std::nullopt, created, created));
    // "2026-12" goes with the two 1 December dates in this call; change them together.
    store.insert(std::make_unique<AIConfiguration>(
        QUuid::createUuid(), true, AIEndpointMode::ownerBackend, "https://ai.thistlemarch.example", "gpt-5.6",
        Decimal(25), 500, 1000000, money("0.05"), "2026-12", 0, 0, 0, Decimal(0), false, day(12, 1),
        "Local AI configuration is ready for a backend connection test.", created, day(12, 1)));

    // Filled by position, with an empty string for a detail the customer has not given. Here notes
    // comes before contact and type, but the Customer constructor takes it after them, so the loop
    // passes the fields in another order.
    struct CustomerRow {
        const char* name;
        const char* business;
        const char* email;
        const char* phone;
        const char* billing;
        const char* shipping;
        const char* notes;
        PreferredContactMethod contact;
        CustomerType type;
    };
    const CustomerRow customerRows[] = {
        {"Avery Collins", "", "avery.collins@example.com", "(555) 010-2030", "", "", "",
         PreferredContactMethod::textMessage, CustomerType::individual},
        {"Brightside Realty", "Brightside Realty Group", "orders@brightside.example", "(555) 410-7788",
         "Brightside Realty Group\n400 Harbor Road, Suite 2\nWendlebrook", "",
         "Closing gifts for every sale; logo files are on the shared drive. Invoice monthly.",
         PreferredContactMethod::email, CustomerType::realtor},
        {"Jordan Patel", "", "jordan.p@example.com", "", "", "18 Orchard Way\nWendlebrook", "",
         PreferredContactMethod::phone, CustomerType::individual},
        {"Maple Street PTA", "Maple Street Elementary PTA", "pta@maplestreet.example", "(555) 310-4455", "", "", "",
         PreferredContactMethod::email, CustomerType::schoolOrTeacher},
        {"Riley & Sam Wedding", "", "rileyandsam@example.com", "(555) 620-1144", "", "",
         "Sage green and gold; wedding on 12 June.", PreferredContactMethod::noPreference,
         CustomerType::weddingClient},
    };
    // Keeps the pointers that insert() returns, in table order, because an order row names its
    // customer by index into this list. A new customer belongs at the end of the table: put first,
    // it would take over the orders of Avery Collins.
    QList<Customer*> customers;
    for (const CustomerRow& row : customerRows) {
        customers.append(store.insert(std::make_unique<Customer>(
            QUuid::createUuid(), row.name, row.business, row.email, row.phone, row.billing, row.shipping, row.contact,
            row.type, row.notes, created)));
    }

    // Here retail stands before cost, while the Product constructor takes cost first. Both are
    // text, so swapping them would still compile.
    struct ProductRow {
        const char* name;
        ProductCategory category;
        const char* retail;
        const char* cost;
        const char* description;
        const char* supplier;
        const char* itemNumber;
        int quantity;
        // The T-shirt is the one active product below this number, with 3 in stock against 12.
        int reorderPoint;
        bool active;
    };
    // The mug is the only inactive product, and two orders below use it. The order editor's
    // picture of a line with an inactive product depends on that: with no such order its loop
    // finds nothing and the picture is skipped without an error.
    const ProductRow productRows[] = {
        {"Custom Name Tumbler", ProductCategory::tumblers, "32", "9.5", "20 oz stainless tumbler with a name decal.",
         "Craft Supply Co.", "TMB-20-WHT", 14, 6, true},
        {"Family Reunion T-Shirt", ProductCategory::tShirts, "24", "8.25", "", "Shirt Blanks Ltd.", "GS-5000", 3, 12,
         true},
        {"Welcome Wedding Sign", ProductCategory::weddingSigns, "85", "22",
         "18 x 24 in acrylic sign with white vinyl lettering.", "Sign Stock", "ACR-1824", 4, 2, true},
        {"Closing Gift Cutting Board", ProductCategory::realtorClosingGifts, "58", "17.4", "", "Woodline",
         "CB-MAPLE-L", 9, 4, true},
        {"Teacher Appreciation Mug", ProductCategory::mugs, "18", "5.1", "", "", "", 0, 6, false},
    };
    QList<Product*> products;
    for (const ProductRow& row : productRows) {
        // The argument after the retail price is 70 % of it: 32 gives 22.4 for the tumbler, 85
        // gives 59.5 for the sign.
        products.append(store.insert(std::make_unique<Product>(
            QUuid::createUuid(), row.name, row.category, row.description, std::nullopt, money(row.cost), Decimal(20),
            Decimal(2), money("0.5"), Decimal(1), money(row.retail), money(row.retail) * money("0.7"), Decimal(60),
            row.supplier, row.itemNumber, row.quantity, row.reorderPoint, row.active, created)));
    }

    // Materials: some comfortably stocked, some at or below their reorder point (one
    // with more reserved than on hand, one with no supplier), so the watch list shows.
    struct MaterialRow {
        const char* name;
        InventoryCategory category;
        const char* color;
        const char* brand;
        const char* supplier;
        const char* itemNumber;
        UnitOfMeasure unit;
        // Text rather than a whole number, since a stock amount may have a fraction: 2.5 rolls of
        // the gold vinyl are reserved.
        const char* onHand;
        const char* reserved;
        const char* cost;
        const char* reorderPoint;
        const char* reorderQuantity;
        const char* location;
        const char* notes;
    };
    // Counting on hand less reserved, the gold vinyl has 2 - 2.5 = -0.5 against a reorder point of
    // 1, though its 2 on hand alone would be enough. The cardstock sits exactly on its point, 40
    // against 40. The mugs are well stocked with 36 - 12 = 24 against 12.
    const MaterialRow materialRows[] = {
        {"Oracal 651 Matte Black", InventoryCategory::adhesiveVinyl, "Black", "Oracal", "Craft Supply Co.", "651-070",
         UnitOfMeasure::roll, "4", "1", "12.5", "2", "6", "Shelf A2", ""},
        {"Siser EasyWeed White", InventoryCategory::heatTransferVinyl, "White", "Siser", "Craft Supply Co.",
         "EW-WHT-12", UnitOfMeasure::yard, "1", "0", "7.25", "3", "10", "Drawer 3", ""},
        {"11 oz Sublimation Mugs", InventoryCategory::mugs, "White", "Orca", "Blank Depot", "MUG-11W",
         UnitOfMeasure::each, "36", "12", "2.85", "12", "48", "Rack B1", "Dishwasher-safe coating."},
        {"Gold Metallic Vinyl", InventoryCategory::adhesiveVinyl, "Gold", "Oracal", "Craft Supply Co.", "651-091",
         UnitOfMeasure::roll, "2", "2.5", "14", "1", "4", "Shelf A3", ""},
        {"20 oz Skinny Tumblers", InventoryCategory::tumblers, "Stainless", "Makers Blank", "Blank Depot", "TMB-20S",
         UnitOfMeasure::each, "24", "6", "4.1", "10", "24", "Rack B2", ""},
        {"Kraft Gift Boxes", InventoryCategory::giftBoxes, "Kraft", "", "", "", UnitOfMeasure::each, "8", "0", "1.2",
         "10", "50", "", ""},
        {"Standard Transfer Tape", InventoryCategory::transferTape, "", "Oracal", "Craft Supply Co.", "TT-12",
         UnitOfMeasure::foot, "150", "20", "0.18", "50", "300", "Shelf A1", ""},
        {"Cardstock 65 lb Ivory", InventoryCategory::cardstock, "Ivory", "Recollections", "Paper Source", "CS-65-IV",
         UnitOfMeasure::sheet, "40", "0", "0.22", "40", "100", "Drawer 1", ""},
    };
    for (const MaterialRow& row : materialRows) {
        store.insert(std::make_unique<InventoryMaterial>(
            QUuid::createUuid(), row.name, row.category, row.color, row.brand, row.supplier, row.itemNumber, row.unit,
            money(row.onHand), money(row.reserved), money(row.cost), money(row.reorderPoint),
            money(row.reorderQuantity), row.location, std::nullopt, row.notes));
    }

    struct OrderRow {
        const char* number;
        // Index into customers, 0 to 4; at() does not accept one outside the list.
        int customer;
        // Index into products, also 0 to 4.
        int product;
        int quantity;
        OrderStatus status;
        PaymentStatus payment;
        int month;
        int dayOfMonth;
    };
    // The date inside each number repeats the month and day columns, and nothing checks that they
    // agree. The second row reads: customer 1, Brightside Realty, orders 6 of product 3, the
    // cutting board, on 2 December.
    const OrderRow orderRows[] = {
        {"QDV-20261128-001", 0, 0, 2, OrderStatus::completed, PaymentStatus::paid, 11, 28},
        {"QDV-20261202-001", 1, 3, 6, OrderStatus::inProduction, PaymentStatus::depositPaid, 12, 2},
        {"QDV-20261205-001", 4, 2, 1, OrderStatus::awaitingCustomerApproval, PaymentStatus::depositPaid, 12, 5},
        {"QDV-20261209-001", 3, 4, 24, OrderStatus::new_, PaymentStatus::unpaid, 12, 9},
        {"QDV-20261211-001", 2, 1, 3, OrderStatus::readyForPickup, PaymentStatus::paid, 12, 11},
        {"QDV-20261015-002", 1, 3, 4, OrderStatus::completed, PaymentStatus::paid, 10, 15},
        {"QDV-20260904-001", 1, 0, 10, OrderStatus::completed, PaymentStatus::paid, 9, 4},
        {"QDV-20261210-001", 0, 3, 12, OrderStatus::designNeeded, PaymentStatus::partiallyPaid, 12, 10},
        {"QDV-20261210-002", 2, 2, 2, OrderStatus::qualityCheck, PaymentStatus::paid, 12, 10},
        {"QDV-20261207-001", 4, 1, 1, OrderStatus::shipped, PaymentStatus::paid, 12, 7},
        {"QDV-20261201-001", 3, 0, 5, OrderStatus::onHold, PaymentStatus::depositPaid, 12, 1},
        {"QDV-20261120-001", 0, 4, 3, OrderStatus::cancelled, PaymentStatus::refunded, 11, 20},
    };
    for (const OrderRow& row : orderRows) {
        Product* product = products.at(row.product);
        // Name, price and cost are read from the product at this point and handed to the line
        // beside the product itself. The line is not inserted into the store on its own; it gets
        // there through the order's list below.
        auto* line = new OrderLineItem(QUuid::createUuid(), product, product->name(), row.quantity, "", "",
                                       product->suggestedRetailPrice(), product->blankProductCost());
        // Both sums come from the line, so the order's totals, and the difference between them,
        // agree with what it holds.
        const Decimal total = line->lineTotal();
        const Decimal cost = line->lineCost();
        // The second date is ten days after the first, so the order of 28 November gets 8
        // December. Half the total is passed whatever the payment status, for the unpaid row as
        // well as the paid ones.
        store.insert(std::make_unique<CustomerOrder>(
            QUuid::createUuid(), row.number, customers.at(row.customer), day(row.month, row.dayOfMonth),
            day(row.month, row.dayOfMonth).addDays(10), FulfillmentMethod::pickup, row.status, row.payment,
            total * money("0.5"), "", "", ProofApprovalStatus::notStarted, "", Decimal(0), Decimal(0), total, cost,
            total - cost, Decimal(0), QList<OrderLineItem*>{line}, QList<InventoryReservation*>{}));
    }
}

} // namespace GalleryFixture
