/*
 * Holds a write lock on the store's file so that saves fail, then checks that the reporter shows
 * one message box for them all and that the records are kept and written once the lock is gone.
 */
#include "support/StoreFaults.h"
#include "support/StoreFixture.h"
#include "ui/SaveFailureReporter.h"

#include <QApplication>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

QList<QMessageBox*> visibleMessageBoxes()
{
    QList<QMessageBox*> boxes;
    // A message box is a window of its own even when it has a parent, so it is found among the
    // top-level widgets.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            boxes.append(box);
    }
    return boxes;
}

} // namespace

using SaveFailureReporterTest = StoreFixture;

TEST_F(SaveFailureReporterTest, TheOwnerSeesEveryFailedSaveInOneMessage)
{
    SaveFailureReporter reporter(*store);
    auto busy = std::make_unique<WriteLockHolder>(storePath());

    addCustomer("Ada");
    EXPECT_FALSE(store->save());
    QList<QMessageBox*> boxes = visibleMessageBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front()->text().contains("database is locked")) << boxes.front()->text().toStdString();
    EXPECT_TRUE(boxes.front()->text().contains("They are kept"));

    addCustomer("Bea");
    EXPECT_FALSE(store->save());
    // The first box is still open, so the second failure must not add another.
    EXPECT_EQ(visibleMessageBoxes().size(), 1);

    boxes.front()->close();
    QCoreApplication::processEvents();
    busy.reset();
    EXPECT_TRUE(store->save());
    EXPECT_TRUE(visibleMessageBoxes().isEmpty());
    open();
    // Two records, one from each failed save, were written by the single save that succeeded.
    EXPECT_EQ(store->count<Customer>(), 2);
}
