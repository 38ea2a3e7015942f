#pragma once

// The sections of the sidebar, in sidebar order. The raw value is the title the
// sidebar shows; it is also the section's identity.

#include "core/EnumSupport.h"

#include <QString>

enum class AppSection {
    dashboard,
    businessLaunchCenter,
    ideas,
    aiProjectBuilder,
    productOpportunityFinder,
    customers,
    orders,
    productionBoard,
    designer,
    svgExportCenter,
    customerProofs,
    products,
    productBundles,
    templates,
    templateLibrary,
    promptLibrary,
    pricingProfit,
    materialDeals,
    inventory,
    suppliers,
    marketingStudio,
    reports,
    settings,
    helpTraining,
    studioTools,
};

template <>
struct EnumCases<AppSection> {
    static constexpr std::array<std::pair<AppSection, const char*>, 25> table{{
        {AppSection::dashboard, "Business Dashboard"},
        {AppSection::businessLaunchCenter, "Business Launch Center"},
        {AppSection::ideas, "Ideas"},
        {AppSection::aiProjectBuilder, "AI Project Builder"},
        {AppSection::productOpportunityFinder, "Product Opportunity Finder"},
        {AppSection::customers, "Customers"},
        {AppSection::orders, "Orders"},
        {AppSection::productionBoard, "Production Board"},
        {AppSection::designer, "Designer"},
        {AppSection::svgExportCenter, "SVG Export Center"},
        {AppSection::customerProofs, "Customer Proofs"},
        {AppSection::products, "Products"},
        {AppSection::productBundles, "Product Bundles"},
        {AppSection::templates, "Templates"},
        {AppSection::templateLibrary, "Template Library"},
        {AppSection::promptLibrary, "Prompt Library"},
        {AppSection::pricingProfit, "Pricing and Profit"},
        {AppSection::materialDeals, "Materials and Deals"},
        {AppSection::inventory, "Inventory"},
        {AppSection::suppliers, "Suppliers"},
        {AppSection::marketingStudio, "Marketing Studio"},
        {AppSection::reports, "Reports"},
        {AppSection::settings, "Business Settings"},
        {AppSection::helpTraining, "Help and Training"},
        {AppSection::studioTools, "Studio Tools"},
    }};
};

// The section's title, as the sidebar and the window title show it.
inline QString title(AppSection section) { return rawValue(section); }

// The name of the symbol drawn beside the title.
QString systemImage(AppSection section);

// The name of the screen type built for the section.
QString screenName(AppSection section);
