#pragma once

#include <QHash>
#include <QString>

#include <memory>

class QWidget;

// Charts kept from one build of the dashboard to the next: building a chart and laying
// out its axes is most of the page's cost, and a chart whose figures, colours and size
// are as they were looks the same. One chart per title is kept, owned by a hidden holder
// until a page takes it back. The application keeps one for all its windows (see
// StudioEnvironment); the store keeps no widgets.
class DashboardChartShelf {
public:
    DashboardChartShelf();
    DashboardChartShelf(DashboardChartShelf&&) noexcept;
    DashboardChartShelf& operator=(DashboardChartShelf&&) noexcept;
    ~DashboardChartShelf();

    // The chart kept under `title` when it shows `key` (its keyProperty); none otherwise.
    QWidget* take(const QString& title, const QString& key);
    // Keeps `chart` under `title` in place of the one kept before.
    void put(const QString& title, QWidget* chart);

    static constexpr const char* keyProperty = "dashboardChartKey";

private:
    std::unique_ptr<QWidget> m_holder; // made with the first chart put here
    QHash<QString, QWidget*> m_charts;
};
