#pragma once

// The Sale Alerts tab: the shopping preferences form over the first preference
// record (absent while there is none), then the "Sale Alert Readiness" notes.

#include "core/StudioClock.h"

#include <QWidget>

class ShoppingPreferencesPanel;
class ShoppingUserPreference;

class SaleAlertsTab : public QWidget {
    Q_OBJECT
public:
    explicit SaleAlertsTab(StudioClock now, QWidget* parent = nullptr);

    // Shows the record's values; the form is kept while the owner edits, so the
    // field being typed in keeps its text.
    void showPreference(ShoppingUserPreference* preference);

    ShoppingPreferencesPanel* preferencesPanel() const { return m_panel; }
    QWidget* readinessCard() const { return m_readiness; }

private:
    StudioClock m_now;
    ShoppingPreferencesPanel* m_panel = nullptr;
    QWidget* m_readiness = nullptr;
};
