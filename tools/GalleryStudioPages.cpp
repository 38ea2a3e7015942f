/*
 * Walks the live window through four sections and pictures each at its usual size and at the
 * window's minimum width. After the first section, a suppliers page is also built on its own over
 * an empty store. Two materials go into the shared store at the start and are not taken out again,
 * so what runs later over that store finds them too. A refused picture ends the run with false.
 */
#include "GalleryStudioPages.h"

#include "models/InventoryMaterial.h"
#include "models/WendlebrookSchema.h"
#include "store/StoreContext.h"
#include "ui/AppSection.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/StudioEnvironment.h"
#include "ui/screens/commercial/MarketingStudioView.h"
#include "ui/screens/commercial/SuppliersView.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace GalleryStudioPages {

namespace {

// Shows the window at its narrowest for one picture, then at its size again.
bool saveNarrow(MainWindow& window, const std::function<bool(const QString&)>& save, const QString& name)
{
    // The size is kept before the change, and the picture's result is held in `saved` instead of
    // being returned at once, so the window gets its size back even when `save` fails.
    const QSize size = window.size();
    window.resize(window.minimumWidth(), size.height());
    QApplication::processEvents();
    const bool saved = save(name);
    window.resize(size);
    QApplication::processEvents();
    return saved;
}

} // namespace

bool shoot(MainWindow& window, StudioEnvironment& environment, const std::function<bool(const QString&)>& save,
           const std::function<bool(QWidget*, const QString&)>& saveWidget)
{
    // Two suppliers that differ only in case and a long name, beside the fixture's.
    StoreContext& store = environment.store;
    // The supplier is given as text on the material, so adding a material is what brings in a new
    // supplier. Both figures come as text, which keeps 0.85 an exact decimal; the parsed result is
    // dereferenced at once, so each text must be one that fromCanonicalText accepts.
    const auto material = [&](const QString& name, const QString& supplier, const char* onHand, const char* cost) {
        store.insert(std::make_unique<InventoryMaterial>(
            QUuid::createUuid(), name, InventoryCategory::other, QString(), QString(), supplier, QString(),
            UnitOfMeasure::each, *Decimal::fromCanonicalText(QString::fromLatin1(onHand)), Decimal(),
            *Decimal::fromCanonicalText(QString::fromLatin1(cost)), Decimal(1), Decimal(1), QString(), std::nullopt,
            QString()));
    };
    material(QStringLiteral("Glitter Cardstock"), QStringLiteral("paper garden"), "40", "0.85");
    material(QStringLiteral("Acrylic Rounds"),
             QStringLiteral("Northern Laser Blanks and Engraving Supply Wholesale Division"), "120", "1.35");
    store.processPendingChanges();
    window.rootView()->selectSection(AppSection::suppliers);
    if (!save(QStringLiteral("40-suppliers")) || !saveNarrow(window, save, QStringLiteral("40-suppliers-narrow")))
        return false;

    // A store without materials: the page on its own, at the window's size.
    QTemporaryDir folder;
    if (!folder.isValid())
        return false;
    // Declared after `folder`, so it is destroyed first: the store is gone before the temporary
    // directory is removed.
    const std::unique_ptr<StoreContext> emptyStore
        = StoreContext::open(folder.filePath(QStringLiteral("default.store")), WendlebrookSchema::models());
    StudioEnvironment emptyEnvironment{*emptyStore, environment.platform};
    {
        // The inner block destroys this page once it is pictured, also on the early return, so it
        // goes before the store it shows and is not left open during the later pictures.
        SuppliersView empty(emptyEnvironment);
        // The window still shows the suppliers section here, so the page takes the size of the one
        // pictured before.
        empty.resize(window.rootView()->currentScreen()->size());
        empty.show();
        if (!saveWidget(&empty, QStringLiteral("40-suppliers-empty")))
            return false;
    }

    window.rootView()->selectSection(AppSection::svgExportCenter);
    if (!save(QStringLiteral("40-svg-export-center"))
        || !saveNarrow(window, save, QStringLiteral("40-svg-export-center-narrow")))
        return false;

    window.rootView()->selectSection(AppSection::marketingStudio);
    auto* marketing = qobject_cast<MarketingStudioView*>(window.rootView()->currentScreen());
    if (!marketing)
        return false;
    marketing->setProductName(QStringLiteral("Engraved Cutting Board"));
    marketing->setCategory(CommercialBusinessCategory::corporateGifts);
    marketing->setChannel(SalesChannel::facebookMarketplace);
    // Part of the text selected, as when the owner copies it.
    marketing->draftEditor()->setFocus(Qt::TabFocusReason);
    marketing->draftEditor()->selectAll();
    if (!save(QStringLiteral("40-marketing-studio"))
        || !saveNarrow(window, save, QStringLiteral("40-marketing-studio-narrow")))
        return false;

    window.rootView()->selectSection(AppSection::helpTraining);
    return save(QStringLiteral("40-help-training"))
        && saveNarrow(window, save, QStringLiteral("40-help-training-narrow"));
}

} // namespace GalleryStudioPages
