// The small views of the materials and deals screen: the recommendation card, the
// comparison row, the two catalogue lists and the shopping preferences form.

#include "DealsTestSupport.h"

#include "ui/StudioStyle.h"
#include "ui/components/DecimalField.h"
#include "ui/components/FittingLabel.h"
#include "ui/components/InfoRow.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/deals/CatalogProductList.h"
#include "ui/screens/deals/CatalogRetailerList.h"
#include "ui/screens/deals/CatalogRowDelegate.h"
#include "ui/screens/deals/MaterialRecommendationCard.h"
#include "ui/screens/deals/ProductComparisonRow.h"
#include "ui/screens/deals/ShoppingPreferencesPanel.h"

#include "platform/StandInOpener.h"
#include "platform/SystemPlatform.h"
#include "support/DesktopInput.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace ShoppingFixtures;

namespace {

// Builds the small views over records at the fixtures' fixed time and checks what they show and
// what a press on them does. The recommendation card is tried first with the test platform's
// opener, whose answers the test sets or holds back, and then with SystemUrlOpener, where the
// answer hangs on how a process ends and how long it runs. The lists hand the pressed record to
// callbacks given by the caller, while the preferences panel writes into its record directly.
// recommendationOf() supplies the card's input and keeps a pointer to the product, which must
// outlive the result.
ShoppingRecommendationResult recommendationOf(RetailProduct& product)
{
    ShoppingRecommendationResult result;
    result.product = &product;
    result.quantityRequired = ShoppingFixtures::dec("3.25");
    result.recommendedPurchaseQuantity = 4;
    result.reasonRecommended = "Correct material type.";
    return result;
}

} // namespace

TEST_F(DealsScreenTest, TheCardShowsTheProductsFactsBadgesAndOnlyAViewableLink)
{
    // The empty brand, the demo flag and the two prices each show up in a line below: a subtitle
    // with nothing before its dash, an orange badge, and savings of 12 - 9.5 = 2.50.
    ProductSpec spec;
    spec.width = d("12.5");
    spec.length = 240;
    spec.brand = "";
    spec.isDemo = true;
    spec.regularPrice = 12;
    spec.salePrice = d("9.5");
    RetailProduct* product = addProduct(spec);
    struct Case {
        QString url;
        bool linked;
    };
    // Without a viewable address the card has no button at all, so the accessor returns null. An
    // ftp address is well formed but still gets none.
    for (const Case& c : {Case{"https://example.com/p", true}, Case{"", false}, Case{"not an address", false},
                          Case{"ftp://example.com/p", false}}) {
        // Set before the card is built, as each case makes a new card to see whether it has the
        // button.
        product->setProductUrl(c.url);
        MaterialRecommendationCard card(recommendationOf(*product), fixedNow(), platform.urls(), [] {}, [] {});
        EXPECT_EQ(card.viewProductButton() != nullptr, c.linked) << c.url.toStdString();
    }
    product->setProductUrl("https://example.com/p");
    // With both addresses present and different, the click further down shows which of them the
    // card opens.
    product->setAffiliateUrl("https://affiliate.example.com/a");
    int lower = 0;
    int alternatives = 0;
    MaterialRecommendationCard card(recommendationOf(*product), fixedNow(), platform.urls(), [&] { ++lower; },
                                    [&] { ++alternatives; });
    EXPECT_EQ(card.subtitleLabel()->text(), " - Michaels");
    // The price shown is the sale price, written with two decimals, and not the regular 12.
    EXPECT_EQ(card.priceLabel()->text(), "$9.50");
    EXPECT_EQ(card.info("Dimensions")->value(), "12.5 x 240 in");
    // The needed amount and the amount to buy are separate values of the result: 3.25 is shown as
    // it is, next to the whole 4.
    EXPECT_EQ(card.info("Qty needed")->value(), "3.25");
    EXPECT_EQ(card.info("Buy qty")->value(), "4");
    EXPECT_EQ(card.info("Sale savings")->value(), "$2.50");
    EXPECT_EQ(card.info("Color / finish")->value(), "White / Matte");
    EXPECT_TRUE(card.priceFreshnessLabel()->text().startsWith("Unverified price - confirm before purchasing. "));
    // Only the badge with the text "Unverified Price" is orange; whatever other badges the card
    // has must be blue.
    for (StatusBadge* badge : card.badges()) {
        const StudioColor expected = badge->text() == "Unverified Price" ? StudioColor::orange : StudioColor::blue;
        EXPECT_EQ(badge->color(), studioColor(expected)) << badge->text().toStdString();
    }
    card.viewProductButton()->click();
    // Stops the test before the list is indexed, should the click have opened nothing.
    ASSERT_EQ(platform.urls().webAddresses.size(), 1);
    EXPECT_EQ(platform.urls().webAddresses[0], QUrl("https://example.com/p")) << "never the affiliate address";
    // The same label is read after each later click, so the card has to change its text and not
    // replace the label.
    QLabel* status = card.viewProductStatus();
    EXPECT_TRUE(status->isVisibleTo(&card));
    EXPECT_EQ(status->text(), "Opened in the browser");
    // No browser takes it: the card says so, until one does.
    platform.urls().setWebAddressesTaken(false);
    card.viewProductButton()->click();
    EXPECT_TRUE(status->isVisibleTo(&card));
    EXPECT_EQ(status->text(), "Product page not opened: no web browser took it");
    platform.urls().setWebAddressesTaken(true);
    card.viewProductButton()->click();
    EXPECT_EQ(status->text(), "Opened in the browser");
    // Until the opener answers, the card says only that the page is opening; then what is
    // known of it.
    for (const auto& [outcome, said] :
         {std::pair{HandOffOutcome::notOpened, "Product page not opened: no web browser took it"},
          std::pair{HandOffOutcome::handedOn, "Handed to the browser"},
          std::pair{HandOffOutcome::opened, "Opened in the browser"}}) {
        // Has to come before the click. Otherwise the opener answers at once, as in the clicks
        // above, and the "Opening" text could not be seen.
        platform.urls().holdAnswers();
        card.viewProductButton()->click();
        EXPECT_EQ(status->text(), "Opening in the browser…");
        platform.urls().answerHeld(outcome);
        EXPECT_EQ(status->text(), said);
    }
    card.findLowerPriceButton()->click();
    card.showAlternativesButton()->click();
    // The counters are captured by reference, so a value of 1 shows that each button ran its own
    // callback, and ran it once.
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(alternatives, 1);
}

// With the desktop's opener itself (a stand-in): the card says the page is opening while
// the opener has not answered, and then only what is known: opened once the opener ended
// with success, handed to the browser while it still runs after the moment (whatever it
// does later), not opened when it failed; a card gone by then hears nothing.
TEST_F(DealsScreenTest, TheCardSaysWhatTheOpenerAnswered)
{
    ProductSpec spec;
    spec.productUrl = "https://example.com/slow";
    RetailProduct* product = addProduct(spec);
    using namespace std::chrono_literals;
    // The process outlasts the opener's waiting time by a second and a half, so a slow machine
    // does not turn a "still running" case into an "ended" one.
    const auto pastTheMoment = SystemUrlOpener::openerMoment + 1500ms;
    struct Case {
        const char* what;
        int exitStatus;
        std::chrono::milliseconds runsFor;
        QString said;
    };
    // The first two cases end after 300 ms, so the exit status decides: 3 is a failure and 0 a
    // success. The last two outlast the moment, so both give "Handed to the browser" whatever
    // status follows.
    for (const Case& c :
         {Case{"no browser at all", 3, 300ms, "Product page not opened: no web browser took it"},
          Case{"a running browser took it", 0, 300ms, "Opened in the browser"},
          Case{"an opener that hangs, then fails", 3, pastTheMoment, "Handed to the browser"},
          Case{"a browser in the foreground, closed later", 0, pastTheMoment, "Handed to the browser"}}) {
        // Made anew for each case, so that ended() counts that case's process alone.
        StandInOpener standIn(c.exitStatus, c.runsFor);
        SystemUrlOpener opener;
        MaterialRecommendationCard card(recommendationOf(*product), fixedNow(), opener, [] {}, [] {});
        card.viewProductButton()->click();
        EXPECT_EQ(card.viewProductStatus()->text(), "Opening in the browser…") << c.what;
        QStringList said;
        // Notes the status text only when it differs from the last one noted, so repeated polling
        // yields the sequence of messages and not one entry per poll.
        const auto heard = [&] {
            const QString text = card.viewProductStatus()->text();
            if (said.isEmpty() || said.last() != text)
                said << text;
        };
        // Until the opener has ended and the card has said what became of the page.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Both conditions are needed. In the long cases the card has its answer well
                // before the process ends, and in the short ones the end may be seen before the
                // card has changed its text.
                heard();
                return standIn.ended() == 1 && said.size() >= 2;
            },
            60000))
            << c.what;
        QTest::qWait(200); // the opener's end has had its turn: nothing more is said
        heard();
        // Comparing the whole sequence means that a third message fails the test, such as one sent
        // when the long-running process ends at last.
        EXPECT_EQ(said.join(" / "), QStringList({"Opening in the browser…", c.said}).join(" / ")) << c.what;
    }

    StandInOpener standIn(3, std::chrono::milliseconds(300));
    SystemUrlOpener opener;
    // Held by pointer so the card can be destroyed between the click and the opener's answer.
    auto gone = std::make_unique<MaterialRecommendationCard>(recommendationOf(*product), fixedNow(), opener,
                                                             [] {}, [] {});
    gone->viewProductButton()->click();
    // The opener was told to run for 300 ms, so its result is meant to arrive when the card no
    // longer exists.
    gone.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return standIn.ended() == 1; }, 60000));
    QTest::qWait(200); // past the opener's end
    // The page was still asked for, and just once: destroying the card does not call the request
    // back.
    EXPECT_EQ(standIn.calls(), QStringList{"1 https://example.com/slow"});
}

TEST_F(DealsScreenTest, TheComparisonRowShowsTheScoreAndTheStockInItsColour)
{
    struct Case {
        const char* score;
        QString shownScore;
        RetailInventoryStatus status;
        StudioColor colour;
    };
    // Only out of stock is red here; low and unknown stock are both green. The scores show the
    // rounding: 87.25 keeps its decimals, while 90.00001 is shown as plain "90".
    for (const Case& c : {Case{"87.25", "87.25", RetailInventoryStatus::outOfStock, StudioColor::red},
                          Case{"90", "90", RetailInventoryStatus::lowStock, StudioColor::green},
                          Case{"90.00001", "90", RetailInventoryStatus::unknown, StudioColor::green}}) {
        ProductSpec spec;
        spec.status = c.status;
        spec.brand = "";
        RetailProduct* product = addProduct(spec);
        ProductComparisonRow row(*product, d(c.score), fixedNow());
        EXPECT_EQ(row.scoreLabel()->text(), c.shownScore);
        EXPECT_EQ(row.stockBadge()->text(), rawValue(c.status));
        EXPECT_EQ(row.stockBadge()->color(), studioColor(c.colour));
        EXPECT_EQ(row.priceLabel()->text(), "$5.00");
        // The two spaces between the dashes are where the empty brand stands; the separators stay
        // when a part is missing.
        EXPECT_TRUE(row.detailLabel()->text().startsWith("Michaels -  - Price last checked: "));
    }
}

TEST_F(DealsScreenTest, TheCatalogueListsShowTheirRowsAndHandTheRecordToTheCaller)
{
    QList<Retailer*> edited;
    QList<Retailer*> deleted;
    // The callbacks store the address of the record they receive, so the checks below are for the
    // very same object and not for an equal one.
    CatalogRetailerList retailers([&](Retailer& r) { edited.append(&r); }, [&](Retailer& r) { deleted.append(&r); });
    // Qt's model tester watches the model's signals and structure, so it is attached before
    // setRetailers() fills the list.
    QAbstractItemModelTester retailerTester(retailers.model());
    Retailer* withApi = addRetailer("Vinyl House", true);
    Retailer* withoutApi = addRetailer("Craft Warehouse", false);
    // The order given is the order of the rows: row 0 is Craft Warehouse and row 1 Vinyl House,
    // which is how the two presses below are told apart.
    retailers.setRetailers({withoutApi, withApi}, false);
    EXPECT_EQ(retailers.titleLabel()->text(), "Retailers");
    EXPECT_EQ(CatalogRetailerList::apiText(*withApi), "API configured");
    EXPECT_EQ(CatalogRetailerList::apiText(*withoutApi), "No live API");
    retailers.pressEdit(1);
    retailers.pressDelete(0);
    EXPECT_EQ(edited, QList<Retailer*>{withApi});
    EXPECT_EQ(deleted, QList<Retailer*>{withoutApi});

    QList<RetailProduct*> archived;
    // Only the archive callback records anything; the edit and delete callbacks do nothing in this
    // test.
    CatalogProductList products([] { return fixedNow(); }, [](RetailProduct&) {},
                                [&](RetailProduct& p) { archived.append(&p); }, [](RetailProduct&) {});
    QAbstractItemModelTester productTester(products.model());
    ProductSpec fresh;
    fresh.name = "Fresh";
    fresh.retailerName = "";
    // A check six days old is not yet stale, while the demo product below, at seven days, is. Both
    // ages are counted from the same fixed time that the list is given.
    fresh.lastPriceCheck = fixedNow().addDays(-6);
    ProductSpec stale;
    stale.name = "Stale";
    stale.isDemo = true;
    stale.lastPriceCheck = fixedNow().addDays(-7);
    RetailProduct* freshProduct = addProduct(fresh);
    RetailProduct* staleProduct = addProduct(stale);
    products.setProducts({freshProduct, staleProduct}, false);
    // With no retailer name the caption begins with the bare separator.
    EXPECT_TRUE(CatalogProductList::captionText(*freshProduct).startsWith(" - Permanent Vinyl - Price last checked"));
    EXPECT_TRUE(CatalogProductList::captionText(*staleProduct)
                    .startsWith("Michaels - Permanent Vinyl - Unverified price - confirm before purchasing. "));
    EXPECT_FALSE(freshProduct->priceIsStale(fixedNow()));
    EXPECT_TRUE(staleProduct->priceIsStale(fixedNow()));

    // A press on the painted "Archive" button of the second row.
    products.resize(700, 400);
    products.show();
    QListView* view = products.listView();
    // Lets the shown list be laid out, since visualRect() depends on the row positions.
    QCoreApplication::processEvents();
    const QRect rowRect = view->visualRect(products.model()->index(1));
    // The delegate is asked for the button places in this row, so the click does not depend on
    // fixed pixel positions. The order is Edit, Archive, Delete, which makes index 1 the archive
    // button.
    const QList<QRect> buttons = products.delegate()->buttonRects(
        rowRect, {QString(), QString(), QColor(), QString(), {"Edit", "Archive", "Delete"}, 2,
                  {"Edit", "Unarchive", "Delete"}});
    ASSERT_EQ(buttons.size(), 3);
    // Sent to the viewport, because an item view takes its mouse events there and visualRect()
    // uses the viewport's coordinates.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, buttons[1].center());
    QCoreApplication::processEvents();
    EXPECT_EQ(archived, QList<RetailProduct*>{staleProduct});
}

TEST_F(DealsScreenTest, ThePreferencesFormWritesStraightIntoTheRecord)
{
    // The record is dated a day before the panel's clock, so that a stamp made by the panel can be
    // told from the date it began with.
    auto* preference = store->insert(std::make_unique<ShoppingUserPreference>(
        QUuid::createUuid(), QStringList(), QStringList(), ShoppingQualityLevel::balanced, Decimal(0),
        ShoppingFulfillmentPreference::either, false, false, QString(), fixedNow().addDays(-1),
        fixedNow().addDays(-1)));
    // These texts match no choice in the pickers. The panel shows a default for them but must
    // leave them in the record until the owner picks something.
    preference->setQualityLevelRawValue("Luxury");
    preference->setFulfillmentPreferenceRawValue("Drone");
    ShoppingPreferencesPanel panel(*preference, [] { return fixedNow(); });
    EXPECT_EQ(panel.qualityPicker()->currentText(), "Balanced") << "an unknown text reads as Balanced";
    EXPECT_EQ(panel.fulfillmentPicker()->currentText(), "Either");
    EXPECT_EQ(preference->qualityLevelRawValue(), "Luxury") << "showing it writes nothing";

    panel.saleAlertsToggle()->click();
    EXPECT_TRUE(preference->saleAlertsEnabled());
    EXPECT_EQ(preference->updatedAt(), fixedNow().addDays(-1)) << "toggles do not stamp";
    // The prefix is stored with its spaces and letter as typed; the panel neither trims nor checks
    // it.
    QTest::keyClicks(panel.zipCodePrefixField(), " 98a ");
    EXPECT_EQ(preference->zipCodePrefix(), " 98a ");

    // The order matters, because a refused entry leaves the value before it: "abc", "12,5" and the
    // euro amount all keep the 40 stored by " 40 ". A dollar sign is accepted, an empty field
    // means 0, and a negative number is stored as it is.
    const std::pair<const char*, Decimal> budgets[] = {
        {"12.50", d("12.5")}, {" 40 ", Decimal(40)}, {"abc", Decimal(40)}, {"12,5", Decimal(40)},
        {"12.50 \u20AC", Decimal(40)}, {"$9.99", d("9.99")}, {"", Decimal(0)}, {"-5", Decimal(-5)},
    };
    for (const auto& [typed, stored] : budgets) {
        // The field is emptied before each entry, yet after "abc" the record must hold 40 and not
        // the 0 that an empty entry stores.
        panel.budgetLimitField()->selectAll();
        QTest::keyClick(panel.budgetLimitField(), Qt::Key_Backspace);
        // The euro sign is written in a narrow literal, so the bytes are decoded as UTF-8 to type
        // one character.
        typeText(panel.budgetLimitField(), QString::fromUtf8(typed));
        EXPECT_EQ(preference->budgetLimit(), stored) << typed;
    }
    // None of the entries above moved the date: like the toggles, the budget and the postcode
    // prefix are written without a stamp.
    EXPECT_EQ(preference->updatedAt(), fixedNow().addDays(-1));

    panel.qualityPicker()->setCurrentIndex(2);
    // Emitted by hand, since setCurrentIndex() alone does not count as a user's choice in Qt. This
    // pick replaces the unknown "Luxury" and, unlike the earlier edits, stamps the record with the
    // panel's clock.
    panel.qualityPicker()->activated(2);
    EXPECT_EQ(preference->qualityLevelRawValue(), "Professional");
    EXPECT_EQ(preference->updatedAt(), fixedNow());
}
