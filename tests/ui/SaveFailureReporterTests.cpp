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
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            boxes.append(box);
    }
    return boxes;
}

void refuseCustomerInserts(const QString& path, bool refuse)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "reporter-side");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(refuse ? "CREATE TRIGGER refuse BEFORE INSERT ON Customer "
                                        "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"
                                      : "DROP TRIGGER refuse"));
    }
    QSqlDatabase::removeDatabase("reporter-side");
}

} // namespace

using SaveFailureReporterTest = StoreFixture;

TEST_F(SaveFailureReporterTest, TheOwnerSeesEveryFailedSaveInOneMessage)
{
    SaveFailureReporter reporter(*store);
    refuseCustomerInserts(storePath(), true);

    addCustomer("Ada");
    EXPECT_FALSE(store->save());
    QList<QMessageBox*> boxes = visibleMessageBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front()->text().contains("disk I/O error")) << boxes.front()->text().toStdString();
    EXPECT_TRUE(boxes.front()->text().contains("They are kept"));

    addCustomer("Bea");
    EXPECT_FALSE(store->save());
    EXPECT_EQ(visibleMessageBoxes().size(), 1);

    boxes.front()->close();
    QCoreApplication::processEvents();
    refuseCustomerInserts(storePath(), false);
    EXPECT_TRUE(store->save());
    EXPECT_TRUE(visibleMessageBoxes().isEmpty());
    open();
    EXPECT_EQ(store->count<Customer>(), 2);
}
