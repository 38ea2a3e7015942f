#pragma once

#include "ui/AppSection.h"

#include <QWidget>

#include <memory>
#include <optional>

class QListView;
class QStandardItemModel;
class QVBoxLayout;
struct StudioEnvironment;

// The content of a window: the sidebar of sections and the screen of the selected one.
// Each window has its own selection, starting at the dashboard; selecting a section
// builds its screen afresh and discards the one shown before.
class RootView : public QWidget {
    Q_OBJECT
public:
    explicit RootView(StudioEnvironment& environment, QWidget* parent = nullptr);

    std::optional<AppSection> selectedSection() const { return m_selected; }
    // Selects a section through the sidebar list, as a click would.
    void selectSection(std::optional<AppSection> section);

    // The window title: the selected section's title, or the product name with none.
    QString navigationTitle() const;

    // The smallest area a screen gets beside the sidebar: every screen lays out without
    // overlap or cut text down to this size.
    static constexpr QSize minimumScreenSize{680, 540};

    QWidget* currentScreen() const { return m_screen; }

    // A section's screen built where nobody sees it, at the size the pane would give it,
    // for the caller to own: the studio rehearses its list screens this way while the
    // owner looks at the first one.
    std::unique_ptr<QWidget> buildUnseenScreen(AppSection section);
    QListView* sidebarList() const { return m_list; }

signals:
    void navigationTitleChanged(const QString& title);

private:
    QWidget* buildSidebar();
    // Wide enough for the longest section title beside its icon, and a scroll bar.
    int sidebarWidth() const;
    void sidebarSelectionChanged();
    void showSelectedContent();

    StudioEnvironment& m_environment;
    std::optional<AppSection> m_selected = AppSection::dashboard;
    QStandardItemModel* m_model = nullptr;
    QListView* m_list = nullptr;
    QWidget* m_detail = nullptr;
    QVBoxLayout* m_detailLayout = nullptr;
    QWidget* m_screen = nullptr;
};
