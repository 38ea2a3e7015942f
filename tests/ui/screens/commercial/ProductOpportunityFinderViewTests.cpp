// The product opportunity finder as the owner uses it: the default offers, the
// channel each category brings, guessing the category from the idea, re-sorting, the
// price field, the card grid and the walk through the form with Tab.

#include "support/DesktopInput.h"
#include "support/FocusCheck.h"
#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include "ui/SectionScreens.h"
#include "ui/StudioEnvironment.h"
#include "ui/components/AdaptiveGridLayout.h"
#include "ui/components/DecimalField.h"
#include "ui/components/GrowingTextEdit.h"
#include "ui/screens/commercial/ProductOpportunityFinderView.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Category = CommercialBusinessCategory;

// Uses the opportunity finder as its owner would: it picks categories and sorts, types an idea and
// a price, and reads the three offer cards back as text. child looks a widget up by object name; a
// miss is reported but the null pointer is still returned, so a caller that uses it at once will
// crash after the message. cardTexts lists a card's concept, score and problem, then five labelled
// rows ending with the channel, and the tests rely on that order. Further tests cover the card
// alone, the grid's columns, the Tab order and the page built by the section factory.
template <typename T>
T* child(const QWidget& page, const char* name)
{
    T* widget = page.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// What every card shows, in card order.
QList<QStringList> cardTexts(const ProductOpportunityFinderView& page)
{
    QList<QStringList> texts;
    for (const OpportunityCard* card : page.cards()) {
        QStringList shown{card->conceptText(), card->scoreText(), card->problemSolved()};
        for (const char* label : {"Retail", "Gross profit", "Margin", "Labor", "Channel"})
            shown.append(card->rowValue(QString::fromLatin1(label)));
        texts.append(shown);
    }
    return texts;
}

// Selects by the visible text, so a test doesn't depend on positions in the list. The assertion
// leaves only this helper, and the calling test runs on with the picker unchanged. Setting the
// index in code emits currentIndexChanged but not activated, so the page has to follow the former.
void pickText(QComboBox* picker, const QString& text)
{
    const int index = picker->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    picker->setCurrentIndex(index);
}

} // namespace

TEST(ProductOpportunityFinderViewTest, OpensOnTheRealtorOffersHighestProfitFirst)
{
    ProductOpportunityFinderView page;
    EXPECT_EQ(page.category(), Category::realtorGifts);
    EXPECT_EQ(page.sort(), ProductOpportunitySort::highestProfit);
    EXPECT_EQ(page.targetCustomer(), "Realtor partner");
    EXPECT_EQ(page.desiredRetailPrice(), Decimal(95));
    EXPECT_EQ(child<QComboBox>(page, "sortPicker")->currentText(), "Highest Profit");
    EXPECT_EQ(child<QComboBox>(page, "categoryPicker")->currentText(), "Realtor Closing Gifts");
    EXPECT_EQ(child<QLineEdit>(page, "desiredRetailPriceField")->text(), "95");

    // These inputs have no check through a widget here; the offers are worked out from them
    // together with the visible fields, so a changed default would move the card figures below.
    const ProductOpportunityInput input = page.input();
    EXPECT_EQ(input.availableMinutes, 90);
    EXPECT_EQ(input.desiredGrossMargin, Decimal(60));
    EXPECT_EQ(input.skillLevel, ProductionSkillLevel::intermediate);
    EXPECT_EQ(input.preferredChannel, SalesChannel::realtors);

    const QList<QStringList> texts = cardTexts(page);
    ASSERT_EQ(texts.size(), 3);
    // The margin is the profit over the retail price: 92.17 / 137.75 = 66.9%.
    EXPECT_EQ(texts[0], (QStringList{"Signature Key holder", "83",
                                     "Creates a production-ready key holder offer for realtor closing gifts.",
                                     "$137.75", "$92.17", "66.9%", "54 min", "Realtors"}));
    EXPECT_EQ(texts[1].first(), "Premium Tumbler");
    EXPECT_EQ(texts[2].first(), "Essential Personalized cutting board");
    // The channel is the last text that cardTexts adds, so last() reads it without counting
    // positions.
    for (const QStringList& card : texts)
        EXPECT_EQ(card.last(), "Realtors");
}

TEST(ProductOpportunityFinderViewTest, EachCategoryBringsItsChannelToEveryCard)
{
    // The first entry differs from the realtor category the page opens on, so each pick is a real
    // change; choosing the current index again would emit no signal.
    const std::pair<Category, const char*> cases[] = {
        {Category::weddingsEvents, "Wedding Planners"},
        {Category::realtorGifts, "Realtors"},
        {Category::corporateGifts, "Corporate Clients"},
        {Category::childrensApparel, "Local Direct Sales"},
        {Category::homeOrganization, "Local Direct Sales"},
        {Category::smallBusinessBranding, "Local Direct Sales"},
        {Category::teacherClassroom, "Schools and Teachers"},
        {Category::holidaySeasonal, "Local Direct Sales"},
        {Category::subscriptionBoxes, "Subscription Customers"},
        {Category::dealershipPromotional, "Dealerships"},
    };
    // One page serves the whole list, so a channel or product left over from the category before
    // would be caught.
    ProductOpportunityFinderView page;
    QComboBox* picker = child<QComboBox>(page, "categoryPicker");
    ASSERT_EQ(picker->count(), 10);
    for (const auto& [category, channel] : cases) {
        SCOPED_TRACE(channel);
        // Checks the rule on its own first, then the cards, which tells a wrong mapping from a
        // page that failed to apply it.
        EXPECT_EQ(rawValue(ProductOpportunityFinderView::recommendedChannel(category)), channel);
        pickText(picker, rawValue(category));
        EXPECT_EQ(page.category(), category);
        EXPECT_EQ(page.cards().size(), 3);
        for (const QStringList& card : cardTexts(page))
            EXPECT_EQ(card.last().toStdString(), channel);
        // Under the opening sort the Signature offer leads, and it is built on the category's
        // third product, index 2. For realtors that is the key holder.
        const QString thirdProduct = defaultProducts(category).at(2);
        EXPECT_EQ(page.shownOpportunities().first().concept_, "Signature " + thirdProduct);
    }
}

TEST(ProductOpportunityFinderViewTest, DetectCategoryFollowsTheIdeaAndKeepsTheRest)
{
    ProductOpportunityFinderView page;
    QPushButton* detect = child<QPushButton>(page, "detectCategoryButton");
    // A click before anything is typed must leave the opening category alone.
    QTest::mouseClick(detect, Qt::LeftButton);
    EXPECT_EQ(page.category(), Category::realtorGifts);

    // Sort, customer and price are not part of the guess. Two of them are moved off their defaults
    // here, so a page that resets itself on detection would be noticed.
    pickText(child<QComboBox>(page, "sortPicker"), "Lowest Startup Cost");
    child<QLineEdit>(page, "targetCustomerField")->setText("Planner Ana");
    child<GrowingTextEdit>(page, "ideaField")->setPlainText("A wedding seating chart on mirror acrylic");
    EXPECT_EQ(page.category(), Category::realtorGifts); // typing alone guesses nothing
    QTest::mouseClick(detect, Qt::LeftButton);

    EXPECT_EQ(page.category(), Category::weddingsEvents);
    EXPECT_EQ(child<QComboBox>(page, "categoryPicker")->currentText(), "Weddings and Events");
    EXPECT_EQ(page.sort(), ProductOpportunitySort::lowestStartupCost);
    EXPECT_EQ(page.targetCustomer(), "Planner Ana");
    EXPECT_EQ(page.desiredRetailPrice(), Decimal(95));
    const QList<QStringList> texts = cardTexts(page);
    ASSERT_EQ(texts.size(), 3);
    // Lowest startup cost puts the Essential offer first, where highest profit would lead with the
    // Signature one, so this shows that the sort is still applied to the new category's offers.
    EXPECT_EQ(texts[0].first(), "Essential Welcome sign");
    for (const QStringList& card : texts)
        EXPECT_EQ(card.last(), "Wedding Planners");
    EXPECT_EQ(page.shownOpportunities().first().targetCustomer, "Planner Ana");

    // Runs the detection without the button. The page stands on weddings by now, so the expected
    // category also proves that the earlier guess is not kept.
    child<GrowingTextEdit>(page, "ideaField")->setPlainText("Mug for my mom");
    page.detectCategory();
    EXPECT_EQ(page.category(), Category::smallBusinessBranding);
}

TEST(ProductOpportunityFinderViewTest, ASortChangeReordersTheSameFigures)
{
    ProductOpportunityFinderView page;
    const QList<QStringList> before = cardTexts(page);
    QComboBox* sort = child<QComboBox>(page, "sortPicker");
    ASSERT_EQ(sort->count(), 10);
    EXPECT_EQ(sort->itemText(0), "Highest Profit");
    EXPECT_EQ(sort->itemText(9), "Best Premium Product");

    pickText(sort, "Fastest Production");
    const QList<QStringList> after = cardTexts(page);
    ASSERT_EQ(after.size(), 3);
    // Fastest production gives exactly the reverse of highest profit for these three offers. Whole
    // cards are compared, so a score or price that changed with the sort would fail as well.
    EXPECT_EQ(after[0], before[2]);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(after[2], before[0]);
}

TEST(ProductOpportunityFinderViewTest, CardsWriteMarginsAndMinutesPlainly)
{
    struct Case {
        const char* margin;
        std::int64_t minutes;
        const char* marginShown;
        const char* laborShown;
    };
    // A whole margin loses its decimal zero, "40.0" becoming "40%", a loss keeps its minus sign,
    // and long work stays in minutes: 270 is not turned into hours.
    const Case cases[] = {
        {"12.5", 54, "12.5%", "54 min"},
        {"40.0", 20, "40%", "20 min"},
        {"-25.9", 270, "-25.9%", "270 min"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marginShown);
        ProductOpportunity offer;
        offer.concept_ = QStringLiteral("Premium Tumbler");
        // The optional is read without a check, so the margins in the table must be valid
        // canonical decimal texts.
        offer.grossMarginPercentage = *Decimal::fromCanonicalText(c.margin);
        offer.laborMinutes = c.minutes;
        offer.suggestedRetailPrice = Decimal(1234);
        offer.recommendedChannel = SalesChannel::etsy;
        // The card is filled directly, without a page, so the figures can be ones that the page's
        // own offers would not produce.
        OpportunityCard card;
        card.setOpportunity(offer);
        EXPECT_EQ(card.rowValue("Margin").toStdString(), c.marginShown);
        EXPECT_EQ(card.rowValue("Labor").toStdString(), c.laborShown);
        EXPECT_EQ(card.rowValue("Retail"), "$1,234.00");
        EXPECT_EQ(card.rowValue("Channel"), "Etsy");
    }
}

TEST(ProductOpportunityFinderViewTest, PriceFieldRecomputesAndKeepsTheLastNumber)
{
    ProductOpportunityFinderView page;
    ASSERT_TRUE(showActive(&page));
    QLineEdit* price = child<QLineEdit>(page, "desiredRetailPriceField");
    // Clears the field and types key by key, so the page sees the empty field and each partial
    // text, not just the finished one.
    const auto retype = [price](const QString& text) {
        price->setFocus();
        price->selectAll();
        QTest::keyClick(price, Qt::Key_Backspace);
        QTest::keyClicks(price, text);
    };
    // The spaces around the number are ignored, and the new price replaces the opening 95.
    retype(" 10 ");
    EXPECT_EQ(page.desiredRetailPrice(), Decimal(10));
    // The material floor decides the price now: three times 6.00 for the Premium tumbler.
    EXPECT_EQ(cardTexts(page)[0].first().toStdString(), "Essential Personalized cutting board");
    // mid(3, 3) skips concept, score and problem and takes retail, gross profit and margin. A loss
    // of 4.67 on a price of 18.00 is -25.9%, so offers below cost are shown with their sign and
    // not hidden.
    EXPECT_EQ(cardTexts(page)[1].mid(3, 3), (QStringList{"$18.00", "-$4.67", "-25.9%"}));
    // Text that is no number leaves the price at 10, the last one accepted, rather than going back
    // to the opening 95 or to zero.
    retype("abc");
    EXPECT_EQ(page.desiredRetailPrice(), Decimal(10));
    retype("1,5"); // no number here: the 1 typed first does not stay either
    EXPECT_EQ(page.desiredRetailPrice(), Decimal(10));
    // However this text is taken, the offers must keep a score above zero.
    retype("1e30");
    for (const ProductOpportunity& offer : page.shownOpportunities())
        EXPECT_GT(offer.score, 0);
}

TEST(ProductOpportunityFinderViewTest, CardsTakeColumnsOfAtLeast280AndTheIdeaTwoToFourLines)
{
    ProductOpportunityFinderView page;
    AdaptiveGridLayout* grid = page.cardGrid();
    // Columns of 280 with gaps of 12 need 2 x 280 + 12 = 572 for two and 3 x 280 + 2 x 12 = 864
    // for three. At 571 one column remains, and 279, less than a single column, still gives one
    // rather than none.
    EXPECT_EQ(grid->columnCount(279), 1);
    EXPECT_EQ(grid->columnCount(571), 1);
    EXPECT_EQ(grid->columnCount(572), 2);
    EXPECT_EQ(grid->columnCount(864), 3);

    page.resize(1000, 800);
    ASSERT_TRUE(showActive(&page));
    // Lets the pending layout work finish, so that the widths read below are the final ones.
    QCoreApplication::processEvents();
    for (const OpportunityCard* card : page.cards())
        EXPECT_GE(card->width(), ProductOpportunityFinderView::minimumCardWidth);

    GrowingTextEdit* idea = child<GrowingTextEdit>(page, "ideaField");
    idea->setPlainText("Sign");
    // A one-line text gets the lower bound of the height, which is why it is named for two lines.
    const int twoLines = idea->sizeHint().height();
    idea->setPlainText("1\n2\n3");
    const int threeLines = idea->sizeHint().height();
    idea->setPlainText("1\n2\n3\n4\n5\n6\n7\n8");
    const int mostLines = idea->sizeHint().height();
    idea->setPlainText("1\n2\n3\n4");
    EXPECT_LT(twoLines, threeLines);
    EXPECT_LT(threeLines, mostLines);
    // Eight lines ask for no more height than four, so the field stops growing at four; the two
    // comparisons above show that it does grow before that.
    EXPECT_EQ(idea->sizeHint().height(), mostLines);
}

TEST(ProductOpportunityFinderViewTest, TabWalksTheFormInOrder)
{
    ProductOpportunityFinderView page;
    ASSERT_TRUE(showActive(&page));
    child<QPushButton>(page, "detectCategoryButton")->setFocus(Qt::TabFocusReason);
    QStringList walked;
    // Notes the focused widget before pressing Tab, so the starting button is the first name. The
    // category picker can follow the idea field only if Tab leaves that text field instead of
    // writing a tab into it.
    for (int i = 0; i < 6; ++i) {
        walked.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(walked, (QStringList{"detectCategoryButton", "ideaField", "categoryPicker", "targetCustomerField",
                                   "desiredRetailPriceField", "sortPicker"}));

    // The loop's last Tab moved the focus past the sort picker, so it goes back to the first stop
    // before the second check.
    child<QPushButton>(page, "detectCategoryButton")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(stopsWithoutVisibleFocus(&page), QStringList());
}

// Adds nothing to StoreFixture; it gives the section test a suite name of its own together with
// the store that StudioEnvironment needs.
class ProductOpportunityFinderSectionTest : public StoreFixture {};

TEST_F(ProductOpportunityFinderSectionTest, TheSectionBuildsAFreshPage)
{
    TestPlatform platform;
    StudioEnvironment environment{*store, platform};
    // The unique_ptr takes over the page, which has no parent to delete it. It is declared after
    // the environment and platform, so the page is destroyed before them.
    std::unique_ptr<QWidget> screen(buildSectionScreen(AppSection::productOpportunityFinder, environment));
    auto* page = dynamic_cast<ProductOpportunityFinderView*>(screen.get());
    // Stops the test if the factory returned another kind of screen, because the last check goes
    // through this pointer.
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(screen->objectName(), "ProductOpportunityFinderView");
    EXPECT_EQ(page->category(), Category::realtorGifts);
}
