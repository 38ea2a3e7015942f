#pragma once

// Every form the owner types values into, opened as the owner would reach it: each
// section's screen with the parts it makes only on demand (every tab of Materials and
// Deals, a template's pricing in the library, a layer's inspector in the designer, the
// orders screen's pricing calculator), and each editor sheet, for a new record and over
// one of the store's. Tests walk the widgets of these forms to find the fields, so a new
// field is checked without being named.

#include "GalleryFixture.h"

#include "models/BusinessSettings.h"
#include "models/Customer.h"
#include "models/DesignTemplate.h"
#include "models/InventoryMaterial.h"
#include "models/Order.h"
#include "models/Product.h"
#include "models/ShoppingModels.h"
#include "services/shopping/MaterialDealsDerivation.h"
#include "ui/AppSection.h"
#include "ui/SectionScreens.h"
#include "ui/StudioEnvironment.h"
#include "ui/screens/customers/CustomerEditorView.h"
#include "ui/screens/deals/MaterialDealsView.h"
#include "ui/screens/deals/RetailerEditorView.h"
#include "ui/screens/deals/ShoppingProductEditorView.h"
#include "ui/screens/designer/DesignerView.h"
#include "ui/screens/inventory/InventoryAdjustmentView.h"
#include "ui/screens/inventory/InventoryMaterialEditorView.h"
#include "ui/screens/orders/OrderEditorView.h"
#include "ui/screens/orders/OrdersView.h"
#include "ui/screens/orders/PricingCalculatorPanel.h"
#include "ui/screens/products/ProductEditorView.h"
#include "ui/screens/templatelibrary/TemplateDetailView.h"
#include "ui/screens/templatelibrary/TemplateLibraryView.h"
#include "ui/screens/templates/DesignTemplateEditorView.h"

#include "support/ShoppingFixtures.h"
#include "support/TemplateLibraryFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

struct OpenedForm {
    QString name;
    std::unique_ptr<QWidget> widget;
};

// Fills the store with the gallery's records and a few of the template library's, so
// every form has records to show and edit.
inline void fillForEveryForm(StoreContext& store)
{
    GalleryFixture::fill(store);
    auto masters = fixedSeeder().generateMasterRecords();
    for (std::size_t i = 0; i < 3 && i < masters.size(); ++i)
        store.insert(std::move(masters.at(i)));
    store.insert(firstDetailedTemplate());
    store.insert(ShoppingFixtures::makeProduct());
}

inline void settleForms()
{
    for (int pass = 0; pass < 4; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// The states in which the screen shows all it has: what it makes only when the owner
// asks for it opened, one state at a time (each tab of Materials and Deals in turn).
inline std::vector<std::function<void()>> onDemandStates(QWidget* screen)
{
    if (auto* deals = dynamic_cast<MaterialDealsView*>(screen)) {
        std::vector<std::function<void()>> tabs;
        for (MaterialDealsTab tab : allCases<MaterialDealsTab>())
            tabs.push_back([deals, tab] { deals->setSelectedTab(tab); });
        return tabs;
    }
    if (auto* library = dynamic_cast<TemplateLibraryView*>(screen)) {
        return {[library] {
            if (!library->masterRecords().isEmpty())
                library->selectMaster(library->masterRecords().front()->id());
            settleForms();
            if (TemplateDetailView* detail = library->detailView())
                detail->setSelectedTab(TemplateDetailTab::pricing);
        }};
    }
    if (auto* designer = dynamic_cast<DesignerView*>(screen))
        return {[designer] { designer->addElement(DesignElementKind::text); }};
    if (auto* orders = dynamic_cast<OrdersView*>(screen)) {
        return {[orders] {
            if (orders->pricingPanel())
                orders->pricingPanel()->setExpanded(true);
        }};
    }
    return {[] {}};
}

// Calls `visit` with each form, shown and settled, one at a time (a screen once in each
// of its states); each is closed before the next opens.
inline void forEveryForm(StudioEnvironment& environment,
                         const std::function<void(const QString& name, QWidget& form)>& visit)
{
    StoreContext& store = environment.store;
    const auto show = [&](const QString& name, std::unique_ptr<QWidget> form, bool sheet) {
        if (!sheet)
            form->resize(1300, 900);
        form->show();
        settleForms();
        for (const std::function<void()>& state : onDemandStates(form.get())) {
            state();
            settleForms();
            visit(name, *form);
        }
        form->close();
        form.reset();
        settleForms();
    };
    for (AppSection section : allCases<AppSection>())
        show(rawValue(section), std::unique_ptr<QWidget>(buildSectionScreen(section, environment)), false);

    const QList<Customer*> customers = store.fetch<Customer>();
    const QList<Product*> products = store.fetch<Product>();
    const QList<Retailer*> retailers = store.fetch<Retailer>();
    const std::vector<std::pair<QString, std::function<std::unique_ptr<QWidget>()>>> sheets{
        {"New product", [&] { return std::make_unique<ProductEditorView>(store, nullptr); }},
        {"Product", [&] { return std::make_unique<ProductEditorView>(store, store.first<Product>()); }},
        {"New order",
         [&] {
             return std::make_unique<OrderEditorView>(store, nullptr, customers, products,
                                                      store.first<BusinessSettings>());
         }},
        {"Order",
         [&] {
             return std::make_unique<OrderEditorView>(store, store.first<CustomerOrder>(), customers, products,
                                                      store.first<BusinessSettings>());
         }},
        {"New customer", [&] { return std::make_unique<CustomerEditorView>(store, nullptr); }},
        {"New material", [&] { return std::make_unique<InventoryMaterialEditorView>(store, nullptr); }},
        {"Material",
         [&] { return std::make_unique<InventoryMaterialEditorView>(store, store.first<InventoryMaterial>()); }},
        {"Restock",
         [&] {
             return std::make_unique<InventoryAdjustmentView>(store, *store.first<InventoryMaterial>(),
                                                              InventoryAdjustmentMode::restock,
                                                              [](const QString&) {});
         }},
        {"New retail product", [&] { return std::make_unique<ShoppingProductEditorView>(store, nullptr, retailers); }},
        {"Retail product",
         [&] {
             return std::make_unique<ShoppingProductEditorView>(store, store.first<RetailProduct>(), retailers);
         }},
        {"New retailer", [&] { return std::make_unique<RetailerEditorView>(store, nullptr); }},
        {"New design template", [&] { return std::make_unique<DesignTemplateEditorView>(store, nullptr); }},
    };
    for (const auto& [name, make] : sheets)
        show(name, make(), true);
}
