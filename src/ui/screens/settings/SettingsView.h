#pragma once

// The "Business Settings" section: the business profile form and the AI settings
// panel over the two single-row records, and the button that creates them with
// their defaults. Every control writes straight into the live record; the store's
// autosave persists the change.

#include "core/StudioClock.h"
#include "ui/components/DecimalField.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class AIConfiguration;
enum class AIEndpointMode;
class BusinessSettings;
class Decimal;
class DecimalField;
class FadingNotice;
class EmptyStateView;
class InfoRow;
class PageHeader;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class StoreContext;
struct StudioEnvironment;

// Keeps line edits in step with a live record without disturbing the one the owner
// is typing in: an editor that has focus, or has been edited and not yet finished,
// keeps its text.
class LiveEditors {
public:
    void beginEditing(QLineEdit* editor) { m_active = editor; }
    void endEditing(QLineEdit* editor);
    bool isEditing(const QLineEdit* editor) const;
    // Shows `text` unless the owner is editing the field; an unchanged text is left alone.
    void show(QLineEdit* editor, const QString& text) const;

private:
    QPointer<QLineEdit> m_active;
};

// One number of the business settings as the owner edits it: the field (money shown as
// currency while the owner is not in it, percentages with a "%" beside them). A text
// the field refuses (unreadable, negative, a margin of 100 % or more) shows why under
// the field and never reaches the record: it keeps the value it had.
class SettingsNumberRow : public QWidget {
    Q_OBJECT
public:
    using Getter = const Decimal& (BusinessSettings::*)() const;
    using Setter = void (BusinessSettings::*)(const Decimal&);
    enum class Kind { money, percentage, margin };

    SettingsNumberRow(BusinessSettings& settings, Kind kind, Getter getter, Setter setter, const QString& objectName,
                      QWidget* parent = nullptr);

    DecimalField* field() const { return m_field; }
    // The message under the field now; empty while its text is taken.
    QString message() const;

    // Shows the stored value unless the owner is in the field.
    void refresh();

    // Why a value read from the owner's text is not taken; empty when it is.
    static QString refusal(Kind kind, const Decimal& value);

private:
    BusinessSettings& m_settings;
    Getter m_getter;
    DecimalField* m_field = nullptr;
};

// The business form: three sections over one BusinessSettings record. No control
// here stamps updatedAt.
class SettingsSummaryView : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSummaryView(BusinessSettings& settings, QWidget* parent = nullptr);

    BusinessSettings& settings() const { return m_settings; }

    // Shows the record's current values, leaving a field being edited as it is.
    void refresh();

    QLineEdit* businessNameField() const { return m_businessName; }
    QLineEdit* ownerNameField() const { return m_ownerName; }
    QLineEdit* emailField() const { return m_email; }
    QLineEdit* phoneField() const { return m_phone; }
    QLineEdit* websiteField() const { return m_website; }
    QLineEdit* orderPrefixField() const { return m_orderPrefix; }
    QComboBox* measurementUnitPicker() const { return m_measurementUnit; }
    SettingsNumberRow* revenueGoalRow() const { return m_revenueGoal; }
    SettingsNumberRow* profitGoalRow() const { return m_profitGoal; }
    SettingsNumberRow* laborRateRow() const { return m_laborRate; }
    SettingsNumberRow* profitMarginRow() const { return m_profitMargin; }
    SettingsNumberRow* salesTaxRow() const { return m_salesTax; }
    SettingsNumberRow* overheadRow() const { return m_overhead; }
    QCheckBox* automaticBackupsToggle() const { return m_automaticBackups; }

private:
    BusinessSettings& m_settings;
    LiveEditors m_editors;
    QLineEdit* m_businessName = nullptr;
    QLineEdit* m_ownerName = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_website = nullptr;
    QLineEdit* m_orderPrefix = nullptr;
    QComboBox* m_measurementUnit = nullptr;
    SettingsNumberRow* m_revenueGoal = nullptr;
    SettingsNumberRow* m_profitGoal = nullptr;
    SettingsNumberRow* m_laborRate = nullptr;
    SettingsNumberRow* m_profitMargin = nullptr;
    SettingsNumberRow* m_salesTax = nullptr;
    SettingsNumberRow* m_overhead = nullptr;
    QCheckBox* m_automaticBackups = nullptr;
};

// The AI settings panel over one AIConfiguration record. The number fields and the
// four actions stamp updatedAt; the other controls only write their own field.
class AISettingsSummaryView : public QWidget {
    Q_OBJECT
public:
    explicit AISettingsSummaryView(AIConfiguration& configuration, QWidget* parent = nullptr);

    AIConfiguration& configuration() const { return m_configuration; }

    // The screen's clock; the actions and the number fields stamp with it.
    StudioClock now = [] { return QDateTime::currentDateTime(); };

    // The panel's own message of the last action; empty until one runs.
    const QString& statusMessage() const { return m_statusMessage; }

    void resetUsage();
    void testConfiguration();
    void disconnect();
    void deleteCredentials();

    // Shows the record's current values, leaving a field being edited as it is.
    void refresh();

    // How a connection mode is shown: its stored raw text names a platform service this
    // desktop calls the keyring.
    static QString endpointModeLabel(AIEndpointMode mode);

    // The "Last tested" text: abbreviated date and the locale's short time, local time.
    static QString lastTestedText(const QDateTime& moment);

    QCheckBox* enableToggle() const { return m_enabled; }
    QComboBox* connectionModePicker() const { return m_connectionMode; }
    QComboBox* modelPicker() const { return m_model; }
    QLineEdit* backendURLField() const { return m_backendURL; }
    QCheckBox* singleOwnerToggle() const { return m_singleOwner; }
    QLineEdit* monthlyBudgetField() const { return m_monthlyBudget; }
    QLineEdit* requestLimitField() const { return m_requestLimit; }
    QLineEdit* tokenLimitField() const { return m_tokenLimit; }
    QLineEdit* averageCostField() const { return m_averageCost; }
    InfoRow* requestsRow() const { return m_requests; }
    InfoRow* tokensRow() const { return m_tokens; }
    InfoRow* monthCostRow() const { return m_monthCost; }
    InfoRow* lastStatusRow() const { return m_lastStatus; }
    InfoRow* lastTestedRow() const { return m_lastTested; }
    QLabel* statusLabel() const { return m_statusLabel; }
    QPushButton* resetUsageButton() const { return m_resetUsage; }
    QPushButton* testButton() const { return m_test; }
    QPushButton* disconnectButton() const { return m_disconnect; }
    QPushButton* deleteCredentialsButton() const { return m_deleteCredentials; }

private:
    using DecimalGetter = const Decimal& (AIConfiguration::*)() const;
    using DecimalSetter = void (AIConfiguration::*)(const Decimal&);
    using IntegerGetter = const std::int64_t& (AIConfiguration::*)() const;
    using IntegerSetter = void (AIConfiguration::*)(const std::int64_t&);

    QLineEdit* decimalField(DecimalGetter getter, DecimalSetter setter);
    QLineEdit* integerField(IntegerGetter getter, IntegerSetter setter);
    DecimalField* numberField(DecimalField::Format format, std::function<Decimal()> read,
                              std::function<void(const DecimalField&)> write);
    void setStatusMessage(const QString& message);

    AIConfiguration& m_configuration;
    QString m_statusMessage;
    LiveEditors m_editors;
    std::vector<std::function<void()>> m_numberRefreshers;
    QCheckBox* m_enabled = nullptr;
    QComboBox* m_connectionMode = nullptr;
    QComboBox* m_model = nullptr;
    QLineEdit* m_backendURL = nullptr;
    QCheckBox* m_singleOwner = nullptr;
    QLineEdit* m_monthlyBudget = nullptr;
    QLineEdit* m_requestLimit = nullptr;
    QLineEdit* m_tokenLimit = nullptr;
    QLineEdit* m_averageCost = nullptr;
    InfoRow* m_requests = nullptr;
    InfoRow* m_tokens = nullptr;
    InfoRow* m_monthCost = nullptr;
    InfoRow* m_lastStatus = nullptr;
    InfoRow* m_lastTested = nullptr;
    QLabel* m_statusLabel = nullptr;
    QPushButton* m_resetUsage = nullptr;
    QPushButton* m_test = nullptr;
    QPushButton* m_disconnect = nullptr;
    QPushButton* m_deleteCredentials = nullptr;
};

class SettingsView : public QWidget {
    Q_OBJECT
public:
    explicit SettingsView(StudioEnvironment& environment, QWidget* parent = nullptr);

    // Where new records and the AI panel read the current date and time.
    StudioClock now = [] { return QDateTime::currentDateTime(); };

    // Insert the record with its defaults when the store holds none; otherwise nothing.
    // Neither saves: the autosave writes the new record.
    void ensureSettingsExist();
    void ensureAIConfigurationExists();

    // The header button, whatever its label: creates whichever record is missing. As
    // "Save" (both records there) it also writes the store at once and says "Saved"
    // once that worked; a failed write is reported as every failed save is. While a
    // field holds a text it refused, that value is not in the record: Save says "Not
    // saved:" with the fields' names instead, and the first of them takes the focus.
    void createDefaults();

    // "Save" once both records exist, "Create Defaults" before; the tooltip likewise.
    QString actionTitle() const;
    QString actionHelp() const;

    // Re-reads both records: rebuilds a block whose record appeared, vanished or was
    // replaced, refreshes the values of one that stayed.
    void reload();

    PageHeader* header() const { return m_header; }
    QPushButton* actionButton() const { return m_action; }
    // "Saved" beside the button after a press that wrote the settings, or what it did
    // not save; it fades.
    FadingNotice* savedNotice() const { return m_savedNotice; }
    SettingsSummaryView* settingsForm() const { return m_settingsForm; }     // none while empty
    AISettingsSummaryView* aiPanel() const { return m_aiPanel; }             // none while empty
    EmptyStateView* settingsEmptyState() const { return m_settingsEmpty; }   // none once the record exists
    EmptyStateView* aiEmptyState() const { return m_aiEmpty; }               // none once the record exists

private:
    void onObjectsChanged(const QString& entityName);
    void reloadSettings();
    void reloadAIConfiguration();
    void updateActionButton();
    void alignForms();

    StoreContext& m_store;
    PageHeader* m_header = nullptr;
    QPushButton* m_action = nullptr;
    FadingNotice* m_savedNotice = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_formsColumn = nullptr;
    QVBoxLayout* m_blocks = nullptr;
    QWidget* m_settingsBlock = nullptr; // the form or its empty state
    QWidget* m_aiBlock = nullptr;       // the panel or its empty state
    SettingsSummaryView* m_settingsForm = nullptr;
    AISettingsSummaryView* m_aiPanel = nullptr;
    EmptyStateView* m_settingsEmpty = nullptr;
    EmptyStateView* m_aiEmpty = nullptr;
    BusinessSettings* m_shownSettings = nullptr;
    AIConfiguration* m_shownConfiguration = nullptr;
    bool m_settingsBuilt = false;
    bool m_aiBuilt = false;
};
