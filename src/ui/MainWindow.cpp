#include "ui/MainWindow.h"

#include "store/StoreContext.h"

#include <QCloseEvent>
#include <QMessageBox>

MainWindow::MainWindow(StoreContext& store, QWidget* parent)
    : QMainWindow(parent)
    , m_store(store)
{
    setWindowTitle(QStringLiteral("Thistlemarch Pro"));
    setCentralWidget(new QWidget(this));
    resize(1200, 800);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_store.hasChanges() || m_store.save()) {
        event->accept();
        return;
    }
    const auto answer = QMessageBox::warning(
        this, QStringLiteral("Thistlemarch Pro"),
        m_store.lastSaveError() + QStringLiteral("\n\nClosing now loses the changes that were not saved."),
        QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::Discard)
        event->accept();
    else
        event->ignore();
}
