#pragma once

// A small business for the reports: five orders from Mar 9 to Apr 15, 2026 (local
// time) across days, weeks and months, customer types and statuses, with named,
// unnamed and product-less lines and a few reservations; one order a second before
// and one a second after that range; four materials, two of them low on stock;
// and a settings record with a revenue goal of 500.

#include "support/StoreFixture.h"

class ReportFixture : public StoreFixture {
protected:
    // Local wall-clock moments, so the fixture reads the same in any time zone.
    static QDateTime local(int month, int day, int hour = 10, int minute = 0, int second = 0)
    {
        return QDateTime(QDate(2026, month, day), QTime(hour, minute, second));
    }

    static Decimal money(const char* text) { return *Decimal::fromCanonicalText(text); }

    // The range of the five orders: the first one's moment to the last one's.
    static QDateTime rangeStart() { return local(3, 9, 10); }
    static QDateTime rangeEnd() { return local(4, 15, 23, 59, 59); }

    Customer* customer(const QString& name, CustomerType type)
    {
        return store->insert(std::make_unique<Customer>(QUuid::createUuid(), name, "", "", "", "", "",
                                                        PreferredContactMethod::email, type, "", local(1, 1)));
    }

    Product* product(const QString& name, ProductCategory category)
    {
        Product* made = addProduct(name);
        made->setCategory(category);
        return made;
    }

    static OrderLineItem* line(const QString& name, Product* product, std::int64_t quantity, const char* price)
    {
        return new OrderLineItem(QUuid::createUuid(), product, name, quantity, "", "", money(price), Decimal(1));
    }

    static InventoryReservation* reservation(const QString& name, const char* quantity)
    {
        return new InventoryReservation(QUuid::createUuid(), nullptr, name, money(quantity), local(1, 1),
                                        std::nullopt);
    }

    CustomerOrder* order(const QString& number, Customer* customer, const QDateTime& orderDate,
                         const QDateTime& dueDate, OrderStatus status, PaymentStatus payment, const char* total,
                         const char* deposit, const char* profit, const QList<OrderLineItem*>& lines,
                         const QList<InventoryReservation*>& reservations = {})
    {
        return store->insert(std::make_unique<CustomerOrder>(
            QUuid::createUuid(), number, customer, orderDate, dueDate, FulfillmentMethod::pickup, status, payment,
            money(deposit), "", "", ProofApprovalStatus::notStarted, "", Decimal(0), Decimal(0), money(total),
            Decimal(0), money(profit), Decimal(0), lines, reservations));
    }

    InventoryMaterial* material(const QString& name, UnitOfMeasure unit, const char* onHand, const char* reserved,
                                const char* cost, const char* reorderPoint, const char* reorderQuantity)
    {
        return store->insert(std::make_unique<InventoryMaterial>(
            QUuid::createUuid(), name, InventoryCategory::other, "", "", "", "", unit, money(onHand),
            money(reserved), money(cost), money(reorderPoint), money(reorderQuantity), "", std::nullopt, ""));
    }

    void fillBusiness()
    {
        Customer* ava = customer("Ava Stone", CustomerType::realtor);
        Customer* ben = customer("Ben Brooks", CustomerType::weddingClient);
        Customer* cara = customer("Cara Diaz", CustomerType::individual);
        cara->setCustomerTypeRawValue("Mystery"); // reads as Other
        Product* mug = product("Mug", ProductCategory::mugs);
        Product* sign = product("Sign", ProductCategory::weddingSigns);
        Product* odd = product("Odd Mug", ProductCategory::mugs);
        odd->setCategoryRawValue("Nonsense"); // reads as Custom Products

        // Monday: paid in full, no balance.
        order("QDV-1", ava, local(3, 9, 10), local(3, 12, 10), OrderStatus::completed, PaymentStatus::paid, "100",
              "100", "40", {line("Mug", mug, 2, "25"), line("Sign", sign, 1, "50")}, {reservation("", "3")});
        // Tuesday: due the same day, a line without a product and without a name.
        order("QDV-2", ben, local(3, 10, 9), local(3, 10, 17), OrderStatus::inProduction, PaymentStatus::depositPaid,
              "250.5", "50", "100", {line("Sign", sign, 3, "80"), line("", nullptr, 1, "10.5")});
        // Thursday: no customer, cancelled but owing, due before it was ordered.
        order("QDV-3", nullptr, local(3, 12, 11), local(3, 8, 11), OrderStatus::cancelled, PaymentStatus::unpaid,
              "60", "0", "20", {line("Mug", odd, 1, "60")});
        // April: refunded with money owing, a loss.
        order("QDV-4", cara, local(4, 2, 10), local(4, 20, 10), OrderStatus::completed, PaymentStatus::refunded,
              "80", "10", "-5", {line("12\" Sign", sign, 1, "80")},
              {reservation("Vinyl, Black", "2.5"), reservation("Tape", "1")});
        // The last moment of the range, with texts that name no status.
        CustomerOrder* last = order("QDV-5", ava, rangeEnd(), local(4, 16, 0), OrderStatus::onHold,
                                    PaymentStatus::paid, "40", "0", "15", {line("  ", mug, 2, "20")},
                                    {reservation("Vinyl, Black", "1.25")});
        last->setStatusRawValue("Mystery");
        last->setPaymentStatusRawValue("Bogus");

        // A second outside the range on either side.
        order("QDV-0", ava, rangeStart().addSecs(-1), local(3, 20), OrderStatus::new_, PaymentStatus::unpaid, "999",
              "0", "999", {line("Mug", mug, 9, "111")}, {reservation("Tape", "5")});
        order("QDV-6", ben, rangeEnd().addSecs(1), local(4, 30), OrderStatus::new_, PaymentStatus::unpaid, "888",
              "0", "888", {line("Sign", sign, 8, "111")});

        material("Vinyl, Black", UnitOfMeasure::roll, "4", "1", "12.5", "2", "6");
        material("Gift Boxes", UnitOfMeasure::each, "8", "0", "1.2", "10", "50");
        InventoryMaterial* gold = material("Gold Vinyl", UnitOfMeasure::each, "2", "2.5", "14", "0", "4");
        gold->setUnitOfMeasureRawValue("Bucket"); // reads as Each
        material("Empty Sheets", UnitOfMeasure::sheet, "0", "0", "0.3333", "0", "0");

        settings = store->insert(std::make_unique<BusinessSettings>(
            QUuid::createUuid(), "Studio", "Owner", std::nullopt, "", "", "", "", Decimal(0), Decimal(25),
            Decimal(10), Decimal(60), Decimal(50), Decimal(500), Decimal(200), "QDV", MeasurementUnit::inches,
            std::nullopt, false, std::nullopt, local(1, 1), local(1, 1)));
    }

    QList<CustomerOrder*> orders() const { return store->fetch<CustomerOrder>(); }
    QList<InventoryMaterial*> materials() const { return store->fetch<InventoryMaterial>(); }

    BusinessSettings* settings = nullptr;
};
