#pragma once

// What the commercial planning pages share: the four growth-plan figures as metric
// cards, a titled panel of checked lines, and the one way their decimal inputs are
// edited in text fields.

#include "core/Decimal.h"
#include "services/planning/BusinessGrowthPlannerService.h"
#include "ui/components/Materials.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class AdaptiveGridLayout;
class DecimalField;
class MetricCard;
class PageHeader;
class QLabel;
class QObject;
class QVBoxLayout;

// The revenue gap, the monthly and weekly orders and the leads of a growth plan, as
// four cards in as many columns of at least 170 points as the width holds.
class CommercialMetricGrid : public QWidget {
public:
    explicit CommercialMetricGrid(const BusinessGrowthPlan& plan, QWidget* parent = nullptr);

    void setPlan(const BusinessGrowthPlan& plan);
    // Every card reads "—": the plan is not worked out.
    void showNotWorkedOut();

    const QList<MetricCard*>& cards() const { return m_cards; }
    MetricCard* card(const QString& title) const;
    AdaptiveGridLayout* grid() const { return m_grid; }

    static constexpr int minimumColumnWidth = 170;
    static constexpr int spacing = 12;

private:
    QList<MetricCard*> m_cards;
    AdaptiveGridLayout* m_grid = nullptr;
};

// A headline over one line per item, each with a check-mark symbol, on the rounded
// thin-material panel; as wide as its parent offers, its content at the top left.
class CommercialListPanel : public ThinMaterialPanel {
public:
    CommercialListPanel(const QString& title, const QStringList& items, QWidget* parent = nullptr);

    QString title() const;
    QStringList items() const { return m_items; }
    // Shows another list; the lines already there are reused.
    void setItems(const QStringList& items);
    // One line, "—", without its check mark: the lines are not worked out.
    void showNotWorkedOut();
    // The label of each line, in order (its symbol beside it).
    QList<QLabel*> itemLabels() const;

private:
    QLabel* m_title = nullptr;
    QVBoxLayout* m_column = nullptr;
    QList<QWidget*> m_rows;
    QStringList m_items;
};

// A text field that edits the decimal `cell` of a page: it shows the value in the
// locale's short form (at most four places, no grouping); each edit stores the number
// the text starts with, read in the locale's format, and calls `edited`; any other
// text leaves the cell as it was and says why under the field. The text typed stays while the
// owner is in the field ("1." is not cut back to "1") and shows the value in its form
// again once editing ends. `cell` must outlive the field; `edited` runs for as long as
// `context` lives.
DecimalField* decimalBinding(Decimal& cell, const QString& objectName, QObject* context,
                             std::function<void()> edited);
// The same for an amount of money: the whole text is read as an amount, with or without
// the dollar sign ("$85", "85"; "85 €" is refused), and an emptied field holds 0.
DecimalField* amountBinding(Decimal& cell, const QString& objectName, QObject* context,
                            std::function<void()> edited);

// The first of `widgets` whose `text` (a label, an accessible name) is `wanted`, or null:
// how a page hands out its fields and rows by the labels the owner sees.
template <typename Widget, typename Owner>
Widget* widgetWithText(const QList<Widget*>& widgets, QString (Owner::*text)() const, const QString& wanted)
{
    for (Widget* widget : widgets) {
        if ((widget->*text)() == wanted)
            return widget;
    }
    return nullptr;
}

// Lays `page` out as a commercial page: a vertical scroll area (named `scrollName`)
// over a column inset 24 points all round with 16 between its parts, `header` first.
// Returns the column for the rest of the page.
QVBoxLayout* commercialPageColumn(QWidget* page, PageHeader* header, const QString& scrollName);

// For a commercial page with nothing to focus: its scroll area takes the focus instead,
// so the keyboard scrolls the page, with room around the area for the focus ring.
void letKeyboardScroll(QWidget* page);
