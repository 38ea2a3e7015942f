// The commercial pages as the sidebar shows them: each section opens its own page, and
// a page left and chosen again starts from its defaults, keeping nothing of the visit.

#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include "ui/RootView.h"
#include "ui/StudioEnvironment.h"
#include "ui/components/DecimalField.h"
#include "ui/components/InfoRow.h"
#include "ui/components/MetricCard.h"
#include "ui/screens/commercial/BusinessLaunchCenterView.h"
#include "ui/screens/commercial/CommercialComponents.h"
#include "ui/screens/commercial/PricingProfitView.h"
#include "ui/screens/commercial/ProductBundleBuilderView.h"
#include "ui/screens/commercial/ProductOpportunityFinderView.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

// The fixture supplies the store that the environment is built on.
class CommercialSectionsTest : public StoreFixture {};

TEST_F(CommercialSectionsTest, EachVisitStartsFromTheDefaults)
{
    TestPlatform platform;
    StudioEnvironment environment{*store, platform};
    RootView root(environment);
    // The first round leaves changed values behind on three pages; the second runs the same checks
    // of the defaults and fails if one of those changes survived.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        root.selectSection(AppSection::businessLaunchCenter);
        auto* launch = qobject_cast<BusinessLaunchCenterView*>(root.currentScreen());
        // The cast gives null if the section opened some other page, and the test stops before
        // using it.
        ASSERT_TRUE(launch);
        EXPECT_EQ(launch->field("Average order value")->text(), "85");
        EXPECT_EQ(launch->metricGrid()->card("Monthly Orders")->value(), "118");
        EXPECT_EQ(launch->state().selectedCategory, CommercialBusinessCategory::realtorGifts);
        // setText does not emit textEdited, which QLineEdit keeps for edits by the user. Emitting
        // it by hand stands in for typing and needs no active window.
        launch->field("Average order value")->setText("200");
        emit launch->field("Average order value")->textEdited("200");
        launch->setSelectedCategory(CommercialBusinessCategory::corporateGifts);
        // 10,000 / 200 is exactly 50. This shows that the edit took effect, without which finding
        // the defaults on the next visit would prove nothing.
        EXPECT_EQ(launch->metricGrid()->card("Monthly Orders")->value(), "50");

        root.selectSection(AppSection::productBundles);
        auto* bundles = qobject_cast<ProductBundleBuilderView*>(root.currentScreen());
        ASSERT_TRUE(bundles);
        // In the second round this also shows that the teacher category chosen below was dropped.
        EXPECT_EQ(bundles->row("Bundle retail")->value(), "$931.00");
        bundles->setSelectedCategory(CommercialBusinessCategory::teacherClassroom);

        root.selectSection(AppSection::pricingProfit);
        auto* pricing = qobject_cast<PricingProfitView*>(root.currentScreen());
        ASSERT_TRUE(pricing);
        EXPECT_EQ(pricing->row("Suggested retail")->value(), "$130.00");
        EXPECT_EQ(pricing->state().targetMargin, Decimal(60));
        pricing->field("Target margin")->setText("99");
        emit pricing->field("Target margin")->textEdited("99");

        root.selectSection(AppSection::productOpportunityFinder);
        auto* finder = dynamic_cast<ProductOpportunityFinderView*>(root.currentScreen());
        ASSERT_TRUE(finder);
        // Other pages had their category changed just before this one opened, so the default here
        // also shows that the choice is not shared between pages.
        EXPECT_EQ(finder->category(), CommercialBusinessCategory::realtorGifts);
    }
}
