// What every editor sheet does for the keyboard and the window manager: the first
// field has the focus on open, a failed Save focuses the field at fault, a fixed
// size comes without maximise, and a narrow sheet stands its labels above the fields.

#include "ui/components/StackingFormLayout.h"
#include "ui/screens/customers/CustomerEditorView.h"
#include "ui/screens/orders/OrderEditorView.h"
#include "ui/screens/orders/OrderLineItemEditorRow.h"
#include "ui/screens/products/ProductEditorView.h"

#include "support/DesktopInput.h"
#include "support/StoreFixture.h"

#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>

namespace {

struct SheetCase {
    const char* name;
    std::function<std::unique_ptr<EditorSheet>(StoreContext&, Customer*, Product*)> open;
    std::function<QLineEdit*(EditorSheet&)> nameField;
};

const SheetCase sheets[] = {
    {"add customer", [](StoreContext& s, Customer*, Product*) { return std::make_unique<CustomerEditorView>(s, nullptr); },
     [](EditorSheet& e) { return static_cast<CustomerEditorView&>(e).nameField(); }},
    {"edit customer", [](StoreContext& s, Customer* c, Product*) { return std::make_unique<CustomerEditorView>(s, c); },
     [](EditorSheet& e) { return static_cast<CustomerEditorView&>(e).nameField(); }},
    {"add product", [](StoreContext& s, Customer*, Product*) { return std::make_unique<ProductEditorView>(s, nullptr); },
     [](EditorSheet& e) { return static_cast<ProductEditorView&>(e).nameField(); }},
    {"edit product", [](StoreContext& s, Customer*, Product* p) { return std::make_unique<ProductEditorView>(s, p); },
     [](EditorSheet& e) { return static_cast<ProductEditorView&>(e).nameField(); }},
};

// A label of a form's label column and its field, both shown.
struct FormRow {
    QWidget* label;
    QWidget* field;
};

QList<FormRow> formRows(const QWidget* sheet)
{
    QList<FormRow> rows;
    for (const StackingFormLayout* form : sheet->findChildren<StackingFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            const QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
            const QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
            if (label && field && label->widget() && field->widget() && label->widget()->isVisible()
                && field->widget()->isVisible())
                rows.append(FormRow{label->widget(), field->widget()});
        }
    }
    return rows;
}

class EditorSheetTest : public StoreFixture {
protected:
    std::unique_ptr<EditorSheet> open(const SheetCase& c)
    {
        if (!customer)
            customer = addCustomer("Rosa");
        if (!product)
            product = addProduct("Mug");
        return c.open(*store, customer, product);
    }

    Customer* customer = nullptr;
    Product* product = nullptr;
};

} // namespace

TEST_F(EditorSheetTest, TypingRightAfterOpeningLandsInTheNameField)
{
    for (const SheetCase& c : sheets) {
        SCOPED_TRACE(c.name);
        auto sheet = open(c);
        ASSERT_TRUE(showActive(sheet.get()));
        QLineEdit* name = c.nameField(*sheet);
        EXPECT_EQ(QApplication::focusWidget(), name);
        name->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), "Tote");
        EXPECT_EQ(name->text(), "Tote");
    }
}

TEST_F(EditorSheetTest, AFailedSaveFocusesTheFieldAtFault)
{
    for (const SheetCase& c : sheets) {
        SCOPED_TRACE(c.name);
        auto sheet = open(c);
        ASSERT_TRUE(showActive(sheet.get()));
        QLineEdit* name = c.nameField(*sheet);
        name->setText("   ");
        // The owner has scrolled to the end of the form before pressing Save.
        QScrollBar* bar = sheet->findChild<QScrollArea*>()->verticalScrollBar();
        bar->setValue(bar->maximum());
        sheet->saveButton()->setFocus();
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_FALSE(sheet->validationMessage().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), name);
        // Both the field and the message are in view.
        EXPECT_FALSE(name->visibleRegion().isEmpty());
        EXPECT_FALSE(sheet->validationLabel()->visibleRegion().isEmpty());
    }
}

TEST_F(EditorSheetTest, AFixedSizeSheetOffersNoMaximiseAndFitsTheScreen)
{
    for (const SheetCase& c : sheets) {
        SCOPED_TRACE(c.name);
        auto sheet = open(c);
        sheet->show();
        EXPECT_FALSE(sheet->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(sheet->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_TRUE(sheet->windowFlags().testFlag(Qt::CustomizeWindowHint));
        EXPECT_EQ(sheet->minimumSize(), sheet->maximumSize());
        EXPECT_LE(sheet->height(), sheet->screen()->availableGeometry().height());
    }
}

// A sheet as narrow as a small screen at scale 2 leaves it: nothing in the form reaches
// past the right edge or is clipped. Long labels ("Standard labor time in minutes",
// "Shipping tracking number") leave too little room beside them, so every label stands
// above its field; short ones (the customer's) stay beside. Made wide again, the one
// label column is back beside the fields.
TEST_F(EditorSheetTest, ANarrowSheetStandsLongLabelsAboveTheFieldsAndNothingIsCut)
{
    addCustomer("Rosa");
    addProduct("Hand-Finished Walnut Cutting Board");
    const struct {
        std::function<EditorSheet*()> open;
        bool stacksWhenNarrow;
    } cases[] = {
        {[&] { return new CustomerEditorView(*store, nullptr); }, false},
        {[&] { return new ProductEditorView(*store, store->fetch<Product>().first()); }, true},
        {[&] {
             auto* order =
                 new OrderEditorView(*store, nullptr, store->fetch<Customer>(), store->fetch<Product>(), nullptr);
             order->addProductLine();
             order->lineRows().last()->pickProduct(std::nullopt); // a custom line: its name field shows
             return order;
         },
         true},
    };
    for (const auto& c : cases) {
        std::unique_ptr<EditorSheet> sheet(c.open());
        SCOPED_TRACE(sheet->title().toStdString());
        const QSize designed = sheet->size(); // before a small screen bounds it
        ASSERT_TRUE(showActive(sheet.get()));
        const QScrollArea* scroll = sheet->findChild<QScrollArea*>();
        const QWidget* viewport = scroll->viewport();
        const auto resize = [&](QSize size) {
            sheet->setFixedSize(size);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
        };
        const auto span = [&](const QWidget* widget) {
            const QPoint topLeft = widget->mapTo(viewport, QPoint(0, 0));
            return QRect(topLeft, widget->size());
        };
        const auto expectBeside = [&] {
            const QList<FormRow> rows = formRows(sheet.get());
            ASSERT_FALSE(rows.isEmpty());
            for (const FormRow& row : rows) {
                SCOPED_TRACE(row.field->accessibleName().toStdString());
                const QRect label = span(row.label);
                const QRect field = span(row.field);
                EXPECT_LT(label.right(), field.left());
                EXPECT_TRUE(label.center().y() >= field.top() && label.center().y() <= field.bottom());
                // One label column for the whole sheet: every field starts at one edge.
                EXPECT_EQ(field.left(), span(rows.first().field).left());
            }
        };
        const auto expectStacked = [&] {
            for (const FormRow& row : formRows(sheet.get())) {
                SCOPED_TRACE(row.field->accessibleName().toStdString());
                const QRect label = span(row.label);
                const QRect field = span(row.field);
                EXPECT_LT(label.bottom(), field.top());
                EXPECT_EQ(label.left(), field.left());
            }
        };

        resize(designed);
        expectBeside();

        resize(QSize(392, 360));
        if (c.stacksWhenNarrow)
            expectStacked();
        else
            expectBeside();
        const QWidget* content = scroll->widget();
        EXPECT_LE(content->width(), viewport->width());
        for (const QWidget* widget : content->findChildren<QWidget*>()) {
            if (!widget->isVisible() || widget->isWindow())
                continue;
            const QRect shown = span(widget);
            EXPECT_GE(shown.left(), 0) << widget->metaObject()->className();
            EXPECT_LE(shown.right(), viewport->width() - 1) << widget->metaObject()->className();
            if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->wordWrap()) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            }
        }

        resize(designed);
        expectBeside();
    }
}
