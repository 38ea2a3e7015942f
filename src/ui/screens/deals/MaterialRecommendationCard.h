#pragma once

// One recommendation of the Materials tab: the product with its price, badges, the
// project's quantities and why it was chosen, with "View Product" (the product's own
// page, never the affiliate address), "Find Lower Price" and "Show Alternatives".
// Reads the recommendation when built; writes nothing.

#include "services/shopping/MaterialRecommendationEngine.h"
#include "ui/components/Materials.h"

#include <QDateTime>
#include <QList>

#include <functional>

class InfoRow;
class QLabel;
class QPushButton;
class StatusBadge;
class UrlOpener;

class MaterialRecommendationCard : public ThinMaterialPanel {
    Q_OBJECT
public:
    MaterialRecommendationCard(const ShoppingRecommendationResult& recommendation, const QDateTime& now,
                               UrlOpener& urls, std::function<void()> findLowerPrice,
                               std::function<void()> showAlternatives, QWidget* parent = nullptr);

    QLabel* nameLabel() const { return m_name; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    QLabel* priceLabel() const { return m_price; }
    const QList<StatusBadge*>& badges() const { return m_badges; }
    InfoRow* info(const QString& label) const;
    QLabel* priceFreshnessLabel() const { return m_freshness; }
    QLabel* reasonLabel() const { return m_reason; }
    // None when the product has no address the browser can open.
    QPushButton* viewProductButton() const { return m_viewProduct; }
    // Under the buttons once View Product was pressed: that the page is being opened,
    // then whether the browser opened it, or why not.
    QLabel* viewProductStatus() const { return m_viewProductStatus; }
    QPushButton* findLowerPriceButton() const { return m_findLowerPrice; }
    QPushButton* showAlternativesButton() const { return m_showAlternatives; }

private:
    void showViewProductStatus(const QString& text, bool failure);

    QLabel* m_name = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_price = nullptr;
    QList<StatusBadge*> m_badges;
    QList<InfoRow*> m_info;
    QLabel* m_freshness = nullptr;
    QLabel* m_reason = nullptr;
    QPushButton* m_viewProduct = nullptr;
    QLabel* m_viewProductStatus = nullptr;
    QPushButton* m_findLowerPrice = nullptr;
    QPushButton* m_showAlternatives = nullptr;
};
