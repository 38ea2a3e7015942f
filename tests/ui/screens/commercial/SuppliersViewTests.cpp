// The suppliers page: materials grouped by their supplier text, counted and valued at
// average cost, ordered by name ignoring case, and following the store as it changes.

#include "support/DesktopInput.h"
#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/InfoRow.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/commercial/SuppliersView.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks how the suppliers page groups materials by supplier text, counts and values them, orders
// the groups and keeps up with the store. Material holds the three texts that matter to the
// grouping, and addMaterial turns one into a stored InventoryMaterial. One test calls the static
// supplierRows on fetched materials and needs no view; the others build a SuppliersView and read
// its cards. After a change to the store, a test must call settle before it looks at an existing
// view.
struct Material {
    const char* supplier;
    const char* onHand;
    const char* cost;
};

// Reads the optional without a check, so the text must be a valid canonical decimal; that holds
// for the numbers in a Material too.
Decimal d(const char* text) { return *Decimal::fromCanonicalText(text); }

} // namespace

class SuppliersViewTest : public StoreFixture {
protected:
    // Apart from their identifiers, the materials differ in supplier, quantity and cost alone, so
    // nothing else can explain how they are grouped. The returned pointer lets a test change the
    // stored material later; the store received the object itself.
    InventoryMaterial* addMaterial(const Material& m)
    {
        return store->insert(std::make_unique<InventoryMaterial>(
            QUuid::createUuid(), QStringLiteral("Material"), InventoryCategory::other, "", "",
            QString::fromUtf8(m.supplier), "", UnitOfMeasure::each, d(m.onHand), d("0"), d(m.cost), d("1"), d("1"),
            "", std::nullopt, ""));
    }

    // Lets the store announce the turn's changes.
    void settle()
    {
        // The order matters: the store announces its changes first, then the events which that
        // caused are handled, and widgets marked for deletion go last.
        store->processPendingChanges();
        QCoreApplication::processEvents();
        // processEvents by itself does not carry out deleteLater, so these deletions are sent
        // explicitly; otherwise removed cards could outlive the call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // One string for each card, as "name | count | value" in the order shown, so a failed
    // comparison prints the list in readable form.
    static QStringList shownCards(const SuppliersView& view)
    {
        QStringList shown;
        for (QWidget* card : view.cards()) {
            shown << SuppliersView::cardName(card)->text() + " | "
                    + SuppliersView::cardRow(card, "Materials")->value() + " | "
                    + SuppliersView::cardRow(card, "Inventory value")->value();
        }
        return shown;
    }

    TestPlatform platform;
};

TEST_F(SuppliersViewTest, GroupsMaterialsBySupplierTextAndOrdersThemIgnoringCase)
{
    struct Case {
        const char* what;
        QList<Material> materials; // inserted in this order
        QList<SupplierRow> rows;
    };
    // Value is the sum of quantity times cost. The blank group gives 1 x 1 + 2 x 1 + 0 x 5 + 1 x 3
    // = 6 from four materials, and the last case 2.5 x 4 + 0 x 7 - 1 x 0.25 = 9.75 from three.
    const Case cases[] = {
        {"no materials", {}, {}},
        {"a blank supplier is unassigned", {{"", "1", "1"}}, {{"Unassigned Supplier", 1, d("1")}}},
        {"blank, spaces, a line break and the unassigned name itself form one row",
         {{"", "1", "1"}, {"   ", "2", "1"}, {" \n\t", "0", "5"}, {"Unassigned Supplier", "1", "3"}},
         {{"Unassigned Supplier", 4, d("6")}}},
        {"a trailing space makes another supplier, kept as typed",
         {{"Acme", "1", "2"}, {"Acme ", "3", "2"}},
         {{"Acme", 1, d("2")}, {"Acme ", 1, d("6")}}},
        {"names sort as if in one case: lower-case a before upper-case B",
         {{"Bolt Supply", "1", "1"}, {"apex", "1", "1"}, {"Craft Co", "1", "1"}},
         {{"apex", 1, d("1")}, {"Bolt Supply", 1, d("1")}, {"Craft Co", 1, d("1")}}},
        {"names equal but for case keep the order the inventory first names them",
         {{"ACME", "1", "1"}, {"acme", "1", "1"}, {"ACME", "1", "1"}},
         {{"ACME", 2, d("2")}, {"acme", 1, d("1")}}},
        {"the same names met the other way round",
         {{"acme", "1", "1"}, {"ACME", "1", "1"}},
         {{"acme", 1, d("1")}, {"ACME", 1, d("1")}}},
        {"2.5 at 4 adds 10; nothing on hand adds 0 but still counts; negatives enter as they are",
         {{"Vinyl Hub", "2.5", "4"}, {"Vinyl Hub", "0", "7"}, {"Vinyl Hub", "-1", "0.25"}},
         {{"Vinyl Hub", 3, d("9.75")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the fixture's store, so it is emptied first; otherwise materials from
        // the case before would enter the rows.
        for (InventoryMaterial* material : store->fetch<InventoryMaterial>())
            store->remove(material);
        for (const Material& material : c.materials)
            addMaterial(material);
        const QList<SupplierRow> rows = SuppliersView::supplierRows(store->fetch<InventoryMaterial>());
        // Stops before the loop would index past the end of the shorter list.
        ASSERT_EQ(rows.size(), c.rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows.at(i).name, c.rows.at(i).name);
            EXPECT_EQ(rows.at(i).count, c.rows.at(i).count);
            EXPECT_EQ(rows.at(i).value, c.rows.at(i).value) << rows.at(i).value.toString().toStdString();
        }
    }
}

TEST_F(SuppliersViewTest, TheEmptyStateShowsOnlyWithoutMaterials)
{
    StudioEnvironment environment{*store, platform};
    SuppliersView view(environment);
    view.resize(900, 700);
    view.show();
    EXPECT_EQ(view.badge()->text(), "0 suppliers");
    EXPECT_EQ(view.badge()->color(), studioColor(StudioColor::blue, view.palette()));
    EXPECT_TRUE(view.emptyState()->isVisible());
    EXPECT_EQ(view.emptyState()->title(), "No suppliers yet");
    EXPECT_FALSE(view.scrollArea()->isVisible());

    // A blank supplier with nothing on hand is the least a material can be: it is worth $0.00, yet
    // it still makes a group and ends the empty state.
    addMaterial({" ", "0", "3"});
    settle();
    EXPECT_EQ(view.badge()->text(), "1 suppliers");
    EXPECT_FALSE(view.emptyState()->isVisible());
    EXPECT_TRUE(view.scrollArea()->isVisible());
    EXPECT_EQ(shownCards(view), QStringList({"Unassigned Supplier | 1 | $0.00"}));
}

TEST_F(SuppliersViewTest, FollowsTheStoreAsMaterialsChange)
{
    // Inserted before Craft Co on purpose: it is listed second by name, but comes first once both
    // names differ only in case.
    InventoryMaterial* vinyl = addMaterial({"Vinyl Hub", "2.5", "4"});
    addMaterial({"Craft Co", "12", "1.5"});
    // Clears the announcements of the two inserts before the view exists, so the first check sees
    // what the view reads when it is built, not a later update.
    settle();
    StudioEnvironment environment{*store, platform};
    SuppliersView view(environment);
    view.resize(900, 700);
    view.show();
    EXPECT_EQ(shownCards(view), QStringList({"Craft Co | 1 | $18.00", "Vinyl Hub | 1 | $10.00"}));
    EXPECT_EQ(view.badge()->text(), "2 suppliers");
    EXPECT_EQ(view.scrollArea()->focusPolicy(), Qt::StrongFocus) << "the list scrolls by keyboard";
    // Kept to compare the pointer after the rename, which tells a card that was reused from a new
    // one with the same text.
    QWidget* firstCard = view.cards().first();

    // The change is made on the material itself, without a call to the view, so the update can
    // reach the cards only by way of the store.
    vinyl->setSupplier(QStringLiteral("craft co"));
    settle();
    // Equal but for case: the material the store lists first (inserted first) leads.
    EXPECT_EQ(shownCards(view), QStringList({"craft co | 1 | $10.00", "Craft Co | 1 | $18.00"}));
    EXPECT_EQ(view.cards().first(), firstCard) << "the cards are kept, only their texts change";

    // A changed quantity and a new supplier arrive in one turn: 1000.5 x 4 = 4,002.00, and Acme is
    // sorted in at the front.
    vinyl->setQuantityOnHand(d("1000.5"));
    addMaterial({"Acme", "1", "1"});
    settle();
    EXPECT_EQ(shownCards(view),
              QStringList({"Acme | 1 | $1.00", "craft co | 1 | $4,002.00", "Craft Co | 1 | $18.00"}));
    EXPECT_EQ(view.badge()->text(), "3 suppliers");

    for (InventoryMaterial* material : store->fetch<InventoryMaterial>())
        store->remove(material);
    settle();
    EXPECT_TRUE(view.cards().isEmpty());
    EXPECT_EQ(view.badge()->text(), "0 suppliers");
    EXPECT_TRUE(view.emptyState()->isVisible());
}

TEST_F(SuppliersViewTest, TheKeyboardScrollsTheListAndShowsItsFocus)
{
    // Twelve cards are meant to overflow a window 400 high; if they fitted, Page Down would leave
    // the scroll bar at 0. The supplier's bytes are a temporary that lasts until the addMaterial
    // call ends, which is enough because the text is converted to a QString inside it.
    for (int i = 0; i < 12; ++i)
        addMaterial({QStringLiteral("Supplier %1").arg(i).toUtf8().constData(), "1", "1"});
    settle();
    StudioEnvironment environment{*store, platform};
    SuppliersView view(environment);
    view.resize(700, 400);
    ASSERT_TRUE(showActive(&view));
    QScrollArea* area = view.scrollArea();
    area->setFocus(Qt::TabFocusReason);
    // Focus needs an active window, hence showActive above; without focus the picture taken below
    // would show nothing to compare.
    ASSERT_TRUE(area->hasFocus());
    QTest::keyClick(area, Qt::Key_PageDown);
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
    // Taken after scrolling, so that the focus is the one thing meant to differ between the two
    // pictures.
    const QImage focused = view.grab().toImage();
    area->clearFocus();
    QApplication::processEvents();
    EXPECT_NE(view.grab().toImage(), focused) << "the focus shows";
}
