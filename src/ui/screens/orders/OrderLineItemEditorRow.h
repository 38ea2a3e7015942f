#pragma once

// The form row through which the owner edits one line of an order: the product picker,
// the name (editable only on a custom line), the quantity stepper, personalisation and
// material notes, unit price and cost, and the line's total and cost. The row works on
// its own copy of the draft and announces every change, which the editor writes back
// into its list at once. Its labels stand above the fields when the sheet's sections
// do (both go by the same label column).

#include "services/orders/OrderLineItemDraft.h"
#include "ui/components/FormRefusals.h"

#include <QList>
#include <QWidget>

class DecimalField;
class GrowingTextEdit;
class InfoRow;
class Product;
class QComboBox;
class QLabel;
class QLineEdit;
class QuantityStepper;
class StackingFormLayout;
class StoppedLine;

class OrderLineItemEditorRow : public QWidget {
    Q_OBJECT
public:
    // `products` is the editor's whole list; the picker offers only the active ones.
    OrderLineItemEditorRow(const OrderLineItemDraft& item, const QList<Product*>& products,
                           QWidget* parent = nullptr);

    const OrderLineItemDraft& item() const { return m_item; }
    // Shows the line as it now is (taken in from another window), announcing no change;
    // a text a field refused stays there to be mended.
    void showItem(const OrderLineItemDraft& item);
    // Shows the line's values of these fields in place of any text typed there (the
    // owner took the values saved in another window).
    void showValuesOf(const QList<OrderLineItemDraft::Field>& fields);
    // The field in which the owner edits `field` of the line.
    QWidget* widgetOf(OrderLineItemDraft::Field field) const;
    // The products as the store now holds them: the picker offers those active.
    void setProducts(const QList<Product*>& products);

    // The picker's selection, as the owner picking it: "Custom Product" is none. A
    // product whose price, cost or line figures the line's fields would refuse fills
    // nothing: the picker shows the line's own product again and the line under it says
    // why ("Not picked: the unit cost would pass $999,999,999,999.99") until the next
    // change of the row.
    void pickProduct(const std::optional<QUuid>& productID);
    QLabel* pickStoppedLine() const;

    QComboBox* productPicker() const { return m_picker; }
    QLineEdit* nameField() const { return m_name; }
    QLabel* nameLabel() const { return m_fixedName; }
    QuantityStepper* quantityStepper() const { return m_quantity; }
    QLabel* quantityLabel() const { return m_quantityLabel; }
    GrowingTextEdit* personalizationField() const { return m_personalization; }
    QLineEdit* materialsField() const { return m_materials; }
    DecimalField* unitRetailField() const { return m_unitRetail; }
    DecimalField* unitCostField() const { return m_unitCost; }
    // The line's figures; while a price of the row holds a text it refused each reads
    // "—" (the sheet's line above the totals names the field).
    InfoRow* lineTotalRow() const { return m_lineTotal; }
    InfoRow* lineCostRow() const { return m_lineCost; }

    // The field the owner fixes when Save leaves this line out: a quantity below one,
    // else the name, or on a product line (whose name cannot be typed) the picker.
    QWidget* fieldAtFault() const;

    // Lines the row's labels up with the form's label column.
    int widestLabel() const;
    void setLabelWidth(int width);

signals:
    void itemChanged();

private:
    void changed();
    void showProduct();
    void showFigures();
    // The larger of the line's unit price and unit cost, signs aside: what bounds its
    // quantity.
    Decimal dearerUnitAmount() const;

    OrderLineItemDraft m_item;
    QList<Product*> m_products;

    StackingFormLayout* m_form = nullptr;
    QList<QLabel*> m_labels;
    QComboBox* m_picker = nullptr;
    StoppedLine* m_pickStopped = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_fixedName = nullptr;
    QuantityStepper* m_quantity = nullptr;
    QLabel* m_quantityLabel = nullptr;
    GrowingTextEdit* m_personalization = nullptr;
    QLineEdit* m_materials = nullptr;
    DecimalField* m_unitRetail = nullptr;
    DecimalField* m_unitCost = nullptr;
    QWidget* m_figures = nullptr;
    // Said by the sheet, for all its figures.
    FormRefusals::Gate m_figuresTaken{this, [](const QString&) {}};
    int m_readableWidth = 0;
    InfoRow* m_lineTotal = nullptr;
    InfoRow* m_lineCost = nullptr;
    bool m_showing = false; // showing a line taken in: no change of the owner's
};
