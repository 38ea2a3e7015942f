#pragma once

// The "Suppliers" page: how many materials each supplier provides and what their stock
// on hand is worth at average cost, from the inventory as the store holds it now. The
// page changes nothing; it follows every change of a material at once.

#include "core/Decimal.h"

#include <QList>
#include <QString>
#include <QWidget>

class EmptyStateView;
class InfoRow;
class InventoryMaterial;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class StatusBadge;
class StoreContext;
struct StudioEnvironment;

struct SupplierRow {
    QString name; // the supplier text as stored, or "Unassigned Supplier"
    qsizetype count = 0;
    Decimal value; // on hand × average cost over the group, unrounded

    bool operator==(const SupplierRow&) const = default;
};

class SuppliersView : public QWidget {
    Q_OBJECT
public:
    explicit SuppliersView(StudioEnvironment& environment, QWidget* parent = nullptr);

    // One row per supplier text (blank ones together under "Unassigned Supplier"),
    // ordered by name in the locale ignoring case; names that compare equal keep the
    // order in which `inventory` first names them.
    static QList<SupplierRow> supplierRows(const QList<InventoryMaterial*>& inventory);
    // The rows the page shows, as of the last change of a material.
    const QList<SupplierRow>& supplierRows() const { return m_rows; }

    StatusBadge* badge() const { return m_badge; }
    EmptyStateView* emptyState() const { return m_empty; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // The cards in the order shown.
    QList<QWidget*> cards() const { return m_cards; }
    // The card's name label and its two rows ("Materials", "Inventory value").
    static QLabel* cardName(QWidget* card);
    static InfoRow* cardRow(QWidget* card, const QString& label);

    static constexpr const char* unassignedName = "Unassigned Supplier";

private:
    void onObjectsChanged(const QString& entityName);
    void refresh();
    QWidget* makeCard();

    StoreContext& m_store;
    QList<SupplierRow> m_rows;
    StatusBadge* m_badge = nullptr;
    EmptyStateView* m_empty = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_cardColumn = nullptr;
    QList<QWidget*> m_cards;
};
