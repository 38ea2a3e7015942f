/*
 * Checks the fixed texts attached to the application's sections. One test looks sections up from a
 * string through fromRawValue, and the other walks allCases in order and compares title, symbol
 * and screen name with a table written out by hand. A section that is added, moved or renamed
 * therefore needs the same change in that table.
 */
#include "ui/AppSection.h"
#include "ui/SymbolIcons.h"

#include <gtest/gtest.h>

TEST(AppSectionTests, RawValueIsTheExactTitle)
{
    // The raw value is the sidebar title and not the enumerator's name: "Business Settings" finds
    // settings, while "Settings" below finds nothing.
    EXPECT_EQ(fromRawValue<AppSection>("Business Settings"), AppSection::settings);
    EXPECT_EQ(fromRawValue<AppSection>("Production Board"), AppSection::productionBoard);
    // The lookup neither trims nor ignores case, so one extra space at either end is enough to
    // give nullopt.
    for (const char* text : {"Settings", "business settings", "Business Settings ", " Business Settings", ""})
        EXPECT_EQ(fromRawValue<AppSection>(text), std::nullopt) << text;
}

TEST(AppSectionTests, TwentyFiveSectionsInSidebarOrderWithTheirSymbolsAndScreens)
{
    struct Row {
        const char* title;
        const char* symbol;
        const char* screen;
    };
    // Row order counts, because rows are paired with sections by index. Orders and Production
    // Board share OrdersView, so screen names are not unique.
    const std::vector<Row> expected{
        {"Business Dashboard", "chart.bar.xaxis", "DashboardView"},
        {"Business Launch Center", "flag.checkered", "BusinessLaunchCenterView"},
        {"Ideas", "lightbulb", "IdeasView"},
        {"AI Project Builder", "sparkles", "AIProjectBuilderView"},
        {"Product Opportunity Finder", "scope", "ProductOpportunityFinderView"},
        {"Customers", "person.2", "CustomersView"},
        {"Orders", "tray.full", "OrdersView"},
        {"Production Board", "rectangle.3.group", "OrdersView"},
        {"Designer", "paintbrush.pointed", "DesignerView"},
        {"SVG Export Center", "square.and.arrow.up", "SVGExportCenterView"},
        {"Customer Proofs", "checkmark.seal", "ProofsProductionView"},
        {"Products", "shippingbox", "ProductsView"},
        {"Product Bundles", "shippingbox.circle", "ProductBundleBuilderView"},
        {"Templates", "square.on.square", "TemplatesView"},
        {"Template Library", "books.vertical", "TemplateLibraryView"},
        {"Prompt Library", "text.book.closed", "PromptLibraryView"},
        {"Pricing and Profit", "dollarsign.circle", "PricingProfitView"},
        {"Materials and Deals", "cart.badge.plus", "MaterialDealsView"},
        {"Inventory", "cabinet", "InventoryView"},
        {"Suppliers", "truck.box", "SuppliersView"},
        {"Marketing Studio", "megaphone", "MarketingStudioView"},
        {"Reports", "chart.pie", "ReportsView"},
        {"Business Settings", "gearshape", "SettingsView"},
        {"Help and Training", "questionmark.circle", "HelpTrainingView"},
        {"Studio Tools", "wrench.and.screwdriver", "StudioToolsView"},
    };
    const std::vector<AppSection> sections = allCases<AppSection>();
    // This has to stop the test on a mismatch, since the loop indexes expected with positions
    // taken from sections.
    ASSERT_EQ(sections.size(), expected.size());
    for (std::size_t index = 0; index < sections.size(); ++index) {
        SCOPED_TRACE(expected[index].title);
        EXPECT_EQ(title(sections[index]), QString::fromUtf8(expected[index].title));
        EXPECT_EQ(systemImage(sections[index]), QString::fromUtf8(expected[index].symbol));
        EXPECT_EQ(screenName(sections[index]), QString::fromUtf8(expected[index].screen));
        EXPECT_TRUE(isKnownSymbol(systemImage(sections[index])));
    }
}
