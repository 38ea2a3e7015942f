/*
 * Edits one order line. The row works on its own draft, m_item: an edit is written there first,
 * then changed() recomputes the figures and emits itemChanged for whoever owns the row. Values
 * from outside come in through showItem(), setProducts() and showValuesOf(), which refresh the
 * widgets from the draft. Both ways meet in showFigures(), which also resets the largest quantity
 * the stepper takes, because price and quantity limit each other. Picking a product can replace
 * several values at once or be refused, and showProduct() then brings the picker and the name in
 * line with the draft.
 */
#include "ui/screens/orders/OrderLineItemEditorRow.h"

#include "core/CalculatedAmounts.h"
#include "core/LocalizedNumbers.h"
#include "models/Product.h"
#include "ui/StudioStyle.h"
#include "ui/components/DecimalField.h"
#include "ui/components/FormSection.h"
#include "ui/components/GrowingTextEdit.h"
#include "ui/components/InfoRow.h"
#include "ui/components/QuantityStepper.h"
#include "ui/components/RecordChoices.h"
#include "ui/components/StackingFormLayout.h"
#include "ui/components/StoppedLine.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSignalBlocker>

#include <algorithm>

namespace {

QLabel* formLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setFont(studioFont(TextStyle::body));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Two parts side by side while there is room for both, else the second below the
// first, so a narrow sheet never cuts either.
class SideBySide : public QWidget {
public:
    // Equal stretch shares the width between the two parts. Adding them to the layout makes them
    // children of this widget, so it owns them and the two pointers stay good as long as it lives.
    SideBySide(QWidget* first, QWidget* second, int spacing)
        : m_first(first)
        , m_second(second)
        , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
        , m_spacing(spacing)
    {
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(spacing);
        m_layout->addWidget(first, 1);
        m_layout->addWidget(second, 1);
    }

    // The width asked for is that of the wider part, not of both. With the sum, a layout would not
    // shrink the pair below the point where both fit, and resizeEvent() would never get to stack
    // them. Parts 120 and 150 wide with a spacing of 10 ask for 150, yet stand side by side only
    // from 280 on. The height follows the present direction.
    QSize minimumSizeHint() const override
    {
        const QSize first = m_first->minimumSizeHint();
        const QSize second = m_second->minimumSizeHint();
        const bool across = m_layout->direction() == QBoxLayout::LeftToRight;
        // The margins hold the room a field's message takes under the pair.
        const QMargins margins = contentsMargins();
        return QSize(std::max(first.width(), second.width()),
                     across ? std::max(first.height(), second.height()) : first.height() + m_spacing + second.height())
            .grownBy(margins);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const int both = m_first->minimumSizeHint().width() + m_spacing + m_second->minimumSizeHint().width();
        const auto direction = width() >= both ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        // Only a real change of direction calls updateGeometry(): the height hint differs between
        // the two directions, so the parent has to lay out again. The choice rests on width alone,
        // so the new height does not feed back into it.
        if (m_layout->direction() != direction) {
            m_layout->setDirection(direction);
            updateGeometry();
        }
    }

private:
    QWidget* m_first;
    QWidget* m_second;
    QBoxLayout* m_layout;
    int m_spacing;
};

// The label and widestLabel() both take their text from here, so the room measured matches the
// caption shown.
QString quantityCaption(std::int64_t quantity)
{
    return QStringLiteral("Quantity: ") + QString::number(qint64(quantity));
}

} // namespace

OrderLineItemEditorRow::OrderLineItemEditorRow(const OrderLineItemDraft& item, const QList<Product*>& products,
                                               QWidget* parent)
    : QWidget(parent)
    , m_item(item)
    , m_products(products)
{
    m_form = new StackingFormLayout(this);
    m_form->setContentsMargins(0, 8, 0, 8);
    m_form->setHorizontalSpacing(FormSection::fieldSpacing);
    m_form->setVerticalSpacing(10);
    m_form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    const int readable = FormSection::readableFieldWidth(font());
    auto addRow = [this, readable](QLabel* label, QWidget* field) {
        label->setBuddy(field);
        field->setAccessibleName(label->text());
        // QWIDGETSIZE_MAX means that no maximum was set; a field that came with its own narrower
        // limit keeps it.
        if (field->maximumWidth() == QWIDGETSIZE_MAX)
            field->setMaximumWidth(readable);
        m_form->addRow(label, field);
        // Labels listed here are the ones widestLabel() measures and setLabelWidth() aligns, so a
        // row added without this helper has to append its label itself.
        m_labels.append(label);
    };

    // "Custom Product" stands for no product; then the active products, in list order.
    m_picker = new QComboBox;
    m_picker->setObjectName(QStringLiteral("lineProductPicker"));
    // Long product names do not widen the sheet; the open list shows them whole.
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_picker->setMinimumContentsLength(10);
    // What stands in a blank picker (an inactive product's name) reads as the row's
    // secondary texts do, not in the faint colour of a prompt.
    QPalette pickerPalette = m_picker->palette();
    pickerPalette.setColor(QPalette::PlaceholderText, secondaryTextColor(pickerPalette));
    m_picker->setPalette(pickerPalette);
    // "Custom Product" has to stay the first entry: showProduct() selects index 0 for a line
    // without a product.
    offerRecordChoices(m_picker, {QStringLiteral("Custom Product")},
                       recordChoices<Product>(m_products, &Product::isActive), m_item.productID);
    // Connected only after the picker is filled, so the first filling does not count as a pick by
    // the owner.
    connect(m_picker, &QComboBox::currentIndexChanged, this, [this] { pickProduct(shownRecord(m_picker)); });
    addRow(formLabel(QStringLiteral("Product")), m_picker);
    // Under the picker: why a product picked did not fill the line.
    m_pickStopped = new StoppedLine(QStringLiteral("linePickStoppedLine"));
    m_form->addRow(m_pickStopped);

    // The typed name of a custom line, or the product's name, which picking "Custom
    // Product" frees for typing.
    auto* nameCell = new QWidget;
    auto* nameLayout = new QHBoxLayout(nameCell);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("lineNameField"));
    m_name->setAccessibleName(QStringLiteral("Product name"));
    // textEdited fires for typing only, not for setText(), so showProduct() can set the name
    // without coming back here as an edit.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_item.productNameSnapshot = text;
        changed();
    });
    m_fixedName = new QLabel;
    m_fixedName->setObjectName(QStringLiteral("lineNameLabel"));
    // Product names are free text. As plain text, a name with something like <b> in it is shown as
    // typed instead of being read as markup.
    m_fixedName->setTextFormat(Qt::PlainText);
    m_fixedName->setFont(studioFont(TextStyle::body));
    makeSecondary(m_fixedName);
    nameLayout->addWidget(m_name);
    nameLayout->addWidget(m_fixedName, 1);
    addRow(formLabel(QStringLiteral("Product name")), nameCell);

    m_quantityLabel = formLabel(quantityCaption(m_item.quantity));
    m_quantityLabel->setObjectName(QStringLiteral("lineQuantityLabel"));
    // The draft takes the number before changed() runs, since the figures are worked out from
    // m_item and not from the stepper.
    m_quantity = new QuantityStepper(m_item.quantity, OrderLineItemDraft::minimumQuantity,
                                     OrderLineItemDraft::maximumQuantity, [this](std::int64_t quantity) {
                                         m_item.quantity = quantity;
                                         m_quantityLabel->setText(quantityCaption(quantity));
                                         changed();
                                     });
    m_quantity->setObjectName(QStringLiteral("lineQuantityStepper"));
    // Within the line's own bound, a number is refused only for what it comes to at the
    // line's price: the message says so.
    m_quantity->setRefusal([this](std::int64_t typed) {
        return typed <= OrderLineItemDraft::maximumQuantity ? quantityRefusal(Decimal(typed), dearerUnitAmount())
                                                            : QString();
    });
    m_quantity->setMaximumWidth(m_quantity->sizeHint().width() + fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    // In a cell of its own, as wide as the fields, so that a refusal shown under the
    // stepper has the row's width and pushes what follows down.
    auto* quantityCell = new QWidget;
    auto* quantityCellLayout = new QHBoxLayout(quantityCell);
    quantityCellLayout->setContentsMargins(0, 0, 0, 0);
    quantityCellLayout->addWidget(m_quantity);
    quantityCellLayout->addStretch(1);
    addRow(m_quantityLabel, quantityCell);
    // addRow() gave the caption, number included, to the cell around the stepper. The stepper
    // itself gets a name that does not change with the quantity.
    m_quantity->setAccessibleName(QStringLiteral("Quantity"));

    m_personalization = new GrowingTextEdit(1, 3);
    m_personalization->setObjectName(QStringLiteral("linePersonalizationField"));
    m_personalization->setPlainText(m_item.personalization);
    // textChanged also fires for setPlainText(), unlike textEdited on the line edits. The text is
    // therefore set before this connection, and showItem() has to guard against the echo with
    // m_showing.
    connect(m_personalization, &QPlainTextEdit::textChanged, this, [this] {
        m_item.personalization = m_personalization->toPlainText();
        changed();
    });
    addRow(formLabel(QStringLiteral("Personalization")), m_personalization);

    m_materials = new QLineEdit(m_item.materialNotes);
    m_materials->setObjectName(QStringLiteral("lineMaterialsField"));
    // Setting a text leaves the cursor at its end, which would show only the tail of a long one.
    // Position 0 shows its beginning; the row does the same wherever it sets such a text later.
    m_materials->setCursorPosition(0);
    connect(m_materials, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_item.materialNotes = text;
        changed();
    });
    addRow(formLabel(QStringLiteral("Materials")), m_materials);

    // Unit retail and unit cost side by side.
    m_unitRetail = new DecimalField(m_item.unitRetailPrice, DecimalField::Format::currency);
    m_unitRetail->setObjectName(QStringLiteral("lineUnitRetailField"));
    m_unitRetail->setAccessibleName(QStringLiteral("Unit retail"));
    m_unitCost = new DecimalField(m_item.unitCost, DecimalField::Format::currency);
    m_unitCost->setObjectName(QStringLiteral("lineUnitCostField"));
    m_unitCost->setAccessibleName(QStringLiteral("Unit cost"));
    // Room for the largest amount a price takes, either way of zero: the pair goes one
    // under the other before either field cuts it.
    const QString widestPrice = DecimalField::formatted(-largestAmount(), DecimalField::Format::currency);
    for (DecimalField* price : {m_unitRetail, m_unitCost})
        price->setWidestText(widestPrice);
    // A price whose line total would come to more than an amount may be is refused, as
    // the stepper stops at the quantity whose total stays below it.
    for (DecimalField* price : {m_unitRetail, m_unitCost})
        price->setCheck([this](const Decimal& value) { return unitCostRefusal(value, Decimal(m_item.quantity)); });
    // The price is stored before changed() runs, because the totals and the stepper's limit are
    // both derived from m_item.
    m_unitRetail->whenEdited(this, [this](const Decimal& value) {
        m_item.unitRetailPrice = value;
        changed();
    });
    m_unitCost->whenEdited(this, [this](const Decimal& value) {
        m_item.unitCost = value;
        changed();
    });
    auto* cost = new QWidget;
    auto* costLayout = new QHBoxLayout(cost);
    costLayout->setContentsMargins(0, 0, 0, 0);
    costLayout->setSpacing(10);
    auto* costLabel = new QLabel(QStringLiteral("Unit cost"));
    costLabel->setFont(studioFont(TextStyle::body));
    costLabel->setBuddy(m_unitCost);
    costLayout->addWidget(costLabel);
    costLayout->addWidget(m_unitCost, 1);
    auto* prices = new SideBySide(m_unitRetail, cost, 10);
    // This row does not go through addRow(), which would make the whole pair the label's buddy.
    // Here the label leads to the retail field, and the cost has a label of its own inside the
    // pair.
    auto* retailLabel = formLabel(QStringLiteral("Unit retail"));
    retailLabel->setBuddy(m_unitRetail);
    m_form->addRow(retailLabel, prices);
    prices->setMaximumWidth(readable);
    m_labels.append(retailLabel);

    // The figures end where the fields do.
    m_lineTotal = new InfoRow(QStringLiteral("Line total"), QString());
    m_lineTotal->setObjectName(QStringLiteral("lineTotalRow"));
    m_lineCost = new InfoRow(QStringLiteral("Line cost"), QString());
    m_lineCost->setObjectName(QStringLiteral("lineCostRow"));
    m_figures = new SideBySide(m_lineTotal, m_lineCost, 24);
    m_form->addRow(m_figures);
    // Has to be set before setLabelWidth(), which adds it into the width of the figures.
    m_readableWidth = readable;
    setLabelWidth(widestLabel());

    // Comes last because it touches the picker, both name widgets, the stepper and the two totals,
    // which must all exist by now.
    showProduct();
}

// Replaces the whole line with one from outside. While m_showing is set, changed() returns at
// once, so loading does not emit itemChanged through it. Texts are set only where they differ,
// which spares the cursor of a field whose text stays the same.
void OrderLineItemEditorRow::showItem(const OrderLineItemDraft& item)
{
    m_showing = true;
    // Assigned before the widgets are touched, so that a callback run by one of the setters, such
    // as a price check reading the quantity, sees the new line and not the old one.
    m_item = item;
    m_quantity->setQuantity(item.quantity);
    m_quantityLabel->setText(quantityCaption(item.quantity));
    if (m_personalization->toPlainText() != item.personalization)
        m_personalization->setPlainText(item.personalization);
    if (m_materials->text() != item.materialNotes) {
        m_materials->setText(item.materialNotes);
        m_materials->setCursorPosition(0);
    }
    // A field holding a refused text is handed the value through showValue() without comparing;
    // the other is set only when its value differs.
    for (auto [field, value] : {std::pair{m_unitRetail, item.unitRetailPrice}, std::pair{m_unitCost, item.unitCost}}) {
        if (field->holdsRefusedText())
            field->showValue(value);
        else if (field->value() != value)
            field->setValue(value);
    }
    // Assigned again because the handlers above still write to m_item while m_showing is set.
    // toPlainText(), for one, can give back other line ends than the text that was set, and the
    // draft must hold exactly what was passed in.
    m_item = item;
    m_showing = false;
    // Needed after the guard is lifted: the picker, the name and the figures were not refreshed
    // above, as changed() did nothing.
    showProduct();
}

// Puts the draft's prices back into the fields named. Only the two price fields are handled; other
// entries in the list have no effect. It calls showFigures() and not changed(), since the draft is
// the source here and not the target.
void OrderLineItemEditorRow::showValuesOf(const QList<OrderLineItemDraft::Field>& fields)
{
    using Field = OrderLineItemDraft::Field;
    if (fields.contains(Field::unitRetail))
        m_unitRetail->setValue(m_item.unitRetailPrice);
    if (fields.contains(Field::unitCost))
        m_unitCost->setValue(m_item.unitCost);
    showFigures();
}

// Field::name gives the typed name field even while the line has a product and that field is
// hidden. The switch has no default, so a compiler that warns about unhandled enumerators points
// here when a field is added.
QWidget* OrderLineItemEditorRow::widgetOf(OrderLineItemDraft::Field field) const
{
    using Field = OrderLineItemDraft::Field;
    switch (field) {
    case Field::product:
        return m_picker;
    case Field::name:
        return m_name;
    case Field::quantity:
        return m_quantity;
    case Field::personalization:
        return m_personalization;
    case Field::materials:
        return m_materials;
    case Field::unitRetail:
        return m_unitRetail;
    case Field::unitCost:
        return m_unitCost;
    }
    return nullptr;
}

// The draft is left as it is, even if its product is gone from the list; showProduct() then says
// so in the picker. The row keeps these pointers and follows them at later refreshes and picks, so
// the products must stay alive until the next call replaces the list.
void OrderLineItemEditorRow::setProducts(const QList<Product*>& products)
{
    m_products = products;
    offerRecordChoices(m_picker, {QStringLiteral("Custom Product")},
                       recordChoices<Product>(m_products, &Product::isActive), m_item.productID);
    showProduct();
}

void OrderLineItemEditorRow::pickProduct(const std::optional<QUuid>& productID)
{
    // A product whose price or cost the line's fields would refuse leaves the line as it
    // was, its own product shown in the picker again.
    if (const QString refusal = m_item.pickProduct(productID, m_products); !refusal.isEmpty()) {
        // showProduct() moves the picker back to the draft's product. Returning without changed()
        // matters: no edit took place, and changed() would wipe the message said below.
        showProduct();
        m_pickStopped->say(QStringLiteral("Not picked: ") + refusal);
        return;
    }
    m_unitRetail->setValue(m_item.unitRetailPrice);
    m_unitCost->setValue(m_item.unitCost);
    showProduct();
    changed();
}

QLabel* OrderLineItemEditorRow::pickStoppedLine() const
{
    return m_pickStopped;
}

void OrderLineItemEditorRow::showProduct()
{
    {
        // A line linked to a product the picker does not offer (inactive, or deleted in
        // another window since) shows no entry and keeps its values; the picker says why
        // it is blank.
        const QSignalBlocker blocker(m_picker);
        // Signals are blocked because setting the index would otherwise call pickProduct() as if
        // the owner had chosen. findData() gives -1 for a product not offered, which leaves the
        // picker blank and lets its placeholder show.
        m_picker->setCurrentIndex(m_item.productID ? m_picker->findData(*m_item.productID) : 0);
        // Searches the full list and not the picker's entries, which is what tells the two blank
        // cases apart. A product found but not active reads "Name (inactive)", with its present
        // name. One that is missing or marked deleted reads "Name (deleted)", with the name kept
        // in the line.
        const auto linked = std::find_if(m_products.cbegin(), m_products.cend(), [this](const Product* product) {
            return m_item.productID && product->id() == *m_item.productID && !product->isDeleted();
        });
        const bool inactive = linked != m_products.cend() && !(*linked)->isActive();
        const bool deleted = m_item.productID && linked == m_products.cend();
        if (inactive) {
            m_picker->setPlaceholderText((*linked)->name() + QStringLiteral(" (inactive)"));
            m_picker->setToolTip(QStringLiteral("This product is inactive, so it is not offered here. The line keeps "
                                                "its name, price and cost."));
        } else if (deleted) {
            m_picker->setPlaceholderText(m_item.productNameSnapshot + QStringLiteral(" (deleted)"));
            m_picker->setToolTip(QStringLiteral("This product was deleted. The line keeps its name, price and cost, "
                                                "and is saved without a product."));
        } else {
            // Clears what an earlier product may have left behind.
            m_picker->setPlaceholderText(QString());
            m_picker->setToolTip(QString());
        }
    }
    const bool custom = !m_item.productID;
    // Compared first, so that a refresh while the owner is typing the name does not move the
    // cursor to the start.
    if (m_name->text() != m_item.productNameSnapshot) {
        m_name->setText(m_item.productNameSnapshot);
        m_name->setCursorPosition(0);
    }
    m_fixedName->setText(m_item.productNameSnapshot);
    // Both widgets hold the same name and exactly one is shown: the field for a custom line, the
    // label for a line with a product.
    m_name->setVisible(custom);
    m_fixedName->setVisible(!custom);
    showFigures();
}

// Compares by size regardless of sign, since an amount can run past its bound below zero too. A
// retail price of -12.00 and a cost of 7.50 give 12.00.
Decimal OrderLineItemEditorRow::dearerUnitAmount() const
{
    return std::max(m_item.unitRetailPrice.isNegative() ? -m_item.unitRetailPrice : m_item.unitRetailPrice,
                    m_item.unitCost.isNegative() ? -m_item.unitCost : m_item.unitCost);
}

void OrderLineItemEditorRow::showFigures()
{
    // While the gate holds the figures back, both totals show the "not worked out" text and the
    // stepper keeps the limit it had, as no new one is derived.
    if (!m_figuresTaken.mayFollow(QStringLiteral("Not calculated"))) {
        m_lineTotal->setValue(FormRefusals::notWorkedOut());
        m_lineCost->setValue(FormRefusals::notWorkedOut());
        return;
    }
    // The limit depends on the prices, so it is renewed at each refresh. With a retail price of 20
    // and a cost of 5 it is the largest quantity allowed at 20, and never more than
    // maximumQuantity.
    m_quantity->setLargest(largestWholeQuantityAt(dearerUnitAmount(), OrderLineItemDraft::maximumQuantity));
    const OrderLineTotalInput figures = m_item.totalInput();
    m_lineTotal->setValue(shownAmountText(figures.lineTotal()));
    m_lineCost->setValue(shownAmountText(figures.lineCost()));
}

void OrderLineItemEditorRow::changed()
{
    if (m_showing)
        return;
    // A "Not picked" message concerns the last pick only, so the next edit removes it. The figures
    // are brought up to date before the signal, so that a listener finds the row already
    // consistent.
    m_pickStopped->say(QString());
    showFigures();
    emit itemChanged();
}

// Takes for granted that the line has a fault and does not check for one: with a sufficient
// quantity it always names the picker or, on a custom line, the name field.
QWidget* OrderLineItemEditorRow::fieldAtFault() const
{
    if (m_item.quantity < OrderLineItemDraft::minimumQuantity)
        return m_quantity;
    return m_item.productID ? static_cast<QWidget*>(m_picker) : m_name;
}

int OrderLineItemEditorRow::widestLabel() const
{
    int widest = 0;
    for (const QLabel* label : m_labels)
        widest = std::max(widest, label->sizeHint().width());
    // The quantity's caption grows with the number: room for the largest one.
    widest = std::max(widest, m_quantityLabel->fontMetrics().horizontalAdvance(
                                  quantityCaption(OrderLineItemDraft::maximumQuantity)));
    return widest;
}

// A minimum and not a fixed width: a label that needs more still gets it, so the columns line up
// only if width is at least widestLabel(). The figures may be as wide as label, spacing and field
// together; 120 and a readable width of 400 give 520 plus the spacing.
void OrderLineItemEditorRow::setLabelWidth(int width)
{
    for (QLabel* label : m_labels)
        label->setMinimumWidth(width);
    m_figures->setMaximumWidth(width + FormSection::fieldSpacing + m_readableWidth);
}
