#pragma once

// The "Business Dashboard" section, also shown while no section is selected: twelve
// metric cards, the revenue and profit of the last six months and the revenue by
// category as bar charts, the orders by status, the materials to restock, the month's
// goal plan and the most and least profitable products. Read-only: every figure comes
// from the store's DashboardFigures, kept up to date as the records change, so the page
// shows at once however many orders there are.

#include "services/dashboard/DashboardSummary.h"

#include <QSet>
#include <QBoxLayout>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AdaptiveGridLayout;
class DashboardFigures;
class MetricCard;
class PageHeader;
class QLabel;
class QPushButton;
class QScrollArea;
class DashboardChartShelf;
class StoreContext;
struct StudioEnvironment;

// A titled panel on the thin material: the title in headline type, then its body.
class DashboardPanel : public QWidget {
    Q_OBJECT
public:
    DashboardPanel(const QString& title, int spacing, QWidget* parent = nullptr);

    QString title() const;
    QWidget* body() const { return m_body; }
    // Puts `body` under the title in place of the one shown before.
    void setBody(QWidget* body);
    // Takes the body out of the panel, leaving it without one; the caller owns it.
    QWidget* takeBody();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title;
    QVBoxLayout* m_column;
    QWidget* m_body = nullptr;
};

// Panels side by side, sharing the row's width, each as tall as it needs; stacked
// instead when the row is narrower than the panels need side by side.
class DashboardPanelRow : public QWidget {
    Q_OBJECT
public:
    explicit DashboardPanelRow(const QList<QWidget*>& panels, QWidget* parent = nullptr);

    bool isStacked() const { return m_layout->direction() == QBoxLayout::TopToBottom; }
    // Side by side when the panels fit `width`, stacked when not.
    void fitWidth(int width);
    int sideBySideWidth() const;

private:
    QList<QWidget*> m_panels;
    QBoxLayout* m_layout;
};

class DashboardView : public QWidget {
    Q_OBJECT
public:
    explicit DashboardView(StudioEnvironment& environment, QWidget* parent = nullptr);

    // The figures shown, kept for the store (their clock tells what "today" is).
    DashboardFigures& figures() const { return m_figures; }
    // A summary of the store as it is now (only once the figures are ready).
    DashboardSummary summary() const;
    // Shows the figures as they are now; parts whose figures did not change stay as they are.
    // While the store is still reading its orders, materials or settings in the background
    // (just after start-up), the cards show "…" until the records are there and counted:
    // the page never waits for them. On an open page the panels that changed are built
    // one per turn of the event loop, so the window keeps answering meanwhile.
    void refresh();
    bool isWaitingForRecords() const { return m_waiting; }
    // "Checking the store…" while the store's file is checked whole (after a crash, say),
    // hidden once the check has passed; none when the page opened after it.
    QWidget* storeCheckNotice() const { return m_storeCheck; }

    // New Order: the orders screen, with the order editor open for a new order when the
    // store has what an order needs.
    void startNewOrder();

    PageHeader* header() const { return m_header; }
    QPushButton* newOrderButton() const { return m_newOrder; }
    const QList<MetricCard*>& metricCards() const { return m_cards; }
    MetricCard* metricCard(const QString& title) const;
    AdaptiveGridLayout* metricGrid() const { return m_metricGrid; }
    DashboardPanel* revenueByMonthPanel() const { return m_revenueByMonth; }
    DashboardPanel* profitByMonthPanel() const { return m_profitByMonth; }
    DashboardPanel* revenueByCategoryPanel() const { return m_revenueByCategory; }
    DashboardPanel* statusPanel() const { return m_status; }
    DashboardPanel* lowStockPanel() const { return m_lowStock; }
    DashboardPanel* goalPanel() const { return m_goal; }
    DashboardPanel* productProfitPanel() const { return m_productProfit; }
    QList<DashboardPanelRow*> panelRows() const { return m_rows; }
    QScrollArea* scrollArea() const { return m_scroll; }

    // "50%": a goal progress as a whole percentage, cut toward zero.
    static QString wholePercentage(double progress);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shown; // what the panels show now, to leave unchanged ones alone

    void refitPage();
    void showCharts(const DashboardSummary& summary);
    // Puts the body that `build` makes into the panel: at once on a hidden page, in a
    // later turn on an open one (a newer body for the same panel replaces one waiting).
    void placeBody(DashboardPanel* panel, std::function<QWidget*()> build);
    void placeNextBody();
    void showStatus(const QList<DashboardChartValue>& statuses);
    void showLowStock(const QList<InventoryMaterial*>& materials);
    void showGoals(double revenue, double profit, const QStringList& lines);
    void showProductProfit(const QList<DashboardChartValue>& most, const QList<DashboardChartValue>& least);

    DashboardChartShelf& m_charts;
    StoreContext& m_store;
    DashboardFigures& m_figures;
    void showSummary(const DashboardSummary& summary);

    bool m_waiting = false;
    QList<std::pair<DashboardPanel*, std::function<QWidget*()>>> m_pendingBodies;
    std::unique_ptr<Shown> m_shown;

    QScrollArea* m_scroll = nullptr;
    PageHeader* m_header = nullptr;
    QWidget* m_storeCheck = nullptr;
    QPushButton* m_newOrder = nullptr;
    AdaptiveGridLayout* m_metricGrid = nullptr;
    QList<MetricCard*> m_cards;
    DashboardPanel* m_revenueByMonth = nullptr;
    DashboardPanel* m_profitByMonth = nullptr;
    DashboardPanel* m_revenueByCategory = nullptr;
    DashboardPanel* m_status = nullptr;
    DashboardPanel* m_lowStock = nullptr;
    DashboardPanel* m_goal = nullptr;
    DashboardPanel* m_productProfit = nullptr;
    QList<DashboardPanelRow*> m_rows;

public:
    ~DashboardView() override;
};
