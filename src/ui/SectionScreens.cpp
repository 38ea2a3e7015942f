/*
 * Ties each section of the studio to the widget that shows it, the record types that widget reads,
 * and the sorting worth doing before it is built. The calls belong in that order: recordsReadFor
 * checks the list from recordTypesRead against the store, prepareStepFor or preparedWithin sorts,
 * and buildSectionScreen then makes the widget. Between calls nothing is kept here but the
 * constant name lists. A new section needs a case for its widget and one for its record types, and
 * a preparing step where its screen sorts orders.
 */
#include "ui/SectionScreens.h"

#include "models/WendlebrookSchema.h"
#include "services/orders/OrderListing.h"
#include "services/proofs/ProofWorkflow.h"
#include "services/reports/ReportOrderIndex.h"
#include "store/StoreContext.h"
#include "ui/StudioEnvironment.h"
#include "ui/screens/aibuilder/AIProjectBuilderView.h"
#include "ui/screens/commercial/BusinessLaunchCenterView.h"
#include "ui/screens/commercial/HelpTrainingView.h"
#include "ui/screens/commercial/MarketingStudioView.h"
#include "ui/screens/commercial/PricingProfitView.h"
#include "ui/screens/commercial/ProductBundleBuilderView.h"
#include "ui/screens/commercial/ProductOpportunityFinderView.h"
#include "ui/screens/commercial/SVGExportCenterView.h"
#include "ui/screens/commercial/SuppliersView.h"
#include "ui/screens/customers/CustomersView.h"
#include "ui/screens/deals/MaterialDealsView.h"
#include "ui/screens/dashboard/DashboardView.h"
#include "ui/screens/designer/DesignerView.h"
#include "ui/screens/ideas/IdeasView.h"
#include "ui/screens/inventory/InventoryView.h"
#include "ui/screens/orders/OrdersView.h"
#include "ui/screens/products/ProductsView.h"
#include "ui/screens/promptlibrary/PromptLibraryView.h"
#include "ui/screens/reports/ReportsView.h"
#include "ui/screens/proofs/ProofsProductionView.h"
#include "ui/screens/settings/SettingsView.h"
#include "ui/screens/studiotools/StudioToolsView.h"
#include "ui/screens/templatelibrary/TemplateLibraryView.h"
#include "ui/screens/templates/TemplatesView.h"

#include <QElapsedTimer>

// Makes a new widget at each call and gives it no parent, so the caller has to place it in a
// window or delete it. The switch has no default, which lets a compiler point out a section left
// out; each section needs its case, since the lines after the switch use the widget
// unconditionally.
QWidget* buildSectionScreen(std::optional<AppSection> section, StudioEnvironment& environment)
{
    const AppSection shown = section.value_or(AppSection::dashboard);
    QWidget* screen = nullptr;
    switch (shown) {
    case AppSection::dashboard:
        screen = new DashboardView(environment);
        break;
    case AppSection::customers:
        screen = new CustomersView(environment);
        break;
    case AppSection::products:
        screen = new ProductsView(environment);
        break;
    case AppSection::orders:
        screen = new OrdersView(environment);
        break;
    case AppSection::productionBoard: {
        // The same screen as Orders, opened on its board; the switch still leads back to the table.
        screen = new OrdersView(environment, OrdersPresentationMode::board);
        break;
    }
    case AppSection::inventory:
        screen = new InventoryView(environment);
        break;
    case AppSection::designer:
        screen = new DesignerView(environment);
        break;
    case AppSection::templates:
        screen = new TemplatesView(environment);
        break;
    case AppSection::templateLibrary:
        screen = new TemplateLibraryView(environment);
        break;
    case AppSection::ideas:
        screen = new IdeasView(environment);
        break;
    case AppSection::aiProjectBuilder:
        screen = new AIProjectBuilderView(environment);
        break;
    case AppSection::promptLibrary:
        screen = new PromptLibraryView(environment);
        break;
    case AppSection::reports:
        screen = new ReportsView(environment);
        break;
    case AppSection::customerProofs:
        screen = new ProofsProductionView(environment);
        break;
    case AppSection::materialDeals:
        screen = new MaterialDealsView(environment);
        break;
    case AppSection::settings:
        screen = new SettingsView(environment);
        break;
    case AppSection::businessLaunchCenter:
        // A screen made without the environment is handed no store, which agrees with its empty
        // list in recordTypesRead. Should it begin to read records, it needs both the environment
        // here and its types there, or it would be built before they arrive.
        screen = new BusinessLaunchCenterView;
        break;
    case AppSection::productBundles:
        screen = new ProductBundleBuilderView;
        break;
    case AppSection::pricingProfit:
        screen = new PricingProfitView;
        break;
    case AppSection::productOpportunityFinder:
        screen = new ProductOpportunityFinderView;
        break;
    case AppSection::studioTools:
        screen = new StudioToolsView(environment);
        break;
    case AppSection::svgExportCenter:
        screen = new SVGExportCenterView;
        break;
    case AppSection::helpTraining:
        screen = new HelpTrainingView(HelpTrainingView::defaultTutorials());
        break;
    case AppSection::suppliers:
        screen = new SuppliersView(environment);
        break;
    case AppSection::marketingStudio:
        screen = new MarketingStudioView;
        break;
    }
    screen->setObjectName(screenName(shown));
    return screen;
}

// The lists are function statics, filled on the first call, so the returned reference stays good.
// Their names have to match EntityInfo::name() letter for letter: recordsReadFor passes over a
// name that fits no entity, and the screen would then not wait for those records.
const QStringList& recordTypesRead(AppSection section)
{
    // Orders, their lines and reservations, customers, products and materials link to
    // one another and are read as one group: naming one of them waits for all.
    static const QStringList none;
    static const QStringList orders{QStringLiteral("CustomerOrder"), QStringLiteral("BusinessSettings")};
    static const QStringList customers{QStringLiteral("Customer"), QStringLiteral("BusinessSettings")};
    static const QStringList products{QStringLiteral("Product"), QStringLiteral("BusinessSettings")};
    static const QStringList materials{QStringLiteral("InventoryMaterial"), QStringLiteral("BusinessSettings")};
    static const QStringList ideas{QStringLiteral("AIProjectIdea"), QStringLiteral("AIConfiguration"),
                                   QStringLiteral("AIPromptTemplate")};
    static const QStringList aiBuilder{QStringLiteral("Customer"), QStringLiteral("AIProjectIdea"),
                                       QStringLiteral("AIConfiguration"), QStringLiteral("AIPromptTemplate"),
                                       QStringLiteral("BusinessSettings")};
    static const QStringList designs{QStringLiteral("DesignTemplate"), QStringLiteral("BusinessSettings")};
    // Orders stand beside the proofs because prepareStepFor sorts them by due date for this
    // section too, and that step needs them read.
    static const QStringList proofs{QStringLiteral("ProofRecord"), QStringLiteral("CustomerOrder"),
                                    QStringLiteral("BusinessSettings")};
    static const QStringList library{QStringLiteral("TemplateCategoryRecord"), QStringLiteral("TemplateMasterRecord"),
                                     QStringLiteral("CraftTemplate"), QStringLiteral("TemplateGenerationJob"),
                                     QStringLiteral("DuplicateReviewFlag")};
    static const QStringList prompts{QStringLiteral("AIPromptTemplate"), QStringLiteral("AIConfiguration")};
    static const QStringList deals{QStringLiteral("AIProjectIdea"), QStringLiteral("Retailer"),
                                   QStringLiteral("RetailProduct"), QStringLiteral("ProjectMaterialRecommendation"),
                                   QStringLiteral("RetailPriceSnapshot"), QStringLiteral("ShoppingUserPreference"),
                                   QStringLiteral("UserSubmittedPrice")};
    static const QStringList settings{QStringLiteral("BusinessSettings"), QStringLiteral("AIConfiguration")};
    // The studio tools count every kind of record and back the whole store up.
    static const QStringList everything = [] {
        // Taken from the schema, so an entity added to the models is waited for here without a
        // change to this function.
        QStringList names;
        for (const EntityInfo* entity : WendlebrookSchema::models().entities)
            names.append(entity->name());
        return names;
    }();
    switch (section) {
    case AppSection::dashboard:
    case AppSection::businessLaunchCenter:
    case AppSection::productOpportunityFinder:
    case AppSection::svgExportCenter:
    case AppSection::productBundles:
    case AppSection::pricingProfit:
    case AppSection::marketingStudio:
    case AppSection::helpTraining:
        return none;
    case AppSection::ideas:
        return ideas;
    case AppSection::aiProjectBuilder:
        return aiBuilder;
    case AppSection::customers:
        return customers;
    // These three sections share one list, so a record type added for one of them makes the other
    // two wait for it as well.
    case AppSection::orders:
    case AppSection::productionBoard:
    case AppSection::reports:
        return orders;
    case AppSection::designer:
    case AppSection::templates:
        return designs;
    case AppSection::customerProofs:
        return proofs;
    case AppSection::products:
        return products;
    case AppSection::templateLibrary:
        return library;
    case AppSection::promptLibrary:
        return prompts;
    case AppSection::materialDeals:
        return deals;
    case AppSection::inventory:
    case AppSection::suppliers:
        return materials;
    case AppSection::settings:
        return settings;
    case AppSection::studioTools:
        return everything;
    }
    // Reached by a value that no case names, such as a number cast to AppSection; it counts as a
    // section that reads nothing.
    return none;
}

bool recordsReadFor(AppSection section, const StoreContext& store)
{
    const QStringList& names = recordTypesRead(section);
    if (names.isEmpty())
        return true;
    // Goes through the schema instead of the names, because isLoaded takes the EntityInfo itself.
    // The first listed type not yet loaded settles the answer.
    for (const EntityInfo* entity : WendlebrookSchema::models().entities) {
        if (names.contains(entity->name()) && !store.isLoaded(*entity))
            return false;
    }
    return true;
}

bool prepareStepFor(AppSection section, StoreContext& store)
{
    switch (section) {
    case AppSection::orders:
    case AppSection::productionBoard: // the board's columns are made with the list
        return OrderListing::prepareOrdersByDueDate(store);
    case AppSection::customerProofs:
        // The order matters: && leaves the proofs' list alone until the orders are sorted. The
        // call that finishes the orders goes straight on to a step of the proofs' list, so that
        // one call can take the time of two steps.
        return OrderListing::prepareOrdersByDueDate(store) && ProofListing::prepareListedOrders(store);
    case AppSection::reports:
        return ReportOrderIndex::of(store).prepareStep();
    // Unlike in the switches above, a section may be left out here: its screen then waits for no
    // sorting.
    default:
        return true;
    }
}

// Takes a step before it looks at the clock, so even a limit of 0 makes progress, and the limit
// can be overrun by a step. With a limit of 10 and steps of 4 ms, the checks see 4, 8 and 12, and
// the third returns false. A step that finishes the work returns true even past the limit, since
// the loop ends before the time is compared.
bool preparedWithin(AppSection section, StoreContext& store, int milliseconds)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!prepareStepFor(section, store)) {
        if (elapsed.elapsed() >= milliseconds)
            return false;
    }
    return true;
}
