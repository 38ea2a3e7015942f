// The settings screen: default records, the business form and the AI settings panel.

#include "models/AIConfiguration.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/components/DecimalField.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FadingNotice.h"
#include "ui/components/FieldMessage.h"
#include "ui/components/FormSection.h"
#include "ui/components/InfoRow.h"
#include "ui/components/PageHeader.h"
#include "ui/screens/orders/OrderEditorView.h"
#include "ui/screens/settings/SettingsView.h"

#include "support/DesktopInput.h"
#include "support/FieldMessageChecks.h"
#include "support/LocaleSwitch.h"
#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>


#include <set>

namespace {

// Drives a real settings screen against a store prepared by the base fixture and checks both
// sides: what the widgets show and what the records hold. A test builds a view, changes a record
// or works a control, calls settle() so that the screen catches up with the store, and then
// compares. The view reads its time from the fixture's clock, so a test sets the clock before an
// action and can tell from a record's stamps whether that action touched it. Views are locals of
// the tests, so they are gone before the store and environment they use.
class SettingsViewTest : public StoreFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run before the environment is built, because the environment is
        // handed the store by dereferencing the fixture's pointer.
        StoreFixture::SetUp();
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
    }

    std::unique_ptr<SettingsView> makeView()
    {
        auto view = std::make_unique<SettingsView>(*environment);
        // The lambda captures the fixture, not the time, so clock is read anew at each call:
        // assigning clock in a test moves the time of a view that already exists. The view must
        // therefore not outlive the fixture.
        view->now = [this] { return clock; };
        return view;
    }

    // A screen with both default records, as after the first press.
    std::unique_ptr<SettingsView> makeViewWithDefaults()
    {
        auto view = makeView();
        // Calls the view's method directly instead of pressing the button. The records get the
        // clock's starting time as their stamps, which later tests rely on when they move the
        // clock and look for a change. Without settle() the caller could still find the empty
        // states in place of the form and panel.
        view->createDefaults();
        settle();
        return view;
    }

    // Looks the record up again at each call and dereferences the result unchecked, so a test may
    // use it only while such a record exists. The reference is to the store's own object: setting
    // a value through it acts as another writer beside the form.
    AIConfiguration& configuration() { return *store->first<AIConfiguration>(); }
    BusinessSettings& settings() { return *store->first<BusinessSettings>(); }

    // Lets the store announce the turn's changes, as the event loop does.
    static void settle()
    {
        // The order matters. The first call delivers the pending notices, in which the screen may
        // drop widgets with deleteLater(); Qt does not carry out those deletions in a plain
        // processEvents() call from outside an event loop, so the second call forces them.
        // Otherwise dropped widgets could still turn up in findChildren().
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Replaces the field's whole text in one edit, as pasting over a selection does.
    static void typeOver(QLineEdit* field, const QString& text)
    {
        // Uses insert() over a selection because Qt does not treat setText() as an edit and emits
        // no textEdited for it. The text arrives whole, so no partial value such as the 7 of "750"
        // is ever offered to the record. An empty text simply clears the field.
        field->selectAll();
        field->insert(text);
    }

    // Chooses an option as the owner does from the pop-up.
    static void choose(QComboBox* picker, const QString& option)
    {
        // findText() gives -1 for an option that is not listed. The assertion then leaves this
        // helper before an index of -1 could clear the selection, but it does not end the calling
        // test, which goes on with the failure recorded.
        const int index = picker->findText(option);
        ASSERT_GE(index, 0) << option.toStdString();
        picker->setCurrentIndex(index);
        // Qt emits activated for a choice made by the user and not for setCurrentIndex(), so the
        // signal is sent by hand to complete the imitation of a pop-up choice.
        emit picker->activated(index);
    }

    BusinessSettings* addSettings(const QString& name)
    {
        // Puts a record into the store without going through the screen. Its stamps lie in 2025,
        // well before the fixture's clock, so a test can tell a record that was left alone from
        // one that was created or stamped by the view. The returned pointer is to the object the
        // store keeps.
        return store->insert(std::make_unique<BusinessSettings>(
            QUuid::createUuid(), name, "Owner", std::nullopt, "", "", "", "", Decimal(7), Decimal(30), Decimal(15),
            Decimal(45), Decimal(40), Decimal(9000), Decimal(3000), "ABC", MeasurementUnit::centimeters,
            std::nullopt, true, std::nullopt, at("2025-01-01T08:00:00Z"), at("2025-01-01T08:00:00Z")));
    }

    AIConfiguration* addConfiguration()
    {
        // The counterpart for the AI record, again with 2025 stamps. The status "Earlier" and the
        // model "gpt-5.6-luna" differ from the defaults, so an overwritten record would be
        // noticed.
        return store->insert(std::make_unique<AIConfiguration>(
            QUuid::createUuid(), true, AIEndpointMode::singleOwnerKeychain, "https://ai.example", "gpt-5.6-luna",
            Decimal(99), std::int64_t(7), std::int64_t(8), Decimal(1), "2025-01", std::int64_t(2), std::int64_t(3),
            std::int64_t(4), Decimal(5), true, std::nullopt, "Earlier", at("2025-01-01T08:00:00Z"),
            at("2025-01-01T08:00:00Z")));
    }

    // Declared before the environment that is given it: members are destroyed in reverse order, so
    // the environment goes first.
    TestPlatform platform;
    std::unique_ptr<StudioEnvironment> environment;
    // The middle of a month is chosen with effect: no time zone can move this moment out of March,
    // so the month identifier derived from it is "2026-03" wherever the tests run.
    QDateTime clock = at("2026-03-15T12:00:00Z");
};

} // namespace

// ---------------------------------------------------------------------------
// Default records

TEST_F(SettingsViewTest, AnEmptyStoreShowsBothEmptyStatesAndOnePressCreatesOneRecordOfEach)
{
    auto view = makeView();
    view->show();
    EXPECT_EQ(view->header()->title(), "Settings");
    EXPECT_EQ(view->header()->subtitle(), "Business defaults, pricing assumptions, goals, and local backup choices.");
    // Asserted rather than expected, since the next lines dereference the pointer; the same holds
    // for the other pointer checks that are followed by a use.
    ASSERT_NE(view->settingsEmptyState(), nullptr);
    EXPECT_EQ(view->settingsEmptyState()->title(), "No settings record yet");
    EXPECT_EQ(view->settingsEmptyState()->message(),
              "Create defaults to prepare monthly goals, pricing defaults, order numbering, and backup preferences.");
    ASSERT_NE(view->aiEmptyState(), nullptr);
    EXPECT_EQ(view->aiEmptyState()->title(), "No AI settings yet");
    EXPECT_EQ(view->aiEmptyState()->message(),
              "Create defaults to prepare the secure AI Project Builder configuration.");
    EXPECT_EQ(view->settingsForm(), nullptr);
    EXPECT_EQ(view->aiPanel(), nullptr);
    EXPECT_EQ(view->actionButton()->text(), "Create Defaults");
    EXPECT_EQ(view->actionButton()->toolTip(), "Create default local settings.");

    // Sends a real press and release to the button, so the connection from the button to the
    // creation of the records is covered, not just the method behind it.
    QTest::mouseClick(view->actionButton(), Qt::LeftButton);
    settle();

    ASSERT_EQ(store->count<BusinessSettings>(), 1);
    ASSERT_EQ(store->count<AIConfiguration>(), 1);
    const BusinessSettings& s = settings();
    EXPECT_FALSE(s.id().isNull());
    EXPECT_EQ(s.businessName(), "Thistlemarch Pro");
    EXPECT_EQ(s.ownerName(), "");
    EXPECT_FALSE(s.businessLogoBookmark().has_value());
    EXPECT_EQ(s.email(), "");
    EXPECT_EQ(s.phone(), "");
    EXPECT_EQ(s.address(), "");
    EXPECT_EQ(s.website(), "");
    // Decimals are compared through toString(), which gives the plain number without currency
    // sign, grouping or padding: a rate of zero reads "0" here although a money field would show
    // it as "$0.00".
    EXPECT_EQ(s.salesTaxRate().toString(), "0");
    EXPECT_EQ(s.defaultLaborRate().toString(), "25");
    EXPECT_EQ(s.defaultOverheadPercentage().toString(), "10");
    EXPECT_EQ(s.defaultProfitMarginPercentage().toString(), "60");
    EXPECT_EQ(s.defaultDepositPercentage().toString(), "50");
    EXPECT_EQ(s.monthlyRevenueGoal().toString(), "12000");
    EXPECT_EQ(s.monthlyProfitGoal().toString(), "6000");
    EXPECT_EQ(s.orderNumberPrefix(), "QDV");
    EXPECT_EQ(s.measurementUnitRawValue(), "Inches");
    EXPECT_FALSE(s.defaultExportFolderBookmark().has_value());
    EXPECT_FALSE(s.automaticBackupsEnabled());
    EXPECT_FALSE(s.backupFolderBookmark().has_value());
    // Exact equality is possible because the view takes its time from the fixture's clock, which
    // stands still during the press. Both stamps of a new record are the same moment.
    EXPECT_EQ(s.createdAt(), clock);
    EXPECT_EQ(s.updatedAt(), clock);

    const AIConfiguration& c = configuration();
    EXPECT_FALSE(c.id().isNull());
    EXPECT_FALSE(c.isEnabled());
    EXPECT_EQ(c.endpointModeRawValue(), "Owner-Controlled Backend");
    EXPECT_EQ(c.backendServiceURL(), "");
    EXPECT_EQ(c.selectedModel(), "gpt-5.6");
    EXPECT_EQ(c.monthlyBudget().toString(), "25");
    EXPECT_EQ(c.monthlyRequestLimit(), 500);
    EXPECT_EQ(c.monthlyTokenLimit(), 1000000);
    EXPECT_EQ(c.estimatedAverageCostPerRequest().toString(), "0.05");
    // Derived from the clock, 2026-03-15, as year and month. This text marks the month to which
    // the usage counters below belong.
    EXPECT_EQ(c.currentMonthIdentifier(), "2026-03");
    EXPECT_EQ(c.currentMonthRequestCount(), 0);
    EXPECT_EQ(c.currentMonthInputTokens(), 0);
    EXPECT_EQ(c.currentMonthOutputTokens(), 0);
    EXPECT_EQ(c.estimatedMonthCost().toString(), "0");
    EXPECT_FALSE(c.singleOwnerModeEnabled());
    EXPECT_FALSE(c.lastConnectionTestAt().has_value());
    EXPECT_EQ(c.lastConnectionStatus(), "Not connected");
    EXPECT_EQ(c.createdAt(), clock);
    EXPECT_EQ(c.updatedAt(), clock);

    EXPECT_EQ(view->settingsEmptyState(), nullptr);
    EXPECT_EQ(view->aiEmptyState(), nullptr);
    ASSERT_NE(view->settingsForm(), nullptr);
    ASSERT_NE(view->aiPanel(), nullptr);
    // Compares addresses, not values: the form and the panel must work on the store's own records.
    // With a copy the texts would look right, but edits would never reach the store.
    EXPECT_EQ(&view->settingsForm()->settings(), &s);
    EXPECT_EQ(&view->aiPanel()->configuration(), &c);
    EXPECT_EQ(view->actionButton()->text(), "Save");
    EXPECT_EQ(view->actionButton()->toolTip(), "Setting changes are saved to the store on this computer automatically.");

    // The records persist through the autosave, with no explicit save.
    EXPECT_TRUE(store->hasChanges());
}

TEST_F(SettingsViewTest, WithOnlyTheSettingsRecordAPressCreatesTheAIConfiguration)
{
    // The record is in the store before the view is built, so the form must be there from the
    // start, with no settle() in between.
    BusinessSettings* existing = addSettings("Kept");
    auto view = makeView();
    EXPECT_EQ(view->actionButton()->text(), "Create Defaults");
    EXPECT_NE(view->settingsForm(), nullptr);
    EXPECT_NE(view->aiEmptyState(), nullptr);

    view->actionButton()->click();
    settle();
    EXPECT_EQ(store->count<BusinessSettings>(), 1);
    // The same address, the kept name and the 2025 stamp together show that creating defaults
    // fills in the missing record alone and neither replaces nor restamps the one that exists.
    EXPECT_EQ(store->first<BusinessSettings>(), existing);
    EXPECT_EQ(existing->businessName(), "Kept");
    EXPECT_EQ(existing->updatedAt(), at("2025-01-01T08:00:00Z"));
    ASSERT_EQ(store->count<AIConfiguration>(), 1);
    EXPECT_EQ(configuration().selectedModel(), "gpt-5.6");
    EXPECT_EQ(view->actionButton()->text(), "Save");
}

TEST_F(SettingsViewTest, WithOnlyTheAIConfigurationAPressCreatesTheSettingsRecord)
{
    AIConfiguration* existing = addConfiguration();
    auto view = makeView();
    // Asks the view for the title and help text directly, where the previous test read them from
    // the button. The title stays "Create Defaults" as long as either of the two records is
    // missing, whichever it is.
    EXPECT_EQ(view->actionTitle(), "Create Defaults");
    EXPECT_EQ(view->actionHelp(), "Create default local settings.");
    EXPECT_NE(view->settingsEmptyState(), nullptr);
    EXPECT_NE(view->aiPanel(), nullptr);

    view->actionButton()->click();
    settle();
    EXPECT_EQ(store->count<AIConfiguration>(), 1);
    EXPECT_EQ(store->first<AIConfiguration>(), existing);
    EXPECT_EQ(existing->lastConnectionStatus(), "Earlier");
    // The clock stands in 2026, so a stamp still in 2025 means the press did not write to this
    // record.
    EXPECT_EQ(existing->updatedAt(), at("2025-01-01T08:00:00Z"));
    ASSERT_EQ(store->count<BusinessSettings>(), 1);
    EXPECT_EQ(settings().businessName(), "Thistlemarch Pro");
    EXPECT_EQ(view->actionTitle(), "Save");
}

TEST_F(SettingsViewTest, SaveChangesNothing)
{
    auto view = makeViewWithDefaults();
    // Writes the two new records first, so that nothing is pending when the button is pressed and
    // the press is tried on an unchanged store.
    ASSERT_TRUE(store->save());
    // Both pointers are taken before the press and compared after settle(), so a form or panel
    // swapped during the following turn would be noticed as well as one swapped in the click
    // itself.
    SettingsSummaryView* form = view->settingsForm();
    AISettingsSummaryView* panel = view->aiPanel();

    clock = at("2026-04-02T09:00:00Z");
    ASSERT_EQ(view->actionButton()->text(), "Save");
    view->actionButton()->click();
    settle();
    EXPECT_FALSE(store->hasChanges());
    EXPECT_EQ(store->count<BusinessSettings>(), 1);
    EXPECT_EQ(store->count<AIConfiguration>(), 1);
    EXPECT_EQ(view->settingsForm(), form) << "the form is not rebuilt";
    EXPECT_EQ(view->aiPanel(), panel);
}

// ---------------------------------------------------------------------------
// Business form

TEST_F(SettingsViewTest, TheDefaultRecordShowsItsGoalsAsCurrencyAndTheMarginAsPercent)
{
    auto view = makeViewWithDefaults();
    SettingsSummaryView* form = view->settingsForm();
    EXPECT_EQ(form->businessNameField()->text(), "Thistlemarch Pro");
    EXPECT_EQ(form->ownerNameField()->text(), "");
    EXPECT_EQ(form->orderPrefixField()->text(), "QDV");
    EXPECT_EQ(form->orderPrefixField()->width(), 120);
    EXPECT_EQ(form->measurementUnitPicker()->currentText(), "Inches");
    // The whole list is gathered and compared at once, which fixes the order of the units as well
    // as their presence.
    QStringList units;
    for (int i = 0; i < form->measurementUnitPicker()->count(); ++i)
        units << form->measurementUnitPicker()->itemText(i);
    EXPECT_EQ(units, (QStringList{"Inches", "Millimeters", "Centimeters"}));
    // The record holds 12000; the currency sign, grouping and two decimals are added by the field
    // for display. The percentages further down are shown as bare numbers, so a margin of 60 reads
    // "60".
    EXPECT_EQ(form->revenueGoalRow()->field()->text(), "$12,000.00");
    EXPECT_EQ(form->profitGoalRow()->field()->text(), "$6,000.00");
    EXPECT_EQ(form->laborRateRow()->field()->text(), "$25.00");
    EXPECT_EQ(form->profitMarginRow()->field()->text(), "60");
    EXPECT_EQ(form->salesTaxRow()->field()->text(), "0");
    EXPECT_EQ(form->overheadRow()->field()->text(), "10");
    EXPECT_FALSE(form->automaticBackupsToggle()->isChecked());
}

// Nothing reads the deposit percentage (a new order starts with no deposit), so the form
// offers no field for it; the record keeps its value.
TEST_F(SettingsViewTest, TheFormOffersNoDefaultDepositAndTheRecordKeepsIt)
{
    auto view = makeViewWithDefaults();
    QStringList labels;
    for (const QLabel* label : view->settingsForm()->findChildren<QLabel*>())
        labels << label->text();
    // Guards the next check: finding a label that must exist proves that the search reaches the
    // form's labels, so the absence of "Default deposit" means something.
    EXPECT_TRUE(labels.contains("Default overhead"));
    EXPECT_FALSE(labels.contains("Default deposit"));
    EXPECT_EQ(view->settingsForm()->findChild<QLineEdit*>("depositField"), nullptr);
    // Types into every number row the form has. The value 7 is acceptable to each of them, being
    // zero or more and below the margin's limit of 100, so if any row were wired to the deposit,
    // the 50 checked at the end would have become 7.
    for (SettingsNumberRow* row : view->settingsForm()->findChildren<SettingsNumberRow*>()) {
        row->field()->setFocus();
        typeOver(row->field(), "7");
        QTest::keyClick(row->field(), Qt::Key_Return);
    }
    EXPECT_EQ(settings().defaultDepositPercentage().toString(), "50");
}

// A refused number says why right under its own field, and the rows below move down to
// make room for it rather than being drawn over; the message stays when the owner
// leaves the field, and mending the text gives the room back.
TEST_F(SettingsViewTest, ARefusalSitsUnderItsFieldAndMovesTheRowsBelowDown)
{
    auto view = makeViewWithDefaults();
    view->resize(1100, 1400);
    // Positions and keyboard focus mean something only in a window that is shown and active, and
    // this test measures the first and moves the second with Tab.
    ASSERT_TRUE(showActive(view.get()));
    SettingsSummaryView* form = view->settingsForm();
    // Pairs a row with a text it must refuse and with the control directly beneath it, whose
    // position shows whether room was made. The last number row has no number row below it, so it
    // uses the backups toggle.
    struct Case {
        const char* name;
        SettingsNumberRow* row;
        const char* typed;
        QWidget* below; // the next row's control
    };
    // The texts cover different grounds for refusal: a negative number, a word, a decimal comma
    // under a locale that uses a point, a margin at its limit of 100, and a text with two points.
    const Case cases[] = {
        {"Monthly revenue goal", form->revenueGoalRow(), "-5", form->profitGoalRow()->field()},
        {"Monthly profit goal", form->profitGoalRow(), "lots", form->laborRateRow()->field()},
        {"Default labor rate", form->laborRateRow(), "25,5", form->profitMarginRow()->field()},
        {"Default profit margin", form->profitMarginRow(), "100", form->salesTaxRow()->field()},
        {"Sales tax rate", form->salesTaxRow(), "-1", form->overheadRow()->field()},
        {"Default overhead", form->overheadRow(), "1.2.3", form->automaticBackupsToggle()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the widget's top edge in window coordinates at the moment of the call. Positions
        // relative to the parent would not do, because a row can move while its control stays
        // where it was inside the row.
        const auto top = [](const QWidget* widget) { return widget->mapTo(widget->window(), QPoint(0, 0)).y(); };
        // Measured while no message is showing. Each pass ends with its message cleared, so the
        // next pass also starts from the undisturbed layout.
        const int belowBefore = top(c.below);
        retypeField(c.row->field(), QString::fromLatin1(c.typed));
        // Qt lays widgets out in response to posted events, so a new message does not move
        // anything until those have been handled. Measuring without this step would read the old
        // positions.
        settleLayouts();
        ASSERT_FALSE(c.row->message().isEmpty());
        expectMessageUnderField(c.row->field(), c.name);
        const QLabel* message = FieldMessage::label(c.row->field());
        // The move must be at least the message's own height: with a message 16 pixels high, a
        // control that stood at 300 has to be at 316 or lower. Spacing may add to it, hence no
        // exact number.
        EXPECT_GE(top(c.below) - belowBefore, message->height()) << "the next row moved down";
        QTest::keyClick(c.row->field(), Qt::Key_Tab);
        settleLayouts();
        EXPECT_EQ(c.row->field()->text(), QString::fromLatin1(c.typed)) << "the refused text stays to be mended";
        EXPECT_FALSE(c.row->message().isEmpty());
        expectMessageUnderField(c.row->field(), std::string(c.name) + " after Tab");
        // The value 5 is acceptable to all six rows, the margin included, so one text serves to
        // mend every case.
        retypeField(c.row->field(), QStringLiteral("5"));
        QTest::keyClick(c.row->field(), Qt::Key_Tab);
        settleLayouts();
        EXPECT_EQ(c.row->message(), "");
        EXPECT_EQ(top(c.below), belowBefore) << "the room is given back";
    }
}

// Each number of the Defaults section as the owner types it: stored as read, or
// refused with a message beside the field while the record keeps its value.
TEST_F(SettingsViewTest, DefaultNumbersAreStoredAsTypedOrRefusedWithAMessage)
{
    using Row = SettingsNumberRow* (SettingsSummaryView::*)() const;
    using Field = const Decimal& (BusinessSettings::*)() const;
    // The two member pointers let one loop work on any of the fields: row finds the widget on the
    // form and stored reads the matching value of the record. The flag money selects the display
    // format and the wording for negative numbers; margin marks the one field with an upper limit.
    struct FieldCase {
        const char* name;
        Row row;
        Field stored;
        bool money;
        bool margin;
    };
    const FieldCase fields[] = {
        {"Monthly revenue goal", &SettingsSummaryView::revenueGoalRow, &BusinessSettings::monthlyRevenueGoal, true, false},
        {"Monthly profit goal", &SettingsSummaryView::profitGoalRow, &BusinessSettings::monthlyProfitGoal, true, false},
        {"Default labor rate", &SettingsSummaryView::laborRateRow, &BusinessSettings::defaultLaborRate, true, false},
        {"Default profit margin", &SettingsSummaryView::profitMarginRow,
         &BusinessSettings::defaultProfitMarginPercentage, false, true},
        {"Sales tax rate", &SettingsSummaryView::salesTaxRow, &BusinessSettings::salesTaxRate, false, false},
        {"Default overhead", &SettingsSummaryView::overheadRow, &BusinessSettings::defaultOverheadPercentage, false,
         false},
    };
    enum class Refused { no, negative, unreadable };
    // stores is the accepted value in canonical form, with a point whatever the locale, and is
    // null for a refused text. It is therefore read only in the branch where the text was taken.
    struct TextCase {
        const char* locale; // Qt and ICU
        const char* typed;
        const char* stores; // when taken
        Refused refused;
    };
    // Six fields times these ten texts give sixty combinations. The same text can change sides
    // with the locale: "8,25" is refused under en_US and stored as 8.25 under de_DE, while "8.25"
    // does the reverse.
    const TextCase texts[] = {
        {"en_US", "8.25", "8.25", Refused::no},
        {"en_US", "0", "0", Refused::no},
        {"en_US", "100", "100", Refused::no}, // but not as a margin
        {"en_US", "-3", nullptr, Refused::negative},
        {"en_US", "eight", nullptr, Refused::unreadable},
        {"en_US", "8,25", nullptr, Refused::unreadable},
        {"de_DE", "8,25", "8.25", Refused::no},
        {"de_DE", "-1,5", nullptr, Refused::negative},
        {"de_DE", "8.25", nullptr, Refused::unreadable}, // a point is not a decimal point here
        {"de_DE", "acht", nullptr, Refused::unreadable},
    };
    auto view = makeViewWithDefaults();
    SettingsSummaryView* form = view->settingsForm();
    LocaleSwitch locale;
    for (const FieldCase& f : fields) {
        for (const TextCase& t : texts) {
            SCOPED_TRACE(std::string(f.name) + " / " + t.locale + " / \"" + t.typed + "\"");
            // The form was built before the switch, so a row has to ask for the locale when it
            // reads a text; one that remembered the locale of its construction would fail the
            // de_DE cases.
            LocaleSwitch::set(t.locale);
            const auto format = f.money ? DecimalField::Format::currency : DecimalField::Format::plain;
            SettingsNumberRow* row = (form->*f.row)();
            // Must be a copy. The getter returns a reference into the record, and a reference kept
            // here would follow any change, so the later comparison with before could never fail.
            const Decimal before = (settings().*f.stored)();
            // The text "100" is good for the other five fields but not for the margin, which must
            // stay below 100, so this one combination is sent to the refusal branch despite what
            // its table entry says.
            const bool refusedMargin = f.margin && std::string(t.typed) == "100";
            row->field()->setFocus();
            typeOver(row->field(), QString::fromUtf8(t.typed));
            if (t.refused == Refused::no && !refusedMargin) {
                EXPECT_EQ((settings().*f.stored)(), *Decimal::fromCanonicalText(QString::fromLatin1(t.stores)));
                EXPECT_EQ(row->message(), "");
            } else {
                EXPECT_EQ((settings().*f.stored)(), before);
                // Picks the message by cause. For the margin "100" gives the limit message; "-3"
                // speaks of an amount for a money field and of a percentage for the others; an
                // unreadable text such as "eight" takes the wording from DecimalField::read(), so
                // it is not repeated here.
                const QString expected = refusedMargin ? QStringLiteral("A profit margin must be less than 100%.")
                    : t.refused == Refused::negative
                    ? (f.money ? QStringLiteral("Enter an amount of zero or more.")
                               : QStringLiteral("Enter a percentage of zero or more."))
                    : DecimalField::read(QString::fromUtf8(t.typed), format).refusal; // the field's own words
                // Without this, an empty refusal from read() would match a row that shows no
                // message, and the case would pass although nothing was explained.
                EXPECT_FALSE(expected.isEmpty());
                EXPECT_EQ(row->message(), expected);
                EXPECT_EQ(FieldMessage::text(row->field()), expected);
            }
            // Enter shows what is stored (money as currency); a refused text stays with
            // its message, to be mended.
            const QString message = row->message();
            QTest::keyClick(row->field(), Qt::Key_Return);
            if (t.refused == Refused::no && !refusedMargin) {
                // The text is replaced by the formatted stored value: 8.25 typed as the revenue
                // goal under en_US becomes "$8.25", while as a tax rate it stays a plain number.
                EXPECT_EQ(row->field()->text(), DecimalField::formatted((settings().*f.stored)(), format));
                EXPECT_EQ(row->message(), "");
            } else {
                EXPECT_EQ(row->field()->text(), QString::fromUtf8(t.typed));
                EXPECT_EQ(row->message(), message);
                EXPECT_EQ((settings().*f.stored)(), before);
            }
        }
    }
}

// Orders priced after a change of the tax rate use it; orders priced before keep theirs.
TEST_F(SettingsViewTest, AnOrderPricedAfterATaxChangeUsesTheNewRateAndEarlierOrdersKeepTheirs)
{
    auto view = makeViewWithDefaults();
    addCustomer("Ava");
    addProduct("Mug"); // 12.00
    // Opens an editor on the current lists and settings and saves it with no field changed, so the
    // two orders differ only in the settings in force. The editor ends with the call, while the
    // returned order belongs to the store. Taking the last one relies on fetch() listing the
    // newest order at the end.
    const auto priceOrder = [this] {
        OrderEditorView editor(*store, nullptr, store->fetch<Customer>(), store->fetch<Product>(),
                               store->first<BusinessSettings>());
        editor.save();
        settle();
        return store->fetch<CustomerOrder>().last();
    };
    CustomerOrder* before = priceOrder();
    EXPECT_EQ(before->salesTaxAmount().toString(), "0");

    SettingsNumberRow* tax = view->settingsForm()->salesTaxRow();
    tax->field()->setFocus();
    typeOver(tax->field(), "8.25");
    QTest::keyClick(tax->field(), Qt::Key_Return);
    CustomerOrder* after = priceOrder();

    EXPECT_EQ(after->salesTaxAmount().toString(), "0.99"); // 8.25 % of 12.00, to the even cent
    EXPECT_EQ(after->totalSale().toString(), "12.99");
    // The first order is read again after the rate has changed. Its amounts must be its own stored
    // figures, not worked out from the present settings.
    EXPECT_EQ(before->salesTaxAmount().toString(), "0");
    EXPECT_EQ(before->totalSale().toString(), "12");
}

TEST_F(SettingsViewTest, SaveWritesTheStoreAndSaysSoThenTheNoticeFades)
{
    // Builds the view and the defaults in separate steps, because the notice has to be checked
    // directly after creation, before anything else happens.
    auto view = makeView();
    view->createDefaults(); // creating says nothing: the autosave writes the records
    EXPECT_FALSE(view->savedNotice()->isShowing());
    settle();
    settings().setBusinessName("Acme");
    ASSERT_TRUE(store->hasChanges());

    view->actionButton()->click();
    // Checked without settle(): the write and the notice belong to the click itself, not to a
    // later turn of the event loop.
    EXPECT_FALSE(store->hasChanges());
    EXPECT_TRUE(view->savedNotice()->isShowing());
    EXPECT_EQ(view->savedNotice()->text(), "Saved");
    // The notice's own time, moved on by hand: it holds, fades, then is gone.
    QAbstractAnimation* fade = view->savedNotice()->fade();
    ASSERT_EQ(fade->state(), QAbstractAnimation::Running);
    // Three points on the animation's time line: the last millisecond of the hold, the middle of
    // the fade, and the end. Reaching the total duration makes Qt stop the animation, which the
    // last check confirms. The test needs no waiting and does not depend on the machine's speed.
    fade->setCurrentTime(FadingNotice::holdMilliseconds - 1);
    EXPECT_TRUE(view->savedNotice()->isShowing());
    fade->setCurrentTime(FadingNotice::holdMilliseconds + FadingNotice::fadeMilliseconds / 2);
    EXPECT_TRUE(view->savedNotice()->isShowing()) << "half faded";
    fade->setCurrentTime(FadingNotice::holdMilliseconds + FadingNotice::fadeMilliseconds);
    EXPECT_FALSE(view->savedNotice()->isShowing());
    EXPECT_EQ(fade->state(), QAbstractAnimation::Stopped);
}

// A refused text never reached its record: Save writes what did and names what did
// not, in red rather than "Saved", and takes the owner to the first such field, whose
// text and message are still there after Tab.
TEST_F(SettingsViewTest, SaveWithARefusedFieldSaysWhatItDidNotSave)
{
    auto view = makeViewWithDefaults();
    view->resize(1100, 1400);
    ASSERT_TRUE(showActive(view.get()));
    settle();
    // A change that is acceptable, made beside the two refused texts, so that Save has something
    // to write while it also has something to report.
    settings().setBusinessName("Acme");
    SettingsNumberRow* tax = view->settingsForm()->salesTaxRow();
    retypeField(tax->field(), "9,5");
    QTest::keyClick(tax->field(), Qt::Key_Tab);
    // The panel's accessor is used elsewhere as a plain QLineEdit, which has no message(). The
    // cast is unchecked, so it holds only as long as the budget field really is a DecimalField.
    auto* budget = static_cast<DecimalField*>(view->aiPanel()->monthlyBudgetField());
    retypeField(budget, "lots");
    QTest::keyClick(budget, Qt::Key_Return);
    QTest::keyClick(budget, Qt::Key_Tab);
    settle();
    EXPECT_EQ(tax->field()->text(), "9,5");
    EXPECT_FALSE(tax->message().isEmpty());
    expectMessageUnderField(tax->field(), "sales tax after Tab");
    EXPECT_EQ(budget->text(), "lots");
    EXPECT_FALSE(budget->message().isEmpty());

    view->actionButton()->click();
    EXPECT_TRUE(view->savedNotice()->isShowing());
    // The names follow the order of the screen, business form first and AI panel second, and the
    // focus goes to the first of them, the tax rate.
    EXPECT_EQ(view->savedNotice()->text(), "Not saved: Sales tax rate, Monthly budget");
    EXPECT_EQ(view->savedNotice()->palette().color(QPalette::WindowText),
              studioColor(StudioColor::red, view->palette()));
    EXPECT_EQ(QApplication::focusWidget(), tax->field());
    // Both records still hold their defaults, 0 and 25: a refused text leaves the last accepted
    // value in place instead of storing zero or part of the text.
    EXPECT_EQ(settings().salesTaxRate(), Decimal(0));
    EXPECT_EQ(configuration().monthlyBudget(), Decimal(25));
    EXPECT_FALSE(store->hasChanges()) << "what the fields took is written";
    expectMessageUnderField(tax->field(), "sales tax after Save");

    // The mended texts are not confirmed with Return or Tab. They are taken as they are typed, so
    // Save finds nothing refused even while a field is still being edited.
    retypeField(tax->field(), "9.5");
    retypeField(budget, "30");
    view->actionButton()->click();
    EXPECT_EQ(view->savedNotice()->text(), "Saved");
    EXPECT_EQ(view->savedNotice()->palette().color(QPalette::WindowText),
              studioColor(StudioColor::green, view->palette()));
    // Scaled by one decimal place, 95 stands for exactly 9.5, with no detour through a binary
    // fraction.
    EXPECT_EQ(settings().salesTaxRate(), Decimal::fromScaled(95, 1));
    EXPECT_EQ(configuration().monthlyBudget(), Decimal(30));
}

TEST_F(SettingsViewTest, AnUnknownUnitSelectsNothingAndChoosingAUnitStoresItsRawText)
{
    auto view = makeViewWithDefaults();
    // Sets the raw text, the one way to give the record a unit that the list does not know.
    settings().setMeasurementUnitRawValue("Feet");
    settle();
    QComboBox* picker = view->settingsForm()->measurementUnitPicker();
    EXPECT_EQ(picker->currentIndex(), -1);
    // Showing an unknown unit must not rewrite it. The record keeps its text until the owner makes
    // a choice.
    EXPECT_EQ(settings().measurementUnitRawValue(), "Feet");

    choose(picker, "Millimeters");
    EXPECT_EQ(settings().measurementUnitRawValue(), "Millimeters");
    EXPECT_EQ(settings().updatedAt(), clock);
}

TEST_F(SettingsViewTest, TextFieldsAndTheToggleWriteStraightIntoTheRecordWithoutStamping)
{
    auto view = makeViewWithDefaults();
    SettingsSummaryView* form = view->settingsForm();
    // Moves the time on after the records were made, so that a stamp by any of the edits below
    // would show. The final check still finds the creation time of 15 March.
    clock = at("2026-05-01T00:00:00Z");

    // The surrounding spaces are there on purpose: the record receives the text exactly as typed,
    // untrimmed. In the same way the e-mail field accepts a text that is no address.
    typeOver(form->businessNameField(), "  Acme Crafts  ");
    QTest::keyClicks(form->ownerNameField(), "Ada");
    typeOver(form->emailField(), "not an email");
    typeOver(form->phoneField(), "555");
    typeOver(form->websiteField(), "acme.example");
    typeOver(form->orderPrefixField(), "");
    form->automaticBackupsToggle()->click();

    EXPECT_EQ(settings().businessName(), "  Acme Crafts  ");
    EXPECT_EQ(settings().ownerName(), "Ada");
    EXPECT_EQ(settings().email(), "not an email");
    EXPECT_EQ(settings().phone(), "555");
    EXPECT_EQ(settings().website(), "acme.example");
    EXPECT_EQ(settings().orderNumberPrefix(), "");
    EXPECT_TRUE(settings().automaticBackupsEnabled());
    EXPECT_EQ(settings().updatedAt(), at("2026-03-15T12:00:00Z"));

    // Cleared with the keyboard as well: the empty prefix is stored, not refused.
    QTest::keyClick(form->orderPrefixField(), Qt::Key_Return);
    // The Return before this ended the edit, so the refresh is free to put the new prefix into the
    // field. That sets the stage for clearing it a second way, by a key press instead of a
    // replaced text.
    settings().setOrderNumberPrefix("QDV");
    settle();
    ASSERT_EQ(form->orderPrefixField()->text(), "QDV");
    form->orderPrefixField()->selectAll();
    QTest::keyClick(form->orderPrefixField(), Qt::Key_Backspace);
    EXPECT_EQ(settings().orderNumberPrefix(), "");
}

TEST_F(SettingsViewTest, OtherWritersRefreshTheFormWithoutDisturbingTheFieldBeingTyped)
{
    auto view = makeViewWithDefaults();
    SettingsSummaryView* form = view->settingsForm();
    QLineEdit* owner = form->ownerNameField();
    // Nothing gives the field the focus here. It counts as being typed in from this edit until
    // Return, and that state is what protects its text from a refresh.
    typeOver(owner, "Al");
    // Three writes in one turn, answered by a single settle(). One hits the field being edited and
    // must not show; the other two hit fields at rest and must.
    settings().setOwnerName("Someone else");
    settings().setBusinessName("Renamed elsewhere");
    settings().setMonthlyRevenueGoal(Decimal(20000));
    settle();

    EXPECT_EQ(view->settingsForm(), form) << "a change of fields does not rebuild the form";
    EXPECT_EQ(form->ownerNameField(), owner);
    // For now the field and the record disagree: the field shows "Al" while the record holds
    // "Someone else".
    EXPECT_EQ(owner->text(), "Al");
    EXPECT_EQ(form->businessNameField()->text(), "Renamed elsewhere");
    EXPECT_EQ(form->revenueGoalRow()->field()->text(), "$20,000.00");

    // Once the owner is done, later changes show again.
    QTest::keyClick(owner, Qt::Key_Return);
    settings().setOwnerName("Final");
    settle();
    EXPECT_EQ(owner->text(), "Final");
}

TEST_F(SettingsViewTest, TheScreenFollowsTheRecordsAppearingAndDisappearing)
{
    auto view = makeView();
    // Here the view exists first and the records come later, so the screen has to notice them
    // through the store's announcements and not while it is being built.
    addSettings("From elsewhere");
    settle();
    ASSERT_NE(view->settingsForm(), nullptr);
    EXPECT_EQ(view->settingsForm()->businessNameField()->text(), "From elsewhere");
    EXPECT_EQ(view->aiEmptyState()->title(), "No AI settings yet");
    EXPECT_EQ(view->actionButton()->text(), "Create Defaults");

    addConfiguration();
    settle();
    ASSERT_NE(view->aiPanel(), nullptr);
    EXPECT_EQ(view->actionButton()->text(), "Save");

    // The form works on a reference to this record, so it has to go together with it. The check
    // for a null form comes after settle(), once the removal has been announced.
    store->remove(store->first<BusinessSettings>());
    settle();
    EXPECT_EQ(view->settingsForm(), nullptr);
    ASSERT_NE(view->settingsEmptyState(), nullptr);
    EXPECT_EQ(view->actionButton()->text(), "Create Defaults");
}

// ---------------------------------------------------------------------------
// AI settings panel

TEST_F(SettingsViewTest, TheAIPanelShowsTheDefaultRecord)
{
    auto view = makeViewWithDefaults();
    AISettingsSummaryView* panel = view->aiPanel();
    EXPECT_FALSE(panel->enableToggle()->isChecked());
    EXPECT_EQ(panel->connectionModePicker()->currentText(), "Owner-Controlled Backend");
    // The picker's wording differs from what is stored: this entry stands for the raw text
    // "Single-Owner Keychain". Tests that read the record must use the stored wording, and tests
    // that choose from the picker the shown one.
    EXPECT_EQ(panel->connectionModePicker()->itemText(1), "Single-Owner Keyring");
    EXPECT_EQ(panel->modelPicker()->currentText(), "gpt-5.6");
    QStringList models;
    for (int i = 0; i < panel->modelPicker()->count(); ++i)
        models << panel->modelPicker()->itemText(i);
    EXPECT_EQ(models, (QStringList{"gpt-5.6", "gpt-5.6-sol", "gpt-5.6-terra", "gpt-5.6-luna"}));
    // The default mode is the owner-controlled backend, which needs an address and has no use for
    // the single-owner switch, so just one of the two controls is enabled.
    EXPECT_TRUE(panel->backendURLField()->isEnabled());
    EXPECT_EQ(panel->backendURLField()->text(), "");
    EXPECT_FALSE(panel->singleOwnerToggle()->isEnabled());
    EXPECT_EQ(panel->monthlyBudgetField()->text(), "25");
    EXPECT_EQ(panel->requestLimitField()->text(), "500");
    EXPECT_EQ(panel->tokenLimitField()->text(), "1000000");
    EXPECT_EQ(panel->averageCostField()->text(), "0.05");
    EXPECT_EQ(panel->requestsRow()->value(), "0");
    EXPECT_EQ(panel->tokensRow()->value(), "0");
    EXPECT_EQ(panel->monthCostRow()->value(), "$0.00");
    EXPECT_EQ(panel->lastStatusRow()->value(), "Not connected");
    // isHidden() is asked because the view is never shown in this test: isVisible() would be false
    // for every child, while isHidden() tells whether the row itself was hidden.
    EXPECT_TRUE(panel->lastTestedRow()->isHidden());
    EXPECT_EQ(panel->statusMessage(), "");
    EXPECT_TRUE(panel->statusLabel()->isHidden());
}

TEST_F(SettingsViewTest, TestConfigurationRecordsAndShowsTheCheckOutcome)
{
    // The rows fix the order of the check. A disabled configuration is reported first, even with
    // everything else filled in. In backend mode an address of blanks counts as missing, while "x"
    // is enough. In single-owner mode the address is ignored and the switch decides.
    const struct {
        bool enabled;
        const char* mode;
        const char* url;
        bool singleOwner;
        const char* expected;
    } cases[] = {
        {false, "Owner-Controlled Backend", "https://x", true, "AI is disabled in Settings."},
        {true, "Owner-Controlled Backend", "   ", false, "Add a backend service URL before sending AI requests."},
        {true, "Single-Owner Keychain", "https://x", false, "AI credentials are unavailable."},
        {true, "Single-Owner Keychain", "", true, "Local AI configuration is ready for a backend connection test."},
        {true, "Owner-Controlled Backend", "x", false, "Local AI configuration is ready for a backend connection test."},
    };
    auto view = makeViewWithDefaults();
    AISettingsSummaryView* panel = view->aiPanel();
    QDateTime moment = at("2026-03-05T09:40:00Z");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        configuration().setIsEnabled(c.enabled);
        configuration().setEndpointModeRawValue(c.mode);
        configuration().setBackendServiceURL(c.url);
        configuration().setSingleOwnerModeEnabled(c.singleOwner);
        // Lets the panel take over the values just set in the record before its button is pressed.
        settle();
        // Each pass gets its own minute, 09:41 for the first and 09:45 for the last, so a stamp
        // left over from the pass before cannot satisfy the checks.
        moment = moment.addSecs(60);
        clock = moment;

        panel->testButton()->click();
        EXPECT_EQ(configuration().lastConnectionStatus(), c.expected);
        EXPECT_EQ(configuration().lastConnectionTestAt(), moment);
        EXPECT_EQ(configuration().updatedAt(), moment);
        EXPECT_EQ(configuration().isEnabled(), c.enabled) << "the test changes no setting";
        EXPECT_EQ(panel->statusMessage(), c.expected);
        EXPECT_FALSE(panel->statusLabel()->isHidden());
        EXPECT_EQ(panel->statusLabel()->text(), c.expected);
        EXPECT_EQ(panel->lastStatusRow()->value(), c.expected);
        EXPECT_FALSE(panel->lastTestedRow()->isHidden());
        EXPECT_EQ(panel->lastTestedRow()->value(), AISettingsSummaryView::lastTestedText(moment));
    }

    // The message belongs to the panel: a screen built afresh shows none.
    view.reset();
    auto again = makeView();
    // The status message starts empty again, whereas the time of the last test is kept in the
    // record and so is shown by the new panel too.
    EXPECT_EQ(again->aiPanel()->statusMessage(), "");
    EXPECT_TRUE(again->aiPanel()->statusLabel()->isHidden());
    EXPECT_FALSE(again->aiPanel()->lastTestedRow()->isHidden());
}

TEST_F(SettingsViewTest, LastTestedReadsAsAbbreviatedDateAndShortTime)
{
    // The same moment is given once in local time and once in UTC. Both must read 9:40 AM, so the
    // function has to convert to local time and not print the hours it was handed.
    const QDateTime local(QDate(2026, 3, 5), QTime(9, 40));
    EXPECT_EQ(AISettingsSummaryView::lastTestedText(local), "Mar 5, 2026 at 9:40 AM");
    EXPECT_EQ(AISettingsSummaryView::lastTestedText(local.toUTC()), "Mar 5, 2026 at 9:40 AM");
}

TEST_F(SettingsViewTest, TheRequestLimitStoresOnlyWholeNumbers)
{
    // The expected 500 doubles as the mark for a refused text, so no case may use it as an
    // accepted value. Spaces, tabs and line breaks around the number are ignored, "1,000" is read
    // with its group separator as 1000, and a negative limit is taken. The last text has twenty
    // digits and does not fit into 64 bits.
    const struct {
        const char* typed;
        std::int64_t expected; // 500: unchanged
    } cases[] = {
        {"  750 ", 750}, {"\n750\t", 750}, {"-3", -3}, {"+42", 42}, {"7.5", 500},
        {"1,000", 1000}, {"+", 500},       {"", 500},  {"12abc", 500}, {"99999999999999999999", 500},
    };
    auto view = makeViewWithDefaults();
    QLineEdit* field = view->aiPanel()->requestLimitField();
    const QDateTime before = clock;
    clock = at("2026-03-20T10:00:00Z");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Puts back both the limit and the old stamp, so each pass is judged alone and a refused
        // text can be recognised by the two of them staying as they are.
        configuration().setMonthlyRequestLimit(500);
        configuration().setUpdatedAt(before);
        settle();

        typeOver(field, c.typed);
        EXPECT_EQ(configuration().monthlyRequestLimit(), c.expected);
        // A refused text must not stamp either: a record that did not change keeps its earlier
        // time, and an accepted value brings the clock's.
        EXPECT_EQ(configuration().updatedAt(), c.expected == 500 ? before : clock);
        EXPECT_EQ(configuration().monthlyTokenLimit(), 1000000) << "only its own field";
        // A text kept without being taken says why under the field.
        EXPECT_EQ(FieldMessage::text(field).isEmpty(), c.expected != 500);
        // Enter shows the stored value; a refused text stays, with its message, to be mended.
        const QString message = FieldMessage::text(field);
        QTest::keyClick(field, Qt::Key_Return);
        // For example "+42" turns into "42" and "  750 " into "750", because the field now shows
        // the number and not the typing; "12abc" stays word for word.
        EXPECT_EQ(field->text(), c.expected == 500 ? QString::fromUtf8(c.typed) : QString::number(c.expected));
        EXPECT_EQ(FieldMessage::text(field), message);
    }

    QLineEdit* tokens = view->aiPanel()->tokenLimitField();
    // The smallest 64-bit integer. Its digits without the sign are one more than the largest
    // positive value, so reading the digits first and negating afterwards would overflow.
    typeOver(tokens, "-9223372036854775808");
    EXPECT_EQ(configuration().monthlyTokenLimit(), std::numeric_limits<std::int64_t>::min());
}

TEST_F(SettingsViewTest, TheBudgetStoresTheNumberExactlyAndReadsItBackRounded)
{
    auto view = makeViewWithDefaults();
    AISettingsSummaryView* panel = view->aiPanel();
    QLineEdit* budget = panel->monthlyBudgetField();
    clock = at("2026-03-20T10:00:00Z");

    typeOver(budget, " 0.123456 ");
    EXPECT_EQ(configuration().monthlyBudget().toString(), "0.123456");
    EXPECT_EQ(configuration().updatedAt(), clock);
    settle();
    EXPECT_EQ(budget->text(), " 0.123456 ") << "the store's refresh does not interrupt typing";
    QTest::keyClick(budget, Qt::Key_Return);
    // Display rounds to four decimals, so 0.123456 appears as 0.1235. The record is checked again
    // next, since confirming the field must not write the rounded text back over the exact value.
    EXPECT_EQ(budget->text(), "0.1235");
    EXPECT_EQ(configuration().monthlyBudget().toString(), "0.123456");

    // Keeps the time of the accepted edit and then moves the clock a day on, so that a stamp
    // caused by the refused text would be seen.
    const QDateTime stamped = clock;
    clock = at("2026-03-21T10:00:00Z");
    typeOver(budget, "abc");
    EXPECT_EQ(configuration().monthlyBudget().toString(), "0.123456");
    EXPECT_EQ(configuration().updatedAt(), stamped);
    QTest::keyClick(budget, Qt::Key_Return);
    EXPECT_EQ(budget->text(), "abc") << "a refused text stays to be mended";
    EXPECT_FALSE(FieldMessage::text(budget).isEmpty());
    EXPECT_EQ(configuration().monthlyBudget().toString(), "0.123456");

    QLineEdit* cost = panel->averageCostField();
    // This field takes a negative number, unlike the numbers of the business form, which refuse
    // one.
    typeOver(cost, "-0.5");
    EXPECT_EQ(configuration().estimatedAverageCostPerRequest().toString(), "-0.5");
    // The currency sign is accepted, and the value is stored without its trailing zero.
    typeOver(cost, "$2.50");
    EXPECT_EQ(configuration().estimatedAverageCostPerRequest().toString(), "2.5");
    typeOver(cost, "2.5 dollars");
    // The stored value alone proves little here, since it was already 2.5 before this text. It is
    // the message that shows the text was refused and not read up to its first word.
    EXPECT_EQ(configuration().estimatedAverageCostPerRequest().toString(), "2.5");
    EXPECT_EQ(FieldMessage::text(cost), "Enter an amount like $1,234.56") << "an amount is the whole text";
}

TEST_F(SettingsViewTest, TheNumberFieldsReadAndShowTheLocalesForm)
{
    // Declared before the view, so it is destroyed after it and covers the view's whole life.
    const LocaleSwitch restore;
    // Set before the view is built, so that the first texts shown, such as "0,05", already follow
    // the locale.
    LocaleSwitch::set("de_DE");
    auto view = makeViewWithDefaults();
    AISettingsSummaryView* panel = view->aiPanel();
    EXPECT_EQ(panel->averageCostField()->text(), "0,05");

    // The order of the rows matters, since a refused text leaves what an earlier row stored: the
    // third expects the 1250.75 of the second, and the fifth the 0.125 of the fourth. In
    // "1.250,75" the point groups thousands; in "12.5" it cannot, with one digit after it, so the
    // text is refused and the comma form suggested.
    const struct {
        QLineEdit* field;
        const char* typed;
        const char* stored;  // the budget or the cost as stored afterwards
        const char* message; // under the field; empty when the text was taken
    } cases[] = {
        {panel->monthlyBudgetField(), "12,5", "12.5", ""},
        {panel->monthlyBudgetField(), "1.250,75", "1250.75", ""},
        {panel->monthlyBudgetField(), "12.5", "1250.75", "Use a comma for decimals: 12,5"},
        {panel->averageCostField(), "0,125 $", "0.125", ""},
        {panel->averageCostField(), "0.25", "0.125", "Use a comma for decimals: 0,25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each typed as a fresh entry: a refused text keeps what the field held before it.
        QTest::keyClick(c.field, Qt::Key_Return);
        typeOver(c.field, c.typed);
        // One expected column serves two fields, so the field decides which of the record's values
        // is compared.
        const Decimal stored = c.field == panel->monthlyBudgetField() ? configuration().monthlyBudget()
                                                                       : configuration().estimatedAverageCostPerRequest();
        EXPECT_EQ(stored.toString(), c.stored);
        EXPECT_EQ(FieldMessage::text(c.field), QString::fromUtf8(c.message));
    }
    // The refused budget stays as typed until mended; then Enter shows the stored value.
    QTest::keyClick(panel->monthlyBudgetField(), Qt::Key_Return);
    // Cases for the other field ran in between, and the refused budget text is still there with
    // its message.
    EXPECT_EQ(panel->monthlyBudgetField()->text(), "12.5");
    EXPECT_EQ(FieldMessage::text(panel->monthlyBudgetField()), "Use a comma for decimals: 12,5");
    typeOver(panel->monthlyBudgetField(), "1250,75");
    QTest::keyClick(panel->monthlyBudgetField(), Qt::Key_Return);
    EXPECT_EQ(panel->monthlyBudgetField()->text(), "1250,75");
    EXPECT_EQ(FieldMessage::text(panel->monthlyBudgetField()), QString());

    // Three digits follow the point, so it groups thousands and the value is 1500. The later "1,5"
    // has a decimal part, is refused for a whole-number field and leaves the 1500 in place.
    typeOver(panel->requestLimitField(), "1.500");
    EXPECT_EQ(configuration().monthlyRequestLimit(), 1500);
    QTest::keyClick(panel->requestLimitField(), Qt::Key_Return);
    typeOver(panel->requestLimitField(), "1,5");
    EXPECT_EQ(configuration().monthlyRequestLimit(), 1500);
    EXPECT_EQ(FieldMessage::text(panel->requestLimitField()), "Enter a whole number like 1.234");
}

TEST_F(SettingsViewTest, DisconnectClearsTheConnectionSettingsOnly)
{
    auto view = makeViewWithDefaults();
    // The reference stays good for the whole test because the button changes the record in place
    // and does not replace it.
    AIConfiguration& c = configuration();
    // Everything is moved away from its default first, the values to be cleared as well as those
    // to be kept, so that neither outcome could be mistaken for the starting state.
    c.setIsEnabled(true);
    c.setEndpointModeRawValue("Single-Owner Keychain");
    c.setBackendServiceURL("https://ai.example");
    c.setSingleOwnerModeEnabled(true);
    c.setSelectedModel("gpt-5.6-terra");
    c.setMonthlyRequestLimit(42);
    c.setCurrentMonthInputTokens(1200);
    settle();
    clock = at("2026-03-20T10:00:00Z");

    view->aiPanel()->disconnectButton()->click();
    EXPECT_FALSE(c.isEnabled());
    EXPECT_EQ(c.backendServiceURL(), "");
    EXPECT_FALSE(c.singleOwnerModeEnabled());
    EXPECT_EQ(c.lastConnectionStatus(), "Disconnected");
    // Disconnecting enters its time in the field for the last connection test, so the panel's
    // "last tested" row shows the moment of the disconnect.
    EXPECT_EQ(c.lastConnectionTestAt(), clock);
    EXPECT_EQ(c.updatedAt(), clock);
    // The mode, the model, the limit and the usage survive, so the owner can connect again without
    // choosing them anew.
    EXPECT_EQ(c.endpointModeRawValue(), "Single-Owner Keychain");
    EXPECT_EQ(c.selectedModel(), "gpt-5.6-terra");
    EXPECT_EQ(c.monthlyRequestLimit(), 42);
    EXPECT_EQ(c.currentMonthInputTokens(), 1200);

    AISettingsSummaryView* panel = view->aiPanel();
    EXPECT_EQ(panel->statusMessage(), "AI connection settings cleared.");
    EXPECT_FALSE(panel->enableToggle()->isChecked());
    EXPECT_EQ(panel->backendURLField()->text(), "");
    EXPECT_EQ(panel->lastStatusRow()->value(), "Disconnected");
    EXPECT_EQ(panel->lastTestedRow()->value(), AISettingsSummaryView::lastTestedText(clock));
}

TEST_F(SettingsViewTest, DeleteCredentialsTurnsOffSingleOwnerModeOnly)
{
    auto view = makeViewWithDefaults();
    AIConfiguration& c = configuration();
    c.setIsEnabled(true);
    c.setBackendServiceURL("https://ai.example");
    c.setSingleOwnerModeEnabled(true);
    clock = at("2026-03-20T10:00:00Z");

    view->aiPanel()->deleteCredentialsButton()->click();
    // Just the switch is turned off. The configuration stays enabled and keeps its address, which
    // is where this button differs from Disconnect.
    EXPECT_FALSE(c.singleOwnerModeEnabled());
    EXPECT_TRUE(c.isEnabled());
    EXPECT_EQ(c.backendServiceURL(), "https://ai.example");
    EXPECT_EQ(c.lastConnectionStatus(), "Credential reference deleted");
    EXPECT_EQ(c.lastConnectionTestAt(), clock);
    EXPECT_EQ(c.updatedAt(), clock);
    // The panel's message is longer than the status kept in the record, so the two have to be
    // checked separately.
    EXPECT_EQ(view->aiPanel()->statusMessage(),
              "Credential reference deleted. No API key is stored by this foundation build.");
}

TEST_F(SettingsViewTest, ResetUsageZeroesTheCountersAndRestampsTheMonth)
{
    auto view = makeViewWithDefaults();
    AIConfiguration& c = configuration();
    c.setCurrentMonthRequestCount(9);
    c.setCurrentMonthInputTokens(1200);
    c.setCurrentMonthOutputTokens(300);
    c.setEstimatedMonthCost(Decimal::fromCanonicalText("3.75").value());
    settle();
    AISettingsSummaryView* panel = view->aiPanel();
    EXPECT_EQ(panel->requestsRow()->value(), "9");
    // Input and output tokens share a row: 1200 + 300 = 1500.
    EXPECT_EQ(panel->tokensRow()->value(), "1500");
    EXPECT_EQ(panel->monthCostRow()->value(), "$3.75");

    clock = at("2026-03-28T10:00:00Z"); // the same month as the record's creation
    panel->resetUsageButton()->click();
    EXPECT_EQ(c.currentMonthIdentifier(), "2026-03");
    EXPECT_EQ(c.currentMonthRequestCount(), 0);
    EXPECT_EQ(c.currentMonthInputTokens(), 0);
    EXPECT_EQ(c.currentMonthOutputTokens(), 0);
    EXPECT_TRUE(c.estimatedMonthCost().isZero());
    EXPECT_EQ(c.updatedAt(), clock);
    // Resetting stamps the record but is no connection test, so that time remains unset, unlike
    // after the two buttons tested above.
    EXPECT_FALSE(c.lastConnectionTestAt().has_value());
    EXPECT_EQ(panel->statusMessage(), "AI usage counters reset.");
    EXPECT_EQ(panel->tokensRow()->value(), "0");

    clock = at("2026-05-10T10:00:00Z");
    // A later month shows that the identifier is taken from the clock at the time of the reset:
    // with May it becomes "2026-05", which the March reset could not tell apart from an unchanged
    // value.
    panel->resetUsage();
    EXPECT_EQ(c.currentMonthIdentifier(), "2026-05");
}

TEST_F(SettingsViewTest, TheConnectionModeDecidesWhichControlIsEnabled)
{
    auto view = makeViewWithDefaults();
    AISettingsSummaryView* panel = view->aiPanel();
    const QDateTime created = clock;
    clock = at("2026-03-20T10:00:00Z");

    // The shown wording is chosen and the stored one is checked next, so the translation between
    // them is covered.
    choose(panel->connectionModePicker(), "Single-Owner Keyring");
    EXPECT_EQ(configuration().endpointModeRawValue(), "Single-Owner Keychain");
    EXPECT_FALSE(panel->backendURLField()->isEnabled());
    EXPECT_TRUE(panel->singleOwnerToggle()->isEnabled());
    // Qt ignores click() on a disabled button, so the mode has to be chosen before the switch can
    // be turned on.
    panel->singleOwnerToggle()->click();
    EXPECT_TRUE(configuration().singleOwnerModeEnabled());
    choose(panel->modelPicker(), "gpt-5.6-luna");
    EXPECT_EQ(configuration().selectedModel(), "gpt-5.6-luna");
    panel->enableToggle()->click();
    EXPECT_TRUE(configuration().isEnabled());
    EXPECT_EQ(configuration().updatedAt(), created) << "these controls do not stamp";

    // A mode text that names no mode: no selection, the address stays editable,
    // and the check treats it as the owner-controlled backend.
    configuration().setEndpointModeRawValue("Cloud");
    settle();
    EXPECT_EQ(panel->connectionModePicker()->currentIndex(), -1);
    EXPECT_TRUE(panel->backendURLField()->isEnabled());
    EXPECT_FALSE(panel->singleOwnerToggle()->isEnabled());
    EXPECT_TRUE(panel->singleOwnerToggle()->isChecked()) << "a disabled control keeps its value";
    typeOver(panel->backendURLField(), "  ");
    EXPECT_EQ(configuration().backendServiceURL(), "  ");
    panel->testConfiguration();
    // This message shows which branch ran. The single-owner switch is still on, so single-owner
    // mode would have reported the configuration as ready; only the backend branch objects to the
    // blank address.
    EXPECT_EQ(panel->statusMessage(), "Add a backend service URL before sending AI requests.");
    // The check works with the unknown mode as it finds it and does not replace it by a known one.
    EXPECT_EQ(configuration().endpointModeRawValue(), "Cloud");

    // An unknown model text likewise selects nothing.
    configuration().setSelectedModel("gpt-4");
    settle();
    EXPECT_EQ(panel->modelPicker()->currentIndex(), -1);
}

TEST_F(SettingsViewTest, OnWideWindowsTheFormKeepsOneLabelColumnAndReadableFields)
{
    auto view = makeViewWithDefaults();
    view->resize(1400, 900);
    // Has to be shown: the loop below skips fields that are not visible, and their positions are
    // settled by the layout of a shown window.
    view->show();
    settle();

    // Every labelled field of both blocks starts at the same x; none grows past a readable width.
    std::set<int> fieldColumns;
    int labelled = 0;
    for (QLabel* label : view->findChildren<QLabel*>()) {
        // A label's buddy is the field it names. Labels without one, such as headings and
        // messages, are passed over, and so are fields that are hidden.
        QWidget* field = label->buddy();
        if (!field || !field->isVisible())
            continue;
        ++labelled;
        // Mapped to the view, so that fields in different sections can be compared. The set keeps
        // distinct values, and a size of one at the end means that all of them start in the same
        // column.
        fieldColumns.insert(field->mapTo(view.get(), QPoint(0, 0)).x());
        EXPECT_LE(field->width(), FormSection::readableFieldWidth(field->font())) << label->text().toStdString();
    }
    // A lower bound on the fields measured, so that the single column is not proved by a handful
    // of them if labels lose their buddies.
    EXPECT_GE(labelled, 12);
    EXPECT_EQ(fieldColumns.size(), 1u);
    EXPECT_LT(view->settingsForm()->width(), 900);

    // The header's action is the screen's one prominent button, before and after the defaults exist.
    EXPECT_TRUE(view->actionButton()->styleSheet().contains(prominentFillColor().name()));
    EXPECT_EQ(view->actionButton()->text(), "Save");
}
