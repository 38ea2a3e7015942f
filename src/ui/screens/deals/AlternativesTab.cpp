/*
 * Shows each shopping recommendation as a card listing the alternatives to its product. Every call
 * to showRecommendations throws away the previous cards and builds new ones, so no state carries
 * over between calls except the list of cards on show. That list is in the order of the
 * recommendations given.
 */
#include "ui/screens/deals/AlternativesTab.h"

#include "ui/StudioStyle.h"
#include "ui/components/FittingLabel.h"
#include "ui/components/Materials.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/deals/DealsParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Builds one line: kind badge, name over explanation, then price. The row is returned without a
// parent, so the caller must place it in a layout or delete it.
QWidget* alternativeRow(const MaterialRecommendationAlternative& alternative)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("alternativeRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    auto* badge = new StatusBadge(rawValue(alternative.kind()), studioColor(StudioColor::blue));
    badge->setObjectName(QStringLiteral("alternativeKindBadge"));
    line->addWidget(badge, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new FittingLabel(alternative.productName);
    name->setFont(studioFont(TextStyle::body, QFont::Medium));
    // Keeps the full name within reach whatever width the label is given.
    name->setToolTip(alternative.productName);
    texts->addWidget(name);
    QLabel* explanation = wrappingLabel(alternative.explanation, studioFont(TextStyle::caption), false);
    makeSecondary(explanation);
    texts->addWidget(explanation);
    // The stretch of 1 gives the texts the width left over by the badge and the price, which have
    // none.
    line->addLayout(texts, 1);
    QLabel* price = plainLabel(alternative.price.currencyString(), studioFont(TextStyle::body, QFont::DemiBold));
    price->setObjectName(QStringLiteral("alternativePrice"));
    line->addWidget(price, 0, Qt::AlignVCenter);
    return row;
}

} // namespace

QString AlternativesTab::noAlternativesText()
{
    return QStringLiteral(
        "No suitable alternatives found. Add more catalog products or connect an approved retailer feed.");
}

AlternativesTab::AlternativesTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("alternativesTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
}

// Each recommendation's product must be non-null, as its name is read without a check. An empty
// list leaves the tab with no cards.
void AlternativesTab::showRecommendations(const QList<ShoppingRecommendationResult>& recommendations)
{
    // Deleting a card also takes it out of the layout and deletes its child widgets. The list must
    // be cleared right after, or the next call would delete the same pointers again.
    qDeleteAll(m_cards);
    m_cards.clear();
    for (const ShoppingRecommendationResult& recommendation : recommendations) {
        const auto [card, rows] = makeCard(QStringLiteral("alternativesCard"));
        rows->addWidget(wrappingLabel(recommendation.product->name(), studioFont(TextStyle::headline), false));
        if (recommendation.alternatives.isEmpty()) {
            QLabel* none = secondaryLabel(noAlternativesText());
            none->setWordWrap(true);
            none->setObjectName(QStringLiteral("noAlternativesLabel"));
            rows->addWidget(none);
        }
        for (const MaterialRecommendationAlternative& alternative : recommendation.alternatives)
            rows->addWidget(alternativeRow(alternative));
        m_cards.append(card);
        // Adding the card to the tab's own layout makes the tab its parent; m_cards only refers to
        // it.
        layout()->addWidget(card);
    }
}
