/*
 * Makes a sample bundle from the chosen category, lists its items and prices them with three
 * amounts the owner can edit. A change of category or amount is stored in the state and followed
 * by refresh(), which updates the item count and list first and the prices only if the gate lets
 * them through. The items are not stored: they are generated from the category whenever they are
 * needed. The pricing rows are filled by position, so their labels and values must keep the same
 * order.
 */
#include "ui/screens/commercial/ProductBundleBuilderView.h"

#include "core/CalculatedAmounts.h"
#include "core/LocalizedNumbers.h"
#include "ui/StudioStyle.h"
#include "ui/components/DecimalField.h"
#include "ui/components/FormControls.h"
#include "ui/components/FormSection.h"
#include "ui/components/InfoRow.h"
#include "ui/components/Materials.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/StoppedLine.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/commercial/CommercialComponents.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// One line per item with its quantity first, as in "10x " and the name; an empty bundle gives an
// empty list.
QStringList itemLines(const QList<BundleItemDraft>& items)
{
    QStringList lines;
    for (const BundleItemDraft& item : items)
        lines << QString::number(item.quantity) + QStringLiteral("x ") + item.name;
    return lines;
}

// These labels fix the order of the pricing rows, and refresh() supplies one value for each at the
// same position. Change both together: a label without a value would read past the end of the
// values.
const char* const pricingLabels[] = {"Material cost", "Labor",         "Retail before discount", "Bundle retail",
                                     "Gross profit",  "Gross margin", "Production days"};

} // namespace

ProductBundleBuilderView::ProductBundleBuilderView(QWidget* parent)
    : QWidget(parent)
{
    m_badge = new StatusBadge(QString(), studioColor(StudioColor::blue, palette()));
    m_badge->setObjectName(QStringLiteral("itemCountBadge"));
    auto* header = new PageHeader(QStringLiteral("Product Bundles"),
                                  QStringLiteral("Package related products, price the set, and plan production capacity."),
                                  m_badge);
    QVBoxLayout* column = commercialPageColumn(this, header, QStringLiteral("bundleBuilderScrollArea"));

    auto* form = new FormSection(QStringLiteral("Bundle"));
    m_categoryPicker = rawValuePicker<CommercialBusinessCategory>(QStringLiteral("bundleCategoryPicker"));
    // Set before the signal is connected, because refresh() needs the items panel and the stopped
    // line, which do not exist yet.
    pickCase(m_categoryPicker, m_state.selectedCategory);
    connect(m_categoryPicker, &QComboBox::currentIndexChanged, this, [this] {
        m_state.selectedCategory = pickedCase<CommercialBusinessCategory>(m_categoryPicker);
        refresh();
    });
    form->addRow(QStringLiteral("Category"), m_categoryPicker);
    const struct {
        const char* label;
        const char* name;
        Decimal State::*cell;
    } fields[] = {
        {"Packaging cost", "packagingCostField", &State::packagingCost},
        {"Bundle discount", "bundleDiscountField", &State::discount},
        {"Labor rate", "laborRateField", &State::laborRate},
    };
    for (const auto& spec : fields) {
        // All three are amounts of money.
        DecimalField* field = amountBinding(m_state.*spec.cell, QString::fromLatin1(spec.name), this,
                                            [this] { refresh(); });
        form->addRow(QString::fromLatin1(spec.label), field);
        m_fields.append(field);
    }
    column->addWidget(form);

    // Starts empty; the refresh() at the end of the constructor puts in the first items.
    m_itemsPanel = new CommercialListPanel(QStringLiteral("Bundle Items"), {});
    m_itemsPanel->setObjectName(QStringLiteral("bundleItemsPanel"));

    auto* pricing = new ThinMaterialPanel(8);
    pricing->setObjectName(QStringLiteral("bundlePricingPanel"));
    pricing->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto* pricingColumn = new QVBoxLayout(pricing);
    pricingColumn->setContentsMargins(16, 16, 16, 16);
    pricingColumn->setSpacing(10);
    pricingColumn->addWidget(plainLabel(QStringLiteral("Bundle Pricing"), studioFont(TextStyle::headline)));
    // The gate passes its message to this line, so it must exist before the first refresh().
    m_figuresStopped = new StoppedLine(QStringLiteral("bundleStoppedLine"));
    pricingColumn->addWidget(m_figuresStopped);
    // The rows as wide as the panel, each as tall as its figure needs (a large amount
    // goes under its label).
    for (const char* label : pricingLabels) {
        auto* row = new InfoRow(QString::fromLatin1(label), QString());
        pricingColumn->addWidget(row);
        m_rows.append(row);
    }
    // Takes up spare height below the rows, so they stay together at the top of the panel.
    pricingColumn->addStretch(1);
    m_pricingPanel = pricing;

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    // Equal stretch gives both panels the same share of the width; aligned to the top, each keeps
    // its own height instead of growing to match the other.
    row->addWidget(m_itemsPanel, 1, Qt::AlignTop);
    row->addWidget(pricing, 1, Qt::AlignTop);
    column->addLayout(row);
    column->addStretch(1);
    refresh();
}

// The figures depend only on an item's position, not on the product, so two categories with
// equally many products differ in names alone.
QList<BundleItemDraft> ProductBundleBuilderView::sampleBundleItems(CommercialBusinessCategory category)
{
    // Takes what there is when a category has fewer than five products; the badge's count and the
    // list follow the actual number.
    const QStringList products = defaultProducts(category).mid(0, 5);
    QList<BundleItemDraft> items;
    // The first item (k = 0) costs 8 in material, takes 25 minutes and sells at 32. The fourth (k
    // = 3) costs 8 + 9 = 17, takes 25 + 24 = 49 minutes and sells at 32 + 42 = 74, with a quantity
    // of 10 where the others have 1.
    for (qsizetype k = 0; k < products.size(); ++k) {
        BundleItemDraft item;
        item.name = products.at(k);
        item.quantity = k == 3 ? 10 : 1;
        item.materialCost = Decimal(8 + 3 * k);
        item.laborMinutes = 25 + 8 * k;
        item.retailPrice = Decimal(32 + 14 * k);
        items.append(item);
    }
    return items;
}

// Generates the items again and prices them with the amounts in the state. It does not ask the
// gate, so while a field holds a refused text it still answers with the last amounts accepted.
BundlePricingResult ProductBundleBuilderView::pricing() const
{
    return ProductBundlePricingService().calculate(items(), m_state.packagingCost, m_state.discount,
                                                   m_state.laborRate);
}

// Goes through the picker, whose handler stores the category and refreshes the page; writing the
// state here would leave the picker behind.
void ProductBundleBuilderView::setSelectedCategory(CommercialBusinessCategory category)
{
    pickCase(m_categoryPicker, category);
}

// Finds the field by its accessible name, so the label must match exactly, capitals included.
DecimalField* ProductBundleBuilderView::field(const QString& label) const
{
    return widgetWithText(m_fields, &QWidget::accessibleName, label);
}

InfoRow* ProductBundleBuilderView::row(const QString& label) const
{
    return widgetWithText(m_rows, &InfoRow::label, label);
}

// Runs after each change of category or amount and once at the end of the constructor, when all
// the widgets it touches exist.
void ProductBundleBuilderView::refresh()
{
    // Made once and used for the count, the list and the prices, so all three describe the same
    // items; calling pricing() below would generate a second set.
    const QList<BundleItemDraft> bundle = items();
    m_badge->setStatus(QString::number(bundle.size()) + QStringLiteral(" items"), m_badge->color());
    m_itemsPanel->setItems(itemLines(bundle));
    // The items follow the category; their pricing reads the amounts typed.
    if (!m_figuresTaken.mayFollow(QStringLiteral("Not calculated"))) {
        // Blanks every pricing row, so no figure from earlier amounts stays beside a field whose
        // text was refused.
        for (InfoRow* row : std::as_const(m_rows))
            row->setValue(FormRefusals::notWorkedOut());
        return;
    }
    const BundlePricingResult priced
        = ProductBundlePricingService().calculate(bundle, m_state.packagingCost, m_state.discount, m_state.laborRate);
    // In the order of pricingLabels. The labour row holds two figures, the minutes and their cost,
    // while production days is a plain count without currency or unit.
    const QStringList values{
        shownAmountText(priced.materialCost),
        QString::number(priced.laborMinutes) + QStringLiteral(" min / ") + shownAmountText(priced.laborCost),
        shownAmountText(priced.retailBeforeDiscount),
        shownAmountText(priced.bundleRetail),
        shownAmountText(priced.grossProfit),
        localizedShortPercentText(priced.grossMarginPercentage),
        QString::number(priced.productionDays),
    };
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows.at(i)->setValue(values.at(i));
}
