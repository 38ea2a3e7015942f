#pragma once

// The Alternatives tab: one card per recommendation with its product's name and its
// alternatives (kind badge, name, explanation, price), or a note that there is none.

#include "services/shopping/MaterialRecommendationEngine.h"

#include <QList>
#include <QWidget>

class AlternativesTab : public QWidget {
    Q_OBJECT
public:
    explicit AlternativesTab(QWidget* parent = nullptr);

    void showRecommendations(const QList<ShoppingRecommendationResult>& recommendations);
    const QList<QWidget*>& cards() const { return m_cards; }

    static QString noAlternativesText();

private:
    QList<QWidget*> m_cards;
};
