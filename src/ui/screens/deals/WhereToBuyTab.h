#pragma once

// The Where to Buy tab: one card per retailer of the shopping list with its subtotal
// and items (a checkbox that stays off, name, price freshness, quantity, line total).
// No groups, nothing shown.

#include "services/shopping/ShoppingListService.h"

#include <QList>
#include <QWidget>

class WhereToBuyTab : public QWidget {
    Q_OBJECT
public:
    explicit WhereToBuyTab(QWidget* parent = nullptr);

    void showGroups(const QList<ShoppingListGroup>& groups);
    const QList<QWidget*>& cards() const { return m_cards; }

    static constexpr int lineTotalWidth = 90;

private:
    QList<QWidget*> m_cards;
};
