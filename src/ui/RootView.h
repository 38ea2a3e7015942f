#pragma once

#include "ui/AppSection.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QListView;
class QSplitter;
class QStandardItemModel;
class QVBoxLayout;
struct StudioEnvironment;

// The content of a window: the sidebar of sections and the screen of the selected one.
// Each window has its own selection, starting at the dashboard; selecting a section
// builds its screen afresh and discards the one shown before. A screen whose records are
// still being read in the background is not built yet: a loading state stands in for
// it and gives way to the screen as soon as the records are there, so the window
// answers at once whatever the owner picks. While the store's file is checked whole
// (after a crash, say), no record is read yet: the loading state says so.
class RootView : public QWidget {
    Q_OBJECT
public:
    explicit RootView(StudioEnvironment& environment, QWidget* parent = nullptr);

    std::optional<AppSection> selectedSection() const { return m_selected; }
    // Selects a section through the sidebar list, as a click would.
    void selectSection(std::optional<AppSection> section);
    // Selects the section and hands its screen to `then` once the screen is there: at
    // once, or when its records have been read. Choosing another section first drops it.
    void selectSection(std::optional<AppSection> section, std::function<void(QWidget* screen)> then);

    // The window title: the selected section's title, or the product name with none.
    QString navigationTitle() const;

    // The smallest area a screen gets beside the sidebar: every screen lays out without
    // overlap or cut text down to this size. It grows with the application font beyond
    // the usual 9 points (a desktop's larger text setting), since the screens' texts do.
    static QSize minimumScreenSize();

    // The selected section's screen, or the loading state standing in for it.
    QWidget* currentScreen() const { return m_screen; }
    bool isShowingLoadingState() const { return m_showingLoadingState; }
    // How long a screen may spend sorting the store's orders as it opens (8 ms); what is
    // left is done a step per turn while the loading state shows.
    void setPreparationMilliseconds(int milliseconds) { m_preparationMilliseconds = milliseconds; }

    QListView* sidebarList() const { return m_list; }

    // The sidebar shows its icons alone (each title in its tooltip, without the footer)
    // where a screen too narrow for the titles beside a screen at its smallest would
    // otherwise make the whole window scroll sideways: a large scale on a small screen.
    void setIconsOnlySidebar(bool iconsOnly);
    bool isSidebarIconsOnly() const { return m_iconsOnly; }

signals:
    void navigationTitleChanged(const QString& title);

private:
    QWidget* buildSidebar();
    // Wide enough for the longest section title beside its icon, and a scroll bar.
    int sidebarWidth() const;
    void sidebarSelectionChanged();
    void showSelectedContent();
    void showScreenOnceRecordsAreRead();

    StudioEnvironment& m_environment;
    std::optional<AppSection> m_selected = AppSection::dashboard;
    QStandardItemModel* m_model = nullptr;
    QListView* m_list = nullptr;
    bool m_iconsOnly = false;
    QWidget* m_sidebar = nullptr;
    QWidget* m_footer = nullptr;
    QSplitter* m_splitter = nullptr;
    QWidget* m_detail = nullptr;
    QVBoxLayout* m_detailLayout = nullptr;
    QWidget* m_screen = nullptr;
    bool m_showingLoadingState = false;
    std::function<void(QWidget*)> m_onceShown; // for the screen the loading state stands in for
    // Records read on the spot elsewhere (not handed over by the background reader)
    // announce nothing: while the loading state shows, the window also looks now and then.
    QTimer m_recordsCheck;
    // Sorts what the screen takes from the store a slice per turn, once its records are read.
    QTimer m_preparation;
    int m_preparationMilliseconds = 8;
};
