/*
 * Stacks the preferences form above a fixed card of notes. The constructor builds only the card,
 * so the tab starts without a form. showPreference() then creates, refills or removes the form
 * according to the record it is given, and can be called again whenever that record changes.
 */
#include "ui/screens/deals/SaleAlertsTab.h"

#include "models/ShoppingModels.h"
#include "ui/StudioStyle.h"
#include "ui/components/Materials.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/deals/ShoppingPreferencesPanel.h"
#include "ui/screens/deals/DealsParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SaleAlertsTab::SaleAlertsTab(StudioClock now, QWidget* parent)
    : QWidget(parent)
    , m_now(std::move(now))
{
    setObjectName(QStringLiteral("saleAlertsTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    const auto [card, rows] = makeCard(QStringLiteral("saleAlertReadinessCard"), 8);
    rows->addWidget(plainLabel(QStringLiteral("Sale Alert Readiness"), studioFont(TextStyle::headline)));
    const QFont callout = studioFont(TextStyle::callout);
    rows->addWidget(symbolTextLine(
        QStringLiteral("Alerts are local planning preferences until a secure notification backend is approved."),
        QStringLiteral("bell.badge"), callout));
    rows->addWidget(symbolTextLine(QStringLiteral("Location-aware inventory should use ZIP code only by default. Do not "
                                              "store full addresses for price checks."),
                               QStringLiteral("location.magnifyingglass"), callout));
    rows->addWidget(symbolTextLine(
        QStringLiteral("Affiliate opt-in is optional and must stay visually disclosed beside shopping links."),
        QStringLiteral("link.badge.plus"), callout));
    m_readiness = card;
    column->addWidget(card);
}

void SaleAlertsTab::showPreference(ShoppingUserPreference* preference)
{
    // The form keeps a pointer to its record, so it must go when there is none. Deleting a widget
    // also takes it out of the layout, and deleting null does nothing. Clearing the pointer lets a
    // later call build a new form.
    if (!preference) {
        delete m_panel;
        m_panel = nullptr;
        return;
    }
    if (m_panel) {
        m_panel->setPreference(*preference);
        return;
    }
    m_panel = new ShoppingPreferencesPanel(*preference, m_now);
    // The cast holds because the constructor installs a QVBoxLayout. Index 0 puts the form above
    // the card, and inserting it makes this tab its parent and owner.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_panel);
}
