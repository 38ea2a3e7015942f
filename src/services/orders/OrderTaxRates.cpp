#include "services/orders/OrderTaxRates.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace OrderTaxRates {

namespace {

// Beyond this many places a rate is no rate anyone charges; a taxable amount of up to
// ten to this power always finds one within it.
constexpr int kMostRatePlaces = 12;

OrderTotalsResult priced(const StoredOrderPricing& order, const Decimal& rate)
{
    return OrderTotalsCalculator().calculate({order.lineItems, order.discount, rate, Decimal(0)});
}

// The rate with the fewest decimal places that gives the stored tax, nearest the
// quotient of tax and taxable amount; none when nothing is taxable (every rate gives
// no tax) or no rate gives the stored tax.
std::optional<Decimal> impliedRate(const StoredOrderPricing& order)
{
    const Decimal taxable = priced(order, Decimal(0)).taxableSubtotal;
    if (taxable.isZero())
        return std::nullopt;
    const Decimal quotient = order.salesTax * Decimal(100) / taxable;
    for (int places = 0; places <= kMostRatePlaces; ++places) {
        const Decimal rate = quotient.rounded(places, Decimal::RoundingMode::plain);
        if (reproducesTax(order, rate))
            return rate;
    }
    if (reproducesTax(order, quotient))
        return quotient;
    return std::nullopt;
}

} // namespace

bool reproducesTax(const StoredOrderPricing& order, const Decimal& rate)
{
    return priced(order, rate).salesTax == order.salesTax;
}

std::vector<Decimal> ratesPricedAt(const std::vector<StoredOrderPricing>& orders, const Decimal& currentRate)
{
    std::vector<std::optional<Decimal>> implied;
    implied.reserve(orders.size());
    // How many orders imply each rate, and where it first appears (for a stable order).
    struct Count {
        qsizetype orders = 0;
        std::size_t first = 0;
        Decimal rate;
    };
    QHash<Decimal, Count> counts;
    for (const StoredOrderPricing& order : orders) {
        implied.push_back(impliedRate(order));
        if (!implied.back())
            continue;
        Count& count = counts[*implied.back()];
        if (count.orders++ == 0) {
            count.first = implied.size();
            count.rate = *implied.back();
        }
    }
    std::vector<Count> common(counts.cbegin(), counts.cend());
    std::sort(common.begin(), common.end(), [](const Count& a, const Count& b) {
        return a.orders != b.orders ? a.orders > b.orders : a.first < b.first;
    });
    std::vector<Decimal> candidates{currentRate};
    for (const Count& count : common)
        candidates.push_back(count.rate);

    // A small order gives its tax at many rates (on 5.00, 8.2 % and 8.25 % both charge
    // 0.41): it takes the one the business charged on the others.
    std::vector<Decimal> rates;
    rates.reserve(orders.size());
    for (std::size_t i = 0; i < orders.size(); ++i) {
        const auto fits = std::find_if(candidates.begin(), candidates.end(),
                                       [&](const Decimal& rate) { return reproducesTax(orders[i], rate); });
        rates.push_back(fits != candidates.end() ? *fits : implied[i].value_or(currentRate));
    }
    return rates;
}

} // namespace OrderTaxRates
