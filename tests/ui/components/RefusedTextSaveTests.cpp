// No editor sheet saves while one of its fields holds a text it refused: Enter in that
// field, Enter in another (the sheet's default button) and a click on Save all stop
// there, with the field focused and its message under it, and nothing is written. Once
// the text is mended, Save stores what it says.

#include "models/DesignTemplate.h"
#include "models/ShoppingModels.h"
#include "ui/components/DateField.h"
#include "ui/components/DecimalField.h"
#include "ui/components/EditorSheet.h"
#include "ui/components/FieldMessage.h"
#include "ui/screens/deals/ShoppingProductEditorView.h"
#include "ui/screens/inventory/InventoryAdjustmentView.h"
#include "ui/screens/inventory/InventoryMaterialEditorView.h"
#include "ui/screens/orders/OrderEditorView.h"
#include "ui/screens/orders/OrderLineItemEditorRow.h"
#include "ui/screens/products/ProductEditorView.h"
#include "ui/screens/templates/DesignTemplateEditorView.h"

#include "support/DesktopInput.h"
#include "support/FieldMessageChecks.h"
#include "support/LocaleSwitch.h"
#include "support/ShoppingFixtures.h"
#include "support/StoreFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <functional>

namespace {

class RefusedTextSaveTest;

struct RefusalCase {
    const char* name;
    const char* locale;
    std::function<std::unique_ptr<EditorSheet>(RefusedTextSaveTest&, StoreContext&)> open;
    std::function<QLineEdit*(EditorSheet&)> field;
    const char* typed;   // refused in the locale
    const char* mended;  // taken
    // What the store holds of the field's record (or how many records there are, for a
    // new one): unchanged while the text is refused; `afterMending` once mended and saved.
    std::function<QString(StoreContext&)> stored;
    const char* afterMending;
};

class RefusedTextSaveTest : public StoreFixture, public ::testing::WithParamInterface<RefusalCase> {
public:
    void SetUp() override
    {
        StoreFixture::SetUp();
        customer = addCustomer(QStringLiteral("Rosa"));
        product = addProduct(QStringLiteral("Mug")); // retail 12, wholesale 8
        material = store->insert(std::make_unique<InventoryMaterial>());
        material->setName(QStringLiteral("Vinyl"));
        material->setQuantityOnHand(Decimal(10));
        order = store->insert(makeOrder(QStringLiteral("QDV-1"), customer, {makeLine(QStringLiteral("Mug"), product)}));
        retailProduct = store->insert(ShoppingFixtures::makeProduct());
        ASSERT_TRUE(store->save());
    }

    const LocaleSwitch restore;
    Customer* customer = nullptr;
    Product* product = nullptr;
    InventoryMaterial* material = nullptr;
    CustomerOrder* order = nullptr;
    RetailProduct* retailProduct = nullptr;
};


template <typename Sheet>
Sheet& as(EditorSheet& sheet)
{
    return static_cast<Sheet&>(sheet);
}

using Self = RefusedTextSaveTest;

const RefusalCase refusalCases[] = {
        {"product editor, wholesale", "en_US",
         [](Self& t, StoreContext& s) { return std::make_unique<ProductEditorView>(s, t.product); },
         [](EditorSheet& e) { return as<ProductEditorView>(e).wholesalePriceField(); }, "11,50", "11.50",
         [](StoreContext& s) { return s.first<Product>()->wholesalePrice().toString(); }, "11.5"},
        {"product editor, retail", "en_US",
         [](Self& t, StoreContext& s) { return std::make_unique<ProductEditorView>(s, t.product); },
         [](EditorSheet& e) { return as<ProductEditorView>(e).retailPriceField(); }, "17,25", "17.25",
         [](StoreContext& s) { return s.first<Product>()->suggestedRetailPrice().toString(); }, "17.25"},
        {"product editor, margin in German", "de_DE",
         [](Self& t, StoreContext& s) { return std::make_unique<ProductEditorView>(s, t.product); },
         [](EditorSheet& e) { return as<ProductEditorView>(e).marginField(); }, "55.5", "55,5",
         [](StoreContext& s) { return s.first<Product>()->defaultProfitMarginPercent().toString(); }, "55.5"},
        {"new template, height", "en_US",
         [](Self&, StoreContext& s) {
             auto sheet = std::make_unique<DesignTemplateEditorView>(s, nullptr);
             sheet->nameField()->setText(QStringLiteral("Tote"));
             return sheet;
         },
         [](EditorSheet& e) { return as<DesignTemplateEditorView>(e).heightField(); }, "11,25", "11.25",
         [](StoreContext& s) {
             const DesignTemplate* saved = s.first<DesignTemplate>();
             return saved ? saved->finishedHeight().toString() : QStringLiteral("none");
         },
         "11.25"},
        {"new order in German, deposit", "de_DE",
         [](Self& t, StoreContext& s) {
             return std::make_unique<OrderEditorView>(s, nullptr, QList{t.customer}, QList{t.product}, nullptr);
         },
         [](EditorSheet& e) { return as<OrderEditorView>(e).depositField(); }, "5,x", "5,50",
         [](StoreContext& s) { return QString::number(s.count<CustomerOrder>()); }, "2"},
        {"order editor, a line's unit retail", "en_US",
         [](Self& t, StoreContext& s) {
             return std::make_unique<OrderEditorView>(s, t.order, QList{t.customer}, QList{t.product}, nullptr);
         },
         [](EditorSheet& e) { return as<OrderEditorView>(e).lineRows().first()->unitRetailField(); }, "abc", "14",
         [](StoreContext& s) {
             return s.first<CustomerOrder>()->lineItems().first()->unitRetailPrice().toString();
         },
         "14"},
        {"order editor, due date", "en_US",
         [](Self& t, StoreContext& s) {
             return std::make_unique<OrderEditorView>(s, t.order, QList{t.customer}, QList{t.product}, nullptr);
         },
         [](EditorSheet& e) { return as<OrderEditorView>(e).dueDateField(); }, "1/8/0027", "1/8/2027",
         [](StoreContext& s) {
             return QString::number(s.first<CustomerOrder>()->dueDate().toLocalTime().date().year());
         },
         "2027"},
        {"material editor, quantity on hand", "en_US",
         [](Self& t, StoreContext& s) { return std::make_unique<InventoryMaterialEditorView>(s, t.material); },
         [](EditorSheet& e) { return as<InventoryMaterialEditorView>(e).quantityOnHandField(); }, "1,5", "1.5",
         [](StoreContext& s) { return s.first<InventoryMaterial>()->quantityOnHand().toString(); }, "1.5"},
        {"restock, quantity", "en_US",
         [](Self& t, StoreContext& s) {
             return std::make_unique<InventoryAdjustmentView>(s, *t.material, InventoryAdjustmentMode::restock,
                                                              [](const QString&) {});
         },
         [](EditorSheet& e) { return as<InventoryAdjustmentView>(e).quantityField(); }, "2,5", "2.5",
         [](StoreContext& s) { return s.first<InventoryMaterial>()->quantityOnHand().toString(); }, "12.5"},
        {"retail product, width", "en_US",
         [](Self& t, StoreContext& s) {
             return std::make_unique<ShoppingProductEditorView>(s, t.retailProduct, QList<Retailer*>{});
         },
         [](EditorSheet& e) { return as<ShoppingProductEditorView>(e).widthField(); }, "1,5", "1.5",
         [](StoreContext& s) { return s.first<RetailProduct>()->width().toString(); }, "1.5"},
        {"retail product, regular price", "en_US",
         [](Self& t, StoreContext& s) {
             return std::make_unique<ShoppingProductEditorView>(s, t.retailProduct, QList<Retailer*>{});
         },
         [](EditorSheet& e) { return as<ShoppingProductEditorView>(e).regularPriceField(); }, "3,99", "3.99",
         [](StoreContext& s) { return s.first<RetailProduct>()->regularPrice().toString(); }, "3.99"},
};

} // namespace

TEST_P(RefusedTextSaveTest, TheSheetStaysOpenAtTheFieldAndStoresNothing)
{
    const RefusalCase& c = GetParam();
    LocaleSwitch::set(c.locale);
    std::unique_ptr<EditorSheet> sheet = c.open(*this, *store);
    ASSERT_TRUE(showActive(sheet.get()));
    QLineEdit* field = c.field(*sheet);
    const QString before = c.stored(*store);

    // In view, as a field is when the owner types into it.
    for (QWidget* around = field->parentWidget(); around; around = around->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(around))
            area->ensureWidgetVisible(field);
    retypeField(field, QString::fromUtf8(c.typed));
    const auto expectStopped = [&](const char* how) {
        SCOPED_TRACE(how);
        QCoreApplication::processEvents();
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_NE(sheet->result(), QDialog::Accepted);
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_EQ(field->text(), QString::fromUtf8(c.typed));
        EXPECT_FALSE(FieldMessage::text(field).isEmpty());
        expectMessageUnderField(field, how);
        EXPECT_FALSE(store->hasChanges());
        EXPECT_EQ(c.stored(*store), before);
    };
    QTest::keyClick(field, Qt::Key_Return);
    expectStopped("Enter in the field");

    // Enter in another field goes to the default button, Save.
    auto* other = qobject_cast<QLineEdit*>(sheet->firstField());
    for (QLineEdit* edit : sheet->findChildren<QLineEdit*>())
        if ((!other || other == field) && edit != field && edit->isVisible() && edit->isEnabled()
            && !edit->isReadOnly() && dynamic_cast<DecimalField*>(edit))
            other = edit;
    ASSERT_NE(other, nullptr);
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Return);
    expectStopped("Enter in another field");

    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    expectStopped("Save clicked");
    sheet->save();
    expectStopped("Save");

    // Mended, the text is taken and Enter (Save still the default button after the
    // stopped clicks) stores it.
    retypeField(field, QString::fromUtf8(c.mended));
    EXPECT_TRUE(FieldMessage::text(field).isEmpty());
    EXPECT_TRUE(sheet->saveButton()->isDefault());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(c.stored(*store), QString::fromUtf8(c.afterMending));
}

INSTANTIATE_TEST_SUITE_P(EverySheetWithTypedNumbersOrDates, RefusedTextSaveTest, ::testing::ValuesIn(refusalCases),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             QString name = QString::fromUtf8(info.param.name);
                             for (QChar& ch : name)
                                 if (!ch.isLetterOrNumber())
                                     ch = u'_';
                             return name.toStdString();
                         });
