#pragma once

// The Materials tab: one recommendation card per recommended product in a grid of
// adaptive columns, or "No matching materials" while there is none.

#include "services/shopping/MaterialDealsDerivation.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <functional>

class EmptyStateView;
class MaterialRecommendationCard;
class UrlOpener;

class MaterialsTab : public QWidget {
    Q_OBJECT
public:
    MaterialsTab(UrlOpener& urls, std::function<void(MaterialDealsTab)> switchTab, QWidget* parent = nullptr);

    void showRecommendations(const QList<ShoppingRecommendationResult>& recommendations, const QDateTime& now);

    EmptyStateView* emptyState() const { return m_empty; }
    const QList<MaterialRecommendationCard*>& cards() const { return m_cards; }

    static constexpr int minimumCardWidth = 310;

private:
    UrlOpener& m_urls;
    std::function<void(MaterialDealsTab)> m_switchTab;
    EmptyStateView* m_empty = nullptr;
    QWidget* m_grid = nullptr;
    QList<MaterialRecommendationCard*> m_cards;
};
