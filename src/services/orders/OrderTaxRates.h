#pragma once

// The sales-tax rate an order was priced at, found again from what it stores. Orders
// written before each order kept its own rate hold only their tax; this names, for
// each, a rate at which the order totals give exactly that tax again, so that editing
// the order later goes on at the rate it was priced at.

#include "core/Decimal.h"
#include "services/orders/PricingCalculator.h"

#include <vector>

// What a stored order says about its pricing: its lines, the discount as applied and
// the tax it was charged.
struct StoredOrderPricing {
    std::vector<OrderLineTotalInput> lineItems;
    Decimal discount;
    Decimal salesTax;
};

namespace OrderTaxRates {

// Whether pricing the order's lines and discount at `rate` charges its stored tax to
// the cent.
bool reproducesTax(const StoredOrderPricing& order, const Decimal& rate);

// One rate per order, in order. Each is the first of these that gives the order's
// stored tax again: `currentRate` (the business's rate now), then the rates the
// orders imply, the most common first; else the order's own implied rate (the one
// with the fewest decimal places, nearest the exact quotient); else, when no rate can
// give the stored tax (nothing taxable, but tax charged), `currentRate`.
std::vector<Decimal> ratesPricedAt(const std::vector<StoredOrderPricing>& orders, const Decimal& currentRate);

} // namespace OrderTaxRates
