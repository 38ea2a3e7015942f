// A close that waits for another program's read of the store (a backup, a database
// browser, the sqlite3 shell) says so while it waits, and the owner may end the wait: the
// store's log then stays beside the file with every save in it, and the next start applies
// it. A start meanwhile is told that the store is being closed, not that it is open.

#include "support/StoreFaults.h"
#include "support/StoreHolder.h"
#include "support/StoreRestores.h"

#include "store/StoreLock.h"

#include <gtest/gtest.h>

#include <signal.h>

using StoreCloseBesideAReader = StoreFolderTest;

TEST_F(StoreCloseBesideAReader, TheWaitIsToldAndEndedOnAskingLeavingTheLogForTheNextStart)
{
    for (const bool readerKilled : {true, false}) {
        SCOPED_TRACE(readerKilled ? "the reader killed afterwards" : "the reader ends its read and closes");
        QDir(folderPath()).removeRecursively();
        makeStoreWithOrders(storePath());
        auto store = openAt(storePath());
        addCustomer(*store, "Before the read");
        ASSERT_TRUE(store->save());
        QProcess reader;
        ASSERT_TRUE(startStoreReader(reader, storePath(), readerKilled ? 60000 : 1500));
        addCustomer(*store, "Saved while it reads");
        ASSERT_TRUE(store->save()) << store->lastSaveError().toStdString();

        std::vector<StoreContext::LongTask::Step> steps;
        QString startMeanwhile;
        store->setLongTaskHandler([&](const StoreContext::LongTask& task) {
            EXPECT_EQ(task.kind, StoreContext::LongTask::Kind::closingBesideReader);
            steps.push_back(task.step);
            if (task.step == StoreContext::LongTask::Step::begun) {
                // Another start now learns that the store is being closed.
                try {
                    StoreLock::acquire(storePath());
                } catch (const StoreBeingClosed& closing) {
                    startMeanwhile = closing.message();
                } catch (const StoreError& error) {
                    startMeanwhile = "not told it is closing: " + error.message();
                }
            }
            // The owner asks a second time: the wait ends at once.
            return steps.size() < 3;
        });
        store->close();
        EXPECT_EQ(reader.state(), QProcess::Running) << "the close waited for the read to end";
        ASSERT_GE(steps.size(), 3u);
        EXPECT_EQ(steps.front(), StoreContext::LongTask::Step::begun);
        EXPECT_EQ(steps.back(), StoreContext::LongTask::Step::ended);
        EXPECT_TRUE(startMeanwhile.contains("is being closed by another Thistlemarch Pro"))
            << startMeanwhile.toStdString();
        EXPECT_TRUE(store->replacementReport().isEmpty()) << store->replacementReport().toStdString();
        store.reset();
        if (readerKilled) {
            kill(reader);
            EXPECT_GT(QFileInfo(storePath() + "-wal").size(), 32) << "the saves are not in the log left beside the file";
        } else {
            ASSERT_TRUE(reader.waitForFinished(60000));
        }

        auto next = openAt(storePath());
        EXPECT_TRUE(next->openingNotice().isEmpty()) << next->openingNotice().toStdString();
        EXPECT_EQ(customerNames(*next), (QStringList{"Ada", "Before the read", "Saved while it reads"}));
        EXPECT_TRUE(keptCopies(storePath()).isEmpty());
        EXPECT_TRUE(setAsideLogs(storePath()).isEmpty());
    }
}
