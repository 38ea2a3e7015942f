#include "ui/SaveFailureReporter.h"

#include "store/StoreContext.h"

#include <QMessageBox>

SaveFailureReporter::SaveFailureReporter(StoreContext& store, QObject* parent)
    : QObject(parent)
{
    connect(&store, &StoreContext::saveFailed, this, &SaveFailureReporter::report);
}

void SaveFailureReporter::report(const QString& message)
{
    // One message at a time: a later failure replaces the text of the one shown.
    if (m_open) {
        m_open->setText(message);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Thistlemarch Pro"), message, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    m_open = box;
    box->show();
}
