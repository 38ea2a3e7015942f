/*
 * Pictures the studio tools page as it stands, and again after the page has seeded its template
 * library. Both entry points open the page through one helper, which gives null for a screen of
 * another type. The first relies on its caller to pass a window over a new store, as it does not
 * check for one.
 */
#include "GalleryStudioTools.h"

#include "ui/AppSection.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/screens/studiotools/StudioToolsView.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>

namespace GalleryStudioTools {

namespace {

StudioToolsView* openPage(MainWindow& window)
{
    window.rootView()->selectSection(AppSection::studioTools);
    QApplication::processEvents();
    return qobject_cast<StudioToolsView*>(window.rootView()->currentScreen());
}

} // namespace

bool shootEmpty(MainWindow& window, const std::function<bool(const QString&)>& save)
{
    return openPage(window) && save(QStringLiteral("00-studio-tools-new-store"));
}

bool shootInstalled(MainWindow& window, const std::function<bool(const QString&)>& save)
{
    StudioToolsView* page = openPage(window);
    if (!page)
        return false;
    // Inserts only what is missing, then saves; the message says it is ready.
    page->seedTemplateLibrary();
    QApplication::processEvents();
    QApplication::processEvents();
    if (!save(QStringLiteral("32-studio-tools-installed")))
        return false;
    auto* area = page->findChild<QScrollArea*>(QStringLiteral("studioToolsScrollArea"));
    // A maximum of 0 means the whole page fits, so a second picture would repeat the first; that
    // counts as success, as does a missing scroll area.
    if (!area || area->verticalScrollBar()->maximum() == 0)
        return true;
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    return save(QStringLiteral("32-studio-tools-installed-end"));
}

} // namespace GalleryStudioTools
