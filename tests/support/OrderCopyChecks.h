#pragma once

// What the two ways of copying an order (from a customer's history, from the order
// list) share: a source order holding everything a copy carries over or leaves
// behind, and the checks every copy passes.

#include "models/Customer.h"
#include "models/Order.h"
#include "models/Product.h"
#include "store/StoreContext.h"

#include <QDateTime>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

// Shipped, paid, proof approved, with a deposit, notes, a tracking number, a discount,
// a reservation and three lines (the last one's product is gone).
inline CustomerOrder* insertShippedOrder(StoreContext& store, Customer* customer, Product* mug, Product* tee)
{
    const QDateTime moment = QDateTime::fromString(QStringLiteral("2025-01-01T00:00:00Z"), Qt::ISODate);
    const auto line = [](const QString& name, Product* product) {
        return new OrderLineItem(QUuid::createUuid(), product, name, 1, "", "", Decimal(10), Decimal(4));
    };
    auto order = std::make_unique<CustomerOrder>(
        QUuid::createUuid(), "QDV-20250101-001", customer, moment, moment.addDays(7), FulfillmentMethod::shipping,
        OrderStatus::completed, PaymentStatus::paid, Decimal(50), "Gold foil", "Use the big press",
        ProofApprovalStatus::approved, "1Z999", Decimal(5), Decimal::fromScaled(725, 2), Decimal(102), Decimal(40),
        Decimal(62), Decimal::fromScaled(825, 2),
        QList<OrderLineItem*>{line("Mug", mug), line("Tee", tee), line("Old sign", nullptr)},
        QList<InventoryReservation*>{
            new InventoryReservation(QUuid::createUuid(), nullptr, "Vinyl", Decimal(2), moment, std::nullopt)});
    order->lineItems()[0]->setQuantity(3);
    order->lineItems()[0]->setPersonalization("Grandma");
    order->lineItems()[0]->setMaterialNotes("White glossy");
    return store.insert(std::move(order));
}

// A new order for the same customer with the source's stored totals, the rate they were
// priced at (so that editing the copy goes on at it) and copies of its lines (same
// products), ordered at `orderDate`, due at `dueDate`, with a fresh workflow: Pickup,
// New, Unpaid, proof Not Started, no deposit, tracking number or reservations. Numbers
// and notes are each copier's own.
inline void expectFreshCopy(const CustomerOrder& copy, const CustomerOrder& source, const QDateTime& orderDate,
                            const QDateTime& dueDate)
{
    EXPECT_NE(copy.id(), source.id());
    EXPECT_EQ(copy.customer(), source.customer());
    EXPECT_EQ(copy.orderDate(), orderDate);
    EXPECT_EQ(copy.dueDate(), dueDate);
    EXPECT_EQ(copy.fulfillmentMethodRawValue(), "Pickup");
    EXPECT_EQ(copy.statusRawValue(), "New");
    EXPECT_EQ(copy.paymentStatusRawValue(), "Unpaid");
    EXPECT_EQ(copy.proofApprovalStatusRawValue(), "Not Started");
    EXPECT_EQ(copy.depositAmount(), Decimal(0));
    EXPECT_EQ(copy.shippingTrackingNumber(), "");
    EXPECT_EQ(copy.discount(), source.discount());
    EXPECT_EQ(copy.salesTaxAmount(), source.salesTaxAmount());
    EXPECT_EQ(copy.totalSale(), source.totalSale());
    EXPECT_EQ(copy.totalCost(), source.totalCost());
    EXPECT_EQ(copy.expectedGrossProfit(), source.expectedGrossProfit());
    EXPECT_EQ(copy.salesTaxRate(), source.salesTaxRate());
    EXPECT_EQ(copy.remainingBalance(), copy.totalSale());
    EXPECT_TRUE(copy.materialReservations().isEmpty());

    ASSERT_EQ(copy.lineItems().size(), source.lineItems().size());
    for (qsizetype i = 0; i < source.lineItems().size(); ++i) {
        const OrderLineItem* original = source.lineItems()[i];
        const OrderLineItem* line = copy.lineItems()[i];
        EXPECT_NE(line, original);
        EXPECT_NE(line->id(), original->id());
        EXPECT_EQ(line->product(), original->product()); // the same product, not a copy
        EXPECT_EQ(line->productNameSnapshot(), original->productNameSnapshot());
        EXPECT_EQ(line->quantity(), original->quantity());
        EXPECT_EQ(line->personalization(), original->personalization());
        EXPECT_EQ(line->materialNotes(), original->materialNotes());
        EXPECT_EQ(line->unitRetailPrice(), original->unitRetailPrice());
        EXPECT_EQ(line->unitCost(), original->unitCost());
    }
}
