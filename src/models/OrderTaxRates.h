#pragma once

// The sales-tax rate an order was priced at, found again from what it stores. Orders
// written before each order kept its own rate hold only their tax; this names, for
// each, a rate at which the order's lines and discount give exactly that tax again, so
// that editing the order later goes on at the rate it was priced at.

#include "core/Decimal.h"

#include <cstdint>
#include <vector>

// What a stored order says about its pricing: what its lines come to (each line's unit
// retail price times its quantity), the discount as applied and the tax it was charged.
struct StoredOrderPricing {
    Decimal linesTotal;
    Decimal discount;
    Decimal salesTax;
};

namespace OrderTaxRates {

// How many of the rates the orders imply, the most common first, are tried on an order
// before its own: enough for every rate a business has charged over the years, and few
// enough that an order no common rate fits costs next to nothing more.
constexpr std::size_t commonRatesTried = 8;

// Whether pricing the order's lines and discount at `rate` charges its stored tax to
// the cent.
bool reproducesTax(const StoredOrderPricing& order, const Decimal& rate);

// One rate per order, in order. Each is the first of these that gives the order's
// stored tax again: `currentRate` (the business's rate now), then the rates the
// orders imply, the most common first (at most commonRatesTried of them); else the
// order's own implied rate (the one with the fewest decimal places, nearest the exact
// quotient); else, when no rate can give the stored tax (nothing taxable, but tax
// charged), `currentRate`. Time grows with the number of orders alone.
std::vector<Decimal> ratesPricedAt(const std::vector<StoredOrderPricing>& orders, const Decimal& currentRate);

} // namespace OrderTaxRates
