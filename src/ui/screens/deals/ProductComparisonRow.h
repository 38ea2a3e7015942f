#pragma once

// One ranked product of the Price Comparison tab: name, retailer, brand and price
// label, its stock state as a badge (red when out of stock), the engine's score and
// the price in force.

#include <QDateTime>
#include <QWidget>

class Decimal;
class FittingLabel;
class QLabel;
class RetailProduct;
class StatusBadge;

class ProductComparisonRow : public QWidget {
    Q_OBJECT
public:
    ProductComparisonRow(const RetailProduct& product, const Decimal& score, const QDateTime& now,
                         QWidget* parent = nullptr);

    QLabel* nameLabel() const { return m_name; }
    FittingLabel* detailLabel() const { return m_detail; }
    StatusBadge* stockBadge() const { return m_stock; }
    QLabel* scoreLabel() const { return m_score; }
    QLabel* priceLabel() const { return m_price; }

    static constexpr int scoreWidth = 54;
    static constexpr int priceWidth = 86;

private:
    QLabel* m_name = nullptr;
    FittingLabel* m_detail = nullptr;
    StatusBadge* m_stock = nullptr;
    QLabel* m_score = nullptr;
    QLabel* m_price = nullptr;
};
