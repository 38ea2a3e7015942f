/*
 * Shows the shopping list as cards, each with a header for the retailer and one itemRow() per item
 * below it. showGroups() replaces the whole content at each call: m_cards remembers what to delete
 * next time, and the new cards go into the column layout the constructor made. Subtotals and line
 * totals are shown as the groups carry them; nothing is added up here.
 */
#include "ui/screens/deals/WhereToBuyTab.h"

#include "core/CalculatedAmounts.h"
#include "ui/StudioStyle.h"
#include "ui/components/FittingLabel.h"
#include "ui/components/Materials.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/deals/DealsParts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QWidget* itemRow(const ShoppingListItem& item)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("shoppingItemRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    // A checklist mark for the owner's eye only: it never stays on.
    auto* check = new QCheckBox;
    check->setObjectName(QStringLiteral("shoppingItemCheck"));
    check->setAccessibleName(item.productName);
    QObject::connect(check, &QCheckBox::toggled, check, [check](bool on) {
        // Switching the box off emits toggled again, this time with false. The condition lets that
        // second call pass, so the handler does not go round in circles.
        if (on)
            check->setChecked(false);
    });
    line->addWidget(check, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new FittingLabel(item.productName);
    name->setFont(studioFont(TextStyle::body, QFont::Medium));
    name->setToolTip(item.productName);
    auto* freshness = new FittingLabel(item.priceFreshness);
    freshness->setFont(studioFont(TextStyle::caption));
    freshness->setTextColor(secondaryTextColor(row->palette()));
    texts->addWidget(name);
    texts->addWidget(freshness);
    // The stretch gives the texts all spare width, which pushes quantity and total to the far
    // edge.
    line->addLayout(texts, 1);

    QLabel* quantity = plainLabel(item.quantity.svgNumber() + QLatin1Char('x'), studioFont(TextStyle::body));
    quantity->setObjectName(QStringLiteral("shoppingItemQuantity"));
    line->addWidget(quantity);
    QLabel* total = plainLabel(shownAmountText(item.lineTotal), studioFont(TextStyle::body));
    total->setObjectName(QStringLiteral("shoppingItemTotal"));
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A common minimum width lines the totals up from row to row. A wider amount gets its own
    // width instead of being cut: a hint of 130 gives 130, one of 60 gives 90.
    total->setFixedWidth(std::max(WhereToBuyTab::lineTotalWidth, total->sizeHint().width()));
    line->addWidget(total);
    return row;
}

} // namespace

WhereToBuyTab::WhereToBuyTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("whereToBuyTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
}

void WhereToBuyTab::showGroups(const QList<ShoppingListGroup>& groups)
{
    // Deleting a card also takes it out of the tab and its layout, so the column is empty again.
    // The list must be cleared right after, as qDeleteAll leaves the dead pointers in it.
    qDeleteAll(m_cards);
    m_cards.clear();
    for (const ShoppingListGroup& group : groups) {
        const auto [card, rows] = makeCard(QStringLiteral("retailerGroupCard"));
        card->setAccessibleName(group.retailerName);
        auto* header = new QHBoxLayout;
        auto* name = new FittingLabel(group.retailerName);
        name->setFont(studioFont(TextStyle::headline));
        name->setObjectName(QStringLiteral("retailerGroupName"));
        header->addWidget(name, 1);
        QLabel* subtotal = plainLabel(shownAmountText(group.subtotal), studioFont(TextStyle::body, QFont::DemiBold));
        subtotal->setObjectName(QStringLiteral("retailerGroupSubtotal"));
        header->addWidget(subtotal);
        rows->addLayout(header);
        for (const ShoppingListItem& item : group.items)
            rows->addWidget(itemRow(item));
        m_cards.append(card);
        // Adding the card to the layout makes it a child of the tab, which then owns it; m_cards
        // only refers to it.
        layout()->addWidget(card);
    }
}
