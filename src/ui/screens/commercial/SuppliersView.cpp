/*
 * Groups the inventory by supplier and shows one card per group with its number of materials and
 * their total value. A store announcement about materials leads to refresh(), which fetches the
 * materials, has supplierRows() group and sort them, and compares the result with the rows on
 * show. Cards are touched only when the rows differ, and they are matched to rows by index. Either
 * the empty state or the card list is visible, never both.
 */
#include "ui/screens/commercial/SuppliersView.h"

#include "core/TextComparison.h"
#include "models/InventoryMaterial.h"
#include "services/shell/RecordListing.h"
#include "store/StoreContext.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FormControls.h"
#include "ui/components/InfoRow.h"
#include "ui/components/Materials.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/commercial/CommercialComponents.h"

#include <QHash>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// makeCard() labels the rows with these and refresh() finds them again by the same text, so both
// have to use the constants.
const QString materialsLabel = QStringLiteral("Materials");
const QString valueLabel = QStringLiteral("Inventory value");

} // namespace

SuppliersView::SuppliersView(StudioEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_store(environment.store)
{
    m_badge = new StatusBadge(QString(), studioColor(StudioColor::blue, palette()));
    m_badge->setObjectName(QStringLiteral("supplierCountBadge"));
    auto* header = new PageHeader(
        QStringLiteral("Suppliers"),
        QStringLiteral("Review supplier exposure from inventory records and prepare reorder follow-up."), m_badge);
    QVBoxLayout* column = pageColumn(this);
    column->addWidget(header);

    m_empty = new EmptyStateView(
        QStringLiteral("No suppliers yet"),
        QStringLiteral("Add supplier names to inventory materials to build this commercial supplier view."),
        QStringLiteral("shippingbox.and.arrow.backward"));
    m_empty->setObjectName(QStringLiteral("suppliersEmptyState"));
    // This and the scroll area below both take the full spare height. That works because refresh()
    // hides one of them on every pass.
    column->addWidget(m_empty, 1);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("supplierCards"));
    m_cardColumn = new QVBoxLayout(content);
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(10);
    // This stretch stays the last item of the column; refresh() inserts each card in front of it.
    m_cardColumn->addStretch(1);
    m_scroll = pageScrollArea(content, QStringLiteral("suppliersScrollArea"));
    // The cards take no focus: the list does, so the keyboard scrolls it.
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    column->addWidget(m_scroll, 1);

    connect(&m_store, &StoreContext::objectsChanged, this, &SuppliersView::onObjectsChanged);
    refresh();
}

// Makes one pass over the materials with a hash from name to row, then sorts the groups. An empty
// inventory gives an empty list.
QList<SupplierRow> SuppliersView::supplierRows(const QList<InventoryMaterial*>& inventory)
{
    const QString unassigned = QString::fromLatin1(unassignedName);
    QList<SupplierRow> rows;
    QHash<QString, qsizetype> rowOfName;
    for (const InventoryMaterial* material : inventory) {
        const QString& supplier = material->supplier();
        // Trimming only decides whether the name is blank; the key is the stored text. So "Acme"
        // and "Acme " make two rows, while "" and "   " share the unassigned one, as does a
        // material whose supplier is literally that name.
        const QString& key = supplier.trimmed().isEmpty() ? unassigned : supplier;
        auto found = rowOfName.constFind(key);
        if (found == rowOfName.constEnd()) {
            // The hash keeps an index and not a pointer, because append() may move the rows in
            // memory. The size is read before the append, so it is the index the new row is about
            // to get.
            found = rowOfName.insert(key, rows.size());
            rows.append(SupplierRow{key, 0, Decimal()});
        }
        SupplierRow& row = rows[*found];
        ++row.count;
        row.value += material->inventoryValue();
    }
    // Groups stay in the order they were first met, so names that compare equal
    // ignoring case keep that order.
    if (rows.size() > 1) {
        stableSortByKey(
            rows, [](const SupplierRow& row) { return caseInsensitiveSortKey(row.name); },
            [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
    }
    return rows;
}

// Depends on the object name given in makeCard(). refresh() uses the result of this and of
// cardRow() without a null check, so a renamed label or row has to be changed in both places.
QLabel* SuppliersView::cardName(QWidget* card)
{
    return card->findChild<QLabel*>(QStringLiteral("supplierName"));
}

InfoRow* SuppliersView::cardRow(QWidget* card, const QString& label)
{
    return widgetWithText(card->findChildren<InfoRow*>(), &InfoRow::label, label);
}

void SuppliersView::onObjectsChanged(const QString& entityName)
{
    // Announced once per record type at the end of a turn: one refresh per turn.
    if (entityName == InventoryMaterial::staticEntityInfo().name())
        refresh();
}

// Returns an empty card without a parent. refresh() puts it into the column, which gives it one,
// and then fills it.
QWidget* SuppliersView::makeCard()
{
    auto* card = new ThinMaterialPanel(8);
    card->setObjectName(QStringLiteral("supplierCard"));
    // As tall as a wrapped name needs (a Maximum policy would hold it at its unwrapped height).
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(14, 14, 14, 14);
    rows->setSpacing(8);
    QLabel* name = wrappingLabel(QString(), studioFont(TextStyle::headline), false);
    name->setObjectName(QStringLiteral("supplierName"));
    rows->addWidget(name);
    rows->addWidget(new InfoRow(materialsLabel, QString()));
    rows->addWidget(new InfoRow(valueLabel, QString()));
    return card;
}

void SuppliersView::refresh()
{
    // The order of this list matters even though the rows are sorted later: supplierRows() keeps
    // first-met order for names that differ only in case, such as "acme" and "Acme".
    const QList<InventoryMaterial*> inventory = inStoreTextOrder(
        m_store.fetch<InventoryMaterial>(), [](const InventoryMaterial& m) -> const QString& { return m.supplier(); });
    QList<SupplierRow> rows = supplierRows(inventory);
    const QString badgeText = QString::number(rows.size()) + QStringLiteral(" suppliers");
    if (m_badge->text() != badgeText)
        m_badge->setStatus(badgeText, m_badge->color());
    const bool empty = rows.isEmpty();
    m_empty->setVisible(empty);
    m_scroll->setVisible(!empty);
    // Comes after the badge and the visibility are set, so a first pass over an empty store still
    // shows the empty state before it returns here. Later it skips the card work when a material
    // changed in a way that alters no name, count or value.
    if (rows == m_rows && m_cards.size() == rows.size())
        return;
    m_rows = std::move(rows);

    // The cards there are show the new rows; only the difference in number is made or
    // removed, so a change of one material does not build the page again.
    while (m_cards.size() > m_rows.size())
        delete m_cards.takeLast();
    while (m_cards.size() < m_rows.size()) {
        QWidget* card = makeCard();
        // The number of cards is also the position of the stretch: with two cards the stretch is
        // item 2, and the new card takes that place and pushes it down.
        m_cardColumn->insertWidget(int(m_cards.size()), card);
        m_cards.append(card);
    }
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const SupplierRow& row = m_rows.at(i);
        QWidget* card = m_cards.at(i);
        card->setAccessibleName(row.name);
        if (QLabel* name = cardName(card); name->text() != row.name)
            name->setText(row.name);
        cardRow(card, materialsLabel)->setValue(QString::number(row.count));
        cardRow(card, valueLabel)->setValue(row.value.currencyString());
    }
}
