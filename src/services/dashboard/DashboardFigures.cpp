/*
 * Keeps running order totals in step with the store and lends them out in a summary. Once the
 * needed record types are loaded, the orders are counted in batches on the event loop, while
 * records that change meanwhile are applied at once. The record signal updates the totals and the
 * type signal then decides whether to announce, so it relies on the record signal having come
 * first. A timer, and each request for a summary, moves the dated figures on when the day has
 * changed.
 */
#include "services/dashboard/DashboardFigures.h"

#include "models/BusinessSettings.h"
#include "models/InventoryMaterial.h"
#include "models/Order.h"
#include "models/Product.h"
#include "services/dashboard/DashboardOrderTotals.h"
#include "store/StoreContext.h"

#include <algorithm>
#include <utility>

DashboardFigures& DashboardFigures::of(StoreContext& store)
{
    return store.companion<DashboardFigures>([&] { return new DashboardFigures(store); });
}

DashboardFigures::DashboardFigures(StoreContext& store)
    : QObject(&store)
    , m_store(store)
{
    m_dayChange.setSingleShot(true);
    connect(&m_dayChange, &QTimer::timeout, this, [this] {
        // When the day has moved on, followClock has already started the timer again. Otherwise it
        // has to be restarted here, as it fires only once.
        if (followClock())
            emit changed();
        else
            scheduleDayChange();
    });
    connect(&m_store, &StoreContext::recordsChanged, this, &DashboardFigures::onRecordsChanged);
    connect(&m_store, &StoreContext::objectTypesChanged, this, &DashboardFigures::onObjectTypesChanged);
    // Records loaded before this object existed are not announced to it, so counting starts here;
    // otherwise it starts when their types are announced.
    if (recordsRead())
        beginCounting();
}

DashboardFigures::~DashboardFigures() = default;

bool DashboardFigures::recordsRead() const
{
    for (const EntityInfo* entity :
         {&CustomerOrder::staticEntityInfo(), &OrderLineItem::staticEntityInfo(), &Product::staticEntityInfo(),
          &InventoryMaterial::staticEntityInfo(), &BusinessSettings::staticEntityInfo()}) {
        if (!m_store.isLoaded(*entity))
            return false;
    }
    return true;
}

void DashboardFigures::setClock(StudioClock clock, const StudioCalendar& calendar)
{
    m_clock = std::move(clock);
    m_calendar = calendar;
    if (!m_totals)
        return;
    // Only the dated figures depend on the periods. Orders still waiting in the first count are
    // simply counted under the new ones.
    m_totals->setPeriods(DashboardPeriods::around(now(), m_calendar));
    scheduleDayChange();
    if (m_ready)
        emit changed();
}

void DashboardFigures::beginCounting()
{
    // The shares are kept so that a changed order can be taken out with its old values and the
    // dated figures can be added up again.
    m_totals = std::make_unique<DashboardOrderTotals>(DashboardPeriods::around(now(), m_calendar),
                                                      DashboardOrderTotals::Shares::kept);
    m_toCount = m_store.fetch<CustomerOrder>();
    m_totals->reserve(m_toCount.size());
    m_next = 0;
    countNext();
}

void DashboardFigures::countNext()
{
    // A queued turn can arrive after finishCounting has done the rest; it then ends here.
    if (m_ready || !m_totals)
        return;
    // With 1,200 orders the turns count 500, 500 and 200.
    const qsizetype end = std::min(m_toCount.size(), m_next + ordersPerTurn);
    for (; m_next < end; ++m_next) {
        const CustomerOrder* order = m_toCount[m_next];
        // One changed since the count began has been counted as it changed (a deleted one is gone).
        if (!order->isDeleted() && !m_totals->isCounted(*order))
            m_totals->count(*order);
    }
    if (m_next < m_toCount.size()) {
        QTimer::singleShot(0, this, &DashboardFigures::countNext);
        return;
    }
    m_toCount = {};
    m_ready = true;
    scheduleDayChange();
    emit changed();
}

void DashboardFigures::finishCounting()
{
    if (!m_totals && recordsRead())
        beginCounting();
    while (m_totals && !m_ready)
        countNext();
}

void DashboardFigures::onRecordsChanged(const QList<StoreObject*>& records)
{
    if (!m_totals)
        return; // counted from the records as they are once they are read
    const EntityInfo& orderEntity = CustomerOrder::staticEntityInfo();
    const EntityInfo& lineEntity = OrderLineItem::staticEntityInfo();
    const EntityInfo& productEntity = Product::staticEntityInfo();
    QSet<const CustomerOrder*> orders;
    QList<const OrderLineItem*> lines;
    for (const StoreObject* record : records) {
        const EntityInfo& entity = record->entityInfo();
        if (&entity == &orderEntity) {
            orders.insert(static_cast<const CustomerOrder*>(record));
        } else if (&entity == &lineEntity) {
            lines.append(static_cast<const OrderLineItem*>(record));
        } else if (&entity == &productEntity) {
            m_totals->recountCategory(*static_cast<const Product*>(record));
            m_ordersChanged = true;
        }
    }
    // A line changed on its own is counted with the order that holds it. A deleted line
    // is in no order any more; the order that held it is among the changed ones.
    for (const OrderLineItem* line : std::as_const(lines)) {
        if (line->isDeleted())
            continue;
        const bool withItsOrder = std::any_of(orders.cbegin(), orders.cend(), [line](const CustomerOrder* order) {
            return order->lineItems().contains(line);
        });
        // An order already in the set is counted with all its lines, which spares the walk through
        // every kept share below.
        if (withItsOrder)
            continue;
        if (const CustomerOrder* holder = m_totals->orderHolding(*line))
            orders.insert(holder);
    }
    // Counting first removes what the order added before, so the same call serves inserted,
    // changed and deleted orders.
    for (const CustomerOrder* order : std::as_const(orders))
        m_totals->count(*order);
    m_ordersChanged = m_ordersChanged || !orders.isEmpty();
}

void DashboardFigures::onObjectTypesChanged(const QSet<QString>& entityNames)
{
    if (!m_totals) {
        if (recordsRead())
            beginCounting();
        return;
    }
    // The flag is cleared even while the first count is still running; the announcement at the end
    // of that count covers those changes.
    bool changedNow = std::exchange(m_ordersChanged, false);
    if (entityNames.contains(InventoryMaterial::staticEntityInfo().name())) {
        // Only dropped here. The next summary works the list out again, so many material changes
        // in a row cost one calculation.
        m_lowStock.reset();
        changedNow = true;
    }
    if (entityNames.contains(BusinessSettings::staticEntityInfo().name()))
        changedNow = true;
    if (changedNow && m_ready)
        emit changed();
}

bool DashboardFigures::followClock()
{
    if (!m_totals)
        return false;
    const qint64 at = now().toMSecsSinceEpoch();
    // Being outside today covers both directions: midnight has passed, or the clock was set back
    // to an earlier day.
    if (m_totals->periods().today.contains(at))
        return false;
    m_totals->setPeriods(DashboardPeriods::around(now(), m_calendar));
    scheduleDayChange();
    return true;
}

void DashboardFigures::scheduleDayChange()
{
    if (!m_totals)
        return;
    // Checked again at least hourly, should the clock be set or the computer sleep.
    const qint64 left = m_totals->periods().today.endMs - now().toMSecsSinceEpoch();
    // At noon the 12 hours left are cut to one hour. With 300 ms left the wait is raised to a
    // second, and the same lower limit keeps the interval positive when the day's end has already
    // passed.
    m_dayChange.start(int(std::clamp<qint64>(left + 1, 1000, 3600 * 1000)));
}

DashboardSummary DashboardFigures::summary()
{
    followClock();
    DashboardSummary result;
    // Lent, not copied: the totals stay owned here and go on changing, so a summary must not
    // outlive this object.
    result.orderTotals = m_totals.get();
    result.settings = m_store.first<BusinessSettings>();
    result.calendar = m_calendar;
    result.now = m_clock;
    if (!m_lowStock) {
        // A temporary summary holding just the materials applies the summary's own low-stock rule,
        // so that rule is not written a second time.
        DashboardSummary materials;
        materials.inventory = m_store.fetch<InventoryMaterial>();
        m_lowStock = materials.lowStockMaterials();
    }
    result.lowStock = m_lowStock;
    return result;
}
