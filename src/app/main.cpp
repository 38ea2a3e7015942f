#include "platform/SystemPlatform.h"
#include "ui/StudioApplication.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Thistlemarch Pro"));
    QApplication::setOrganizationDomain(QStringLiteral("wendlebrook.com"));
    QApplication::setDesktopFileName(QStringLiteral("com.wendlebrook.studio"));

    StudioApplication studio(std::make_unique<SystemPlatform>());
    if (!studio.start())
        return 1;
    studio.openWindow();
    const int status = app.exec();
    studio.finish();
    return status;
}
