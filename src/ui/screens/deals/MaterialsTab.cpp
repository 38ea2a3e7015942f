/*
 * Switches between an empty-state message and a grid of recommendation cards. Each call of
 * showRecommendations discards the previous grid and builds a new one, so card pointers taken from
 * cards() are good only until the next call. The cards' buttons lead back here and on to the
 * tab-switching function given at construction.
 */
#include "ui/screens/deals/MaterialsTab.h"

#include "ui/components/AdaptiveGridLayout.h"
#include "ui/components/EmptyStateView.h"
#include "ui/screens/deals/MaterialRecommendationCard.h"

#include <QVBoxLayout>

// The opener is kept by reference and passed on to the cards, so it must outlive this tab.
MaterialsTab::MaterialsTab(UrlOpener& urls, std::function<void(MaterialDealsTab)> switchTab, QWidget* parent)
    : QWidget(parent)
    , m_urls(urls)
    , m_switchTab(std::move(switchTab))
{
    setObjectName(QStringLiteral("materialsTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_empty = new EmptyStateView(
        QStringLiteral("No matching materials"),
        QStringLiteral("Add compatible retail products in Admin Catalog or connect an approved product feed before "
                       "showing material recommendations."),
        QStringLiteral("cart.badge.questionmark"));
    m_empty->setObjectName(QStringLiteral("noMatchingMaterialsState"));
    column->addWidget(m_empty);
}

void MaterialsTab::showRecommendations(const QList<ShoppingRecommendationResult>& recommendations,
                                       const QDateTime& now)
{
    // The cards are made anew: each shows its recommendation as it was when drawn.
    delete m_grid;
    // Deleting the grid also destroyed the cards, which are its children. Both members are reset
    // before the early return below, or an empty result would leave them pointing at freed
    // widgets, and the next call would delete the grid twice.
    m_grid = nullptr;
    m_cards.clear();
    m_empty->setVisible(recommendations.isEmpty());
    if (recommendations.isEmpty())
        return;
    m_grid = new QWidget;
    m_grid->setObjectName(QStringLiteral("recommendationGrid"));
    auto* grid = new AdaptiveGridLayout(minimumCardWidth, 12, m_grid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setItemsFillRowHeight(true);
    for (const ShoppingRecommendationResult& recommendation : recommendations) {
        auto* card = new MaterialRecommendationCard(
            recommendation, now, m_urls, [this] { m_switchTab(MaterialDealsTab::priceComparison); },
            [this] { m_switchTab(MaterialDealsTab::alternatives); });
        m_cards.append(card);
        grid->addWidget(card);
    }
    layout()->addWidget(m_grid);
}
