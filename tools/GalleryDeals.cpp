/*
 * Stocks the store with a small catalogue, then walks the materials and deals screen through its
 * tabs and its two editor sheets, picturing each. The catalogue is inserted and saved before the
 * screen is opened. Each of its products stands for a different case that the pictures should
 * show, so changing one changes what a picture proves. Window pictures go to one callback and
 * sheets to the other, and the first failure from either ends the run.
 */
#include "GalleryDeals.h"

#include "models/ShoppingModels.h"
#include "store/StoreContext.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/components/SegmentedPicker.h"
#include "ui/screens/deals/MaterialDealsView.h"

#include <QScrollArea>
#include <QScrollBar>

namespace GalleryDeals {

namespace {

// The text must be a valid canonical decimal, as the literals here are, because the result is
// dereferenced without a test.
Decimal dec(const char* text)
{
    return *Decimal::fromCanonicalText(text);
}

void addCatalogue(StoreContext& store)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Makes a retailer and returns the stored object, whose id the products link to. The short
    // name is derived from the full one: "Craft Warehouse" becomes "craft-warehouse".
    auto retailer = [&](const QString& name, bool hasApi) {
        return store.insert(std::make_unique<Retailer>(QUuid::createUuid(), name,
                                                       name.toLower().replace(QLatin1Char(' '), QLatin1Char('-')),
                                                       QString(), QStringLiteral("https://example.com"), false,
                                                       QString(), hasApi, false, true, true, QString(), QString(),
                                                       QString(), now, true));
    };
    Retailer* warehouse = retailer(QStringLiteral("Craft Warehouse"), false);
    Retailer* vinylHouse = retailer(QStringLiteral("Vinyl House"), true);
    struct Item {
        const char* name;
        const char* brand;
        RetailMaterialCategory category;
        // Null stands for a retailer that has since been deleted. The product then keeps only the
        // name given below.
        Retailer* retailer;
        const char* retailerName;
        const char* price;
        // Null means no sale price, which is stored as an absent value and not as zero.
        const char* sale;
        RetailInventoryStatus status;
        int checkedDaysAgo;
        bool demo;
        bool archived;
    };
    const Item items[] = {
        {"Permanent Vinyl Sheet Pack", "Oracal", RetailMaterialCategory::permanentVinyl, warehouse,
         "Craft Warehouse", "12.99", "9.99", RetailInventoryStatus::inStock, 1, false, false},
        {"Stencil Vinyl Roll", "ProCut", RetailMaterialCategory::stencilVinyl, vinylHouse, "Vinyl House", "7.5",
         nullptr, RetailInventoryStatus::lowStock, 2, true, false},
        {"Clear Transfer Tape", "Cricut", RetailMaterialCategory::transferTape, vinylHouse, "Vinyl House", "6.25",
         nullptr, RetailInventoryStatus::onlineOnly, 12, false, false},
        {"Glitter Vinyl Sampler", "Siser", RetailMaterialCategory::permanentVinyl, warehouse, "Craft Warehouse",
         "15", nullptr, RetailInventoryStatus::outOfStock, 3, false, true},
        {"Removable Wall Vinyl", "Oracal", RetailMaterialCategory::permanentVinyl, nullptr, "Sign Supply Depot",
         "11.4", nullptr, RetailInventoryStatus::unknown, 0, false, false},
    };
    for (const Item& item : items) {
        // The one moment fills all four of the product's dates. Twelve days back is what gives the
        // transfer tape its stale price.
        const QDateTime checked = now.addDays(-item.checkedDaysAgo);
        // A product without a retailer gets a fresh id that matches no stored retailer. An empty
        // id would say that the product never had one, and the broken link is the case to be
        // shown.
        const std::optional<QUuid> retailerId =
            item.retailer ? std::optional<QUuid>(item.retailer->id()) : std::optional<QUuid>(QUuid::createUuid());
        // The SKU number is taken from a hash of the name and lies between 0 and 9999, so it need
        // not be kept in the table above.
        store.insert(std::make_unique<RetailProduct>(
            QUuid::createUuid(), QStringLiteral("SKU-%1").arg(qHash(QString::fromLatin1(item.name)) % 10000),
            QString::fromLatin1(item.name), QString::fromLatin1(item.brand), QStringLiteral("Maker"),
            QStringLiteral("Craft Materials"), item.category, QStringLiteral("Permanent"), QStringLiteral("Matte"),
            QStringLiteral("White"), dec("12"), dec("60"), Decimal(0), QStringLiteral("in"), false,
            QStringList{QStringLiteral("Cricut Maker 4")}, QStringLiteral("Fine-point blade"),
            QStringLiteral("Vinyl setting"), QStringList{QStringLiteral("Wood"), QStringLiteral("Painted board")},
            QString(), QString(), QString(), retailerId, QString::fromLatin1(item.retailerName), dec(item.price),
            item.sale ? std::optional<Decimal>(dec(item.sale)) : std::nullopt, std::nullopt, std::nullopt,
            QStringLiteral("https://example.com/products/vinyl"), QString(), QString(), item.status, checked, checked,
            item.demo, ShoppingDataSource::adminEntry, item.archived, false, checked, checked));
    }
}

} // namespace

bool shoot(MainWindow& window, StoreContext& store, const std::function<bool(const QString&)>& save,
           const std::function<bool(QWidget*, const QString&)>& saveSheet)
{
    addCatalogue(store);
    store.save();
    window.rootView()->selectSection(AppSection::materialDeals);
    auto* deals = qobject_cast<MaterialDealsView*>(window.rootView()->currentScreen());
    if (!deals)
        return false;
    QScrollBar* bar = deals->scrollArea()->verticalScrollBar();
    // The second value ends the picture's name, as in "23-deals-tab-where-to-buy".
    const std::pair<MaterialDealsTab, const char*> tabs[] = {
        {MaterialDealsTab::materials, "materials"},
        {MaterialDealsTab::whereToBuy, "where-to-buy"},
        {MaterialDealsTab::priceComparison, "price-comparison"},
        {MaterialDealsTab::shoppingList, "shopping-list"},
        {MaterialDealsTab::projectCost, "project-cost"},
        {MaterialDealsTab::alternatives, "alternatives"},
        {MaterialDealsTab::saleAlerts, "sale-alerts"},
        {MaterialDealsTab::admin, "admin-catalog"},
    };
    if (!save(QStringLiteral("23-deals-catalogue")))
        return false;
    for (const auto& [tab, name] : tabs) {
        // The tab is changed before the bar is read. The target is 24 pixels above the picker,
        // limited to the bar's maximum: a picker at 600 asks for 576, but a page that scrolls only
        // to 400 stops there.
        deals->setSelectedTab(tab);
        // The tab, scrolled to just below the project panel.
        bar->setValue(std::min(bar->maximum(), deals->viewPicker()->y() - 24));
        if (!save(QStringLiteral("23-deals-tab-") + QLatin1String(name)))
            return false;
    }
    bar->setValue(0);

    // Null opens the sheet for a new retailer, and an existing one opens it for editing. The
    // product sheet below works the same way.
    deals->openRetailerEditor(nullptr);
    if (!saveSheet(deals->retailerEditor(), QStringLiteral("23-deals-add-retailer-sheet")))
        return false;
    // Each sheet is rejected once pictured, before the next is opened, so no entry is accepted
    // from it.
    deals->retailerEditor()->reject();
    // first() needs a list that is not empty, which the two retailers added at the start provide.
    deals->openRetailerEditor(deals->retailers().first());
    if (!saveSheet(deals->retailerEditor(), QStringLiteral("23-deals-edit-retailer-sheet")))
        return false;
    deals->retailerEditor()->reject();
    deals->openProductEditor(nullptr);
    if (!saveSheet(deals->productEditor(), QStringLiteral("23-deals-add-product-sheet")))
        return false;
    deals->productEditor()->reject();
    // The product whose retailer was deleted: its link kept, marked as not in the catalogue.
    for (RetailProduct* product : deals->products()) {
        // Looked up by name because the list's order is not relied on. The name must match the one
        // in addCatalogue, or no sheet is opened for the next picture.
        if (product->name() == QLatin1String("Removable Wall Vinyl"))
            deals->openProductEditor(product);
    }
    if (!saveSheet(deals->productEditor(), QStringLiteral("23-deals-edit-product-sheet")))
        return false;
    deals->productEditor()->reject();
    return true;
}

} // namespace GalleryDeals
