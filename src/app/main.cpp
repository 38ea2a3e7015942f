/*
 * Starts the Qt application, sets its identity, then hands a SystemPlatform to
 * StudioApplication::run, whose result becomes the process's exit code.
 */
#include "platform/SystemPlatform.h"
#include "ui/StudioApplication.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Thistlemarch Pro"));
    QApplication::setOrganizationDomain(QStringLiteral("wendlebrook.com"));
    QApplication::setDesktopFileName(QStringLiteral("com.wendlebrook.studio"));
    return StudioApplication::run(std::make_unique<SystemPlatform>());
}
