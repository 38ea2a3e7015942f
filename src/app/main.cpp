#include "core/StudioPaths.h"
#include "models/WendlebrookSchema.h"
#include "store/StoreContext.h"
#include "ui/MainWindow.h"
#include "ui/SaveFailureReporter.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Thistlemarch Pro"));
    QApplication::setOrganizationDomain(QStringLiteral("wendlebrook.com"));
    QApplication::setDesktopFileName(QStringLiteral("com.wendlebrook.studio"));

    std::unique_ptr<StoreContext> store;
    try {
        store = StoreContext::open(StudioPaths::storeFile(), WendlebrookSchema::models());
    } catch (const StoreError& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Thistlemarch Pro"),
                              error.message() + QStringLiteral("\n\nThistlemarch Pro will now quit."));
        return 1;
    }

    SaveFailureReporter reporter(*store);
    MainWindow window(*store);
    window.show();
    const int status = app.exec();
    store->save();
    return status;
}
