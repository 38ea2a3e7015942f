#pragma once

#include <QMainWindow>

class StoreContext;

// The studio's window over the one shared store.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(StoreContext& store, QWidget* parent = nullptr);

protected:
    // Writes what is pending before the window goes; a failed write lets the owner stay.
    void closeEvent(QCloseEvent* event) override;

private:
    StoreContext& m_store;
};
