#include "ui/screens/dashboard/DashboardChartShelf.h"

#include <QVariant>
#include <QWidget>

DashboardChartShelf::DashboardChartShelf() = default;
DashboardChartShelf::DashboardChartShelf(DashboardChartShelf&&) noexcept = default;
DashboardChartShelf& DashboardChartShelf::operator=(DashboardChartShelf&&) noexcept = default;
DashboardChartShelf::~DashboardChartShelf() = default; // the holder deletes the charts with it

QWidget* DashboardChartShelf::take(const QString& title, const QString& key)
{
    const auto kept = m_charts.constFind(title);
    if (kept == m_charts.constEnd() || (*kept)->property(keyProperty).toString() != key)
        return nullptr;
    // Straight from the holder into its new panel: a chart that became a window of
    // its own in between would be laid out again.
    return m_charts.take(title);
}

void DashboardChartShelf::put(const QString& title, QWidget* chart)
{
    if (QWidget* older = m_charts.take(title))
        delete older;
    if (!m_holder)
        m_holder = std::make_unique<QWidget>();
    chart->hide();
    chart->setParent(m_holder.get());
    m_charts.insert(title, chart);
}
