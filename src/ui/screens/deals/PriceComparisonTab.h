#pragma once

// The Price Comparison tab: one card per material request of the project, headed by
// its material category, with the six best-ranked products (fewer when fewer rank).

#include "services/shopping/MaterialDealsDerivation.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

class ProductComparisonRow;

class PriceComparisonTab : public QWidget {
    Q_OBJECT
public:
    explicit PriceComparisonTab(QWidget* parent = nullptr);

    void showComparison(const QList<PriceComparisonCard>& cards, const QDateTime& now);

    const QList<QWidget*>& cards() const { return m_cards; }
    // The rows of one card, best first.
    QList<ProductComparisonRow*> rows(int card) const;

private:
    QList<QWidget*> m_cards;
};
