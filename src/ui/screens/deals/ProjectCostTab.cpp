/*
 * Shows the parts of a project's cost as a fixed set of cards. One table supplies title, symbol,
 * tint and the breakdown member to read, and both the constructor and showCost walk it by
 * position. The cards are created once; afterwards only their values change, through showCost or
 * showNotWorkedOut, whichever was called last.
 */
#include "ui/screens/deals/ProjectCostTab.h"

#include "core/CalculatedAmounts.h"
#include "ui/StudioStyle.h"
#include "ui/components/AdaptiveGridLayout.h"
#include "ui/components/FormRefusals.h"
#include "ui/components/MetricCard.h"

namespace {

struct CostCard {
    const char* title;
    // A pointer to member: it names which figure to read, and is applied to whatever breakdown
    // showCost receives.
    Decimal ProjectCostBreakdown::*value;
    const char* symbol;
    StudioColor tint;
};

// The order here is the order on screen and also the link between card and figure. Built on the
// first call and shared from then on. The array size is spelled out, so a new entry needs the
// count raised in both places.
const std::array<CostCard, 7>& costCards()
{
    static const std::array<CostCard, 7> cards{{
        {"Material subtotal", &ProjectCostBreakdown::materialSubtotal, "shippingbox", StudioColor::blue},
        {"Waste allowance", &ProjectCostBreakdown::wasteAllowance, "percent", StudioColor::orange},
        {"Sale savings", &ProjectCostBreakdown::saleSavings, "tag", StudioColor::green},
        {"Tools", &ProjectCostBreakdown::toolsCost, "wrench.adjustable", StudioColor::purple},
        {"Shipping", &ProjectCostBreakdown::shippingCost, "truck.box", StudioColor::teal},
        {"Tax", &ProjectCostBreakdown::taxAmount, "building.columns", StudioColor::gray},
        {"Estimated project cost", &ProjectCostBreakdown::estimatedTotal, "sum", StudioColor::indigo},
    }};
    return cards;
}

} // namespace

ProjectCostTab::ProjectCostTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("projectCostTab"));
    auto* grid = new AdaptiveGridLayout(minimumCardWidth, 12, this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setItemsFillRowHeight(true);
    for (const CostCard& shown : costCards()) {
        // Cards start at a zero amount and show it until one of the two update methods runs.
        auto* card = new MetricCard(QString::fromLatin1(shown.title), Decimal(0).currencyString(),
                                    QString::fromLatin1(shown.symbol), studioColor(shown.tint));
        m_cards.append(card);
        grid->addWidget(card);
    }
}

// Card i was made from table entry i, so the same index finds its figure: i = 0 reads
// materialSubtotal and i = 6 reads estimatedTotal. Cards must not be added or reordered apart from
// the table.
void ProjectCostTab::showCost(const ProjectCostBreakdown& cost)
{
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        m_cards.at(i)->setValue(shownAmountText(cost.*costCards().at(std::size_t(i)).value));
}

// Replaces the values only; titles and symbols stay, and the next showCost fills in amounts again.
void ProjectCostTab::showNotWorkedOut()
{
    for (MetricCard* card : std::as_const(m_cards))
        card->setValue(FormRefusals::notWorkedOut());
}
