#include "GalleryTemplateLibrary.h"

#include "models/templatelibrary/TemplateLibraryRecords.h"
#include "store/StoreContext.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/screens/templatelibrary/TemplateDetailView.h"
#include "ui/screens/templatelibrary/TemplateLibraryView.h"

#include <QApplication>
#include <QDateTime>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeZone>

namespace GalleryTemplateLibrary {

namespace {

TemplateLibraryView* openScreen(MainWindow& window)
{
    window.rootView()->selectSection(AppSection::templateLibrary);
    QApplication::processEvents();
    return qobject_cast<TemplateLibraryView*>(window.rootView()->currentScreen());
}

} // namespace

bool shoot(MainWindow& window, StoreContext& store, const std::function<bool(const QString&)>& save)
{
    TemplateLibraryView* library = openScreen(window);
    if (!library || !save(QStringLiteral("30-template-library-empty")))
        return false;

    library->seedLibrary();
    store.save();
    QApplication::processEvents();
    // A favourite among the first cards, so the filled star shows.
    if (library->filteredMasters().size() > 2)
        library->toggleFavorite(*library->filteredMasters().at(1));
    QApplication::processEvents();
    if (!save(QStringLiteral("30-template-library-grid")))
        return false;
    // On a larger screen the list column has its ideal width and the cards flow into
    // as many columns as fit there.
    const QSize usual = window.size();
    if (usual.width() < 1600) {
        window.resize(1600, 1000);
        QApplication::processEvents();
        const bool saved = save(QStringLiteral("30-template-library-grid-wide"));
        window.resize(usual);
        QApplication::processEvents();
        if (!saved)
            return false;
    }

    library->setDisplayMode(TemplateLibraryDisplayMode::list);
    library->setSelectedCategoryRawValue(QStringLiteral("Weddings and Events"));
    if (library->filteredMasters().size() > 3)
        library->selectMaster(library->filteredMasters().at(3)->id());
    QApplication::processEvents();
    if (!save(QStringLiteral("30-template-library-list")))
        return false;

    // The first master, which has its detailed template, in the page's detail pane.
    library->setDisplayMode(TemplateLibraryDisplayMode::grid);
    library->setSelectedCategoryRawValue(QStringLiteral("All"));
    library->selectMaster(library->masterRecords().front()->id());
    QApplication::processEvents();
    TemplateDetailView* detail = library->detailView();
    if (!detail)
        return false;
    const std::pair<TemplateDetailTab, const char*> tabs[] = {
        {TemplateDetailTab::overview, "30-template-library-overview"},
        {TemplateDetailTab::pricing, "30-template-library-pricing"},
        {TemplateDetailTab::aiPrompts, "30-template-library-ai-prompts"},
    };
    for (const auto& [tab, name] : tabs) {
        detail->setSelectedTab(tab);
        QApplication::processEvents();
        if (!save(QString::fromLatin1(name)))
            return false;
    }

    // Two customized copies listed under the library template, the newer one shown.
    detail->setSelectedTab(TemplateDetailTab::overview);
    if (CraftTemplate* shown = detail->detailedTemplate()) {
        library->now = [] { return QDateTime(QDate(2026, 5, 4), QTime(9, 30), QTimeZone::utc()); };
        library->customize(*shown);
        library->now = [] { return QDateTime(QDate(2026, 5, 4), QTime(10, 15), QTimeZone::utc()); };
        library->customize(*shown);
        store.save();
        QApplication::processEvents();
        detail = library->detailView();
        if (!detail || detail->customizedCopies().isEmpty())
            return false;
        detail->showCopy(detail->customizedCopies().front());
        QApplication::processEvents();
        if (!save(QStringLiteral("30-template-library-copies")))
            return false;
        // The list of copies, further down the pane on a small window.
        auto* pane = detail->findChild<QScrollArea*>(QStringLiteral("templateDetailScrollArea"));
        auto* copies = detail->findChild<QWidget*>(QStringLiteral("customizedCopiesBlock"));
        if (pane && copies && pane->verticalScrollBar()->maximum() > 0) {
            pane->ensureWidgetVisible(copies, 0, 0);
            QApplication::processEvents();
            if (!save(QStringLiteral("30-template-library-copies-list")))
                return false;
            pane->verticalScrollBar()->setValue(0);
        }
    }

    // On a page too narrow for three columns, the folded filters opened by their toggle.
    if (library->isFilterColumnFolded()) {
        library->setFiltersOpen(true);
        QApplication::processEvents();
        if (!save(QStringLiteral("30-template-library-filters-open")))
            return false;
    }
    return true;
}

} // namespace GalleryTemplateLibrary
