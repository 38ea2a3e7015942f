// The reports page: its default range, the picker and date pickers, the cards, the
// table or empty state with its badge, and the CSV export and printing with their
// file names and status texts.

#include "ui/AppSection.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/components/DateField.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/MetricCard.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/reports/ReportsView.h"

#include "support/DesktopInput.h"
#include "support/FieldMessageChecks.h"
#include "support/LocaleSwitch.h"
#include "support/ReportFixture.h"
#include "support/TestPlatform.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTableView>

namespace {

// Checks the reports page against the business records and the date range that the report fixture
// supplies. The time is fixed when a view is built, and the default range ends there. Setting a
// date or a report kind on the view takes effect at once, so tests read the cards and the table
// straight afterwards; a change to the stored records reaches the page through queued events and
// needs settle first. Export and print dialogs are answered by the test platform, whose replies
// must be set before the action that opens them.
class ReportsViewTest : public ReportFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the environment is built from the store.
        ReportFixture::SetUp();
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
    }

    // The time is captured by value and stays fixed for the life of the view. Without an argument
    // the view opens at the end of the fixture's range, so a test that needs the whole range only
    // has to set the start.
    std::unique_ptr<ReportsView> makeView(const QDateTime& now = rangeEnd())
    {
        auto view = std::make_unique<ReportsView>(*environment, [now] { return now; });
        view->resize(1000, 800);
        view->show();
        settle();
        return view;
    }

    static void settle()
    {
        QCoreApplication::processEvents();
        // Widgets waiting in deleteLater() may survive plain event processing outside an event
        // loop, so their deletion is sent here. The pass after it handles the events this causes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // The order is orders, revenue, profit, low stock, and the expected lists in the tests rely on
    // it.
    static QStringList cardValues(const ReportsView& view)
    {
        return {view.ordersCard()->value(), view.revenueCard()->value(), view.profitCard()->value(),
                view.lowStockCard()->value()};
    }

    // Reads the display text of each cell from the model and not from the widget, so it works
    // whether or not the table is visible.
    static QList<QStringList> tableTexts(const ReportsView& view)
    {
        QList<QStringList> texts;
        const QAbstractItemModel* model = view.table()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells.append(model->index(row, column).data().toString());
            texts.append(cells);
        }
        return texts;
    }

    TestPlatform platform;
    std::unique_ptr<StudioEnvironment> environment;
};

} // namespace

TEST_F(ReportsViewTest, OpensOnMonthlySalesFromAMonthBeforeNowToNow)
{
    fillBusiness();
    // Noon on the last order's day: that order, dated later the same day, is outside.
    const auto view = makeView(local(4, 15, 12));
    EXPECT_EQ(view->header()->title(), "Reports");
    EXPECT_EQ(view->exportButton()->text(), "Export CSV");
    EXPECT_EQ(view->printButton()->text(), "Print View");
    QStringList offered;
    for (int i = 0; i < view->reportPicker()->count(); ++i)
        offered.append(view->reportPicker()->itemText(i));
    QStringList titles;
    // The picker must offer the kinds in the order of the enumeration. Another test relies on this
    // when it uses a kind's number as the picker index.
    for (ReportKind kind : allCases<ReportKind>())
        titles.append(rawValue(kind));
    EXPECT_EQ(offered, titles);
    EXPECT_EQ(view->reportPicker()->currentText(), "Monthly Sales");
    // One calendar month back with the time of day kept: noon on Apr 15 gives noon on Mar 15.
    EXPECT_EQ(view->startDate(), local(3, 15, 12));
    EXPECT_EQ(view->endDate(), local(4, 15, 12));
    EXPECT_EQ(view->fromPicker()->date(), QDate(2026, 3, 15));
    EXPECT_EQ(view->toPicker()->date(), QDate(2026, 4, 15));
    // The name before any export; exporting replaces it with one made from the report's kind.
    EXPECT_EQ(view->exportFilename(), "craft-report.csv");

    // The refunded April order counts in every order card.
    EXPECT_EQ(cardValues(*view), QStringList({"1", "$80.00", "-$5.00", "3"}));
    EXPECT_EQ(view->reportTitleLabel()->text(), "Monthly Sales Mar 15, 2026 - Apr 15, 2026");
    EXPECT_EQ(view->summaryLabel()->text(), "Sales totals by month.");
    // The row agrees with the revenue card. Over the whole range April has two orders worth
    // $120.00, so the order left out here accounts for $40.00.
    EXPECT_EQ(tableTexts(*view), QList<QStringList>({{"April 2026", "$80.00", "1 orders"}}));
    EXPECT_EQ(view->table()->model()->headerData(0, Qt::Horizontal).toString(), "Label");
    EXPECT_EQ(view->table()->model()->headerData(2, Qt::Horizontal).toString(), "Detail");
    // One row: the word stays "rows", in blue.
    EXPECT_EQ(view->rowsBadge()->text(), "1 rows");
    EXPECT_EQ(view->rowsBadge()->color(), studioColor(StudioColor::blue));
    EXPECT_TRUE(view->table()->isVisible());
    EXPECT_FALSE(view->noRowsState()->isVisible());
    // The label stays hidden until an export or a print has something to say.
    EXPECT_FALSE(view->statusLabel()->isVisible());
}

TEST_F(ReportsViewTest, SwappedDatesGiveTheSameCardsReportAndFileName)
{
    fillBusiness();
    const auto view = makeView();
    view->setSelectedReport(ReportKind::salesByCustomerType);
    view->setStartDate(rangeStart());
    view->setEndDate(rangeEnd());
    // The values and the report are copied before the dates are swapped, so the later checks
    // compare against the earlier state and not against the view itself.
    const QStringList cards = cardValues(*view);
    const BusinessReport inOrder = view->report();
    EXPECT_EQ(cards, QStringList({"5", "$530.50", "$170.00", "3"}));

    view->setStartDate(rangeEnd());
    view->setEndDate(rangeStart());
    // The view keeps the dates as they were set; only the normalized pair puts the earlier one
    // first, and the report is made from that pair.
    EXPECT_EQ(view->normalizedStartDate(), rangeStart());
    EXPECT_EQ(view->normalizedEndDate(), rangeEnd());
    EXPECT_EQ(cardValues(*view), cards);
    EXPECT_EQ(view->report().title, inOrder.title);
    EXPECT_EQ(view->report().rows, inOrder.rows);
    EXPECT_EQ(view->reportTitleLabel()->text(), "Sales by Customer Type Mar 9, 2026 - Apr 15, 2026");
    view->exportCSV(); // cancelled
    // The suggested name is recorded even though the dialog gave no file. It is made from the kind
    // alone, with hyphens for spaces and no dates, so swapping the dates cannot change it.
    EXPECT_EQ(platform.fileDialogs().lastSuggestedName, "Sales-by-Customer-Type-report.csv");
}

TEST_F(ReportsViewTest, PickersChangeTheReportAndDaysKeepTheirTimeOfDay)
{
    fillBusiness();
    const auto view = makeView(local(4, 15, 12, 30));
    // Uses the kind's number as the picker index, which holds because the picker lists the kinds
    // in enumeration order.
    view->reportPicker()->setCurrentIndex(int(ReportKind::turnaroundTime));
    EXPECT_EQ(view->selectedReport(), ReportKind::turnaroundTime);
    EXPECT_EQ(view->rowsBadge()->text(), "1 rows");

    // Picking Mar 9 in "From" moves the day only: 12:30 on Mar 9 leaves the 10:00 order out.
    view->fromPicker()->setDate(QDate(2026, 3, 9));
    EXPECT_EQ(view->startDate(), local(3, 9, 12, 30));
    EXPECT_EQ(view->rowsBadge()->text(), "3 rows");
    view->toPicker()->setDate(QDate(2026, 3, 1)); // now before "From"
    // The end date is kept as picked although it now lies before the start. Only the report's
    // title and figures use the two in order.
    EXPECT_EQ(view->endDate(), local(3, 1, 12, 30));
    // The range runs from 12:30 on Mar 1 to 12:30 on Mar 9, so orders from the morning of Mar 9,
    // shut out a moment ago, are now inside.
    EXPECT_EQ(view->report().title, "Order Turnaround Time Mar 1, 2026 - Mar 9, 2026");
    EXPECT_EQ(view->ordersCard()->value(), "2"); // the two on the morning of Mar 9
    EXPECT_EQ(view->lowStockCard()->value(), "3"); // whatever the dates

    // Shown in the pickers when set by the screen's owner.
    view->setSelectedReport(ReportKind::lowStockInventory);
    EXPECT_EQ(view->reportPicker()->currentText(), "Low-Stock Inventory");
    view->setStartDate(local(1, 2));
    EXPECT_EQ(view->fromPicker()->date(), QDate(2026, 1, 2));
    // The dates now span Jan 2 to Mar 1, yet the report still has three rows, as many as the
    // low-stock card counts.
    EXPECT_EQ(tableTexts(*view).size(), 3);
}

// The range is typed in the locale's short form (where no locale is named, the United
// States one) and read when the owner leaves the field, the day only; a text that is no
// date there keeps the date, and stays with the message under the field.
TEST_F(ReportsViewTest, TheRangeIsTypedInTheLocalesShortFormOrRefusedUnderTheField)
{
    fillBusiness();
    // One locale, set for both ICU and Qt, with a text it must read, a text it must refuse and the
    // exact message for the refusal.
    struct Case {
        const char* icu;
        QLocale qt;
        const char* from;      // read as Mar 9, 2026
        const char* to;        // refused
        const char* message;
    };
    // The refused texts fail in different ways: a month written as a word, a month number of 15,
    // and a date in United States order under a German locale. Only the second gets a message
    // naming the wrong part.
    const Case cases[] = {
        {"en_US", QLocale(QStringLiteral("en_US")), "3/9/26", "Apr 15, 2026",
         "Enter a date as month/day/year, like 12/22/26"},
        {"en_US_POSIX", QLocale::c(), "03/09/2026", "15/4/26",
         "There is no month 15: enter a date as month/day/year, like 12/22/26"},
        {"de_DE", QLocale(QStringLiteral("de_DE")), "9.3.26", "4/15/26",
         "Enter a date as day.month.year, like 22.12.26"},
    };
    // Not used by name: its work is in its constructor and destructor. The destructor also runs
    // when an ASSERT leaves the test in the middle of a case.
    const LocaleSwitch restore;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icu);
        // Must come before the view is built, so that its date fields start out in this locale.
        // For the same reason each case builds its own view.
        LocaleSwitch::set(c.icu, c.qt);
        const auto view = makeView(local(4, 15, 12, 30));
        ASSERT_TRUE(showActive(view.get()));
        view->setSelectedReport(ReportKind::turnaroundTime);

        view->fromPicker()->setFocus(Qt::TabFocusReason);
        // Selects the date already shown, so that the typed text replaces it instead of being
        // added to it.
        view->fromPicker()->selectAll();
        QTest::keyClicks(view->fromPicker(), c.from);
        QTest::keyClick(view->fromPicker(), Qt::Key_Tab);
        // Only the day comes from the text. The time of day stays 12:30, as it does when a date is
        // set through the picker.
        EXPECT_EQ(view->startDate(), local(3, 9, 12, 30));
        EXPECT_EQ(view->rowsBadge()->text(), "3 rows");
        EXPECT_EQ(view->fromPicker()->message(), QString());

        // The Tab that finished the first field must also have moved on to this one.
        ASSERT_TRUE(view->toPicker()->hasFocus());
        view->toPicker()->selectAll();
        QTest::keyClicks(view->toPicker(), c.to);
        // Return has the text read while the focus stays in the field; the Tab further down checks
        // that leaving it changes nothing more.
        QTest::keyClick(view->toPicker(), Qt::Key_Return);
        EXPECT_EQ(view->endDate(), local(4, 15, 12, 30));
        EXPECT_EQ(view->toPicker()->message(), c.message);
        expectMessageUnderField(view->toPicker(), c.to);
        QTest::keyClick(view->toPicker(), Qt::Key_Tab);
        // Leaving the field neither puts the old date back nor clears the text, so the owner can
        // still correct what was typed.
        EXPECT_EQ(view->toPicker()->text(), c.to);
        EXPECT_EQ(view->toPicker()->message(), c.message);
        EXPECT_EQ(view->endDate(), local(4, 15, 12, 30));
        // The range's figures are not worked out from the date the field kept: they read
        // "—", no rows are shown, and the line under the range names the field.
        EXPECT_EQ(view->rowsBadge()->text(), "\u2014");
        EXPECT_FALSE(view->table()->isVisible());
        EXPECT_EQ(view->summaryLabel()->text(), "\u2014");
        EXPECT_EQ(view->reportStoppedLine()->text(), "Not calculated: To");

        // Nor is another report made for it, until the date reads.
        const QString title = view->reportTitleLabel()->text();
        // The new kind is accepted, but no report is made while the end date cannot be read:
        // title, badge and the line naming the field stay as they were.
        view->setSelectedReport(ReportKind::dailySales);
        EXPECT_EQ(view->reportTitleLabel()->text(), title);
        EXPECT_EQ(view->rowsBadge()->text(), "\u2014");
        EXPECT_EQ(view->reportStoppedLine()->text(), "Not calculated: To");
        view->toPicker()->setFocus();
        view->toPicker()->selectAll();
        // The text that the first field accepted is used again, because it is known to read in
        // this locale. Both ends of the range are then Mar 9.
        QTest::keyClicks(view->toPicker(), c.from);
        QTest::keyClick(view->toPicker(), Qt::Key_Return);
        EXPECT_FALSE(view->reportStoppedLine()->isVisible());
        // The title changes only now: the kind chosen while the report was stopped is finally
        // used.
        EXPECT_NE(view->reportTitleLabel()->text(), title);
    }
}

TEST_F(ReportsViewTest, AReportWithoutRowsShowsTheEmptyStateAndAGreyBadge)
{
    fillBusiness();
    const auto view = makeView(local(6, 1)); // May 1 to Jun 1: no orders
    view->setSelectedReport(ReportKind::dailySales);
    EXPECT_EQ(view->rowsBadge()->text(), "0 rows");
    EXPECT_EQ(view->rowsBadge()->color(), secondaryTextColor(view->palette()));
    EXPECT_TRUE(view->noRowsState()->isVisible());
    EXPECT_EQ(view->noRowsState()->title(), "No rows for this report");
    EXPECT_EQ(view->noRowsState()->message(), "Adjust the date range, add orders, or add inventory records.");
    EXPECT_FALSE(view->table()->isVisible());
    // The sales cards drop to zero, but low stock counts materials and ignores the dates.
    EXPECT_EQ(cardValues(*view), QStringList({"0", "$0.00", "$0.00", "3"}));

    // A new order in the range shows at once.
    order("QDV-7", nullptr, local(5, 20), local(5, 25), OrderStatus::new_, PaymentStatus::unpaid, "12", "0", "2",
          {});
    // The new record reaches the page through queued events, so the checks would be too early
    // without this.
    settle();
    EXPECT_EQ(tableTexts(*view), QList<QStringList>({{"May 20, 2026", "$12.00", "1 orders"}}));
    EXPECT_EQ(view->ordersCard()->value(), "1");
    EXPECT_TRUE(view->table()->isVisible());
    EXPECT_FALSE(view->noRowsState()->isVisible());
}

TEST_F(ReportsViewTest, AChangeToAnyRecordAReportReadsShowsAtOnce)
{
    fillBusiness();
    const auto view = makeView();
    view->setStartDate(rangeStart());
    // value(0) gives an empty list when there are no rows, so a missing row fails the comparison
    // instead of reading past the end.
    const auto firstRow = [&] { return tableTexts(*view).value(0); };

    view->setSelectedReport(ReportKind::salesByCustomerType);
    // Makes sure the first row does not already say "Dealership", which would let the check after
    // the change pass for nothing.
    ASSERT_EQ(firstRow().value(0), "Other");
    for (Customer* customer : store->fetch<Customer>())
        customer->setCustomerType(CustomerType::dealership);
    settle();
    EXPECT_EQ(firstRow().value(0), "Dealership") << "customers";

    view->setSelectedReport(ReportKind::salesByProduct);
    // All lines get the same name, so no old product name can remain in the first row, however the
    // rows are sorted.
    for (CustomerOrder* each : orders()) {
        for (OrderLineItem* line : each->lineItems())
            line->setProductNameSnapshot("Aardvark");
    }
    settle();
    EXPECT_EQ(firstRow().value(0), "Aardvark") << "order lines";

    view->setSelectedReport(ReportKind::revenueGoalProgress);
    settings->setMonthlyRevenueGoal(money("1000"));
    settle();
    // The $530.50 is the revenue of the whole range, Mar 9 to Apr 15: $410.50 in March plus
    // $120.00 in April.
    EXPECT_EQ(firstRow().value(2), "$530.50 of $1,000.00.") << "the settings";

    // This material was not counted as low before, so emptying it raises the card from 3 to 4.
    materials().first()->setQuantityOnHand(money("0"));
    settle();
    EXPECT_EQ(view->lowStockCard()->value(), "4") << "materials";
}

TEST_F(ReportsViewTest, ExportWritesTheCsvUnderTheReportsNameAndSaysWhatHappened)
{
    fillBusiness();
    const auto view = makeView();
    view->setStartDate(rangeStart());

    const QString chosen = folder.filePath("march-april.csv");
    // Must be set before the click, which opens the dialog.
    platform.fileDialogs().setNextFileName(chosen);
    view->exportButton()->click();
    EXPECT_EQ(platform.fileDialogs().lastSuggestedName, "Monthly-Sales-report.csv");
    EXPECT_EQ(platform.fileDialogs().lastNameFilter.contains("csv"), true);
    // Opened without text mode, so the bytes are compared as written, line ends included.
    QFile written(chosen);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The header is unquoted and the cells are quoted; lines are joined with a bare newline and
    // none follows the last row. The newer month comes first.
    EXPECT_EQ(written.readAll(), QByteArray("label,value,detail\n\"April 2026\",\"$120.00\",\"2 orders\"\n"
                                            "\"March 2026\",\"$410.50\",\"3 orders\""));
    EXPECT_EQ(view->exportMessage(), "Exported march-april.csv.");
    EXPECT_EQ(view->statusLabel()->text(), "Exported march-april.csv.");
    EXPECT_TRUE(view->statusLabel()->isVisible());

    // Another kind leaves the message; a cancelled dialog adds none.
    view->setSelectedReport(ReportKind::lowStockInventory);
    EXPECT_EQ(view->exportMessage(), "Exported march-april.csv.");
    // No file name means that the owner cancelled the dialog.
    platform.fileDialogs().setNextFileName(std::nullopt);
    view->exportCSV();
    // The name follows the new kind even though the dialog was cancelled, while the message still
    // speaks of the last file written.
    EXPECT_EQ(view->exportFilename(), "Low-Stock-Inventory-report.csv");
    EXPECT_EQ(platform.fileDialogs().lastSuggestedName, "Low-Stock-Inventory-report.csv");
    EXPECT_EQ(view->exportMessage(), "Exported march-april.csv.");

    // A folder that does not exist: the error, with no full stop added.
    platform.fileDialogs().setNextFileName(folder.filePath("missing/low.csv"));
    view->exportCSV();
    EXPECT_TRUE(view->exportMessage().startsWith("Export failed: ")) << view->exportMessage().toStdString();
    // Some reason must follow the prefix; its wording is left open because it is not fixed here.
    EXPECT_GT(view->exportMessage().size(), QString("Export failed: ").size());
    // The exporting state must be cleared after a failed write as well, not just after a
    // successful one.
    EXPECT_FALSE(view->isExporting());

    // The slash, the colon and the spaces each become a hyphen, and runs are not shortened: the
    // colon and space after "Q1" give two.
    EXPECT_EQ(ReportsView::safeFilename("Sales/Q1: by Type"), "Sales-Q1--by-Type");
}

TEST_F(ReportsViewTest, PrintingSendsThePrintableTextUnderTheTitle)
{
    fillBusiness();
    const auto view = makeView();
    view->setStartDate(rangeStart());
    view->setSelectedReport(ReportKind::grossMargin);
    const QString pdf = folder.filePath("report.pdf");
    // Sends the output to a PDF file, so the test needs no printer and can check that something
    // was printed.
    platform.printDialogs().setPdfOutput(pdf);
    view->printButton()->click();
    EXPECT_EQ(platform.printDialogs().dialogCount, 1);
    // The job title is the report's full title with its range, not the shortened name used for
    // files.
    EXPECT_EQ(platform.printDialogs().lastJobTitle, "Gross-Margin Percentage Mar 9, 2026 - Apr 15, 2026");
    EXPECT_GT(QFile(pdf).size(), 0);
    EXPECT_EQ(view->exportMessage(), "Print dialog opened for Gross-Margin Percentage Mar 9, 2026 - Apr 15, 2026.");

    // Whatever the owner does in the dialog.
    platform.printDialogs().setAccept(false);
    view->setSelectedReport(ReportKind::inventoryValue);
    view->printReport();
    // The message is the same when the dialog is refused: it says that the dialog was opened, not
    // that anything was printed.
    EXPECT_EQ(view->exportMessage(), "Print dialog opened for Inventory Value Mar 9, 2026 - Apr 15, 2026.");
}

// The picker gives way on a narrow window; the dates, the badge, the buttons and
// the cards keep their room, and the table its minimum height, the page scrolling.
TEST_F(ReportsViewTest, AtTheWindowsMinimumSizeNothingOverlapsOrIsCut)
{
    fillBusiness();
    MainWindow window(*environment);
    window.show();
    // Read before the reports section is chosen, so the comparison after it shows whether the page
    // raises the window's minimum.
    const QSize minimum = window.layoutMinimumSize();
    // The screen itself, not the stand-in a busy machine may show while orders are sorted.
    window.rootView()->setPreparationMilliseconds(60'000);
    window.rootView()->selectSection(AppSection::reports);
    settle();
    EXPECT_EQ(window.layoutMinimumSize(), minimum); // the page asks for no more room
    window.resize(minimum);
    settle();
    auto* view = qobject_cast<ReportsView*>(window.rootView()->currentScreen());
    ASSERT_NE(view, nullptr);
    view->setStartDate(rangeStart());
    view->setEndDate(rangeEnd());
    view->setSelectedReport(ReportKind::outstandingBalances);
    settle();
    ASSERT_TRUE(view->table()->isVisible());
    // Found by its object name, so renaming the scroll area in the view stops the test at the next
    // check.
    auto* content = view->findChild<QScrollArea*>("reportsScrollArea");
    ASSERT_NE(content, nullptr);
    // A maximum of zero means that there is nothing to scroll to sideways, whether or not a bar is
    // drawn.
    EXPECT_EQ(content->horizontalScrollBar()->maximum(), 0);
    // Gives a widget's rectangle in the coordinates of the scrolled content and not of the window,
    // so parts scrolled out of sight can be compared too.
    const auto place = [&](QWidget* widget) {
        return QRect(widget->mapTo(content->widget(), QPoint(0, 0)), widget->size());
    };
    const QList<QWidget*> parts{view->exportButton(), view->printButton(), view->reportPicker(), view->fromPicker(),
                                view->toPicker(),     view->rowsBadge(),   view->ordersCard(),   view->revenueCard(),
                                view->profitCard(),   view->lowStockCard(), view->table()};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(parts.at(i)->objectName().toStdString() + " " + std::to_string(i));
        const QRect a = place(parts.at(i));
        EXPECT_TRUE(content->widget()->rect().contains(a));
        // A part may sit inside the page and still be squeezed, so its width is also held against
        // the least it asks for.
        EXPECT_GE(parts.at(i)->width(), parts.at(i)->minimumSizeHint().width());
        // Starting at i + 1 compares each pair once: the 11 parts make 55 pairs.
        for (qsizetype j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(a.intersects(place(parts.at(j)))) << "over " << j;
    }
    // The text drawn must equal the full text, so the badge has not been shortened to fit.
    EXPECT_EQ(view->rowsBadge()->displayedText(), view->rowsBadge()->text());
    // The table keeps its height even in the smallest window, since the page can scroll downwards
    // instead.
    EXPECT_GE(view->table()->height(), 340);
}

TEST_F(ReportsViewTest, RowsModelChangesInPlaceAndStaysConsistent)
{
    ReportRowsModel model;
    // Attached before the first rows arrive, so that it sees each change. In this mode an
    // inconsistent model or a wrong signal ends the run at once.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QList<BusinessReportRow> three{{"a", "1", "x"}, {"b", "2", "y"}, {"c", "3", "z"}};
    model.setRows(three);
    EXPECT_EQ(model.rowCount(), 3);
    // The steps cover the ways the list can change: the same length with one cell changed, then
    // shorter, then empty, then filled again from nothing.
    model.setRows({{"a", "1", "x"}, {"b", "9", "y"}, {"c", "3", "z"}});
    EXPECT_EQ(model.index(1, 1).data().toString(), "9");
    model.setRows({{"a", "1", "x"}});
    EXPECT_EQ(model.rowCount(), 1);
    model.setRows({});
    EXPECT_EQ(model.rowCount(), 0);
    model.setRows(three);
    EXPECT_EQ(model.rows(), three);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Value");
}
