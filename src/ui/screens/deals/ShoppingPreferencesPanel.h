#pragma once

// The Sale Alerts tab's form over the one shopping-preference record: quality,
// fulfilment, budget limit, ZIP code prefix, affiliate opt-in and sale alerts. Every
// control writes straight into the record as the owner changes it (the store's
// autosave keeps it); the two pickers stamp updatedAt through the record's typed
// setters, the other fields do not.

#include "core/StudioClock.h"

#include <QWidget>

class DecimalField;
class FormSection;
class QCheckBox;
class QComboBox;
class QLineEdit;
class ShoppingUserPreference;

class ShoppingPreferencesPanel : public QWidget {
    Q_OBJECT
public:
    explicit ShoppingPreferencesPanel(ShoppingUserPreference& preference, StudioClock now = systemNow,
                                      QWidget* parent = nullptr);

    ShoppingUserPreference& preference() const { return *m_preference; }
    // Edits another record, or shows this one's values again after a change made
    // elsewhere; the field the owner is typing in keeps its text.
    void setPreference(ShoppingUserPreference& preference);

    QComboBox* qualityPicker() const { return m_quality; }
    QComboBox* fulfillmentPicker() const { return m_fulfillment; }
    DecimalField* budgetLimitField() const { return m_budget; }
    QLineEdit* zipCodePrefixField() const { return m_zip; }
    QCheckBox* affiliateOptInToggle() const { return m_affiliate; }
    QCheckBox* saleAlertsToggle() const { return m_saleAlerts; }

    static constexpr int maximumWidth = 520;

private:
    void showValues();

    ShoppingUserPreference* m_preference;
    StudioClock m_now;
    QComboBox* m_quality = nullptr;
    QComboBox* m_fulfillment = nullptr;
    DecimalField* m_budget = nullptr;
    QLineEdit* m_zip = nullptr;
    QCheckBox* m_affiliate = nullptr;
    QCheckBox* m_saleAlerts = nullptr;
};
