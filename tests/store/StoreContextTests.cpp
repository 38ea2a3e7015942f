/*
 * Checks the store's promises from the outside: values and links survive reopening, a change to
 * one side of a link shows on the other, repeated order numbers are refused, and failures to save,
 * open or read are reported without harming the file. Many tests change records through the
 * fixture's `store`, call `reopen()` and fetch again, so that what they compare has come from the
 * file and not from memory. Tests that look into the file with another connection release `store`
 * first. Change and read-failure signals come from the event loop, so tests that count them call
 * `processEvents()` before expecting any.
 */
#include "support/StoreFaults.h"
#include "support/StoreWriteTrap.h"
#include "support/StoreFixture.h"

#include "store/SqliteStatement.h"

#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>


using StoreRoundTrip = StoreFixture;

// Picks values that a careless conversion would damage: text with accents, an emoji and both kinds
// of quotes, bytes that are not text, decimals with many digits, integers at the ends of their
// range, and an optional date once absent and once present.
TEST_F(StoreRoundTrip, EveryFieldKindComesBackExactly)
{
    const QUuid productId = QUuid::createUuid();
    // The length is passed because the data begins with a zero byte, at which a plain C string
    // would end.
    const QByteArray bookmark("\x00\x01binary\xff", 9);
    // These are 34 significant digits, about twice what a double can hold, so the comparison after
    // reopening fails if the value passes through floating point on its way to the file or back.
    const Decimal manyDigits = Decimal::fromCanonicalText("1234567890123456789.123456789012345").value();
    store->insert(std::make_unique<Product>(
        productId, QString::fromUtf8("Čajová šálka 🍵 \"quoted\" 'x'"), ProductCategory::mugs, "line one\nline two",
        bookmark, manyDigits, Decimal::fromCanonicalText("-0.0001").value(), Decimal(0),
        Decimal::fromCanonicalText("2.50").value(), Decimal(1), Decimal(30), Decimal(18), Decimal(60), "Supplier",
        "SKU-1", std::int64_t(-9223372036854775807LL), 9223372036854775807LL, true,
        at("2025-03-04T05:06:07.089Z")));
    const QUuid materialId = QUuid::createUuid();
    store->insert(std::make_unique<InventoryMaterial>(
        materialId, "Vinyl", InventoryCategory::adhesiveVinyl, "", "", "", "", UnitOfMeasure::yard,
        Decimal::fromCanonicalText("2.5").value(), Decimal(0), Decimal::fromCanonicalText("0.333").value(), Decimal(1),
        Decimal(5), "", std::nullopt, ""));
    const QUuid datedId = QUuid::createUuid();
    store->insert(std::make_unique<InventoryMaterial>(datedId, "Dated", InventoryCategory::other, "", "", "", "",
                                                      UnitOfMeasure::each, Decimal(1), Decimal(0), Decimal(0),
                                                      Decimal(0), Decimal(0), "", at("1999-12-31T23:59:59.999Z"), ""));
    reopen();

    const QList<Product*> products = store->fetch<Product>();
    ASSERT_EQ(products.size(), 1);
    const Product& p = *products.front();
    EXPECT_EQ(p.id(), productId);
    EXPECT_EQ(p.name(), QString::fromUtf8("Čajová šálka 🍵 \"quoted\" 'x'"));
    EXPECT_EQ(p.categoryRawValue(), "Mugs");
    EXPECT_EQ(p.productDescription(), "line one\nline two");
    EXPECT_EQ(p.productPhotoBookmark(), std::optional<QByteArray>(bookmark));
    EXPECT_EQ(p.blankProductCost().toString(), "1234567890123456789.123456789012345");
    EXPECT_EQ(p.standardLaborMinutes().toString(), "-0.0001");
    // The cost went in as "2.50": the amount is kept but the trailing zero is not, so the text
    // comes back as "2.5".
    EXPECT_EQ(p.packagingCost().toString(), "2.5");
    // This is one above the lowest 64-bit integer, and the reorder point below is the highest. A
    // double would round both to a magnitude of 2^63, so they match only if they stay integers
    // throughout.
    EXPECT_EQ(p.currentQuantity(), -9223372036854775807LL);
    EXPECT_EQ(p.reorderPoint(), 9223372036854775807LL);
    EXPECT_TRUE(p.isActive());
    EXPECT_EQ(p.dateCreated(), at("2025-03-04T05:06:07.089Z"));

    // The two materials are told apart by id, so the test does not depend on the order in which
    // they are fetched. A pointer still null after the loop means that its record did not come
    // back.
    InventoryMaterial* plain = nullptr;
    InventoryMaterial* dated = nullptr;
    for (InventoryMaterial* m : store->fetch<InventoryMaterial>())
        (m->id() == materialId ? plain : dated) = m;
    ASSERT_TRUE(plain && dated);
    EXPECT_EQ(plain->lastPurchaseDate(), std::nullopt);
    // The value is worked out from the quantity and the unit cost read back: 2.5 × 0.333 = 0.8325,
    // exact to the last digit.
    EXPECT_EQ(plain->inventoryValue().toString(), "0.8325");
    EXPECT_EQ(dated->lastPurchaseDate(), std::optional<QDateTime>(at("1999-12-31T23:59:59.999Z")));
}

TEST_F(StoreRoundTrip, DatesAreStoredAsUtcTextWithMilliseconds)
{
    // Half past midnight in New York in January is five hours behind UTC, so the stored text must
    // read 05:30 on the same day. The 5 milliseconds must be padded to ".005", not written as
    // ".5".
    const QDateTime local = QDateTime(QDate(2025, 1, 31), QTime(0, 30, 0, 5), QTimeZone("America/New_York"));
    Customer* customer = addCustomer("Ada");
    customer->setDateCreated(local);
    ASSERT_TRUE(store->save());
    store.reset();

    // The column is read through a separate Qt connection because the store would turn the text
    // back into a date and hide how it was written.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "inspect");
    db.setDatabaseName(storePath());
    ASSERT_TRUE(db.open());
    QSqlQuery query("SELECT dateCreated FROM Customer", db);
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), "2025-01-31T05:30:00.005Z");
    db.close();
    // The handle is emptied before the connection is removed, since Qt warns about a connection
    // that a QSqlDatabase object still refers to.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("inspect");
}

TEST_F(StoreRoundTrip, LineItemsKeepTheirOrderAcrossReopening)
{
    Customer* customer = addCustomer("Ada");
    // The line with an empty name is there on purpose: the summary leaves it out without a stray
    // comma, and the three others must keep their order around it.
    store->insert(makeOrder("QDV-1", customer, {makeLine("Mug"), makeLine(""), makeLine("Tee"), makeLine("Cap")}));
    reopen();
    const QList<CustomerOrder*> orders = store->fetch<CustomerOrder>();
    ASSERT_EQ(orders.size(), 1);
    EXPECT_EQ(orders.front()->productSummary(), "Mug, Tee, Cap");
    EXPECT_EQ(orders.front()->customer()->name(), "Ada");
}

TEST_F(StoreRoundTrip, ManyRecordsComeBackInOrderWithTheirLinksListsAndValues)
{
    // Enough records for several blocks of memory, with keys left unused by deletions,
    // repeated texts (shared when read) and unique values (indexed when read).
    Customer* ada = addCustomer("Ada");
    Product* mug = addProduct("Mug");
    Product* tee = addProduct("Tee");
    for (int i = 0; i < 900; ++i) {
        // The number is padded to four digits, so the prefix "QDV-009" further down matches only
        // 0090 to 0099 and not, say, 900.
        const QString number = QStringLiteral("QDV-%1").arg(i, 4, 10, QLatin1Char('0'));
        store->insert(makeOrder(number, i % 2 ? ada : nullptr, {makeLine("Mug", mug), makeLine("Tee", tee)}));
    }
    ASSERT_TRUE(store->save());
    for (CustomerOrder* order : store->fetch<CustomerOrder>()) {
        if (order->orderNumber().endsWith(QLatin1Char('7')))
            store->remove(order);
    }
    reopen();

    const QList<CustomerOrder*> orders = store->fetch<CustomerOrder>();
    // One number in ten ends in 7, so 90 of the 900 orders were removed and 810 remain. Their
    // lines went with them, leaving 2 × 810 = 1620.
    ASSERT_EQ(orders.size(), 810);
    EXPECT_EQ(store->count<OrderLineItem>(), 1620);
    int expected = 0;
    for (const CustomerOrder* order : orders) {
        // Steps over the removed numbers: after QDV-0006 the counter stands at 7 and moves on to
        // 8, the next order that still exists. This works because the orders come back in the
        // order they were inserted.
        if (expected % 10 == 7)
            ++expected;
        ASSERT_EQ(order->orderNumber(), QStringLiteral("QDV-%1").arg(expected, 4, 10, QLatin1Char('0')));
        EXPECT_EQ(order->customer() != nullptr, expected % 2 == 1) << order->orderNumber().toStdString();
        ASSERT_EQ(order->lineItems().size(), 2);
        EXPECT_EQ(order->lineItems()[0]->product()->name(), "Mug");
        EXPECT_EQ(order->lineItems()[1]->product()->name(), "Tee");
        EXPECT_EQ(order->totalSale(), Decimal(100));
        ++expected;
    }
    // Ada was given the 450 odd-numbered orders. The 90 removed ones end in 7 and so were all
    // hers, which leaves 360.
    EXPECT_EQ(store->first<Customer>()->orders().size(), 360);

    // A text read once for many records is still each record's own.
    OrderLineItem* first = orders.front()->lineItems().front();
    first->setProductNameSnapshot("Mug (chipped)");
    EXPECT_EQ(orders.back()->lineItems().front()->productNameSnapshot(), "Mug");

    // The unique values read are found by their beginning and still refuse a repeat.
    QStringList nineties = store->uniqueTextsStartingWith(CustomerOrder::staticEntityInfo(), "orderNumber", "QDV-009");
    // QDV-0097 is absent because it was among the removed orders, so the lookup must not offer
    // numbers that no longer belong to a record.
    EXPECT_EQ(nineties, (QStringList{"QDV-0090", "QDV-0091", "QDV-0092", "QDV-0093", "QDV-0094", "QDV-0095",
                                     "QDV-0096", "QDV-0098", "QDV-0099"}));
    // QDV-0455 is still in the store and is refused, while QDV-0457 was removed before reopening,
    // so its number is free to be used again.
    EXPECT_THROW(store->insert(makeOrder("QDV-0455", nullptr)), StoreError);
    EXPECT_NO_THROW(store->insert(makeOrder("QDV-0457", nullptr)));
}

// The file is edited behind the store's back between two openings, once for each spelling, and the
// identifier read must equal the same QUuid both times.
TEST_F(StoreRoundTrip, IdentifiersWrittenInOtherFormsAreReadAsTheSameIdentifier)
{
    const QUuid id = QUuid::fromString(QStringLiteral("6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b"));
    store->insert(std::make_unique<Customer>(QUuid::createUuid(), "Ada", "", "", "", "", "",
                                             PreferredContactMethod::email, CustomerType::individual, "",
                                             at("2025-01-01T10:00:00Z")));
    ASSERT_TRUE(store->save());
    store.reset();
    // Lower case, and with braces, as another tool might have written them.
    for (const QString& form : {QStringLiteral("6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b"),
                                QStringLiteral("{6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B}")}) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "edit");
        db.setDatabaseName(storePath());
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // Without a WHERE clause the update touches all rows, which here is the single customer.
        // The second pass overwrites the spelling left by the first.
        ASSERT_TRUE(query.exec(QStringLiteral("UPDATE Customer SET id = '%1'").arg(form)));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("edit");
        open();
        ASSERT_EQ(store->count<Customer>(), 1);
        EXPECT_EQ(store->first<Customer>()->id(), id) << form.toStdString();
        store.reset();
    }
}

using StoreRelationships = StoreFixture;

// A link can be set from the order or from the customer's list. Whichever side is used, the other
// must agree at once, and the former customer must lose the order.
TEST_F(StoreRelationships, SettingTheCustomerUpdatesBothSides)
{
    Customer* ada = addCustomer("Ada");
    Customer* bea = addCustomer("Bea");
    CustomerOrder* order = store->insert(makeOrder("QDV-1", ada));
    EXPECT_EQ(ada->orders(), QList<CustomerOrder*>{order});

    order->setCustomer(bea);
    EXPECT_TRUE(ada->orders().isEmpty());
    EXPECT_EQ(bea->orders(), QList<CustomerOrder*>{order});

    reopen();
    // Sorting by name fixes the positions used below: index 0 is Ada, who gave her order away, and
    // index 1 is Bea, who now has it.
    const QList<Customer*> customers
        = store->fetch<Customer>({nullptr, {SortDescriptor<Customer>::by(&Customer::name)}});
    ASSERT_EQ(customers.size(), 2);
    EXPECT_TRUE(customers[0]->orders().isEmpty());
    ASSERT_EQ(customers[1]->orders().size(), 1);
    EXPECT_EQ(customers[1]->orders().front()->customer(), customers[1]);

    // The list side moves orders too.
    customers[0]->setOrders(customers[1]->orders());
    EXPECT_TRUE(customers[1]->orders().isEmpty());
    EXPECT_EQ(store->fetch<CustomerOrder>().front()->customer(), customers[0]);
}

// Removing a customer clears the link in its orders but keeps the orders and their totals. This is
// checked on the records in memory first and again after reopening, since either could be right
// without the other.
TEST_F(StoreRelationships, DeletingACustomerLeavesItsOrdersWithoutOne)
{
    Customer* ada = addCustomer("Ada");
    store->insert(makeOrder("QDV-1", ada));
    store->insert(makeOrder("QDV-2", ada));
    reopen();

    store->remove(store->fetch<Customer>().front());
    EXPECT_EQ(store->count<Customer>(), 0);
    ASSERT_EQ(store->count<CustomerOrder>(), 2);
    for (CustomerOrder* order : store->fetch<CustomerOrder>()) {
        EXPECT_EQ(order->customer(), nullptr);
        EXPECT_EQ(order->totalSale(), Decimal(100));
    }
    reopen();
    ASSERT_EQ(store->count<CustomerOrder>(), 2);
    for (CustomerOrder* order : store->fetch<CustomerOrder>())
        EXPECT_EQ(order->customer(), nullptr);
}

TEST_F(StoreRelationships, DeletingAnOrderDeletesItsLinesButNotTheirProduct)
{
    Product* product = store->insert(std::make_unique<Product>(
        QUuid::createUuid(), "Mug", ProductCategory::mugs, "", std::nullopt, Decimal(0), Decimal(0), Decimal(0),
        Decimal(0), Decimal(0), Decimal(0), Decimal(0), Decimal(0), "", "", 0, 0, true, at("2025-01-01T00:00:00Z")));
    CustomerOrder* order = store->insert(makeOrder("QDV-1", nullptr, {makeLine("Mug", product), makeLine("Tee")}));
    store->insert(makeOrder("QDV-2", nullptr, {makeLine("Cap")}));
    reopen();

    CustomerOrder* first = store->fetch<CustomerOrder>({[](const CustomerOrder& o) {
        return o.orderNumber() == "QDV-1";
    }}).front();
    store->remove(first);
    // Three lines were stored, two of them on the removed order, so one remains. The product that
    // one of the removed lines pointed to must still be counted.
    EXPECT_EQ(store->count<OrderLineItem>(), 1);
    EXPECT_EQ(store->count<Product>(), 1);
    reopen();
    EXPECT_EQ(store->count<CustomerOrder>(), 1);
    EXPECT_EQ(store->count<OrderLineItem>(), 1);
    EXPECT_EQ(store->fetch<CustomerOrder>().front()->productSummary(), "Cap");
    (void)order;
}

// A line carries its own copy of the product's name and price, so a past order still reads
// correctly when the product is gone and the link has become null.
TEST_F(StoreRelationships, DeletingAProductLeavesLinesWithTheirCopies)
{
    Product* product = store->insert(std::make_unique<Product>(
        QUuid::createUuid(), "Mug", ProductCategory::mugs, "", std::nullopt, Decimal(0), Decimal(0), Decimal(0),
        Decimal(0), Decimal(0), Decimal(0), Decimal(0), Decimal(0), "", "", 0, 0, true, at("2025-01-01T00:00:00Z")));
    store->insert(makeOrder("QDV-1", nullptr, {makeLine("Mug", product)}));
    reopen();
    store->remove(store->fetch<Product>().front());
    OrderLineItem* line = store->fetch<OrderLineItem>().front();
    EXPECT_EQ(line->product(), nullptr);
    reopen();
    line = store->fetch<OrderLineItem>().front();
    EXPECT_EQ(line->product(), nullptr);
    EXPECT_EQ(line->productNameSnapshot(), "Mug");
    EXPECT_EQ(line->unitRetailPrice(), Decimal(10));
}

TEST_F(StoreRelationships, DeletingALineRemovesItFromItsOrder)
{
    // The pointer is kept so that this one line can be removed by itself later, although it enters
    // the store only as part of its order.
    OrderLineItem* tee = makeLine("Tee");
    store->insert(makeOrder("QDV-1", nullptr, {makeLine("Mug"), tee}));
    store->remove(tee);
    EXPECT_EQ(store->fetch<CustomerOrder>().front()->productSummary(), "Mug");
    reopen();
    EXPECT_EQ(store->fetch<CustomerOrder>().front()->productSummary(), "Mug");
}

using StoreQueries = StoreFixture;

TEST_F(StoreQueries, UnsavedChangesAreSeenAtOnce)
{
    Customer* ada = addCustomer("Ada");
    addCustomer("bob");
    addCustomer("Cy");
    EXPECT_TRUE(store->hasChanges());
    const FetchDescriptor<Customer> byName{nullptr, {SortDescriptor<Customer>::by(&Customer::name, SortOrder::reverse)}};
    QStringList names;
    for (Customer* c : store->fetch<Customer>(byName))
        names << c->name();
    // The order shows that sorting ignores case. Compared by character code, "bob" would come
    // first in reverse, because lower-case letters have higher codes than capitals.
    EXPECT_EQ(names, QStringList({"Cy", "bob", "Ada"}));

    ada->setName("Zed");
    const auto withZ = store->fetch<Customer>({[](const Customer& c) { return c.name().contains("z", Qt::CaseInsensitive); }});
    EXPECT_EQ(withZ, QList<Customer*>{ada});

    store->remove(ada);
    EXPECT_EQ(store->count<Customer>(), 2);
    // The removed object can still be asked about its state here, before any save, and answers
    // that it is deleted.
    EXPECT_TRUE(ada->isDeleted());
}

TEST_F(StoreQueries, OneObjectPerRow)
{
    addCustomer("Ada");
    reopen();
    Customer* first = store->fetch<Customer>().front();
    Customer* again = store->first<Customer>();
    EXPECT_EQ(first, again);
    // Both lookups return the same object, so a change made through one pointer is visible through
    // the other without a save or a new fetch.
    first->setNotes("seen by every reader");
    EXPECT_EQ(again->notes(), "seen by every reader");
}

TEST_F(StoreQueries, ChangesAreAnnouncedOncePerTypeAtTheEndOfTheTurn)
{
    QSignalSpy spy(store.get(), &StoreContext::objectsChanged);
    Customer* ada = addCustomer("Ada");
    ada->setName("Ada L.");
    ada->setNotes("x");
    // Three changes have been made by now, but nothing is announced while the calling code is
    // still running. They are gathered into a single signal that names the type.
    EXPECT_EQ(spy.count(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.front().front().toString(), "Customer");

    spy.clear();
    ada->setNotes("x"); // no change, no announcement
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(StoreQueries, ATurnsChangedTypesAreAnnouncedTogetherAfterEachOnItsOwn)
{
    QStringList order;
    QList<QSet<QString>> turns;
    QObject::connect(store.get(), &StoreContext::objectsChanged, [&](const QString& name) { order.append(name); });
    QObject::connect(store.get(), &StoreContext::objectTypesChanged, [&](const QSet<QString>& names) {
        order.append(QStringLiteral("turn"));
        turns.append(names);
    });
    addCustomer("Ada");
    addProduct("Mug");
    QCoreApplication::processEvents();
    ASSERT_EQ(turns.size(), 1);
    EXPECT_EQ(turns.front(), (QSet<QString>{"Customer", "Product"}));
    // Two signals for the single types and one for the turn make three. Only the turn's place at
    // the end is checked, not which type is named first.
    EXPECT_EQ(order.size(), 3);
    EXPECT_EQ(order.last(), "turn");

    QCoreApplication::processEvents();
    EXPECT_EQ(turns.size(), 1) << "a turn without changes announces nothing";
}

// The test never calls `save()`: processing the events is what writes the customer, after which no
// change is pending and the record is found in the file.
TEST_F(StoreQueries, AutosaveWritesAtTheEndOfTheTurn)
{
    store->setAutosaveEnabled(true);
    addCustomer("Ada");
    QCoreApplication::processEvents();
    EXPECT_FALSE(store->hasChanges());
    open();
    EXPECT_EQ(store->count<Customer>(), 1);
}

using StoreUniqueness = StoreFixture;

TEST_F(StoreUniqueness, ASecondOrderWithTheSameNumberIsRefusedAndNothingIsLost)
{
    Customer* ada = addCustomer("Ada");
    store->insert(makeOrder("QDV-20250131-001", ada, {makeLine("Mug"), makeLine("Tee")}));
    reopen();
    Customer* customer = store->first<Customer>();

    // The refused order is already tied to the stored customer and has a line of its own. The
    // refusal must therefore undo more than the insert: the checks below find neither an extra
    // order in the customer's list nor an extra line in the store.
    auto duplicate = makeOrder("QDV-20250131-001", customer, {makeLine("Cap")});
    try {
        store->insert(std::move(duplicate));
        FAIL() << "the duplicate was accepted";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.message(), QString::fromUtf8("Another order already has the order number “QDV-20250131-001”."));
    }
    EXPECT_EQ(store->count<CustomerOrder>(), 1);
    EXPECT_EQ(store->count<OrderLineItem>(), 2);
    EXPECT_EQ(customer->orders().size(), 1);
    EXPECT_FALSE(store->hasChanges());

    reopen();
    ASSERT_EQ(store->count<CustomerOrder>(), 1);
    EXPECT_EQ(store->first<CustomerOrder>()->productSummary(), "Mug, Tee");
}

// Here the number becomes a duplicate after the insert, so the conflict is found when saving. The
// change is rolled back to the stored "QDV-2", because retrying it could not succeed; a locked
// file, by contrast, leaves changes pending.
TEST_F(StoreUniqueness, ANumberChangedIntoADuplicateFailsTheSaveWithAClearMessage)
{
    store->insert(makeOrder("QDV-1", nullptr));
    CustomerOrder* second = store->insert(makeOrder("QDV-2", nullptr));
    ASSERT_TRUE(store->save());
    second->setOrderNumber("QDV-1");
    EXPECT_FALSE(store->save());
    EXPECT_EQ(store->lastSaveError(),
              QString::fromUtf8("The change to the order “QDV-2” could not be saved and has been undone: another "
                                "order already has the order number “QDV-1”."));
    EXPECT_EQ(second->orderNumber(), "QDV-2") << "the record shows its stored state again";
    EXPECT_FALSE(store->hasChanges());
    // A free number then saves normally, which shows that the refused change does not block later
    // saves.
    second->setOrderNumber("QDV-3");
    EXPECT_TRUE(store->save());
}

using StoreFailures = StoreFixture;

TEST_F(StoreFailures, AFailedSaveIsReportedKeptAndRetried)
{
    addCustomer("Saved");
    ASSERT_TRUE(store->save());
    // Holds the write lock on the same file, so the save fails for a passing reason. The new
    // customer must stay in memory as an unsaved change, still be counted, and be written by the
    // next save once the lock is released.
    WriteLockHolder busy(storePath());

    QSignalSpy failures(store.get(), &StoreContext::saveFailed);
    addCustomer("Pending");
    EXPECT_FALSE(store->save());
    ASSERT_EQ(failures.count(), 1);
    EXPECT_TRUE(store->lastSaveError().contains("database is locked")) << store->lastSaveError().toStdString();
    EXPECT_TRUE(store->lastSaveError().contains("They are kept"));
    EXPECT_TRUE(store->hasChanges());
    EXPECT_EQ(store->count<Customer>(), 2);

    busy.release();
    EXPECT_TRUE(store->save());
    EXPECT_TRUE(store->lastSaveError().isEmpty());
    open();
    EXPECT_EQ(store->count<Customer>(), 2);
}

TEST(StoreOpening, ADamagedOrForeignFileIsRefusedAndLeftUntouched)
{
    QTemporaryDir folder;
    struct Case {
        const char* name;
        QByteArray contents;
    };
    // The length of 16 takes in the closing zero byte that belongs to SQLite's file header. The
    // second case thus starts like a real database and is refused for what follows the header.
    QByteArray header("SQLite format 3\0", 16);
    const std::vector<Case> cases{
        {"text file", QByteArray("these are not the records you are looking for\n").repeated(200)},
        {"truncated database", header + QByteArray(4000, '\x07')},
    };
    for (const Case& c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.name) + ".store");
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
        }
        EXPECT_THROW(StoreContext::open(path, WendlebrookSchema::models()), StoreError) << c.name;
        EXPECT_EQ(fileBytes(path), c.contents) << c.name;
        // A log left beside the refused file would show that opening had begun to change things,
        // so its absence is checked as well as the file's own bytes.
        EXPECT_FALSE(QFile::exists(path + "-wal")) << c.name;
    }
}

TEST(StoreOpening, AnotherProgramsDatabaseIsRefused)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("other.sqlite");
    // This is a sound SQLite database with a table the store does not know, so it must be refused
    // for what it contains and not for being damaged.
    runOnFile(path, "CREATE TABLE notes (body TEXT)");
    const QByteArray before = fileBytes(path);
    try {
        StoreContext::open(path, WendlebrookSchema::models());
        FAIL() << "a foreign database was opened";
    } catch (const StoreError& error) {
        EXPECT_TRUE(error.message().contains("is not a Thistlemarch Pro store")) << error.message().toStdString();
    }
    EXPECT_EQ(fileBytes(path), before);
}

TEST(StoreOpening, AnUnreadableFolderGivesAClearMessage)
{
    QTemporaryDir folder;
    const QString blocker = folder.filePath("file-not-folder");
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The path treats an ordinary file as a folder, so no folder can be made or opened there and
    // the failure must arrive as a StoreError.
    EXPECT_THROW(StoreContext::open(blocker + "/default.store", WendlebrookSchema::models()), StoreError);
}

TEST(StoreOpening, ANewStoreIsCreatedInWriteAheadMode)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("nested/folder/default.store");
    auto store = StoreContext::open(path, WendlebrookSchema::models());
    EXPECT_TRUE(QFile::exists(path));
    // Checked while the store is open, because SQLite normally deletes the log when the last
    // connection closes.
    EXPECT_TRUE(QFile::exists(path + "-wal"));
    EXPECT_EQ(store->count<Customer>(), 0);
    EXPECT_EQ(store->count<BusinessSettings>(), 0);
}

// The store keeps its statements as text until first used: one never run costs nothing,
// one reset before its first run is left alone, and one that cannot be prepared fails
// when it is run, with SQLite's own code, as any failed run does.
TEST(StoreStatements, AreCompiledWhenFirstRun)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ConnectionCloser closer;
    closer.db = db;
    exec(db, QStringLiteral("CREATE TABLE notes (body TEXT)"));

    Statement insert;
    insert.prepareOnFirstUse(db, QStringLiteral("INSERT INTO notes (body) VALUES (?)"));
    insert.reset();
    insert.bindText(1, "first");
    insert.execute();
    EXPECT_EQ(pragmaInteger(db, "SELECT count(*) FROM notes"), 1);

    Statement missing;
    missing.prepareOnFirstUse(db, QStringLiteral("SELECT body FROM gone WHERE rowid = ?"));
    missing.reset();
    try {
        // Binding a value is already the first use: the statement is compiled here, so the missing
        // table is reported by this call and not by the earlier `prepareOnFirstUse` or `reset`.
        missing.bindInteger(1, 1);
        FAIL() << "a statement on a missing table was run";
    } catch (const SqliteFailure& failure) {
        EXPECT_EQ(failure.primaryCode(), SQLITE_ERROR);
        EXPECT_NE(std::string(failure.what()).find("no such table: gone"), std::string::npos) << failure.what();
    }
    // Both statements are finalized while their connection is still open, since `sqlite3_close`
    // refuses to close a connection that has unfinalized statements.
    insert.finalize();
    missing.finalize();
}

using StoreLoadingOnFirstUse = StoreFixture;

TEST_F(StoreLoadingOnFirstUse, ARecordTypeIsReadWithEverythingLinkedToItWhenFirstUsed)
{
    Customer* customer = addCustomer("Avery");
    Product* product = store->insert(std::make_unique<Product>(
        QUuid::createUuid(), "Tumbler", ProductCategory::tumblers, "", std::nullopt, Decimal(5), Decimal(30),
        Decimal(2), Decimal(1), Decimal(1), Decimal(30), Decimal(20), Decimal(60), "", "", 3, 1, true,
        at("2025-01-01T10:00:00Z")));
    store->insert(makeOrder("A-1", customer, {makeLine("Tumbler", product)}));
    ASSERT_TRUE(store->save());

    store.reset();
    // Opened directly and not through the fixture, to ask for loading on first use. Until the
    // first fetch below, the store must report that it is not fully loaded.
    store = StoreContext::open(storePath(), WendlebrookSchema::models(), StoreContext::Loading::onFirstUse);
    store->setAutosaveEnabled(false);
    EXPECT_FALSE(store->isFullyLoaded());

    // Orders bring their customers, lines and products along, links resolved.
    const QList<CustomerOrder*> orders = store->fetch<CustomerOrder>();
    ASSERT_EQ(orders.size(), 1);
    ASSERT_NE(orders.first()->customer(), nullptr);
    EXPECT_EQ(orders.first()->customer()->name(), "Avery");
    EXPECT_EQ(orders.first()->customer()->orders().size(), 1);
    ASSERT_EQ(orders.first()->lineItems().size(), 1);
    EXPECT_EQ(orders.first()->lineItems().first()->product()->name(), "Tumbler");
    // The product was already read along with the orders, so counting products leaves the business
    // settings as the type still unread.
    EXPECT_EQ(store->count<Product>(), 1);
    EXPECT_FALSE(store->isFullyLoaded()) << "the business settings were not used yet";

    store->loadEverything();
    EXPECT_TRUE(store->isFullyLoaded());
    EXPECT_EQ(store->count<BusinessSettings>(), 0);
}

TEST_F(StoreLoadingOnFirstUse, AReadThatFailsLaterIsAnnouncedAndNothingMoreIsWritten)
{
    addCustomer("Avery");
    ASSERT_TRUE(store->save());
    store.reset();
    store = StoreContext::open(storePath(), WendlebrookSchema::models(), StoreContext::Loading::onFirstUse);
    store->setAutosaveEnabled(false);
    QSignalSpy readFailures(store.get(), &StoreContext::readFailed);
    // The disk fails the store's next read of its file.
    StoreWriteTrap::Installed trap;
    const QByteArray path = QFile::encodeName(storePath());
    // The filter matches only the main database file at this exact path, so reads of the log or of
    // other files are not the ones made to fail.
    StoreWriteTrap::Installed::armReadFailure(
        [path](const char* name, int flags) { return (flags & SQLITE_OPEN_MAIN_DB) && path == name; }, 0);

    // The first use happens inside some screen: it must not throw there.
    EXPECT_EQ(store->count<Customer>(), 0);
    EXPECT_TRUE(StoreWriteTrap::Installed::readFired());
    EXPECT_EQ(readFailures.count(), 0) << "announced from the event loop, not from inside the accessor";
    QCoreApplication::processEvents();
    ASSERT_EQ(readFailures.count(), 1);
    EXPECT_TRUE(readFailures.first().first().toString().contains("could not be read"));

    addCustomer("Written over what could not be read");
    // After a failed read the store does not know what the file holds, so it refuses to save.
    // Reopening then finds Avery alone, with the later customer never written.
    EXPECT_FALSE(store->save());
    // An explicit request to load reports the failure by throwing, unlike the count above, which
    // returns 0 and leaves the news to the signal.
    EXPECT_THROW(store->loadEverything(), StoreError);
    open();
    ASSERT_EQ(store->count<Customer>(), 1);
    EXPECT_EQ(store->fetch<Customer>().first()->name(), "Avery");
}
