// The window on screens of every size: where the first window opens and how small a
// window may become.

#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/StudioEnvironment.h"

#include "support/EventualCheck.h"
#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include <QAction>
#include <QListView>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QStandardItemModel>

namespace {

class MainWindowTest : public StoreFixture {
protected:
    void SetUp() override
    {
        // The base class has to run first: the environment is built on the store, which must exist
        // by then.
        StoreFixture::SetUp();
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
    }

    // Looks the scroll area up by its object name; the result is null if no child of the window
    // has that name.
    static QScrollArea* content(MainWindow& window) { return window.findChild<QScrollArea*>("windowContent"); }

    TestPlatform platform;
    // Declared after the platform, so it is destroyed before the platform it was built with.
    std::unique_ptr<StudioEnvironment> environment;
};

} // namespace

TEST_F(MainWindowTest, FittedGeometryStaysInsideTheAvailableArea)
{
    // Stands for a title bar 30 pixels high, with no frame on the other sides.
    const QMargins titleBar(0, 30, 0, 0);
    struct Case {
        const char* screen;
        QRect available;
        QSize expected;
    };
    // The title bar comes off the available height before the size is limited: 741 - 30 = 711, 386
    // - 30 = 356 and 768 - 30 = 738. Only the first screen has room for the full 1280x800, since
    // 1050 - 30 = 1020.
    const Case cases[] = {
        {"1920x1080", QRect(0, 0, 1920, 1050), QSize(1280, 800)},
        {"1366x768 with a top panel", QRect(0, 27, 1366, 741), QSize(1280, 711)},
        {"1280x800 at scale 2", QRect(0, 0, 640, 386), QSize(640, 356)},
        {"second screen", QRect(1920, 0, 1024, 768), QSize(1024, 738)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const QRect geometry = MainWindow::fittedGeometry(c.available, MainWindow::preferredSize, titleBar);
        EXPECT_EQ(geometry.size(), c.expected);
        EXPECT_TRUE(c.available.contains(geometry.marginsAdded(titleBar)));
        // Centred in what is left.
        EXPECT_LE(std::abs((geometry.left() - c.available.left()) - (c.available.right() - geometry.right())), 1);
    }
}

TEST_F(MainWindowTest, TheFirstWindowFitsTheScreenItOpensOn)
{
    MainWindow* window = MainWindow::openWindow(*environment);
    // Takes the returned pointer over at once, so the window is deleted when the test ends.
    const std::unique_ptr<MainWindow> owner(window);
    const QRect available = window->screen()->availableGeometry();
    // The size of the window's frame may only be known once the window system has answered, so
    // events run before the frame is measured.
    QCoreApplication::processEvents();
    EXPECT_TRUE(available.contains(window->frameGeometry()))
        << available.width() << "x" << available.height() << " " << window->frameGeometry().x() << ","
        << window->frameGeometry().y() << " " << window->frameGeometry().width() << "x"
        << window->frameGeometry().height() << " min " << window->minimumWidth();
    // A minimum larger than the available area would push the window past the screen's edge
    // whatever geometry it was given.
    EXPECT_LE(window->minimumWidth(), available.width());
    EXPECT_LE(window->minimumHeight(), available.height());
}

TEST_F(MainWindowTest, TheMinimumSizeFitsCommonScreensAndASmallerScreenScrollsTheContent)
{
    MainWindow window(*environment);
    const QSize minimum = window.layoutMinimumSize();
    EXPECT_LE(minimum.width(), 920);
    EXPECT_LE(minimum.height(), 620);

    // 1366x768 with a panel: the window is smaller than it would like, but larger than its minimum.
    window.fitInto(QRect(0, 27, 1366, 741));
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.minimumSize(), minimum);
    // The root view fills the viewport exactly, so nothing needs scrolling at this size.
    EXPECT_EQ(window.rootView()->size(), content(window)->viewport()->size());

    // 1280x800 at scale 2: the window still fits and keeps its screens at their minimum.
    window.fitInto(QRect(0, 0, 640, 386));
    QCoreApplication::processEvents();
    EXPECT_LE(window.width(), 640);
    EXPECT_LE(window.height(), 386);
    EXPECT_GE(window.rootView()->width(), window.rootView()->minimumSizeHint().width());
    // The root view does not shrink below its minimum, so it is wider than the viewport and the
    // scroll bar gets a range to move in.
    EXPECT_GT(content(window)->horizontalScrollBar()->maximum(), 0);
}

// 1600x1000 at scale 2: too narrow for the sidebar's titles beside a screen at its
// smallest. The sidebar keeps its icons (each title in its tooltip) and the window does
// not scroll sideways; a screen wide enough gets the titles back.
TEST_F(MainWindowTest, OnAScreenTooNarrowForTheTitlesTheSidebarKeepsItsIcons)
{
    MainWindow window(*environment);
    window.fitInto(QRect(0, 0, 800, 500));
    window.show();
    EXPECT_TRUE(window.rootView()->isSidebarIconsOnly());
    EXPECT_LE(window.width(), 800);
    // The layout may still be settling after the window is shown, so this waits for the range to
    // reach zero instead of reading it once.
    ASSERT_EVENTUALLY((content(window)->horizontalScrollBar()->maximum()) == (0), 30000);
    QListView* list = window.rootView()->sidebarList();
    // A section's enumerator value is also its row in the sidebar.
    EXPECT_EQ(list->model()->index(int(AppSection::orders), 0).data(Qt::ToolTipRole).toString(), "Orders");
    EXPECT_FALSE(window.findChild<QWidget*>("sidebarFooter")->isVisible());

    window.fitInto(QRect(0, 27, 1366, 741));
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.rootView()->isSidebarIconsOnly());
    // With the titles back in view the tooltip would only repeat them, so it has to be empty
    // again.
    EXPECT_TRUE(list->model()->index(0, 0).data(Qt::ToolTipRole).toString().isEmpty());
    EXPECT_TRUE(window.findChild<QWidget*>("sidebarFooter")->isVisible());
}

TEST_F(MainWindowTest, SidebarTitlesAreNotClippedAtTheMinimumSize)
{
    MainWindow window(*environment);
    window.resize(window.layoutMinimumSize());
    window.show();
    QCoreApplication::processEvents();
    QListView* list = window.rootView()->sidebarList();
    const QFontMetrics metrics(list->font());
    // Everything in a row beside its title: with an icon 16 wide this comes to 35 pixels.
    const int chrome = 5 + 1 + list->iconSize().width() + 8 + 5; // padding, icon, spacing, padding
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        const QString text = index.data().toString();
        EXPECT_GE(list->visualRect(index).width(), chrome + metrics.horizontalAdvance(text)) << text.toStdString();
    }
}

TEST_F(MainWindowTest, QuitAnswersCtrlQWhateverTheDesktopBindsToIt)
{
    const QKeySequence ctrlQ(Qt::CTRL | Qt::Key_Q);
    const QKeySequence other(Qt::CTRL | Qt::ALT | Qt::Key_X);
    struct Case {
        const char* name;
        QList<QKeySequence> desktop;
        QList<QKeySequence> expected;
    };
    // Ctrl+Q is added after the desktop's own keys and only if it is not among them. The order
    // counts, both in this comparison and because the first key in the list is the action's
    // primary shortcut.
    for (const Case& c : {Case{"no binding (qt6ct's key theme)", {}, {ctrlQ}},
                          Case{"Ctrl+Q already", {ctrlQ}, {ctrlQ}},
                          Case{"another key", {other}, {other, ctrlQ}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MainWindow::quitShortcuts(c.desktop), c.expected);
    }

    MainWindow window(*environment);
    QAction* quit = nullptr;
    // The action is found by its visible text, so a change of that text has to be made here as
    // well.
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->text() == "Quit Thistlemarch Pro")
            quit = action;
    }
    // Ends the test before the pointer is used if no action has that text.
    ASSERT_NE(quit, nullptr);
    EXPECT_TRUE(quit->shortcuts().contains(ctrlQ));
}
