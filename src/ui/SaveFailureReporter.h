#pragma once

#include <QObject>
#include <QPointer>

class QMessageBox;
class StoreContext;

// Shows the owner every failed write of the store; the changes stay pending and
// are written with the next change or when a window closes.
class SaveFailureReporter : public QObject {
    Q_OBJECT
public:
    explicit SaveFailureReporter(StoreContext& store, QObject* parent = nullptr);

private:
    void report(const QString& message);

    QPointer<QMessageBox> m_open;
};
