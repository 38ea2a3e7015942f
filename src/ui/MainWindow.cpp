#include "ui/MainWindow.h"

#include "platform/PlatformServices.h"
#include "store/StoreContext.h"
#include "ui/RootView.h"
#include "ui/StudioEnvironment.h"
#include "ui/UnsavedSheets.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>

MainWindow::MainWindow(StudioEnvironment& environment, QWidget* parent)
    : QMainWindow(parent)
    , m_environment(environment)
    , m_root(new RootView(environment))
    , m_content(new QScrollArea)
{
    // The window never squeezes the screens below their minimum: when the screen is
    // too small for it, the whole content scrolls instead.
    m_content->setObjectName(QStringLiteral("windowContent"));
    m_content->setFrameShape(QFrame::NoFrame);
    m_content->setWidgetResizable(true);
    m_content->setFocusPolicy(Qt::NoFocus);
    m_content->setWidget(m_root);
    setCentralWidget(m_content);
    setWindowTitle(m_root->navigationTitle());
    connect(m_root, &RootView::navigationTitleChanged, this, &QMainWindow::setWindowTitle);

    QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* newWindow = fileMenu->addAction(QStringLiteral("New Window"));
    newWindow->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    connect(newWindow, &QAction::triggered, this, [this] { openWindow(m_environment); });
    fileMenu->addSeparator();
    QAction* closeWindow = fileMenu->addAction(QStringLiteral("Close Window"));
    closeWindow->setShortcut(QKeySequence::Close);
    connect(closeWindow, &QAction::triggered, this, &QWidget::close);
    QAction* quit = fileMenu->addAction(QStringLiteral("Quit Thistlemarch Pro"));
    quit->setShortcuts(quitShortcuts(QKeySequence::keyBindings(QKeySequence::Quit)));
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, &MainWindow::quitAskedByOwner, Qt::QueuedConnection);

    setMinimumSize(layoutMinimumSize());
    resize(preferredSize);
}

MainWindow* MainWindow::openWindow(StudioEnvironment& environment)
{
    auto* window = new MainWindow(environment);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (QScreen* screen = window->screen())
        window->fitInto(screen->availableGeometry());
    window->show();
    // Once shown, the window system may know the real frame: fit again with it.
    if (QScreen* screen = window->screen())
        window->fitInto(screen->availableGeometry());
    return window;
}

QList<QKeySequence> MainWindow::quitShortcuts(const QList<QKeySequence>& desktopBinding)
{
    QList<QKeySequence> keys = desktopBinding;
    const QKeySequence ctrlQ(Qt::CTRL | Qt::Key_Q);
    if (!keys.contains(ctrlQ))
        keys.append(ctrlQ);
    return keys;
}

QSize MainWindow::layoutMinimumSize() const
{
    // The least size of every screen, not only of the one shown now: a screen that
    // scrolls as one page asks for less height than the others.
    const QSize root = m_root->minimumSizeHint()
                           .expandedTo(m_root->minimumSize())
                           .expandedTo(QSize(0, RootView::minimumScreenSize().height()));
    return QSize(root.width(), root.height() + menuBar()->sizeHint().height());
}

QMargins MainWindow::expectedFrameMargins() const
{
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    if (isVisible() && frame != inner)
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    // The frame is known only once the window manager has framed the window; thin
    // borders and a title bar of the style's height are a fair guess before that.
    const int border = 4;
    return QMargins(border, border + style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), border, border);
}

QRect MainWindow::fittedGeometry(const QRect& available, const QSize& preferred, const QMargins& frame)
{
    const QRect room = available.marginsRemoved(frame);
    const QSize size = preferred.boundedTo(room.size()).expandedTo(QSize(1, 1));
    const QPoint topLeft(room.left() + std::max(0, (room.width() - size.width()) / 2),
                         room.top() + std::max(0, (room.height() - size.height()) / 2));
    return QRect(topLeft, size);
}

void MainWindow::fitInto(const QRect& available)
{
    const QMargins frame = expectedFrameMargins();
    const QSize room = available.marginsRemoved(frame).size();
    // Too narrow for the sidebar's titles beside a screen at its smallest: the sidebar
    // keeps its icons, rather than the whole window scrolling sideways.
    m_root->setIconsOnlySidebar(false);
    if (layoutMinimumSize().width() > room.width())
        m_root->setIconsOnlySidebar(true);
    setMinimumSize(layoutMinimumSize().boundedTo(room));
    setGeometry(fittedGeometry(available, preferredSize, frame));
}

QList<MainWindow*> MainWindow::allWindows()
{
    QList<MainWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<MainWindow*>(widget))
            windows.append(window);
    }
    return windows;
}

void MainWindow::quitAskedByOwner()
{
    // Asked before any window or sheet closes: Cancel, or a Save that stopped, leaves
    // everything as it was.
    if (!UnsavedSheets::mayEnd(m_environment.platform.confirmations(), this, UnsavedSheets::End::quit,
                               UnsavedSheets::holdingChanges()))
        return;
    quitApplication();
}

void MainWindow::quitApplication()
{
    {
        const UnsavedSheets::EndingWithoutAsking asked;
        QApplication::closeAllWindows();
    }
    // Every window closed (or none was open yet): nothing is left to end the event loop
    // on its own. A window that stayed open (its owner kept changes that could not be
    // saved) keeps the program running.
    const QWidgetList windows = QApplication::topLevelWidgets();
    if (std::none_of(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }))
        QCoreApplication::quit();
}

bool MainWindow::isLastOpenWindow() const
{
    for (MainWindow* window : allWindows()) {
        if (window != this && window->isVisible())
            return false;
    }
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!UnsavedSheets::endingWithoutAsking()
        && !UnsavedSheets::mayEnd(m_environment.platform.confirmations(), this, UnsavedSheets::End::windowClose,
                                  UnsavedSheets::holdingChanges(this))) {
        event->ignore();
        return;
    }
    // Another window keeps working on the same store, so its autosave keeps writing.
    StoreContext& store = m_environment.store;
    // A store whose file another program replaced has kept its work beside it, and
    // says so itself.
    if (!isLastOpenWindow() || !store.hasChanges() || store.save() || !store.replacementReport().isEmpty()) {
        event->accept();
        return;
    }
    const auto answer = QMessageBox::warning(
        this, QStringLiteral("Thistlemarch Pro"),
        store.lastSaveError() + QStringLiteral("\n\nClosing now loses the changes that were not saved."),
        QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::Discard)
        event->accept();
    else
        event->ignore();
}
