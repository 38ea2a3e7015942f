#include "platform/SystemPlatform.h"
#include "ui/StudioApplication.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Thistlemarch Pro"));
    QApplication::setOrganizationDomain(QStringLiteral("wendlebrook.com"));
    QApplication::setDesktopFileName(QStringLiteral("com.wendlebrook.studio"));

    StudioApplication studio(std::make_unique<SystemPlatform>());
    std::optional<QString> failure = studio.start();
    if (!failure)
        failure = studio.openFirstWindow();
    if (failure) {
        // The owner learns why (unless the owner chose to stop), and the program stops in order.
        if (!failure->isEmpty())
            QMessageBox::critical(nullptr, QStringLiteral("Thistlemarch Pro"), *failure);
        return 1;
    }
    const int status = app.exec();
    studio.finish();
    return status;
}
