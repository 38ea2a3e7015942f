// The studio tools page: its figures on an empty and on a filled store and how they
// follow the store, the library installation with its failures, and the backup export
// with its file name, progress and outcomes.

#include "core/Json.h"
#include "models/templatelibrary/CraftTemplate.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"
#include "services/studiotools/StudioToolsFigures.h"
#include "services/templatelibrary/TemplateLibraryValidator.h"
#include "ui/AppSection.h"
#include "ui/RootView.h"
#include "ui/SaveFailureReporter.h"
#include "ui/StudioStyle.h"
#include "ui/components/InfoRow.h"
#include "ui/components/MetricCard.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/studiotools/StudioToolsView.h"

#include "support/ScreenFixture.h"
#include "support/StoreFaults.h"
#include "support/TemplateLibraryFixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimeZone>

namespace {

class StudioToolsViewTest : public ScreenFixture {
protected:
    std::unique_ptr<StudioToolsView> makeView() { return makeScreen<StudioToolsView>(QSize(1100, 900)); }

    static QStringList cardValues(const StudioToolsView& view)
    {
        QStringList values;
        for (const MetricCard* card : view.metricCards())
            values.append(card->value());
        return values;
    }

    static QString row(const StudioToolsView& view, const char* label)
    {
        const InfoRow* found = view.infoRow(QString::fromLatin1(label));
        return found ? found->value() : QStringLiteral("<no row>");
    }

    InventoryMaterial* addMaterial(const QString& name, const Decimal& onHand, const Decimal& unitCost)
    {
        return store->insert(std::make_unique<InventoryMaterial>(QUuid::createUuid(), name, InventoryCategory::adhesiveVinyl,
                                                                 "", "", "", "", UnitOfMeasure::each, onHand,
                                                                 Decimal(0), unitCost, Decimal(0), Decimal(0), "",
                                                                 std::nullopt, ""));
    }

    CustomerOrder* addOrder(const QString& number, const Decimal& total, const Decimal& deposit, OrderStatus status)
    {
        CustomerOrder* order = store->insert(makeOrder(number, nullptr));
        order->setTotalSale(total);
        order->setDepositAmount(deposit);
        order->setStatus(status);
        return order;
    }

    // The text of every message box on screen, closing each.
    static QStringList takeMessageBoxes()
    {
        QStringList texts;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                texts.append(box->text());
                box->close();
            }
        }
        return texts;
    }
};

// Counts the progress dialogs that show, and keeps the modality of the last.
class ProgressWatcher : public QObject {
public:
    ProgressWatcher() { qApp->installEventFilter(this); }
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }

    int shown = 0;
    Qt::WindowModality modality = Qt::NonModal;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (auto* dialog = qobject_cast<QProgressDialog*>(object)) {
            if (event->type() == QEvent::Show) {
                ++shown;
                modality = dialog->windowModality();
            }
        }
        return false;
    }
};

} // namespace

TEST_F(StudioToolsViewTest, TheSidebarSectionOpensThePage)
{
    RootView root(*environment);
    root.selectSection(AppSection::studioTools);
    auto* page = qobject_cast<StudioToolsView*>(root.currentScreen());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->header()->title(), "Studio Tools");
    EXPECT_EQ(page->header()->subtitle(), "Prepare, verify, back up, and maintain the local craft business workspace.");
    EXPECT_EQ(page->backupButton()->text(), "Backup JSON");
    EXPECT_EQ(page->installButton()->text(), "Install Library");
    EXPECT_EQ(page->exportButton()->text(), "Export Full Backup");
}

TEST_F(StudioToolsViewTest, AnEmptyStoreShowsZerosTheTwoMasterErrorsAndTheFixedChecklist)
{
    const auto view = makeView();
    EXPECT_EQ(cardValues(*view), QStringList({"0", "0", "0/500", "0"}));
    EXPECT_EQ(view->metricCard("Templates")->tint(), studioColor(StudioColor::orange, view->palette()));

    const TemplateValidationReport empty = TemplateLibraryValidator::validateMasterList({});
    const std::pair<const char*, QString> health[] = {
        {"Master templates", "0/500"}, {"Detailed templates", "0"}, {"Generation jobs", "0"},
        {"Awaiting review", "0"},      {"Duplicate flags", "0"},    {"Master errors", QString::number(empty.errors.size())},
        {"Detail errors", "0"},        {"Products", "0"},           {"Inventory materials", "0"},
        {"Inventory value", "$0.00"},  {"Design templates", "0"},   {"AI ideas", "0"},
        {"Detailed library records", "0"}, {"Outstanding balances", "$0.00"}};
    for (const auto& [label, value] : health)
        EXPECT_EQ(row(*view, label), value) << label;
    EXPECT_GT(empty.errors.size(), 2);
    EXPECT_EQ(view->libraryProgress()->value(), 0);
    EXPECT_EQ(view->libraryProgress()->maximum(), 500);

    // Only the first two errors, in orange; no badge.
    EXPECT_EQ(view->verdictLines(),
              QStringList({"Expected exactly 500 master templates; found 0.",
                           "Template numbers must run continuously from 001 through 500."}));
    for (QLabel* line : view->findChildren<QLabel*>("masterError")) {
        if (!line->isHidden()) {
            EXPECT_EQ(line->palette().color(QPalette::WindowText), studioColor(StudioColor::orange, view->palette()));
        }
    }
    EXPECT_TRUE(view->validBadge()->isHidden());

    // Seven required items with the green check, the optional last one with the dashed
    // circle, whatever their completion.
    ASSERT_EQ(view->releaseRows().size(), 8);
    QStringList symbols;
    for (QWidget* releaseRow : view->releaseRows()) {
        auto* symbol = releaseRow->findChild<QLabel*>("releaseSymbol");
        symbols.append(symbol->property("systemImage").toString());
        const QColor tint = symbol->property("tint").value<QColor>();
        EXPECT_EQ(tint, symbols.last() == "checkmark.circle" ? studioColor(StudioColor::green, view->palette())
                                                            : secondaryTextColor(view->palette()));
    }
    EXPECT_EQ(symbols, QStringList({"checkmark.circle", "checkmark.circle", "checkmark.circle", "checkmark.circle",
                                    "checkmark.circle", "checkmark.circle", "checkmark.circle", "circle.dashed"}));
    EXPECT_EQ(view->releaseRows().last()->findChild<QLabel*>("releaseTitle")->text(), "Distribution signing pending");
    EXPECT_TRUE(view->statusLabel()->isHidden());
}

TEST_F(StudioToolsViewTest, FiguresFollowTheStoreAndSumBalancesNeverBelowZero)
{
    const auto view = makeView();
    for (int i = 0; i < 1200; ++i)
        addCustomer(QStringLiteral("Customer %1").arg(i));
    addMaterial("Oak blank", Decimal(10), Decimal::fromCanonicalText("1.25").value());
    addMaterial("Vinyl", Decimal(3), Decimal(2));
    // A deposit above the total adds nothing; a cancelled order owes its full remainder.
    addOrder("A-1", Decimal(100), Decimal(150), OrderStatus::new_);
    addOrder("A-2", Decimal(80), Decimal(0), OrderStatus::cancelled);
    addOrder("A-3", Decimal(50), Decimal(20), OrderStatus::completed);
    settle();

    // Counts as plain digits, never grouped.
    EXPECT_EQ(cardValues(*view), QStringList({"1200", "3", "0/500", "0"}));
    EXPECT_EQ(row(*view, "Inventory materials"), "2");
    EXPECT_EQ(row(*view, "Inventory value"), "$18.50");
    EXPECT_EQ(row(*view, "Outstanding balances"), "$110.00");

    // A change of one order is followed too.
    store->fetch<CustomerOrder>().front()->setDepositAmount(Decimal(40));
    settle();
    EXPECT_EQ(row(*view, "Outstanding balances"), "$170.00");
}

// The figures stay with the store between openings of the page: an unchanged store is
// not counted again, and a change made while the page was closed shows on the next
// opening, equal to a count of the store as it is then.
TEST_F(StudioToolsViewTest, KeptFiguresAreWorkedOutAgainOnlyAfterAChange)
{
    CustomerOrder* first = addOrder("A-1", Decimal(100), Decimal(30), OrderStatus::new_);
    addOrder("A-2", Decimal(50), Decimal(0), OrderStatus::new_);
    addMaterial("Vinyl", Decimal(3), Decimal(2));
    settle();
    const StudioToolsFigures& kept = StudioToolsFigures::of(*store);
    makeView().reset();
    const int sums = kept.orderSums();
    {
        const auto view = makeView();
        EXPECT_EQ(kept.orderSums(), sums);
        EXPECT_EQ(row(*view, "Outstanding balances"), "$120.00");
        EXPECT_EQ(cardValues(*view), QStringList({"0", "2", "0/500", "0"}));
    }

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"an order edited", [&] { first->setDepositAmount(Decimal(0)); }},
        {"an order inserted", [&] { addOrder("A-3", Decimal(200), Decimal(5), OrderStatus::completed); }},
        {"an order deleted", [&] { store->remove(first); }},
        {"a material's stock changed",
         [&] { store->fetch<InventoryMaterial>().front()->setQuantityOnHand(Decimal(7)); }},
        {"a material inserted", [&] { addMaterial("Oak blank", Decimal(10), Decimal::fromCanonicalText("1.25").value()); }},
        {"a customer inserted", [&] { addCustomer(QStringLiteral("Ada")); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        settle();
        const auto view = makeView();
        const QList<CustomerOrder*> orders = store->fetch<CustomerOrder>();
        EXPECT_EQ(row(*view, "Outstanding balances"), outstandingBalances(orders).currencyString()) << what;
        EXPECT_EQ(view->metricCard("Orders")->value(), QString::number(orders.size())) << what;
        EXPECT_EQ(row(*view, "Inventory value"), inventoryValue(store->fetch<InventoryMaterial>()).currencyString())
            << what;
        EXPECT_EQ(view->metricCard("Customers")->value(), QString::number(store->count<Customer>())) << what;
    }
    EXPECT_EQ(row(*makeView(), "Outstanding balances"), "$245.00");
    EXPECT_EQ(row(*makeView(), "Inventory value"), "$26.50");
}

TEST_F(StudioToolsViewTest, InstallLibraryAddsTheLibraryOnceAndSavesIt)
{
    const auto view = makeView();
    view->installButton()->click();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    settle();
    EXPECT_EQ(view->statusMessage(), "Template library is ready.");
    EXPECT_EQ(view->statusLabel()->text(), "Template library is ready.");
    EXPECT_FALSE(view->statusLabel()->isHidden());
    EXPECT_EQ(cardValues(*view), QStringList({"0", "0", "500/500", "0"}));
    EXPECT_EQ(view->metricCard("Templates")->tint(), studioColor(StudioColor::green, view->palette()));
    EXPECT_EQ(row(*view, "Master templates"), "500/500");
    EXPECT_EQ(row(*view, "Master errors"), "0");
    EXPECT_EQ(row(*view, "Detailed templates"), "10");
    EXPECT_EQ(row(*view, "Detailed library records"), "10");
    EXPECT_EQ(row(*view, "Detail errors"), "0");
    EXPECT_EQ(view->libraryProgress()->value(), 500);
    EXPECT_TRUE(view->verdictLines().isEmpty());
    EXPECT_FALSE(view->validBadge()->isHidden());
    EXPECT_EQ(view->validBadge()->text(), "Master library valid");
    EXPECT_FALSE(store->hasChanges());

    view->seedTemplateLibrary();
    EXPECT_FALSE(store->hasChanges());
    EXPECT_EQ(view->statusMessage(), "Template library is ready.");

    reopenEmpty();
    EXPECT_EQ(store->count<TemplateCategoryRecord>(), 10);
    EXPECT_EQ(store->count<TemplateMasterRecord>(), 500);
    EXPECT_EQ(store->count<CraftTemplate>(), 10);
}

TEST_F(StudioToolsViewTest, AFailedSaveSaysSoKeepsTheRowsAndASecondPressAddsNothing)
{
    SaveFailureReporter reporter(*store);
    const auto view = makeView();
    auto busy = std::make_unique<WriteLockHolder>(storePath());

    view->seedTemplateLibrary();
    EXPECT_TRUE(view->statusMessage().startsWith("Template library could not be saved: "))
        << view->statusMessage().toStdString();
    EXPECT_EQ(view->statusMessage(), "Template library could not be saved: " + store->lastSaveError());
    const QStringList reported = takeMessageBoxes();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported.front().contains("database is locked")) << reported.front().toStdString();

    // The unsaved rows count: a second press inserts nothing.
    view->seedTemplateLibrary();
    takeMessageBoxes();
    EXPECT_EQ(store->count<TemplateMasterRecord>(), 500);
    EXPECT_EQ(store->count<CraftTemplate>(), 10);
    EXPECT_EQ(store->count<TemplateCategoryRecord>(), 10);

    busy.reset();
    view->seedTemplateLibrary();
    EXPECT_EQ(view->statusMessage(), "Template library is ready.");
    reopenEmpty();
    EXPECT_EQ(store->count<TemplateMasterRecord>(), 500);
    EXPECT_EQ(store->count<CraftTemplate>(), 10);
}

TEST_F(StudioToolsViewTest, ARefusedInsertIsReportedAndTheRestIsSaved)
{
    // A detailed template of the owner's that is no master template but holds the first
    // sample's identifier: the store refuses that sample.
    auto own = makeDetailedTemplate(DetailedCraftTemplateContent{}, "KWLX-001");
    own->setIsMasterTemplate(false);
    store->insert(std::move(own));
    ASSERT_TRUE(store->save());
    const auto view = makeView();

    view->seedTemplateLibrary();
    EXPECT_TRUE(view->statusMessage().startsWith("Template library could not be saved: "))
        << view->statusMessage().toStdString();
    EXPECT_TRUE(view->statusMessage().contains("KWLX-001")) << view->statusMessage().toStdString();
    reopenEmpty();
    EXPECT_EQ(store->count<TemplateMasterRecord>(), 500);
    EXPECT_EQ(store->count<TemplateCategoryRecord>(), 10);
}

TEST_F(StudioToolsViewTest, OneMasterErrorShowsOneLine)
{
    const auto view = makeView();
    view->seedTemplateLibrary();
    settle();
    store->fetch<TemplateMasterRecord>().front()->setTemplateNumber(501);
    settle();
    EXPECT_EQ(row(*view, "Master errors"), "1");
    EXPECT_EQ(view->verdictLines(), QStringList({"Template numbers must run continuously from 001 through 500."}));
    EXPECT_TRUE(view->validBadge()->isHidden());
    EXPECT_EQ(view->metricCard("Templates")->value(), "500/500");
}

TEST_F(StudioToolsViewTest, ExportOutcomes)
{
    addCustomer("zed");
    addCustomer("Ada");
    addCustomer("bea");
    QFile blocker(folder.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    struct Case {
        const char* name;
        std::optional<QString> chosen;
        QString message; // empty: the message before stays
    };
    const Case cases[] = {
        {"written under the name the owner chose", folder.filePath("my backup.json"),
         "Exported backup to my backup.json."},
        {"cancelled", std::nullopt, QString()},
        // A path below a regular file cannot be written, also not by root.
        {"unwritable folder", folder.filePath("not-a-folder/backup.json"), "Backup export failed: "},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto view = makeView();
        view->seedTemplateLibrary();
        const QString before = view->statusMessage();
        platform.fileDialogs().setNextFileName(test.chosen);
        const int dialogs = platform.fileDialogs().saveDialogCount;
        view->exportBackup();
        EXPECT_EQ(platform.fileDialogs().saveDialogCount, dialogs + 1);
        EXPECT_EQ(platform.fileDialogs().lastSuggestedName, "thistlemarch-pro-backup-2026-05-04.json");
        EXPECT_TRUE(platform.fileDialogs().lastNameFilter.contains("json"));
        EXPECT_FALSE(view->isExporting());
        if (test.message.isEmpty()) {
            EXPECT_EQ(view->statusMessage(), before);
        } else {
            EXPECT_TRUE(view->statusMessage().startsWith(test.message)) << view->statusMessage().toStdString();
        }
        if (test.message.startsWith("Backup export failed")) {
            EXPECT_GT(view->statusMessage().size(), test.message.size());
        }
    }

    // The written file is the backup of the store, its customers by name.
    QFile written(folder.filePath("my backup.json"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const std::optional<JsonValue> document = Json::parse(written.readAll());
    ASSERT_TRUE(document && document->isObject());
    QStringList names;
    for (const JsonValue& customer : document->member(u"customers")->items())
        names.append(customer.stringMember(u"name").value_or("?"));
    EXPECT_EQ(names, QStringList({"Ada", "bea", "zed"}));
    EXPECT_EQ(document->member(u"templateMasterCount")->toInteger(), 500);
    EXPECT_FALSE(QFile::exists(folder.filePath("not-a-folder/backup.json")));
}

TEST_F(StudioToolsViewTest, TheFileIsNamedAfterTheDateInUtc)
{
    const std::pair<QDateTime, const char*> cases[] = {
        // Late in the evening behind UTC: already the next day there.
        {QDateTime(QDate(2026, 12, 13), QTime(23, 30), QTimeZone(-5 * 3600)), "thistlemarch-pro-backup-2026-12-14.json"},
        // Early in the morning ahead of UTC: still the day before there.
        {QDateTime(QDate(2026, 12, 14), QTime(1, 30), QTimeZone(9 * 3600)), "thistlemarch-pro-backup-2026-12-13.json"},
    };
    const auto view = makeView();
    EXPECT_EQ(view->exportFilename(), "thistlemarch-pro-backup.json");
    for (const auto& [moment, name] : cases) {
        view->now = [moment = moment] { return moment; };
        view->exportBackup();
        EXPECT_EQ(platform.fileDialogs().lastSuggestedName, name);
        EXPECT_EQ(view->exportFilename(), name);
    }
}

TEST_F(StudioToolsViewTest, BothBackupButtonsOfferTheSameFile)
{
    const auto view = makeView();
    view->backupButton()->click();
    EXPECT_EQ(platform.fileDialogs().saveDialogCount, 1);
    const QString header = platform.fileDialogs().lastSuggestedName;
    view->exportButton()->click();
    EXPECT_EQ(platform.fileDialogs().saveDialogCount, 2);
    EXPECT_EQ(platform.fileDialogs().lastSuggestedName, header);
    EXPECT_EQ(header, "thistlemarch-pro-backup-2026-05-04.json");
}

TEST_F(StudioToolsViewTest, TextThatCannotBeUtf8IsAFailureWithoutADialog)
{
    addCustomer(QStringLiteral("Ada ") + QChar(0xD800));
    const auto view = makeView();
    view->exportBackup();
    EXPECT_EQ(view->statusMessage(), "Backup export failed: The text could not be encoded as UTF-8.");
    EXPECT_EQ(platform.fileDialogs().saveDialogCount, 0);
    EXPECT_EQ(view->exportFilename(), "thistlemarch-pro-backup.json");
    EXPECT_FALSE(view->isExporting());
}

TEST_F(StudioToolsViewTest, ASlowBackupShowsAWindowModalProgressDialog)
{
    const auto view = makeView();
    {
        // A small store is done long before the dialog's delay.
        ProgressWatcher watcher;
        view->exportBackup();
        EXPECT_EQ(watcher.shown, 0);
    }
    ProgressWatcher watcher;
    view->progressDelayMilliseconds = 0;
    view->exportBackup();
    EXPECT_EQ(watcher.shown, 1);
    EXPECT_EQ(watcher.modality, Qt::WindowModal);
    EXPECT_EQ(platform.fileDialogs().saveDialogCount, 2);
    EXPECT_TRUE(view->findChildren<QProgressDialog*>().isEmpty());
}
