// What every editor sheet does for the keyboard and the window manager: the first
// field has the focus on open, a failed Save focuses the field at fault, and a fixed
// size comes without maximise.

#include "ui/screens/customers/CustomerEditorView.h"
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
