#pragma once

// The dashboard's figures kept up to date for one store, so that the page shows them
// at once rather than counting every order each time it is opened.
//
// Built once when the store has read the records they come from (a large store's
// orders counted over several turns of the event loop, so the window keeps answering),
// then followed record by record: an order inserted, changed or deleted, a line
// changed, a product's category changed, a material's stock or the settings changed.
// The dated figures (today, this week, this month, the six months of the charts)
// follow the clock: when the day moves on they are counted again from the totals kept
// per order. Lives on the thread of the store and reads nothing anywhere else.

#include "core/StudioCalendar.h"
#include "core/StudioClock.h"
#include "services/dashboard/DashboardSummary.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <memory>
#include <optional>

class CustomerOrder;
class DashboardOrderTotals;
class InventoryMaterial;
class StoreContext;
class StoreObject;

class DashboardFigures : public QObject {
    Q_OBJECT
public:
    // Orders counted per turn while the figures are first built: a few milliseconds' work.
    static constexpr qsizetype ordersPerTurn = 500;

    // The figures kept for `store`, made on first use; they live as long as the store.
    static DashboardFigures& of(StoreContext& store);
    explicit DashboardFigures(StoreContext& store);
    ~DashboardFigures() override;

    // What "today", "this week" and "this month" are measured by.
    void setClock(StudioClock clock, const StudioCalendar& calendar);
    const StudioCalendar& calendar() const { return m_calendar; }
    QDateTime now() const { return m_clock(); }

    // Whether the records are read and every order counted; until then there are no figures.
    bool isReady() const { return m_ready; }
    // Counts the orders still waiting for their turn, at once.
    void finishCounting();
    // The figures as they are now (only once ready). Asked for after the day moved on,
    // the dated figures are counted again first.
    DashboardSummary summary();

signals:
    // The figures changed, or are there for the first time; announced once per turn.
    void changed();

private:
    bool recordsRead() const;
    void beginCounting();
    void countNext();
    void onRecordsChanged(const QList<StoreObject*>& records);
    void onObjectTypesChanged(const QSet<QString>& entityNames);
    // Counts the dated figures again when now lies outside the day they were counted for.
    bool followClock();
    void scheduleDayChange();

    StoreContext& m_store;
    StudioClock m_clock = systemNow;
    StudioCalendar m_calendar = StudioCalendar::current();
    std::unique_ptr<DashboardOrderTotals> m_totals;
    QList<CustomerOrder*> m_toCount; // the first count's orders, from m_next on
    qsizetype m_next = 0;
    bool m_ready = false;
    bool m_ordersChanged = false;
    std::optional<QList<InventoryMaterial*>> m_lowStock;
    QTimer m_dayChange;
};
