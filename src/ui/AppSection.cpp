/*
 * Gives each sidebar section its symbol name and the name of its screen type, both from one
 * compile-time table. The two public functions go through factsOf, which uses the enum value
 * itself as the array index, so nothing is searched. A compile-time check walks the table and
 * stops the build when a row is out of place.
 */
#include "ui/AppSection.h"

namespace {

struct SectionFacts {
    AppSection section;
    const char* systemImage;
    // Not unique: orders and productionBoard both name OrdersView, so a screen name cannot be
    // turned back into a section.
    const char* screen;
};

// With fewer rows than the count, the rest are zero-filled; their section reads as dashboard (0),
// which fails the order check below.
constexpr std::array<SectionFacts, 25> facts{{
    {AppSection::dashboard, "chart.bar.xaxis", "DashboardView"},
    {AppSection::businessLaunchCenter, "flag.checkered", "BusinessLaunchCenterView"},
    {AppSection::ideas, "lightbulb", "IdeasView"},
    {AppSection::aiProjectBuilder, "sparkles", "AIProjectBuilderView"},
    {AppSection::productOpportunityFinder, "scope", "ProductOpportunityFinderView"},
    {AppSection::customers, "person.2", "CustomersView"},
    {AppSection::orders, "tray.full", "OrdersView"},
    {AppSection::productionBoard, "rectangle.3.group", "OrdersView"},
    {AppSection::designer, "paintbrush.pointed", "DesignerView"},
    {AppSection::svgExportCenter, "square.and.arrow.up", "SVGExportCenterView"},
    {AppSection::customerProofs, "checkmark.seal", "ProofsProductionView"},
    {AppSection::products, "shippingbox", "ProductsView"},
    {AppSection::productBundles, "shippingbox.circle", "ProductBundleBuilderView"},
    {AppSection::templates, "square.on.square", "TemplatesView"},
    {AppSection::templateLibrary, "books.vertical", "TemplateLibraryView"},
    {AppSection::promptLibrary, "text.book.closed", "PromptLibraryView"},
    {AppSection::pricingProfit, "dollarsign.circle", "PricingProfitView"},
    {AppSection::materialDeals, "cart.badge.plus", "MaterialDealsView"},
    {AppSection::inventory, "cabinet", "InventoryView"},
    {AppSection::suppliers, "truck.box", "SuppliersView"},
    {AppSection::marketingStudio, "megaphone", "MarketingStudioView"},
    {AppSection::reports, "chart.pie", "ReportsView"},
    {AppSection::settings, "gearshape", "SettingsView"},
    {AppSection::helpTraining, "questionmark.circle", "HelpTrainingView"},
    {AppSection::studioTools, "wrench.and.screwdriver", "StudioToolsView"},
}};

const SectionFacts& factsOf(AppSection section)
{
    // No bounds check, so the section must be a declared case with a row. For example,
    // productionBoard has value 7 and reads the eighth row.
    return facts[std::size_t(section)];
}

// The table is looked up by position, so each row must stand at its case's position.
constexpr bool tableFollowsCaseOrder()
{
    for (std::size_t index = 0; index < facts.size(); ++index) {
        if (std::size_t(facts[index].section) != index)
            return false;
    }
    return true;
}
static_assert(tableFollowsCaseOrder());

} // namespace

QString systemImage(AppSection section)
{
    return QString::fromLatin1(factsOf(section).systemImage);
}

QString screenName(AppSection section)
{
    return QString::fromLatin1(factsOf(section).screen);
}
