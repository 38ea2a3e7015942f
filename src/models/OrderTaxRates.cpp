#include "models/OrderTaxRates.h"

#include "core/SalesTax.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace OrderTaxRates {

namespace {

// Beyond this many places a rate is no rate anyone charges; a taxable amount of up to
// ten to this power always finds one within it.
constexpr int kMostRatePlaces = 12;

// An order's taxable amount, worked out once and then priced at each rate tried: held
// as its tax at one percent, so that pricing it at a rate in percent is one
// multiplication (the same value as the order's tax at that rate).
struct TaxedAmount {
    Decimal taxable;
    Decimal taxablePerPercent;
    Decimal charged;

    explicit TaxedAmount(const StoredOrderPricing& order)
        : taxable(SalesTax::taxableSubtotal(order.linesTotal, order.discount))
        , taxablePerPercent(SalesTax::taxAtOnePercent(taxable))
        , charged(order.salesTax)
    {
    }

    bool reproducedAt(const Decimal& rate) const { return SalesTax::money(taxablePerPercent * rate) == charged; }
};

// The rate with the fewest decimal places that gives the stored tax, nearest the
// quotient of tax and taxable amount; none when nothing is taxable (every rate gives
// no tax) or no rate gives the stored tax.
std::optional<Decimal> impliedRate(const TaxedAmount& order)
{
    if (order.taxable.isZero())
        return std::nullopt;
    const Decimal quotient = order.charged * Decimal(100) / order.taxable;
    for (int places = 0; places <= kMostRatePlaces; ++places) {
        const Decimal rate = quotient.rounded(places, Decimal::RoundingMode::plain);
        if (order.reproducedAt(rate))
            return rate;
    }
    if (order.reproducedAt(quotient))
        return quotient;
    return std::nullopt;
}

} // namespace

bool reproducesTax(const StoredOrderPricing& order, const Decimal& rate)
{
    return TaxedAmount(order).reproducedAt(rate);
}

std::vector<Decimal> ratesPricedAt(const std::vector<StoredOrderPricing>& orders, const Decimal& currentRate)
{
    std::vector<TaxedAmount> amounts;
    std::vector<std::optional<Decimal>> implied;
    amounts.reserve(orders.size());
    implied.reserve(orders.size());
    // How many orders imply each rate, and where it first appears (for a stable order).
    struct Count {
        qsizetype orders = 0;
        std::size_t first = 0;
        Decimal rate;
    };
    QHash<Decimal, Count> counts;
    for (const StoredOrderPricing& order : orders) {
        amounts.emplace_back(order);
        implied.push_back(impliedRate(amounts.back()));
        if (!implied.back())
            continue;
        Count& count = counts[*implied.back()];
        if (count.orders++ == 0) {
            count.first = implied.size();
            count.rate = *implied.back();
        }
    }
    std::vector<Count> common(counts.cbegin(), counts.cend());
    const auto byUse = [](const Count& a, const Count& b) {
        return a.orders != b.orders ? a.orders > b.orders : a.first < b.first;
    };
    const std::size_t tried = std::min(common.size(), commonRatesTried);
    std::partial_sort(common.begin(), common.begin() + std::ptrdiff_t(tried), common.end(), byUse);
    std::vector<Decimal> candidates{currentRate};
    for (std::size_t i = 0; i < tried; ++i)
        candidates.push_back(common[i].rate);

    // A small order gives its tax at many rates (on 5.00, 8.2 % and 8.25 % both charge
    // 0.41): it takes the one the business charged on the others.
    std::vector<Decimal> rates;
    rates.reserve(orders.size());
    for (std::size_t i = 0; i < orders.size(); ++i) {
        const auto fits = std::find_if(candidates.begin(), candidates.end(),
                                       [&](const Decimal& rate) { return amounts[i].reproducedAt(rate); });
        rates.push_back(fits != candidates.end() ? *fits : implied[i].value_or(currentRate));
    }
    return rates;
}

} // namespace OrderTaxRates
