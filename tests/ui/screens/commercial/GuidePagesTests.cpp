// The two fixed guide pages: the SVG export workflow and its preflight rules, and the
// training topics as tiles counted by the badge.

#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include "ui/RootView.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/components/AdaptiveGridLayout.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/commercial/CommercialComponents.h"
#include "ui/screens/commercial/HelpTrainingView.h"
#include "ui/screens/commercial/MarketingStudioView.h"
#include "ui/screens/commercial/SVGExportCenterView.h"
#include "ui/screens/commercial/SuppliersView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Handling events can post new ones, such as layout requests after a resize; the second pass takes
// up those left by the first.
void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

// The titles as the tiles' own labels show them, in tile order, so they can be compared directly
// with the list of topics.
QStringList tileTitles(const HelpTrainingView& view)
{
    QStringList titles;
    for (QWidget* tile : view.tiles())
        titles << HelpTrainingView::tileTitle(tile)->text();
    return titles;
}

// Whether the page shows a label with this text (its header's title, say).
bool hasLabel(const QWidget& page, const char* text)
{
    // Searches at any depth, so the label may sit inside a header or a panel; the text has to
    // match in full.
    for (const QLabel* label : page.findChildren<QLabel*>()) {
        if (label->text() == QLatin1String(text))
            return true;
    }
    return false;
}

} // namespace

TEST(SVGExportCenterViewTest, ShowsTheWorkflowThenThePreflightRules)
{
    SVGExportCenterView view;
    EXPECT_TRUE(hasLabel(view, "SVG Export Center"));
    EXPECT_EQ(view.badge()->text(), "Cricut Handoff");
    // The expected colour is worked out from the page's own palette, so the check does not depend
    // on the colours of the desktop it runs on.
    EXPECT_EQ(view.badge()->color(), studioColor(StudioColor::green, view.palette()));
    // Stops the test if a panel is missing, since at(0) and at(1) are used from here on.
    ASSERT_EQ(view.panels().size(), 2);
    EXPECT_EQ(view.panels().at(0)->title(), "Supported Export Workflow");
    EXPECT_EQ(view.panels().at(0)->items(),
              QStringList({"Create or generate an SVG in Designer or AI Project Builder.",
                           "Use Cricut Handoff to write a local package with master, layer, and tiled files.",
                           "Open Cricut Design Space, choose Upload, then select the SVG manually.",
                           "Review colors, sizing, and layer grouping before cutting."}));
    EXPECT_EQ(view.panels().at(1)->title(), "Preflight Rules");
    EXPECT_EQ(view.panels().at(1)->items(),
              QStringList({"No scripts, filters, remote references, or embedded executable content.",
                           "Large projects should use tiled panel exports.",
                           "Editable text may need conversion to outlines before final commercial cutting.",
                           "The app does not control Cricut hardware or upload to a Cricut account."}));
    for (CommercialListPanel* panel : view.panels())
        EXPECT_EQ(panel->itemLabels().size(), 4);
}

TEST(SVGExportCenterViewTest, ANarrowPageWrapsThePanelsTextsAndScrolls)
{
    SVGExportCenterView view;
    // Small in both directions: narrow enough to wrap the lines and low enough that the panels do
    // not fit, which gives the scroll bar below its range.
    view.resize(360, 420);
    view.show();
    settle();
    auto* area = view.findChild<QScrollArea*>("svgExportCenterScrollArea");
    ASSERT_TRUE(area);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    const int columnWidth = area->viewport()->width() - 42; // the inset less the focus ring's room
    // Measured from the edge of the page, whereas columnWidth is taken from the viewport inside
    // the scroll area; the two numbers have different origins.
    EXPECT_EQ(view.panels().at(0)->mapTo(&view, QPoint(0, 0)).x(), 24);
    for (CommercialListPanel* panel : view.panels()) {
        EXPECT_EQ(panel->width(), columnWidth) << "full width";
        for (QLabel* label : panel->itemLabels()) {
            EXPECT_LE(label->geometry().right(), panel->width());
            // heightForWidth is the height the wrapped text needs at this width; a label with less
            // would cut off its last line.
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
        }
    }
    const QLabel* longest = view.panels().at(0)->itemLabels().at(1);
    // More than two line heights less one pixel, in whole pixels, means at least two full lines.
    EXPECT_GT(longest->height(), 2 * longest->fontMetrics().height() - 1) << "wrapped onto more lines";
}

TEST(HelpTrainingViewTest, OneTilePerTopicAndTheBadgeCountsThem)
{
    struct Case {
        const char* what;
        QStringList topics;
        const char* badge;
    };
    // The empty list checks that the page can be built with no tiles; the single topic fixes the
    // wording "1 guides", which is the same for all counts.
    const Case cases[] = {
        {"the built-in topics", HelpTrainingView::defaultTutorials(), "16 guides"},
        {"no topics", {}, "0 guides"},
        {"one topic: no singular", {"Pricing a product"}, "1 guides"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HelpTrainingView view(c.topics);
        EXPECT_EQ(view.badge()->text(), c.badge);
        EXPECT_EQ(view.badge()->color(), studioColor(StudioColor::blue, view.palette()));
        EXPECT_EQ(tileTitles(view), c.topics);
        EXPECT_TRUE(hasLabel(view, "Help and Training"));
    }
    const QStringList topics = HelpTrainingView::defaultTutorials();
    ASSERT_EQ(topics.size(), 16);
    EXPECT_EQ(topics.first(), "Getting started with Thistlemarch Pro");
    EXPECT_EQ(topics.at(6), "Importing an SVG into Cricut Design Space");
    EXPECT_EQ(topics.last(), "Growing toward $15,000 per month");
    // Built without an argument, the page must take the same list as the static function returns.
    EXPECT_EQ(HelpTrainingView().tutorials(), topics) << "the default list";
}

TEST(HelpTrainingViewTest, TilesOpenNothing)
{
    HelpTrainingView view;
    view.resize(900, 700);
    view.show();
    settle();
    // The tiles are plain widgets: with no button on the page and no focus on a tile, neither the
    // mouse nor Tab is offered anything to press.
    EXPECT_TRUE(view.findChildren<QAbstractButton*>().isEmpty());
    for (QWidget* tile : view.tiles()) {
        EXPECT_EQ(tile->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(tile, Qt::LeftButton);
    }
    // Lets anything a click may have posted run before the page is looked at again.
    settle();
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(QApplication::topLevelWidgets().count(&view), 1);
}

TEST(HelpTrainingViewTest, TwoColumnsFromTwoMinimumTilesAndASpacing)
{
    HelpTrainingView view;
    // 532 is two tiles of minimum width and the gap between them; one pixel less leaves room for a
    // single column.
    EXPECT_EQ(view.grid()->columnCount(531), 1);
    EXPECT_EQ(view.grid()->columnCount(532), 2);
    EXPECT_EQ(view.grid()->columnCount(1100), 4);
    for (const int width : {420, 900}) {
        SCOPED_TRACE(width);
        view.resize(width, 700);
        view.show();
        settle();
        const int gridWidth = view.gridWidget()->width();
        QWidget* first = view.tiles().at(0);
        QWidget* second = view.tiles().at(1);
        // Decided by the measured width of the grid and not by that of the page, since the grid
        // may be narrower than the page around it.
        if (gridWidth < 532) {
            // A single column gives its tile the full width, and the second tile goes below the
            // first.
            EXPECT_EQ(first->width(), gridWidth);
            EXPECT_GT(second->y(), first->y());
        } else {
            EXPECT_EQ(second->y(), first->y());
            // Tiles in a row may stretch beyond the minimum width but must not shrink below it.
            EXPECT_GE(first->width(), HelpTrainingView::minimumColumnWidth);
        }
    }
}

TEST(GuidePagesTest, TheSidebarOpensTheGuidesSuppliersAndMarketingPages)
{
    QTemporaryDir folder;
    // Declared after the folder and before the environment and the root view, so it is destroyed
    // after the two that use it and before its directory is removed.
    auto store = StoreContext::open(folder.filePath("default.store"), WendlebrookSchema::models());
    TestPlatform platform;
    StudioEnvironment environment{*store, platform};
    RootView root(environment);
    root.selectSection(AppSection::svgExportCenter);
    // The page type is what is checked: the cast gives null for any other screen.
    EXPECT_TRUE(qobject_cast<SVGExportCenterView*>(root.currentScreen()));
    root.selectSection(AppSection::helpTraining);
    auto* help = qobject_cast<HelpTrainingView*>(root.currentScreen());
    ASSERT_TRUE(help);
    EXPECT_EQ(help->badge()->text(), "16 guides");
    root.selectSection(AppSection::suppliers);
    EXPECT_TRUE(qobject_cast<SuppliersView*>(root.currentScreen()));
    root.selectSection(AppSection::marketingStudio);
    EXPECT_TRUE(qobject_cast<MarketingStudioView*>(root.currentScreen()));
}

TEST(GuidePagesTest, TheKeyboardScrollsPagesWithoutFields)
{
    SVGExportCenterView svg;
    HelpTrainingView help;
    // The casts give both pointers one type, which the braced list needs for its element type to
    // be deduced.
    for (QWidget* page : {static_cast<QWidget*>(&svg), static_cast<QWidget*>(&help)}) {
        SCOPED_TRACE(page->metaObject()->className());
        // Small enough that both pages are longer than the window; without that Page Down would
        // have nothing to scroll.
        page->resize(360, 300);
        page->show();
        page->activateWindow();
        QApplication::setActiveWindow(page);
        // Without an active window the scroll area could not hold the focus and the keys would
        // prove nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(page));
        auto* area = page->findChild<QScrollArea*>();
        ASSERT_TRUE(area);
        // The focus is given with Tab as its reason, as if the user had reached the area from the
        // keyboard.
        area->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(area->hasFocus());
        QTest::keyClick(area, Qt::Key_PageDown);
        EXPECT_GT(area->verticalScrollBar()->value(), 0);
        // Taken after the scrolling, so both pictures show the same part of the page and can
        // differ only by the focus that is cleared in between.
        const QImage focused = page->grab().toImage();
        area->clearFocus();
        QApplication::processEvents();
        EXPECT_NE(page->grab().toImage(), focused) << "the focus shows";
    }
}
