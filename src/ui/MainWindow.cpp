#include "ui/MainWindow.h"

#include "store/StoreContext.h"
#include "ui/RootView.h"
#include "ui/StudioEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMessageBox>

MainWindow::MainWindow(StudioEnvironment& environment, QWidget* parent)
    : QMainWindow(parent)
    , m_environment(environment)
    , m_root(new RootView(environment))
{
    setCentralWidget(m_root);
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
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, qApp, &QApplication::closeAllWindows, Qt::QueuedConnection);

    resize(1280, 800);
}

MainWindow* MainWindow::openWindow(StudioEnvironment& environment)
{
    auto* window = new MainWindow(environment);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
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
    // Another window keeps working on the same store, so its autosave keeps writing.
    StoreContext& store = m_environment.store;
    if (!isLastOpenWindow() || !store.hasChanges() || store.save()) {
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
