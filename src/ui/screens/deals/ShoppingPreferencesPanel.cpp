/*
 * Ties a set of form controls to a preference record in both directions. showValues() copies the
 * record into the controls, and handlers on the controls write the owner's changes back at once,
 * with no save step. The handlers go through m_preference when they fire, so after setPreference()
 * the same connections write to the new record. The panel does not own the record, which must stay
 * alive for as long as the panel points at it.
 */
#include "ui/screens/deals/ShoppingPreferencesPanel.h"

#include "models/ShoppingModels.h"
#include "ui/components/DecimalField.h"
#include "ui/components/FormControls.h"
#include "ui/components/FormSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

ShoppingPreferencesPanel::ShoppingPreferencesPanel(ShoppingUserPreference& preference, StudioClock now,
                                                   QWidget* parent)
    : QWidget(parent)
    , m_preference(&preference)
    , m_now(std::move(now))
{
    setObjectName(QStringLiteral("shoppingPreferencesPanel"));
    setMaximumWidth(maximumWidth);
    auto* section = new FormSection(QStringLiteral("Shopping Preferences"));

    // The pickers and checkboxes are made without a value; showValues() fills them in before any
    // handler is connected.
    m_quality = rawValuePicker<ShoppingQualityLevel>(QStringLiteral("qualityPicker"));
    m_fulfillment = rawValuePicker<ShoppingFulfillmentPreference>(QStringLiteral("fulfillmentPicker"));
    m_budget = decimalField(preference.budgetLimit(), DecimalField::Format::shortAmount, QStringLiteral("budgetLimitField"));
    m_zip = textField(preference.zipCodePrefix(), QStringLiteral("zipCodePrefixField"));
    m_affiliate = new QCheckBox(QStringLiteral("Affiliate opt-in"));
    m_affiliate->setObjectName(QStringLiteral("affiliateOptInToggle"));
    m_saleAlerts = new QCheckBox(QStringLiteral("Sale alerts"));
    m_saleAlerts->setObjectName(QStringLiteral("saleAlertsToggle"));
    section->addRow(QStringLiteral("Quality"), m_quality);
    section->addRow(QStringLiteral("Fulfillment"), m_fulfillment);
    section->addRow(QStringLiteral("Budget limit"), m_budget);
    section->addRow(QStringLiteral("ZIP code prefix"), m_zip);
    section->addWideRow(m_affiliate);
    section->addWideRow(m_saleAlerts);
    showValues();

    // Only the owner's own changes write: showing a value never does.
    connect(m_quality, &QComboBox::activated, this, [this] {
        // The activated signal is also sent when the owner picks the entry already chosen, so the
        // setter then runs with the same value.
        m_preference->setQualityLevel(pickedCase<ShoppingQualityLevel>(m_quality), m_now);
    });
    connect(m_fulfillment, &QComboBox::activated, this, [this] {
        m_preference->setFulfillmentPreference(pickedCase<ShoppingFulfillmentPreference>(m_fulfillment), m_now);
    });
    m_budget->whenEdited(this, [this](const Decimal& value) {
        // Passes over an edit that leaves the amount equal to the record's, so the setter runs
        // only for a real change.
        if (value != m_preference->budgetLimit())
            m_preference->setBudgetLimit(value);
    });
    // Runs at each keystroke, so typing 902 stores "9", "90" and then "902". Unlike textChanged,
    // textEdited is not sent when code sets the text.
    connect(m_zip, &QLineEdit::textEdited, this, [this](const QString& text) { m_preference->setZipCodePrefix(text); });
    // Uses clicked and not toggled, because setChecked() in showValues() sends toggled too and
    // would write the shown value back.
    connect(m_affiliate, &QCheckBox::clicked, this, [this](bool on) { m_preference->setAffiliateOptIn(on); });
    connect(m_saleAlerts, &QCheckBox::clicked, this, [this](bool on) { m_preference->setSaleAlertsEnabled(on); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(section);
}

void ShoppingPreferencesPanel::setPreference(ShoppingUserPreference& preference)
{
    // The pointer has to change first, since showValues() reads through it.
    m_preference = &preference;
    showValues();
}

void ShoppingPreferencesPanel::showValues()
{
    showQuietly(m_quality, m_preference->qualityLevel());
    showQuietly(m_fulfillment, m_preference->fulfillmentPreference());
    m_budget->showValue(m_preference->budgetLimit());
    // While the owner is in this field its text is left alone, because setting it again would move
    // the cursor in the middle of typing.
    if (!m_zip->hasFocus())
        showQuietly(m_zip, m_preference->zipCodePrefix());
    m_affiliate->setChecked(m_preference->affiliateOptIn());
    m_saleAlerts->setChecked(m_preference->saleAlertsEnabled());
}
