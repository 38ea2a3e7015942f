/*
 * Shows price comparisons as a stack of cards, each with a category title and one row per ranked
 * product. Every call of showComparison replaces all cards, and rows() finds a card's rows through
 * the widget tree instead of a second list.
 */
#include "ui/screens/deals/PriceComparisonTab.h"

#include "ui/StudioStyle.h"
#include "ui/components/Materials.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/deals/DealsParts.h"
#include "ui/screens/deals/ProductComparisonRow.h"

#include <QLabel>
#include <QVBoxLayout>

PriceComparisonTab::PriceComparisonTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("priceComparisonTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
}

void PriceComparisonTab::showComparison(const QList<PriceComparisonCard>& cards, const QDateTime& now)
{
    // Deleting a widget also takes it out of its layout, so the new cards start from an empty
    // column.
    qDeleteAll(m_cards);
    m_cards.clear();
    for (const PriceComparisonCard& shown : cards) {
        const auto [card, rows] = makeCard(QStringLiteral("comparisonCard"));
        QLabel* title = plainLabel(rawValue(shown.category), studioFont(TextStyle::headline));
        title->setObjectName(QStringLiteral("comparisonCardTitle"));
        rows->addWidget(title);
        // Rows are added in the order received; nothing is sorted here.
        for (const RankedProduct& ranked : shown.products)
            rows->addWidget(new ProductComparisonRow(*ranked.product, ranked.score, now));
        m_cards.append(card);
        layout()->addWidget(card);
    }
}

// An index out of range gives an empty list: with two cards, 0 and 1 are valid, and -1 or 2 return
// nothing. The search covers direct children only, so rows must not be nested deeper inside the
// card.
QList<ProductComparisonRow*> PriceComparisonTab::rows(int card) const
{
    if (card < 0 || card >= m_cards.size())
        return {};
    return m_cards.at(card)->findChildren<ProductComparisonRow*>(Qt::FindDirectChildrenOnly);
}
