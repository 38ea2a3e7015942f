#include "support/TemplateFixture.h"
#include "support/TemplateLibraryFixture.h"

#include "ui/IdlePreparation.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

// The preparation after start-up only reads: it waits, without holding the window, for
// records still being read on the worker thread, then finishes without a change to save.
using IdlePreparationTest = TemplateFixture;

TEST_F(IdlePreparationTest, WaitsForTheBackgroundReadAndChangesNothing)
{
    for (int i = 0; i < 1200; ++i) // more names than one step takes
        addCustomer(QStringLiteral("Customer %1").arg(i));
    addProduct(QStringLiteral("Mug"));
    addTemplate(QStringLiteral("Welcome Sign"));
    for (int i = 0; i < 30; ++i) // more detailed templates than one step reads
        store->insert(makeDetailedTemplate(DetailedCraftTemplateContent{}, QStringLiteral("KWLX-%1-D").arg(i),
                                           QStringLiteral("KWLX-%1").arg(i)));
    ASSERT_TRUE(store->save());
    store.reset();
    store = StoreContext::open(storePath(), WendlebrookSchema::models(), StoreContext::Loading::onFirstUse);
    store->setAutosaveEnabled(false);

    IdlePreparation preparation(*store);
    QSignalSpy finished(&preparation, &IdlePreparation::finished);
    preparation.start();
    // Before the records are being read, the steps only look and hand the loop back.
    QTest::qWait(250);
    EXPECT_FALSE(preparation.isFinished());
    EXPECT_EQ(store->readsOnFirstUse(), 0);

    store->startReadingInBackground();
    QElapsedTimer clock;
    clock.start();
    while (!preparation.isFinished() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    EXPECT_TRUE(preparation.isFinished());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(store->isFullyLoaded());
    EXPECT_EQ(store->readsOnFirstUse(), 0) << "a step waited for the background reader";
    EXPECT_FALSE(store->hasChanges());
    EXPECT_EQ(store->fetch<Customer>().size(), 1200);
    EXPECT_EQ(store->fetch<DesignTemplate>().size(), 1);
    EXPECT_EQ(store->fetch<CraftTemplate>().size(), 30);
}

TEST_F(IdlePreparationTest, StandsAsideWhileTheOwnerClicksOrTypes)
{
    addCustomer(QStringLiteral("Customer"));
    addProduct(QStringLiteral("Mug"));
    ASSERT_TRUE(store->isFullyLoaded());
    QLineEdit field;
    IdlePreparation preparation(*store);
    preparation.start();
    QElapsedTimer sinceKey;
    sinceKey.start();
    QTest::keyClick(&field, Qt::Key_A);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < IdlePreparation::quietAfterInputMilliseconds / 2)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // A machine that held this loop up for the whole quiet time after the key has let the
    // steps run, as it should: no verdict then.
    if (sinceKey.elapsed() >= IdlePreparation::quietAfterInputMilliseconds)
        GTEST_SKIP() << "the machine held the test up past the quiet time after a key press";
    EXPECT_FALSE(preparation.isFinished()) << "a step ran right after a key press";

    // Each press puts the steps off again; once the owner is quiet they all run.
    QTest::mouseClick(&field, Qt::LeftButton);
    while (!preparation.isFinished() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(preparation.isFinished());
    EXPECT_GE(clock.elapsed(), IdlePreparation::quietAfterInputMilliseconds / 2 + IdlePreparation::quietAfterInputMilliseconds);
}
