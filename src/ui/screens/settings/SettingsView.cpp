/*
 * Builds the settings page as one scrolling column of two blocks: a form over the store's first
 * BusinessSettings record and a panel over its first AIConfiguration, each giving way to an empty
 * state while its record is absent. An edit goes from a widget's signal straight to a record
 * setter; refresh() carries values the other way and leaves alone a text still being typed. Change
 * notices from the store refresh a block in place, or rebuild it when a different record is now
 * first. The header button creates missing records, or saves the store once both exist.
 */
#include "ui/screens/settings/SettingsView.h"

#include "core/CalendarDates.h"
#include "core/Decimal.h"
#include "core/FigureBounds.h"
#include "core/LocalizedNumbers.h"
#include "core/NumberParsing.h"
#include "models/AIConfiguration.h"
#include "models/BusinessSettings.h"
#include "models/MeasurementUnit.h"
#include "services/settings/AITestService.h"
#include "store/StoreContext.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/components/DecimalField.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FadingNotice.h"
#include "ui/components/FormRefusals.h"
#include "ui/components/FormControls.h"
#include "ui/components/FormSection.h"
#include "ui/components/InfoRow.h"
#include "ui/components/PageHeader.h"
#include "ui/components/TextLabels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Plain text format shows characters such as "<" as they are instead of reading them as markup,
// which matters for the status line, whose text is set at run time. The label wraps, so its height
// depends on the width it is given.
QLabel* secondaryText(const QString& text)
{
    auto* label = new QLabel(text);
    label->setFont(studioFont(TextStyle::callout));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    makeSecondary(label);
    return label;
}

QLineEdit* lineEdit(const QString& objectName)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    return edit;
}

QCheckBox* toggle(const QString& text, const QString& objectName)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(objectName);
    return box;
}

// Selects the option whose text equals the stored text exactly; none when no option does.
void selectStoredText(QComboBox* picker, const QString& stored)
{
    // With no match the index stays -1, which leaves the picker blank instead of showing an option
    // the record does not hold. The record keeps its text: the pickers write on activated, which
    // Qt emits for a choice by the user and not for setCurrentIndex.
    int index = -1;
    for (int i = 0; i < picker->count(); ++i) {
        if (picker->itemText(i) == stored) {
            index = i;
            break;
        }
    }
    if (picker->currentIndex() != index)
        picker->setCurrentIndex(index);
}

// Selects the option that stands for the stored text; none when no option does.
void selectStoredData(QComboBox* picker, const QString& stored)
{
    // The search compares the raw text kept as each item's data, not the label on show: the raw
    // text of ownerBackend selects "Owner-Controlled Backend". findData gives -1 when nothing
    // matches, and that blanks the picker.
    const int index = picker->findData(stored, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (picker->currentIndex() != index)
        picker->setCurrentIndex(index);
}

void setVisibleIfChanged(QWidget* widget, bool visible)
{
    // isHidden() is the widget's own flag. isVisible() is also false while a parent is hidden, so
    // testing it would repeat the call on each refresh of a page that is not on screen.
    if (widget->isHidden() == visible)
        widget->setVisible(visible);
}

// The models offered in the picker, built on first use. A stored model outside this list leaves
// the picker blank, so the default given to a new AIConfiguration has to be one of these.
const QStringList& modelOptions()
{
    static const QStringList options{QStringLiteral("gpt-5.6"), QStringLiteral("gpt-5.6-sol"),
                                     QStringLiteral("gpt-5.6-terra"), QStringLiteral("gpt-5.6-luna")};
    return options;
}

} // namespace

// ---------------------------------------------------------------------------
// LiveEditors

void LiveEditors::endEditing(QLineEdit* editor)
{
    // Clears the mark for its own editor only: a late editingFinished from one field must not end
    // the protection of another that has since become the active one.
    if (m_active == editor)
        m_active = nullptr;
}

bool LiveEditors::isEditing(const QLineEdit* editor) const
{
    // Focus covers a field the owner has entered but not changed yet; the mark covers an edit in a
    // field without keyboard focus, until endEditing() is called. After Return the mark is gone,
    // but a field that keeps the focus still counts as being edited.
    return editor->hasFocus() || m_active == editor;
}

void LiveEditors::show(QLineEdit* editor, const QString& text) const
{
    // An equal text is skipped because setText moves the cursor to the end and clears the undo
    // history. setText does not emit textEdited, so a value shown here is not written back to the
    // record by the field's handler.
    if (!isEditing(editor) && editor->text() != text)
        editor->setText(text);
}

// ---------------------------------------------------------------------------
// SettingsNumberRow

SettingsNumberRow::SettingsNumberRow(BusinessSettings& settings, Kind kind, Getter getter, Setter setter,
                                     const QString& objectName, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_getter(getter)
{
    const auto format = kind == Kind::money ? DecimalField::Format::currency : DecimalField::Format::plain;
    m_field = decimalField((settings.*getter)(), format, objectName);
    m_field->setMaximumWidth(160);
    // The check captures the kind by value and calls a function that needs no row, so it depends
    // on nothing but the value typed.
    m_field->setCheck([kind](const Decimal& value) { return refusal(kind, value); });
    if (kind != Kind::money) {
        // The pricing calculator and every order's tax are worked out from these, held to
        // what keeps them exact; below zero the row's own rule refuses first.
        NumberBounds bounds = percentBounds();
        bounds.smallest = Decimal(0);
        m_field->setBounds(bounds);
    }
    // The comparison keeps a value equal to the record's from calling the setter again. The setter
    // is captured by copy because the row stores only the getter as a member.
    m_field->whenValueWritten(this, [this, setter](const Decimal& value) {
        if (value != (m_settings.*m_getter)())
            (m_settings.*setter)(value);
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_field, 1);
    if (kind != Kind::money)
        row->addWidget(plainLabel(QStringLiteral("%"), font()));
    // Room beyond the field's widest goes after it, so the "%" stays beside it.
    row->addStretch(1);
    // Focus given to the row lands in its number field, so code that holds the row need not know
    // about the field inside.
    setFocusProxy(m_field);
}

QString SettingsNumberRow::message() const
{
    return m_field->message();
}

void SettingsNumberRow::refresh()
{
    // The row makes no check of its own for typing in progress; how a text under edit is treated
    // is left to DecimalField::showValue.
    m_field->showValue((m_settings.*m_getter)());
}

// An empty result means the value is accepted; other text is the reason for refusing it. For
// money, -1 gives "Enter an amount of zero or more." while 0 passes, because the test is strictly
// below zero. Percentages and margins have separate rules.
QString SettingsNumberRow::refusal(Kind kind, const Decimal& value)
{
    switch (kind) {
    case Kind::money:
        return value < Decimal(0) ? QStringLiteral("Enter an amount of zero or more.") : QString();
    case Kind::percentage:
        return percentageRefusal(value);
    case Kind::margin:
        return marginRefusal(value);
    }
    return {};
}

// ---------------------------------------------------------------------------
// SettingsSummaryView

SettingsSummaryView::SettingsSummaryView(BusinessSettings& settings, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
{
    // A text field written as typed, with no trimming or validation.
    const auto textField = [this](const QString& objectName, void (BusinessSettings::*setter)(const QString&)) {
        // The setter is a member pointer, so one lambda serves all the text fields here. Each
        // keystroke reaches the record at once, with no step that applies the form later.
        QLineEdit* edit = lineEdit(objectName);
        connect(edit, &QLineEdit::textEdited, this, [this, edit, setter](const QString& text) {
            // Marked before the write: if the setter sets off a refresh, show() then finds the
            // field in use and leaves its text and cursor alone.
            m_editors.beginEditing(edit);
            (m_settings.*setter)(text);
        });
        // Qt emits editingFinished on Return or when the field loses focus. From then on, once the
        // focus is elsewhere, a refresh may replace the text again.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { m_editors.endEditing(edit); });
        return edit;
    };

    auto* business = new FormSection(QStringLiteral("Business"));
    m_businessName = textField(QStringLiteral("businessNameField"), &BusinessSettings::setBusinessName);
    m_ownerName = textField(QStringLiteral("ownerNameField"), &BusinessSettings::setOwnerName);
    m_email = textField(QStringLiteral("emailField"), &BusinessSettings::setEmail);
    m_phone = textField(QStringLiteral("phoneField"), &BusinessSettings::setPhone);
    m_website = textField(QStringLiteral("websiteField"), &BusinessSettings::setWebsite);
    business->addRow(QStringLiteral("Business name"), m_businessName);
    business->addRow(QStringLiteral("Owner name"), m_ownerName);
    business->addRow(QStringLiteral("Email"), m_email);
    business->addRow(QStringLiteral("Phone"), m_phone);
    business->addRow(QStringLiteral("Website"), m_website);

    auto* defaults = new FormSection(QStringLiteral("Defaults"));
    m_orderPrefix = textField(QStringLiteral("orderPrefixField"), &BusinessSettings::setOrderNumberPrefix);
    m_orderPrefix->setPlaceholderText(QStringLiteral("Order prefix"));
    m_orderPrefix->setFixedWidth(120);
    defaults->addRow(QStringLiteral("Order prefix"), m_orderPrefix);

    m_measurementUnit = rawValuePicker<MeasurementUnit>(QStringLiteral("measurementUnitPicker"));
    // The unit is stored as the item's own text, and refresh() looks it up by the same exact text,
    // so changing an option's wording would leave records with the old wording unmatched.
    connect(m_measurementUnit, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            m_settings.setMeasurementUnitRawValue(m_measurementUnit->itemText(index));
    });
    defaults->addRow(QStringLiteral("Measurement unit"), m_measurementUnit);

    using Kind = SettingsNumberRow::Kind;
    // Makes one row and adds it to the Defaults section at once, so the order of the calls below
    // is the order on the page. The kind decides both the format and the refusal rule, and the
    // getter and setter must name the same field of the record.
    const auto numberRow = [this, defaults](const QString& label, Kind kind, SettingsNumberRow::Getter getter,
                                            SettingsNumberRow::Setter setter, const QString& objectName) {
        auto* row = new SettingsNumberRow(m_settings, kind, getter, setter, objectName);
        defaults->addRow(label, row);
        return row;
    };
    m_revenueGoal = numberRow(QStringLiteral("Monthly revenue goal"), Kind::money, &BusinessSettings::monthlyRevenueGoal,
                              &BusinessSettings::setMonthlyRevenueGoal, QStringLiteral("revenueGoalField"));
    m_profitGoal = numberRow(QStringLiteral("Monthly profit goal"), Kind::money, &BusinessSettings::monthlyProfitGoal,
                             &BusinessSettings::setMonthlyProfitGoal, QStringLiteral("profitGoalField"));
    m_laborRate = numberRow(QStringLiteral("Default labor rate"), Kind::money, &BusinessSettings::defaultLaborRate,
                            &BusinessSettings::setDefaultLaborRate, QStringLiteral("laborRateField"));
    // The margin is the one row with the margin kind: its values go through marginRefusal, where
    // the tax and overhead rows use percentageRefusal.
    m_profitMargin = numberRow(QStringLiteral("Default profit margin"), Kind::margin,
                               &BusinessSettings::defaultProfitMarginPercentage,
                               &BusinessSettings::setDefaultProfitMarginPercentage, QStringLiteral("profitMarginField"));
    m_salesTax = numberRow(QStringLiteral("Sales tax rate"), Kind::percentage, &BusinessSettings::salesTaxRate,
                           &BusinessSettings::setSalesTaxRate, QStringLiteral("salesTaxField"));
    // The overhead feeds the orders screen's pricing calculator. The record's deposit
    // percentage is not offered: nothing reads it (a new order starts with no deposit),
    // so a field for it would promise what the studio does not do.
    m_overhead = numberRow(QStringLiteral("Default overhead"), Kind::percentage,
                           &BusinessSettings::defaultOverheadPercentage,
                           &BusinessSettings::setDefaultOverheadPercentage, QStringLiteral("overheadField"));

    auto* backups = new FormSection(QStringLiteral("Backups"));
    m_automaticBackups = toggle(QStringLiteral("Automatic local backups"), QStringLiteral("automaticBackupsToggle"));
    // Connected to clicked, not toggled: setChecked in refresh() emits toggled when the state
    // changes, and that would write the record's own value back to it.
    connect(m_automaticBackups, &QCheckBox::clicked, this,
            [this](bool checked) { m_settings.setAutomaticBackupsEnabled(checked); });
    backups->addWideRow(m_automaticBackups);
    backups->addWideRow(secondaryText(QStringLiteral(
        "Use Studio Tools to export a local backup JSON snapshot before larger updates. Automatic folder backups "
        "and restore import require a later signed release workflow.")));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    column->addWidget(business);
    column->addWidget(defaults);
    column->addWidget(backups);

    // The text fields, the unit picker and the toggle have no values until this call. It comes
    // last because refresh() uses every one of these widgets.
    refresh();
}

void SettingsSummaryView::refresh()
{
    m_editors.show(m_businessName, m_settings.businessName());
    m_editors.show(m_ownerName, m_settings.ownerName());
    m_editors.show(m_email, m_settings.email());
    m_editors.show(m_phone, m_settings.phone());
    m_editors.show(m_website, m_settings.website());
    m_editors.show(m_orderPrefix, m_settings.orderNumberPrefix());
    // Pickers and the toggle are not guarded by m_editors: a choice in them is complete in one
    // step, so there is no half-typed state to protect.
    selectStoredText(m_measurementUnit, m_settings.measurementUnitRawValue());
    for (SettingsNumberRow* row : {m_revenueGoal, m_profitGoal, m_laborRate, m_profitMargin, m_salesTax, m_overhead})
        row->refresh();
    m_automaticBackups->setChecked(m_settings.automaticBackupsEnabled());
}

// ---------------------------------------------------------------------------
// AISettingsSummaryView

AISettingsSummaryView::AISettingsSummaryView(AIConfiguration& configuration, QWidget* parent)
    : QWidget(parent)
    , m_configuration(configuration)
{
    // Section "AI Project Builder": these controls write their own field only.
    auto* builder = new FormSection(QStringLiteral("AI Project Builder"));
    // The handler stores the new state and then refreshes the whole panel, so the controls show
    // what the record holds after the write.
    m_enabled = toggle(QStringLiteral("Enable AI features"), QStringLiteral("enableAIToggle"));
    connect(m_enabled, &QCheckBox::clicked, this, [this](bool checked) {
        m_configuration.setIsEnabled(checked);
        refresh();
    });
    builder->addWideRow(m_enabled);

    // Each mode is stored as its raw text and shown by what it means on this desktop.
    m_connectionMode = new QComboBox;
    m_connectionMode->setObjectName(QStringLiteral("connectionModePicker"));
    for (AIEndpointMode mode : allCases<AIEndpointMode>())
        m_connectionMode->addItem(endpointModeLabel(mode), rawValue(mode));
    connect(m_connectionMode, &QComboBox::activated, this, [this](int index) {
        if (index < 0)
            return;
        // Reads the item's data, not its label. Storing the label would leave a text that
        // selectStoredData() could not find among the raw values.
        m_configuration.setEndpointModeRawValue(m_connectionMode->itemData(index).toString());
        refresh(); // the URL field and the single-owner toggle follow the mode
    });
    builder->addRow(QStringLiteral("Connection mode"), m_connectionMode);

    m_model = new QComboBox;
    m_model->setObjectName(QStringLiteral("modelPicker"));
    m_model->addItems(modelOptions());
    connect(m_model, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            m_configuration.setSelectedModel(m_model->itemText(index));
    });
    builder->addRow(QStringLiteral("Selected model"), m_model);

    m_backendURL = lineEdit(QStringLiteral("backendURLField"));
    // The address is stored on each keystroke as typed, without trimming or a check. The mark is
    // set first so that a refresh cannot replace a half-typed address.
    connect(m_backendURL, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_editors.beginEditing(m_backendURL);
        m_configuration.setBackendServiceURL(text);
    });
    connect(m_backendURL, &QLineEdit::editingFinished, this, [this] { m_editors.endEditing(m_backendURL); });
    builder->addRow(QStringLiteral("Backend service URL"), m_backendURL);

    m_singleOwner = toggle(QStringLiteral("Single-owner keyring mode"), QStringLiteral("singleOwnerToggle"));
    connect(m_singleOwner, &QCheckBox::clicked, this, [this](bool checked) {
        m_configuration.setSingleOwnerModeEnabled(checked);
        refresh();
    });
    builder->addWideRow(m_singleOwner);
    builder->addWideRow(secondaryText(QStringLiteral(
        "Production AI requests should go through an owner-controlled backend. Single-owner keyring mode is "
        "reserved for private builds and does not store keys in the settings file or source files.")));

    // Section "Budgets and Limits": the number fields stamp updatedAt with each value they store.
    auto* budgets = new FormSection(QStringLiteral("Budgets and Limits"));
    // Inside this class decimalField names the member that takes a getter and a setter, not the
    // free function used by SettingsNumberRow, which takes a value, a format and an object name.
    // That is why the object names are set separately here.
    m_monthlyBudget = decimalField(&AIConfiguration::monthlyBudget, &AIConfiguration::setMonthlyBudget);
    m_monthlyBudget->setObjectName(QStringLiteral("monthlyBudgetField"));
    m_requestLimit = integerField(&AIConfiguration::monthlyRequestLimit, &AIConfiguration::setMonthlyRequestLimit);
    m_requestLimit->setObjectName(QStringLiteral("requestLimitField"));
    m_tokenLimit = integerField(&AIConfiguration::monthlyTokenLimit, &AIConfiguration::setMonthlyTokenLimit);
    m_tokenLimit->setObjectName(QStringLiteral("tokenLimitField"));
    m_averageCost = decimalField(&AIConfiguration::estimatedAverageCostPerRequest,
                                 &AIConfiguration::setEstimatedAverageCostPerRequest);
    m_averageCost->setObjectName(QStringLiteral("averageCostField"));
    budgets->addRow(QStringLiteral("Monthly budget"), m_monthlyBudget);
    budgets->addRow(QStringLiteral("Monthly request limit"), m_requestLimit);
    budgets->addRow(QStringLiteral("Monthly token limit"), m_tokenLimit);
    budgets->addRow(QStringLiteral("Estimated average cost per request"), m_averageCost);

    // Only the titles are fixed here; refresh() fills in the values. These rows are read-only, and
    // their counters go back to zero through Reset Usage.
    m_requests = new InfoRow(QStringLiteral("Requests this month"), QString());
    m_tokens = new InfoRow(QStringLiteral("Tokens this month"), QString());
    m_monthCost = new InfoRow(QStringLiteral("Estimated cost this month"), QString());
    for (InfoRow* row : {m_requests, m_tokens, m_monthCost})
        budgets->addWideRow(row);

    m_resetUsage = symbolButton(QStringLiteral("Reset Usage"), QStringLiteral("arrow.counterclockwise"),
                                QStringLiteral("resetUsageButton"));
    connect(m_resetUsage, &QPushButton::clicked, this, &AISettingsSummaryView::resetUsage);
    auto* resetRow = new QHBoxLayout;
    // The stretch after the button takes the spare width, so the button keeps its natural size at
    // the left.
    resetRow->addWidget(m_resetUsage);
    resetRow->addStretch(1);
    budgets->addWideRow(resetRow);

    // Section "Connection and Credentials".
    auto* connection = new FormSection(QStringLiteral("Connection and Credentials"));
    m_lastStatus = new InfoRow(QStringLiteral("Last status"), QString());
    m_lastTested = new InfoRow(QStringLiteral("Last tested"), QString());
    connection->addWideRow(m_lastStatus);
    connection->addWideRow(m_lastTested);

    m_test = symbolButton(QStringLiteral("Test Configuration"), QStringLiteral("checkmark.circle"),
                          QStringLiteral("testConfigurationButton"));
    m_disconnect = symbolButton(QStringLiteral("Disconnect"), QStringLiteral("bolt.slash"),
                                QStringLiteral("disconnectButton"));
    const QColor destructive = studioColor(StudioColor::red);
    m_deleteCredentials = symbolButton(QStringLiteral("Delete Credentials"), QStringLiteral("key.slash"),
                                       QStringLiteral("deleteCredentialsButton"), destructive);
    // The palette is copied from the button and changed in one role, so its other colours stay as
    // they were. The same red is passed to symbolButton above, and this makes the text match.
    QPalette destructivePalette = m_deleteCredentials->palette();
    destructivePalette.setColor(QPalette::ButtonText, destructive);
    m_deleteCredentials->setPalette(destructivePalette);
    connect(m_test, &QPushButton::clicked, this, &AISettingsSummaryView::testConfiguration);
    connect(m_disconnect, &QPushButton::clicked, this, &AISettingsSummaryView::disconnect);
    connect(m_deleteCredentials, &QPushButton::clicked, this, &AISettingsSummaryView::deleteCredentials);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addWidget(m_test);
    actions->addWidget(m_disconnect);
    actions->addWidget(m_deleteCredentials);
    actions->addStretch(1);
    connection->addWideRow(actions);

    m_statusLabel = secondaryText(QString());
    m_statusLabel->setObjectName(QStringLiteral("aiStatusMessage"));
    // Hidden from the start because there is no message yet; refresh() shows the label once
    // m_statusMessage has text.
    m_statusLabel->setHidden(true);
    connection->addWideRow(m_statusLabel);

    auto* privacy = new FormSection(QStringLiteral("Privacy"));
    privacy->addWideRow(secondaryText(QStringLiteral(
        "AI is manual-send only. Customer contact details, addresses, internal notes, payment data, API keys, and "
        "other secrets are filtered from prompts by default. The app continues to work when AI is disabled or "
        "offline.")));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    column->addWidget(builder);
    column->addWidget(budgets);
    column->addWidget(connection);
    column->addWidget(privacy);

    // Has to stay last: refresh() uses every widget made above and runs the refreshers the four
    // number fields have registered. It does not ask for the time, since the owner of the panel
    // sets its clock after construction.
    refresh();
}

// The shared builder behind the four limit fields. `read` gives the record's value as a Decimal,
// and `write` takes the form it needs from the field. Three signals and one registered refresher
// then cover an edit from its first keystroke to the value shown afterwards.
DecimalField* AISettingsSummaryView::numberField(DecimalField::Format format, std::function<Decimal()> read,
                                                 std::function<void(const DecimalField&)> write)
{
    // Each value an edit writes is stored and stamps updatedAt; a text the field cannot
    // take keeps the stored value and says why under the field. The record's value shows
    // whenever the owner is not typing in it.
    auto* edit = new DecimalField(read(), format);
    // Marks the field on an edit, apart from the write below, so a text that yields no value is
    // protected from a refresh as well.
    edit->whenEdited(this, [this, edit](const Decimal&) { m_editors.beginEditing(edit); });
    // The callback ignores its Decimal and passes the field itself, because the integer fields
    // need wholeValue() where the money fields need value(). The stamp follows the store of the
    // value, so a refused text leaves updatedAt alone.
    edit->whenValueWritten(this, [this, edit, write](const Decimal&) {
        write(*edit);
        m_configuration.setUpdatedAt(now());
    });
    // Shows the record's value directly instead of going through the refresher: after Return the
    // field still has the focus, so isEditing() would be true and the refresher would skip it.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, read] {
        m_editors.endEditing(edit);
        edit->showValue(read());
    });
    // refresh() runs these in the order the fields were made. Each holds its field and its reader
    // by value, so a further number field built here is refreshed without a change to refresh().
    m_numberRefreshers.push_back([this, edit, read] {
        if (!m_editors.isEditing(edit))
            edit->showValue(read());
    });
    return edit;
}

QLineEdit* AISettingsSummaryView::decimalField(DecimalGetter getter, DecimalSetter setter)
{
    // Both are amounts of money: the locale's short form (at most four places), read as
    // amounts are.
    return numberField(
        DecimalField::Format::shortAmount, [this, getter] { return (m_configuration.*getter)(); },
        [this, setter](const DecimalField& field) { (m_configuration.*setter)(field.value()); });
}

// The record's integer is turned into a Decimal for display only. On the way back wholeValue()
// supplies the integer, so no conversion from Decimal is made here.
QLineEdit* AISettingsSummaryView::integerField(IntegerGetter getter, IntegerSetter setter)
{
    // Digits without grouping; the whole text must be a whole number.
    return numberField(
        DecimalField::Format::whole, [this, getter] { return Decimal((m_configuration.*getter)()); },
        [this, setter](const DecimalField& field) { (m_configuration.*setter)(field.wholeValue()); });
}

// These labels are for display and are never stored, so their wording can change without touching
// records. A mode without a label of its own falls back to its raw text.
QString AISettingsSummaryView::endpointModeLabel(AIEndpointMode mode)
{
    switch (mode) {
    case AIEndpointMode::ownerBackend:
        return QStringLiteral("Owner-Controlled Backend");
    case AIEndpointMode::singleOwnerKeychain:
        return QStringLiteral("Single-Owner Keyring");
    }
    return rawValue(mode);
}

// Copies the record into the panel and writes nothing to it. The click handlers call this in turn;
// that cannot loop, because setChecked and setCurrentIndex do not emit the clicked and activated
// signals those handlers listen to.
void AISettingsSummaryView::refresh()
{
    const AIConfiguration& c = m_configuration;
    m_enabled->setChecked(c.isEnabled());
    selectStoredData(m_connectionMode, c.endpointModeRawValue());
    selectStoredText(m_model, c.selectedModel());
    m_editors.show(m_backendURL, c.backendServiceURL());
    // A mode text that names no mode counts as the owner-controlled backend.
    const AIEndpointMode mode = c.endpointMode();
    // Each mode enables just its own control: the address for the owner's backend, the toggle for
    // the single-owner mode. The disabled one still shows its stored value, which a change of mode
    // does not clear.
    m_backendURL->setEnabled(mode == AIEndpointMode::ownerBackend);
    m_singleOwner->setChecked(c.singleOwnerModeEnabled());
    m_singleOwner->setEnabled(mode == AIEndpointMode::singleOwnerKeychain);

    for (const auto& refreshNumber : m_numberRefreshers)
        refreshNumber();
    m_requests->setValue(QString::number(c.currentMonthRequestCount()));
    m_tokens->setValue(QString::number(c.tokenUsageCount()));
    m_monthCost->setValue(c.estimatedMonthCost().currencyString());

    m_lastStatus->setValue(c.lastConnectionStatus());
    // The text is set only when there is a test time. Without one the row may keep an earlier
    // text, but the next step hides it.
    if (c.lastConnectionTestAt())
        m_lastTested->setValue(lastTestedText(*c.lastConnectionTestAt()));
    setVisibleIfChanged(m_lastTested, c.lastConnectionTestAt().has_value());

    // The message lives in a member, so a refresh caused by a change in the store shows it again
    // instead of wiping it.
    m_statusLabel->setText(m_statusMessage);
    setVisibleIfChanged(m_statusLabel, !m_statusMessage.isEmpty());
}

QString AISettingsSummaryView::lastTestedText(const QDateTime& moment)
{
    return CalendarDates::abbreviatedDateAndShortTime(moment);
}

// Actions call this after their writes to the record: the refresh at its end is what brings the
// new values into the panel along with the message.
void AISettingsSummaryView::setStatusMessage(const QString& message)
{
    m_statusMessage = message;
    refresh();
}

// Clears the month's counters and cost and leaves the budget, the limits and the average cost as
// the owner set them.
void AISettingsSummaryView::resetUsage()
{
    // One reading of the clock serves both the month and the stamp. Two readings on either side of
    // midnight at a month's end could give a month that disagrees with updatedAt.
    const QDateTime moment = now();
    m_configuration.setCurrentMonthIdentifier(AIConfiguration::monthIdentifier(moment));
    m_configuration.setCurrentMonthRequestCount(0);
    m_configuration.setCurrentMonthInputTokens(0);
    m_configuration.setCurrentMonthOutputTokens(0);
    m_configuration.setEstimatedMonthCost(Decimal(0));
    m_configuration.setUpdatedAt(moment);
    setStatusMessage(QStringLiteral("AI usage counters reset."));
}

void AISettingsSummaryView::testConfiguration()
{
    // The check runs before the writes below, so it judges the configuration as the owner left it.
    // Its text is both stored as the last status, which outlives this panel, and shown as the
    // message.
    const QString result = AITestService::localConfigurationCheck(m_configuration).text();
    const QDateTime moment = now();
    m_configuration.setLastConnectionStatus(result);
    m_configuration.setLastConnectionTestAt(moment);
    m_configuration.setUpdatedAt(moment);
    setStatusMessage(result);
}

// Turns AI off and clears the address and the single-owner setting; the mode, model, limits and
// counters stay. The name hides QObject::disconnect within this class, so a call meant for Qt's
// function has to be qualified.
void AISettingsSummaryView::disconnect()
{
    const QDateTime moment = now();
    m_configuration.setIsEnabled(false);
    m_configuration.setBackendServiceURL(QString());
    m_configuration.setSingleOwnerModeEnabled(false);
    m_configuration.setLastConnectionStatus(QStringLiteral("Disconnected"));
    m_configuration.setLastConnectionTestAt(moment);
    m_configuration.setUpdatedAt(moment);
    // The cleared address replaces whatever the field held, even mid-edit.
    m_editors.endEditing(m_backendURL);
    // Set directly, because show() would still skip the field if it has the focus, even with its
    // mark cleared.
    m_backendURL->setText(QString());
    setStatusMessage(QStringLiteral("AI connection settings cleared."));
}

// Narrower than disconnect(): of the connection settings only the single-owner one is turned off,
// while the enabled state and the address keep their values. The status and its time are recorded
// so that the rows above the buttons tell what happened last.
void AISettingsSummaryView::deleteCredentials()
{
    const QDateTime moment = now();
    m_configuration.setSingleOwnerModeEnabled(false);
    m_configuration.setLastConnectionStatus(QStringLiteral("Credential reference deleted"));
    m_configuration.setLastConnectionTestAt(moment);
    m_configuration.setUpdatedAt(moment);
    setStatusMessage(QStringLiteral("Credential reference deleted. No API key is stored by this foundation build."));
}

// ---------------------------------------------------------------------------
// SettingsView

SettingsView::SettingsView(StudioEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_store(environment.store)
{
    // Has no text yet: updateActionButton(), reached through reload() at the end, sets it from the
    // records that exist.
    m_action = new QPushButton;
    m_action->setObjectName(QStringLiteral("settingsActionButton"));
    makeProminent(m_action, QStringLiteral("checkmark"));
    connect(m_action, &QPushButton::clicked, this, &SettingsView::createDefaults);

    m_savedNotice = new FadingNotice;
    m_savedNotice->setObjectName(QStringLiteral("settingsSavedNotice"));
    m_header = new PageHeader(QStringLiteral("Settings"),
                              QStringLiteral("Business defaults, pricing assumptions, goals, and local backup choices."),
                              headerControls({m_savedNotice, m_action}, 12));

    // The forms stop at a readable width (alignForms), at the left of the page. The
    // row keeps them that narrow, not a maximum width of their own: the scroll area then
    // asks for their height at the width they really get, where their texts wrap, and
    // never squeezes their fields into less.
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_formsColumn = new QWidget;
    m_formsColumn->setObjectName(QStringLiteral("settingsFormsColumn"));
    // The column has the only stretch factor, so it takes the page's width up to the maximum
    // alignForms() sets; the trailing stretch gets just what is left beyond that.
    row->addWidget(m_formsColumn, 1);
    row->addStretch(0);
    m_blocks = new QVBoxLayout(m_formsColumn);
    m_blocks->setContentsMargins(0, 0, 0, 0);
    m_blocks->setSpacing(18);
    // This stretch stays last and keeps the blocks at the top. The blocks are inserted by index in
    // front of it, so appending one with addWidget would put it below the spare room.
    m_blocks->addStretch(1);

    m_scroll = pageScrollArea(content, QStringLiteral("settingsScrollArea"));

    QVBoxLayout* column = pageColumn(this);
    column->addWidget(m_header);
    column->addWidget(m_scroll, 1);

    connect(&m_store, &StoreContext::objectsChanged, this, &SettingsView::onObjectsChanged);
    // The first load builds both blocks and needs the button, the block layout and the forms
    // column to exist already.
    reload();
}

// Does nothing once a record exists, so repeated calls do not add a second one.
void SettingsView::ensureSettingsExist()
{
    if (m_store.first<BusinessSettings>())
        return;
    const QDateTime createdAt = now();
    const QDateTime updatedAt = now();
    // The arguments are positional, and many neighbours share a type, so two swapped strings or
    // decimals would still compile. Check the constructor's order before changing one. The
    // unique_ptr hands the record over to the store.
    m_store.insert(std::make_unique<BusinessSettings>(
        QUuid::createUuid(), QStringLiteral("Thistlemarch Pro"), QString(), std::nullopt, QString(), QString(),
        QString(), QString(), Decimal(0), Decimal(25), Decimal(10), Decimal(60), Decimal(50), Decimal(12000),
        Decimal(6000), QStringLiteral("QDV"), MeasurementUnit::inches, std::nullopt, false, std::nullopt, createdAt,
        updatedAt));
}

void SettingsView::ensureAIConfigurationExists()
{
    if (m_store.first<AIConfiguration>())
        return;
    const QDateTime createdAt = now();
    const QDateTime updatedAt = now();
    // The month identifier comes from createdAt, so the zero counters belong to the month in which
    // the record was made. The model has to be one of modelOptions(), or the picker would be blank
    // for a new record.
    m_store.insert(std::make_unique<AIConfiguration>(
        QUuid::createUuid(), false, AIEndpointMode::ownerBackend, QString(), QStringLiteral("gpt-5.6"), Decimal(25),
        std::int64_t(500), std::int64_t(1000000), Decimal::fromScaled(5, 2), AIConfiguration::monthIdentifier(createdAt),
        std::int64_t(0), std::int64_t(0), std::int64_t(0), Decimal(0), false, std::nullopt,
        QStringLiteral("Not connected"), createdAt, updatedAt));
}

void SettingsView::createDefaults()
{
    // Read before the two calls below, which would make it true in each case. With settings
    // present but no AI configuration it is false: the missing record is created, the page
    // reloads, and the click ends there without a notice.
    const bool bothExisted = m_store.first<BusinessSettings>() && m_store.first<AIConfiguration>();
    ensureSettingsExist();
    ensureAIConfigurationExists();
    // Show the new records now rather than at the end of the turn.
    reload();
    if (!bothExisted)
        return;
    // Every edit is already in the records; Save writes them now so "Saved" is true.
    // A text a field refused never reached its record, which keeps the value it had:
    // Save names those fields instead and takes the owner to the first.
    const bool saved = m_store.save();
    const bool taken = FormRefusals::mayGoOn(m_formsColumn, QStringLiteral("Not saved"), [this](const QString& text) {
        m_savedNotice->flash(text, StudioColor::red);
    });
    // "Saved" needs both: a successful write and no refused text left in the forms.
    if (taken && saved)
        m_savedNotice->flash(QStringLiteral("Saved"));
}

QString SettingsView::actionTitle() const
{
    // The same test as in createDefaults(), so the label tells what a click will do: with one of
    // the two records missing it reads "Create Defaults".
    const bool both = m_store.first<BusinessSettings>() && m_store.first<AIConfiguration>();
    return both ? QStringLiteral("Save") : QStringLiteral("Create Defaults");
}

QString SettingsView::actionHelp() const
{
    const bool both = m_store.first<BusinessSettings>() && m_store.first<AIConfiguration>();
    return both ? QStringLiteral("Setting changes are saved to the store on this computer automatically.")
                : QStringLiteral("Create default local settings.");
}

// The order matters: the AI block is placed relative to the settings block, and alignForms()
// measures the sections of whichever forms the two reloads have left in place.
void SettingsView::reload()
{
    reloadSettings();
    reloadAIConfiguration();
    updateActionButton();
    alignForms();
}

void SettingsView::alignForms()
{
    // One label column for the whole page, and a form no wider than its fields need.
    QList<FormSection*> sections;
    // Either pointer is null while that block shows its empty state, so only sections of real
    // forms are measured.
    for (QWidget* form : {static_cast<QWidget*>(m_settingsForm), static_cast<QWidget*>(m_aiPanel)}) {
        if (form)
            sections += form->findChildren<FormSection*>();
    }
    FormSection::alignLabelColumns(sections);
    int labelColumn = 0;
    for (const FormSection* section : sections)
        labelColumn = std::max(labelColumn, section->widestLabel());
    // The sum of what one row needs. With a widest label of 150, a spacing of 10, a field width of
    // 300 and a margin of 16, for example, it is 150 + 10 + 300 + 2 * 16 = 492.
    const int formWidth = labelColumn + FormSection::fieldSpacing + FormSection::readableFieldWidth(font())
        + 2 * FormSection::panelMargin;
    // Without a form the empty states take the whole width.
    m_formsColumn->setMaximumWidth(sections.isEmpty() ? QWIDGETSIZE_MAX : formWidth);
}

// Only the two record types shown here matter; a change to another returns before the button and
// widths are worked out again. The button is updated because a notice may mean that a record has
// appeared or gone.
void SettingsView::onObjectsChanged(const QString& entityName)
{
    if (entityName == BusinessSettings::staticEntityInfo().name())
        reloadSettings();
    else if (entityName == AIConfiguration::staticEntityInfo().name())
        reloadAIConfiguration();
    else
        return;
    updateActionButton();
    alignForms();
}

namespace {

// Puts `replacement` where `current` was (or at `index` the first time) and lets the
// old block go once control returns to the event loop.
void swapBlock(QVBoxLayout* blocks, int index, QWidget*& current, QWidget* replacement)
{
    if (current) {
        // The old block's place is read before it is removed, since indexOf gives -1 for a widget
        // no longer in the layout. The index passed in therefore counts only the first time.
        index = blocks->indexOf(current);
        blocks->removeWidget(current);
        // Out of the layout the old block would still be drawn at its last position until it is
        // deleted, on top of its replacement.
        current->hide();
        // Deletion is put off because the swap can be reached from a signal of a widget inside
        // this very block, which must outlive its own handler.
        current->deleteLater();
    }
    blocks->insertWidget(index, replacement);
    // `current` refers to the caller's member, so the next swap finds this block.
    current = replacement;
}

} // namespace

void SettingsView::reloadSettings()
{
    BusinessSettings* first = m_store.first<BusinessSettings>();
    // The built flag tells the first call from a later one on an empty store: both have a null
    // record equal to a null m_shownSettings, and without the flag the empty state would never be
    // made. Records are compared by address, not by content.
    if (m_settingsBuilt && first == m_shownSettings) {
        if (m_settingsForm)
            m_settingsForm->refresh();
        return;
    }
    m_settingsBuilt = true;
    m_shownSettings = first;
    // Both pointers are cleared because the old block is about to be deleted; just one is set
    // again below. alignForms() and the refresh above rely on a null here to mean that the block
    // is not on show.
    m_settingsForm = nullptr;
    m_settingsEmpty = nullptr;
    QWidget* block = nullptr;
    if (first) {
        // The form keeps a reference to this record, so it can only be refreshed for the same one;
        // another record needs a new form.
        m_settingsForm = new SettingsSummaryView(*first);
        m_settingsForm->setObjectName(QStringLiteral("SettingsSummaryView"));
        block = m_settingsForm;
    } else {
        m_settingsEmpty = new EmptyStateView(
            QStringLiteral("No settings record yet"),
            QStringLiteral("Create defaults to prepare monthly goals, pricing defaults, order numbering, and backup "
                           "preferences."),
            QStringLiteral("gearshape"));
        block = m_settingsEmpty;
    }
    swapBlock(m_blocks, 0, m_settingsBlock, block);
}

void SettingsView::reloadAIConfiguration()
{
    AIConfiguration* first = m_store.first<AIConfiguration>();
    // The same rule as in reloadSettings(): an unchanged record refreshes the panel in place,
    // which keeps the status message and a text being typed; another record, or none, replaces the
    // block.
    if (m_aiBuilt && first == m_shownConfiguration) {
        if (m_aiPanel)
            m_aiPanel->refresh();
        return;
    }
    m_aiBuilt = true;
    m_shownConfiguration = first;
    m_aiPanel = nullptr;
    m_aiEmpty = nullptr;
    QWidget* block = nullptr;
    if (first) {
        m_aiPanel = new AISettingsSummaryView(*first);
        m_aiPanel->setObjectName(QStringLiteral("AISettingsSummaryView"));
        // Passes on this view's clock. The lambda asks for the time when called, so a clock
        // replaced on the view later also reaches a panel that already exists.
        m_aiPanel->now = [this] { return now(); };
        block = m_aiPanel;
    } else {
        m_aiEmpty = new EmptyStateView(
            QStringLiteral("No AI settings yet"),
            QStringLiteral("Create defaults to prepare the secure AI Project Builder configuration."),
            QStringLiteral("sparkles"));
        block = m_aiEmpty;
    }
    // The AI block sits right after the settings block.
    swapBlock(m_blocks, m_blocks->indexOf(m_settingsBlock) + 1, m_aiBlock, block);
}

// Called after each reload, since the label and the tooltip both depend on which records exist at
// that moment.
void SettingsView::updateActionButton()
{
    m_action->setText(actionTitle());
    m_action->setToolTip(actionHelp());
}
