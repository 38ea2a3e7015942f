#pragma once

// The vocabulary of the commercial planning pages: the business categories the owner
// sells into, with each one's starter products, the questions to ask its customers and
// the words that point to it in a free-text idea; the sales channels, the owner's skill
// levels and the orders in which product offers can be listed. Each raw text is also
// the title shown.

#include "core/EnumSupport.h"

#include <QString>
#include <QStringList>

#include <array>
#include <utility>
#include <vector>

enum class CommercialBusinessCategory {
    weddingsEvents,
    realtorGifts,
    corporateGifts,
    childrensApparel,
    homeOrganization,
    smallBusinessBranding,
    teacherClassroom,
    holidaySeasonal,
    subscriptionBoxes,
    dealershipPromotional,
};

template <>
struct EnumCases<CommercialBusinessCategory> {
    static constexpr std::array<std::pair<CommercialBusinessCategory, const char*>, 10> table{{
        {CommercialBusinessCategory::weddingsEvents, "Weddings and Events"},
        {CommercialBusinessCategory::realtorGifts, "Realtor Closing Gifts"},
        {CommercialBusinessCategory::corporateGifts, "Corporate and Employee Gifts"},
        {CommercialBusinessCategory::childrensApparel, "Children's Apparel"},
        {CommercialBusinessCategory::homeOrganization, "Home Organization"},
        {CommercialBusinessCategory::smallBusinessBranding, "Small-Business Branding"},
        {CommercialBusinessCategory::teacherClassroom, "Teacher and Classroom"},
        {CommercialBusinessCategory::holidaySeasonal, "Holiday and Seasonal Decor"},
        {CommercialBusinessCategory::subscriptionBoxes, "Subscription and Gift Boxes"},
        {CommercialBusinessCategory::dealershipPromotional, "Dealership and Promotional"},
    }};
};

enum class SalesChannel {
    localDirect,
    etsy,
    shopify,
    facebookMarketplace,
    instagram,
    craftFairs,
    weddingPlanners,
    realtors,
    corporateClients,
    schoolsTeachers,
    dealerships,
    wholesale,
    subscriptions,
};

template <>
struct EnumCases<SalesChannel> {
    static constexpr std::array<std::pair<SalesChannel, const char*>, 13> table{{
        {SalesChannel::localDirect, "Local Direct Sales"},
        {SalesChannel::etsy, "Etsy"},
        {SalesChannel::shopify, "Shopify"},
        {SalesChannel::facebookMarketplace, "Facebook Marketplace"},
        {SalesChannel::instagram, "Instagram"},
        {SalesChannel::craftFairs, "Craft Fairs"},
        {SalesChannel::weddingPlanners, "Wedding Planners"},
        {SalesChannel::realtors, "Realtors"},
        {SalesChannel::corporateClients, "Corporate Clients"},
        {SalesChannel::schoolsTeachers, "Schools and Teachers"},
        {SalesChannel::dealerships, "Dealerships"},
        {SalesChannel::wholesale, "Wholesale Accounts"},
        {SalesChannel::subscriptions, "Subscription Customers"},
    }};
};

enum class ProductionSkillLevel {
    beginner,
    intermediate,
    advanced,
};

template <>
struct EnumCases<ProductionSkillLevel> {
    static constexpr std::array<std::pair<ProductionSkillLevel, const char*>, 3> table{{
        {ProductionSkillLevel::beginner, "Beginner"},
        {ProductionSkillLevel::intermediate, "Intermediate"},
        {ProductionSkillLevel::advanced, "Advanced"},
    }};
};

enum class ProductOpportunitySort {
    highestProfit,
    fastestProduction,
    lowestStartupCost,
    easiestToShip,
    bestForLocalSales,
    bestForOnlineSales,
    bestRepeatBusiness,
    bestBulkOrders,
    bestBeginnerProduct,
    bestPremiumProduct,
};

template <>
struct EnumCases<ProductOpportunitySort> {
    static constexpr std::array<std::pair<ProductOpportunitySort, const char*>, 10> table{{
        {ProductOpportunitySort::highestProfit, "Highest Profit"},
        {ProductOpportunitySort::fastestProduction, "Fastest Production"},
        {ProductOpportunitySort::lowestStartupCost, "Lowest Startup Cost"},
        {ProductOpportunitySort::easiestToShip, "Easiest to Ship"},
        {ProductOpportunitySort::bestForLocalSales, "Best for Local Sales"},
        {ProductOpportunitySort::bestForOnlineSales, "Best for Online Sales"},
        {ProductOpportunitySort::bestRepeatBusiness, "Best Repeat Business"},
        {ProductOpportunitySort::bestBulkOrders, "Best Bulk Orders"},
        {ProductOpportunitySort::bestBeginnerProduct, "Best Beginner Product"},
        {ProductOpportunitySort::bestPremiumProduct, "Best Premium Product"},
    }};
};

// Five product names, the most typical first.
QStringList defaultProducts(CommercialBusinessCategory category);

// Five questions to ask a customer of the category, in the order they are asked.
QStringList clarifyingQuestions(CommercialBusinessCategory category);

// Lower-case words that point to a category in a free-text idea, category by category
// and, within one, in the order they are tried.
struct CategoryKeywords {
    CommercialBusinessCategory category;
    QStringList keywords;
};
const std::vector<CategoryKeywords>& categoryDetectionKeywords();
