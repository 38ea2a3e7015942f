// No editor sheet saves while one of its fields holds a text it refused: Enter in that
// field, Enter in another (the sheet's default button) and a click on Save all stop
// there, with the field focused and its message under it, and nothing is written. Once
// the text is mended, Save stores what it says. A page's actions on what its fields
// hold keep the same rule (below).

#include "models/DesignTemplate.h"
#include "models/ShoppingModels.h"
#include "ui/components/DateField.h"
#include "ui/components/DecimalField.h"
#include "ui/components/EditorSheet.h"
#include "ui/components/FieldMessage.h"
#include "ui/components/FormRefusals.h"
#include "ui/components/InfoRow.h"
#include "ui/components/MetricCard.h"
#include "ui/components/PageHeader.h"
#include "ui/screens/commercial/BusinessLaunchCenterView.h"
#include "ui/screens/commercial/CommercialComponents.h"
#include "ui/screens/commercial/PricingProfitView.h"
#include "ui/screens/commercial/ProductBundleBuilderView.h"
#include "ui/screens/commercial/ProductOpportunityFinderView.h"
#include "ui/screens/deals/MaterialDealsView.h"
#include "ui/screens/deals/ProjectInputPanel.h"
#include "ui/screens/deals/ShoppingListTab.h"
#include "ui/screens/deals/ShoppingProductEditorView.h"
#include "ui/screens/designer/DesignerView.h"
#include "ui/screens/designer/ElementInspector.h"
#include "ui/screens/inventory/InventoryAdjustmentView.h"
#include "ui/screens/inventory/InventoryMaterialEditorView.h"
#include "ui/screens/orders/OrderEditorView.h"
#include "ui/screens/orders/OrderLineItemEditorRow.h"
#include "ui/screens/orders/OrdersView.h"
#include "ui/screens/orders/PricingCalculatorPanel.h"
#include "ui/screens/products/ProductEditorView.h"
#include "ui/screens/reports/ReportsView.h"
#include "ui/screens/templatelibrary/TemplateLibraryView.h"
#include "ui/screens/templates/DesignTemplateEditorView.h"

#include "support/DesktopInput.h"
#include "support/EveryForm.h"
#include "support/FieldMessageChecks.h"
#include "support/LocaleSwitch.h"
#include "support/ScreenFixture.h"
#include "support/ShoppingFixtures.h"
#include "support/StoreFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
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


void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name << " (" << c.locale << ", \"" << c.typed << "\")";
}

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
        {"retail product, sale price", "en_US",
         [](Self& t, StoreContext& s) {
             return std::make_unique<ShoppingProductEditorView>(s, t.retailProduct, QList<Retailer*>{});
         },
         [](EditorSheet& e) { return as<ShoppingProductEditorView>(e).salePriceField(); }, "8,99", "8.99",
         [](StoreContext& s) {
             const std::optional<Decimal> sale = s.first<RetailProduct>()->salePrice();
             return sale ? sale->toString() : QStringLiteral("none");
         },
         "8.99"},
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
    const auto expectStopped = [&](const char* how, bool savePressed = true) {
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
        // Beside Save, once pressed, the line names the field, as a page's status line does.
        if (savePressed) {
            EXPECT_TRUE(sheet->stoppedLine()->isVisibleTo(sheet.get()));
            EXPECT_FALSE(FormRefusals::fieldName(field).isEmpty());
            EXPECT_EQ(sheet->stoppedLine()->text(), QStringLiteral("Not saved: ") + FormRefusals::fieldName(field));
        }
    };
    // Enter in a number or date field stays in it; in a plain text field it is Save.
    QTest::keyClick(field, Qt::Key_Return);
    expectStopped("Enter in the field", false);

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

namespace {

// A case's name as a test's: its words joined by underscores.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    QString name = QString::fromUtf8(info.param.name);
    for (QChar& ch : name)
        if (!ch.isLetterOrNumber())
            ch = u'_';
    return name.toStdString();
}

} // namespace

INSTANTIATE_TEST_SUITE_P(EverySheetWithTypedNumbersOrDates, RefusedTextSaveTest, ::testing::ValuesIn(refusalCases),
                         caseName<RefusalCase>);

// ---- Pages ----
//
// A page's action that stores or hands on what its fields hold (the designer's save,
// exports and hand-off, a report's export and print, the shopping list's print, export
// and mail) stops the same way while a field holds a refused text: nothing stored or
// written, no word of success, the field focused with its message under it, and the
// status line naming it. The planning pages keep nothing and have no such action: what
// they show stays worked out from the value the field kept. Once mended, the action
// goes through.

namespace {

class RefusedTextPageTest;

struct PageRefusalCase {
    const char* name;
    const char* locale;
    std::function<std::unique_ptr<QWidget>(RefusedTextPageTest&)> open;
    std::function<QLineEdit*(QWidget&)> field;
    const char* typed;  // refused in the locale
    const char* mended; // taken
    // The page's action; none for a page that keeps and hands on nothing.
    std::function<void(QWidget&)> act;
    // What the action stores, writes or shows: unchanged while the text is refused,
    // `afterMending` once the mended text is acted on.
    std::function<QString(RefusedTextPageTest&, QWidget&)> stored;
    const char* afterMending;
    // The page's status line, and what it says while the action stops.
    std::function<QString(QWidget&)> status;
    const char* stoppedStatus;
    // What a figure the page works out at every edit shows while the text is refused, in
    // place of staying unchanged: that it is not worked out.
    const char* whileRefused = nullptr;
};

void PrintTo(const PageRefusalCase& c, std::ostream* os)
{
    *os << c.name << " (" << c.locale << ", \"" << c.typed << "\")";
}

class RefusedTextPageTest : public ScreenFixture, public ::testing::WithParamInterface<PageRefusalCase> {
public:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        platform.fileDialogs().setNextFileName(folder.filePath(QStringLiteral("export")));
        platform.fileDialogs().setNextFolder(folder.path());
    }

    // What the platform was asked to write, print or hand on.
    QString handedOn()
    {
        return QStringLiteral("files %1, folders %2, prints %3, mails %4")
            .arg(platform.fileDialogs().saveDialogCount)
            .arg(platform.fileDialogs().folderDialogCount)
            .arg(platform.printDialogs().dialogCount)
            .arg(platform.urls().mailDrafts.size());
    }

    // For the cases, which open and read pages from outside the fixture.
    using ScreenFixture::clock;
    using ScreenFixture::environment;
    using StoreFixture::store;

    const LocaleSwitch restore;
    QTemporaryDir folder;
};

template <typename Page>
Page& page(QWidget& widget)
{
    return static_cast<Page&>(widget);
}

// A field of one of the page's parts (the designer's inspector, say).
template <typename Page, typename Part>
QLineEdit* partField(QWidget& widget, Part* (Page::*part)() const, DecimalField* (Part::*field)() const)
{
    return ((page<Page>(widget).*part)()->*field)();
}

// The designer with one rectangle selected, its inspector open.
std::unique_ptr<QWidget> designerWithRectangle(RefusedTextPageTest& t)
{
    auto designer = std::make_unique<DesignerView>(*t.environment);
    designer->resize(1300, 900);
    designer->addElement(DesignElementKind::rectangle);
    return designer;
}

// A field of the selected layer's inspector.
std::function<QLineEdit*(QWidget&)> inspector(DecimalField* (ElementInspector::*field)() const)
{
    return [field](QWidget& designer) { return partField(designer, &DesignerView::inspector, field); };
}

// The designer with a rectangle and a text above it, the rectangle chosen.
std::unique_ptr<QWidget> designerWithTwoLayers(RefusedTextPageTest& t)
{
    auto designer = std::make_unique<DesignerView>(*t.environment);
    designer->resize(1300, 900);
    designer->addElement(DesignElementKind::rectangle);
    designer->addElement(DesignElementKind::text);
    designer->selectElement(designer->state().elements.first().id);
    return designer;
}

// What the owner does between typing and pressing: a change of the layers that would
// show another layer's inspector, or none.
void chooseOtherLayer(QWidget& designer)
{
    DesignerView& view = page<DesignerView>(designer);
    view.layerList()->selectionModel()->setCurrentIndex(view.layerModel()->index(1),
                                                         QItemSelectionModel::ClearAndSelect);
}

void addTextLayer(QWidget& designer)
{
    page<DesignerView>(designer).addButton(DesignElementKind::text)->click();
}

void chooseNoLayer(QWidget& designer)
{
    page<DesignerView>(designer).selectElement(std::nullopt);
}

// A change of the layers, then an action.
std::function<void(QWidget&)> then(void (*change)(QWidget&), std::function<void(QWidget&)> act)
{
    return [change, act = std::move(act)](QWidget& designer) {
        change(designer);
        act(designer);
    };
}

void saveTemplate(QWidget& designer)
{
    page<DesignerView>(designer).saveTemplate();
}

void handOff(QWidget& designer)
{
    page<DesignerView>(designer).createCricutHandoff();
}

std::function<void(QWidget&)> exportAs(DesignerExportKind kind)
{
    return [kind](QWidget& designer) { page<DesignerView>(designer).prepareExport(kind); };
}

// The templates saved: how many, and the first one's size and first element's box.
QString savedTemplates(RefusedTextPageTest& t, QWidget&)
{
    const QList<DesignTemplate*> saved = t.store->fetch<DesignTemplate>();
    QString text = QString::number(saved.size());
    if (!saved.isEmpty()) {
        const DesignTemplate& first = *saved.first();
        text += QStringLiteral(" %1x%2").arg(first.finishedWidth().toString(), first.finishedHeight().toString());
        for (const DesignElementDTO& e : first.designElements().mid(0, 1))
            text += QStringLiteral(" %1,%2 %3x%4 %5°")
                        .arg(e.x.svgNumber(), e.y.svgNumber(), e.width.svgNumber(), e.height.svgNumber(),
                             e.rotationDegrees.svgNumber());
    }
    return text + QStringLiteral(", changes ") + (t.store->hasChanges() ? "yes" : "no");
}

QString handedOn(RefusedTextPageTest& t, QWidget&)
{
    return t.handedOn();
}

QString designerStatus(QWidget& designer)
{
    return page<DesignerView>(designer).statusMessage();
}

std::unique_ptr<QWidget> reports(RefusedTextPageTest& t)
{
    return std::make_unique<ReportsView>(*t.environment, [&t] { return t.clock; });
}

// Materials and Deals on its shopping list.
std::unique_ptr<QWidget> materialDeals(RefusedTextPageTest& t)
{
    auto deals = std::make_unique<MaterialDealsView>(*t.environment);
    deals->setSelectedTab(MaterialDealsTab::shoppingList);
    return deals;
}

// A field of the project the shopping list is made for.
std::function<QLineEdit*(QWidget&)> project(DecimalField* (ProjectInputPanel::*field)() const)
{
    return [field](QWidget& deals) { return partField(deals, &MaterialDealsView::projectPanel, field); };
}

QString shoppingListStatus(QWidget& deals)
{
    return page<MaterialDealsView>(deals).shoppingListTab()->statusLabel()->text();
}

using PageSelf = RefusedTextPageTest;

const PageRefusalCase pageRefusalCases[] = {
    // Save Template with each of the designer's number fields.
    {"designer, X, Save Template", "en_US", designerWithRectangle,
     inspector(&ElementInspector::xField), "1,5", "1.5", saveTemplate, savedTemplates,
     "1 12x12 1.5,172.8 518.4x172.8 0°, changes yes", designerStatus, "Not saved: X"},
    {"designer, Y, Save Template", "en_US", designerWithRectangle,
     inspector(&ElementInspector::yField), "2,25", "2.25", saveTemplate, savedTemplates,
     "1 12x12 172.8,2.25 518.4x172.8 0°, changes yes", designerStatus, "Not saved: Y"},
    {"designer, layer width, Save Template", "en_US", designerWithRectangle,
     inspector(&ElementInspector::widthField), "abc", "300", saveTemplate, savedTemplates,
     "1 12x12 172.8,172.8 300x172.8 0°, changes yes", designerStatus, "Not saved: Width"},
    {"designer, layer height, Save Template", "en_US", designerWithRectangle,
     inspector(&ElementInspector::heightField), "1e3", "90", saveTemplate, savedTemplates,
     "1 12x12 172.8,172.8 518.4x90 0°, changes yes", designerStatus, "Not saved: Height"},
    {"designer in German, rotation, Save Template", "de_DE", designerWithRectangle,
     inspector(&ElementInspector::rotationField), "12.5", "12,5", saveTemplate, savedTemplates,
     "1 12x12 172.8,172.8 518.4x172.8 12.5°, changes yes", designerStatus, "Not saved: Rotation"},
    {"designer, canvas width, Save Template", "en_US", designerWithRectangle,
     [](QWidget& w) { return page<DesignerView>(w).widthField(); }, "1,5", "10",
     saveTemplate, savedTemplates,
     "1 10x12 172.8,172.8 518.4x172.8 0°, changes yes", designerStatus, "Not saved: Width"},
    {"designer, canvas height, Save Template", "en_US", designerWithRectangle,
     [](QWidget& w) { return page<DesignerView>(w).heightField(); }, "x", "8",
     saveTemplate, savedTemplates,
     "1 12x8 172.8,172.8 518.4x172.8 0°, changes yes", designerStatus, "Not saved: Height"},
    // The designer's other saves: each export and the hand-off.
    {"designer, X, Export SVG", "en_US", designerWithRectangle,
     inspector(&ElementInspector::xField), "1,5", "1.5", exportAs(DesignerExportKind::svg), handedOn,
     "files 1, folders 0, prints 0, mails 0", designerStatus, "Not exported: X"},
    {"designer, Y, Export PNG Proof", "en_US", designerWithRectangle,
     inspector(&ElementInspector::yField), "1,5", "1.5", exportAs(DesignerExportKind::png), handedOn,
     "files 1, folders 0, prints 0, mails 0", designerStatus, "Not exported: Y"},
    {"designer, rotation, Export JPEG Proof", "en_US", designerWithRectangle,
     inspector(&ElementInspector::rotationField), "1,5", "1.5", exportAs(DesignerExportKind::jpeg), handedOn,
     "files 1, folders 0, prints 0, mails 0", designerStatus, "Not exported: Rotation"},
    {"designer, canvas width, Export PDF Proof", "en_US", designerWithRectangle,
     [](QWidget& w) { return page<DesignerView>(w).widthField(); }, "1,5", "1.5",
     exportAs(DesignerExportKind::pdf), handedOn,
     "files 1, folders 0, prints 0, mails 0", designerStatus, "Not exported: Width"},
    {"designer, layer width, Cricut Handoff", "en_US", designerWithRectangle,
     inspector(&ElementInspector::widthField), "1,5", "1.5",
     handOff, handedOn, "files 0, folders 1, prints 0, mails 0", designerStatus,
     "Cricut handoff not created: Width"},
    // A refused X outlives a change of the layers that would replace its inspector:
    // each action after it still stops there.
    {"designer, X, another layer chosen, Save Template", "en_US", designerWithTwoLayers,
     inspector(&ElementInspector::xField), "1,5", "1.5", then(chooseOtherLayer, saveTemplate), savedTemplates,
     "1 12x12 1.5,172.8 518.4x172.8 0°, changes yes", designerStatus, "Not saved: X"},
    {"designer, X, another layer chosen, Export SVG", "en_US", designerWithTwoLayers,
     inspector(&ElementInspector::xField), "1,5", "1.5", then(chooseOtherLayer, exportAs(DesignerExportKind::svg)),
     handedOn, "files 1, folders 0, prints 0, mails 0", designerStatus, "Not exported: X"},
    {"designer, X, another layer chosen, Export PNG Proof", "en_US", designerWithTwoLayers,
     inspector(&ElementInspector::xField), "1,5", "1.5", then(chooseOtherLayer, exportAs(DesignerExportKind::png)),
     handedOn, "files 1, folders 0, prints 0, mails 0", designerStatus, "Not exported: X"},
    {"designer, X, another layer chosen, Export JPEG Proof", "en_US", designerWithTwoLayers,
     inspector(&ElementInspector::xField), "1,5", "1.5", then(chooseOtherLayer, exportAs(DesignerExportKind::jpeg)),
     handedOn, "files 1, folders 0, prints 0, mails 0", designerStatus, "Not exported: X"},
    {"designer, X, another layer chosen, Export PDF Proof", "en_US", designerWithTwoLayers,
     inspector(&ElementInspector::xField), "1,5", "1.5", then(chooseOtherLayer, exportAs(DesignerExportKind::pdf)),
     handedOn, "files 1, folders 0, prints 0, mails 0", designerStatus, "Not exported: X"},
    {"designer, X, another layer chosen, Cricut Handoff", "en_US", designerWithTwoLayers,
     inspector(&ElementInspector::xField), "1,5", "1.5", then(chooseOtherLayer, handOff), handedOn,
     "files 0, folders 1, prints 0, mails 0", designerStatus, "Cricut handoff not created: X"},
    {"designer, X, a layer added, Save Template", "en_US", designerWithTwoLayers,
     inspector(&ElementInspector::xField), "1,5", "1.5", then(addTextLayer, saveTemplate), savedTemplates,
     "1 12x12 1.5,172.8 518.4x172.8 0°, changes yes", designerStatus, "Not saved: X"},
    {"designer, X, a layer added, Export SVG", "en_US", designerWithTwoLayers,
     inspector(&ElementInspector::xField), "1,5", "1.5", then(addTextLayer, exportAs(DesignerExportKind::svg)),
     handedOn, "files 1, folders 0, prints 0, mails 0", designerStatus, "Not exported: X"},
    {"designer, X, a layer added, Export PNG Proof", "en_US", designerWithTwoLayers,
     inspector(&ElementInspector::xField), "1,5", "1.5", then(addTextLayer, exportAs(DesignerExportKind::png)),
     handedOn, "files 1, folders 0, prints 0, mails 0", designerStatus, "Not exported: X"},
    {"designer, X, a layer added, Export JPEG Proof", "en_US", designerWithTwoLayers,
     inspector(&ElementInspector::xField), "1,5", "1.5", then(addTextLayer, exportAs(DesignerExportKind::jpeg)),
     handedOn, "files 1, folders 0, prints 0, mails 0", designerStatus, "Not exported: X"},
    {"designer, X, a layer added, Export PDF Proof", "en_US", designerWithTwoLayers,
     inspector(&ElementInspector::xField), "1,5", "1.5", then(addTextLayer, exportAs(DesignerExportKind::pdf)),
     handedOn, "files 1, folders 0, prints 0, mails 0", designerStatus, "Not exported: X"},
    {"designer, X, a layer added, Cricut Handoff", "en_US", designerWithTwoLayers,
     inspector(&ElementInspector::xField), "1,5", "1.5", then(addTextLayer, handOff), handedOn,
     "files 0, folders 1, prints 0, mails 0", designerStatus, "Cricut handoff not created: X"},
    {"designer, X, no layer chosen, Save Template", "en_US", designerWithTwoLayers,
     inspector(&ElementInspector::xField), "1,5", "1.5", then(chooseNoLayer, saveTemplate), savedTemplates,
     "1 12x12 1.5,172.8 518.4x172.8 0°, changes yes", designerStatus, "Not saved: X"},
    {"designer, X, no layer chosen, Export SVG", "en_US", designerWithTwoLayers,
     inspector(&ElementInspector::xField), "1,5", "1.5", then(chooseNoLayer, exportAs(DesignerExportKind::svg)),
     handedOn, "files 1, folders 0, prints 0, mails 0", designerStatus, "Not exported: X"},
    {"designer, X, no layer chosen, Export PNG Proof", "en_US", designerWithTwoLayers,
     inspector(&ElementInspector::xField), "1,5", "1.5", then(chooseNoLayer, exportAs(DesignerExportKind::png)),
     handedOn, "files 1, folders 0, prints 0, mails 0", designerStatus, "Not exported: X"},
    {"designer, X, no layer chosen, Export JPEG Proof", "en_US", designerWithTwoLayers,
     inspector(&ElementInspector::xField), "1,5", "1.5", then(chooseNoLayer, exportAs(DesignerExportKind::jpeg)),
     handedOn, "files 1, folders 0, prints 0, mails 0", designerStatus, "Not exported: X"},
    {"designer, X, no layer chosen, Export PDF Proof", "en_US", designerWithTwoLayers,
     inspector(&ElementInspector::xField), "1,5", "1.5", then(chooseNoLayer, exportAs(DesignerExportKind::pdf)),
     handedOn, "files 1, folders 0, prints 0, mails 0", designerStatus, "Not exported: X"},
    {"designer, X, no layer chosen, Cricut Handoff", "en_US", designerWithTwoLayers,
     inspector(&ElementInspector::xField), "1,5", "1.5", then(chooseNoLayer, handOff), handedOn,
     "files 0, folders 1, prints 0, mails 0", designerStatus, "Cricut handoff not created: X"},
    // A report's range: the export and the print would cover the date the field kept.
    {"reports, From, Export CSV", "en_US", reports,
     [](QWidget& w) { return static_cast<QLineEdit*>(page<ReportsView>(w).fromPicker()); }, "13/45/27", "4/1/26",
     [](QWidget& w) { page<ReportsView>(w).exportCSV(); }, handedOn, "files 1, folders 0, prints 0, mails 0",
     [](QWidget& w) { return page<ReportsView>(w).exportMessage(); }, "Not exported: From"},
    {"reports, To, Print View", "en_US", reports,
     [](QWidget& w) { return static_cast<QLineEdit*>(page<ReportsView>(w).toPicker()); }, "5/4/0026", "5/4/26",
     [](QWidget& w) { page<ReportsView>(w).printReport(); }, handedOn, "files 0, folders 0, prints 1, mails 0",
     [](QWidget& w) { return page<ReportsView>(w).exportMessage(); }, "Not printed: To"},
    // The shopping list is made from the project's sizes and costs.
    {"materials and deals, tools cost, Print", "en_US", materialDeals,
     project(&ProjectInputPanel::toolsCostField), "12.50 \u20AC", "$12.50",
     [](QWidget& w) { page<MaterialDealsView>(w).printShoppingList(); }, handedOn,
     "files 0, folders 0, prints 1, mails 0", shoppingListStatus, "Not printed: Tools cost"},
    {"materials and deals in German, width, Export", "de_DE", materialDeals,
     project(&ProjectInputPanel::widthField), "1.5", "1,5",
     [](QWidget& w) { page<MaterialDealsView>(w).exportShoppingList(); }, handedOn,
     "files 1, folders 0, prints 0, mails 0", shoppingListStatus, "Not exported: Finished width"},
    {"materials and deals, shipping, Email", "en_US", materialDeals,
     project(&ProjectInputPanel::shippingField), "4,5", "4.5",
     [](QWidget& w) { page<MaterialDealsView>(w).emailShoppingList(); }, handedOn,
     "files 0, folders 0, prints 0, mails 1", shoppingListStatus, "No email draft made: Shipping"},
    // The planning pages keep nothing and hand nothing on, but work their figures out at
    // every edit: while a field holds a refused text they are not worked out (neither
    // from the value the field kept nor from the text's first keys), each reads "—", and
    // a line over them names the field.
    {"launch center, monthly revenue goal", "en_US",
     [](PageSelf&) { return std::make_unique<BusinessLaunchCenterView>(); },
     [](QWidget& w) { return page<BusinessLaunchCenterView>(w).field(QStringLiteral("Monthly revenue goal")); },
     "9.500,5", "$9,500", nullptr,
     [](PageSelf&, QWidget& w) { return page<BusinessLaunchCenterView>(w).metricGrid()->cards().first()->value(); },
     "$9,500.00", [](QWidget& w) { return page<BusinessLaunchCenterView>(w).planStoppedLine()->text(); },
     "Not calculated: Monthly revenue goal", "\u2014"},
    {"opportunity finder, desired retail price", "en_US",
     [](PageSelf&) { return std::make_unique<ProductOpportunityFinderView>(); },
     [](QWidget& w) { return static_cast<QLineEdit*>(w.findChild<DecimalField*>("desiredRetailPriceField")); },
     "120 \u00A3", "120",
     nullptr,
     [](PageSelf&, QWidget& w) {
         return page<ProductOpportunityFinderView>(w).cards().first()->rowValue(QStringLiteral("Retail"));
     },
     "$174.00", [](QWidget& w) { return page<ProductOpportunityFinderView>(w).cardsStoppedLine()->text(); },
     "Not calculated: Desired retail price", "\u2014"},
    {"bundles, packaging cost", "en_US", [](PageSelf&) { return std::make_unique<ProductBundleBuilderView>(); },
     [](QWidget& w) { return page<ProductBundleBuilderView>(w).field(QStringLiteral("Packaging cost")); }, "1,5",
     "1.5", nullptr,
     [](PageSelf&, QWidget& w) { return page<ProductBundleBuilderView>(w).row(QStringLiteral("Gross profit"))->value(); },
     "$383.50", [](QWidget& w) { return page<ProductBundleBuilderView>(w).figuresStoppedLine()->text(); },
     "Not calculated: Packaging cost", "\u2014"},
    {"pricing and profit, blank cost", "en_US", [](PageSelf&) { return std::make_unique<PricingProfitView>(); },
     [](QWidget& w) { return page<PricingProfitView>(w).field(QStringLiteral("Blank cost")); }, "$1,0", "$20",
     nullptr,
     [](PageSelf&, QWidget& w) { return page<PricingProfitView>(w).row(QStringLiteral("Suggested retail"))->value(); },
     "$155.00", [](QWidget& w) { return page<PricingProfitView>(w).figuresStoppedLine()->text(); },
     "Not calculated: Blank cost", "\u2014"},
    {"orders' pricing calculator, packaging", "en_US",
     [](PageSelf& t) {
         auto orders = std::make_unique<OrdersView>(*t.environment);
         orders->pricingPanel()->setExpanded(true);
         return std::unique_ptr<QWidget>(std::move(orders));
     },
     [](QWidget& w) { return static_cast<QLineEdit*>(page<OrdersView>(w).pricingPanel()->packagingField()); },
     "2,5", "2.5", nullptr,
     [](PageSelf&, QWidget& w) { return page<OrdersView>(w).pricingPanel()->totalCostRow()->value(); },
     "$39.22", [](QWidget& w) { return page<OrdersView>(w).pricingPanel()->figuresStoppedLine()->text(); },
     "Not calculated: Packaging", "\u2014"},
};

} // namespace

TEST_P(RefusedTextPageTest, TheActionStopsAtTheFieldAndStoresNothing)
{
    const PageRefusalCase& c = GetParam();
    LocaleSwitch::set(c.locale);
    std::unique_ptr<QWidget> shown = c.open(*this);
    ASSERT_TRUE(showActive(shown.get()));
    settle();
    const QPointer<QLineEdit> field = c.field(*shown);
    ASSERT_NE(field, nullptr);
    for (QWidget* around = field->parentWidget(); around; around = around->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(around))
            area->ensureWidgetVisible(field);
    const QString before = c.stored(*this, *shown);

    // Pasted over the field in one edit: nothing of the text is taken on the way.
    pasteOver(field, QString::fromUtf8(c.typed));
    if (c.act)
        c.act(*shown);
    settle();
    ASSERT_FALSE(field.isNull()) << "the field with the refused text is gone";
    EXPECT_EQ(c.stored(*this, *shown), c.whileRefused ? QString::fromUtf8(c.whileRefused) : before)
        << "nothing stored, written or worked out from the kept value";
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(field->text(), QString::fromUtf8(c.typed));
    EXPECT_FALSE(FieldMessage::text(field).isEmpty());
    expectMessageUnderField(field, "refused");
    if (c.status) {
        EXPECT_EQ(c.status(*shown), QString::fromUtf8(c.stoppedStatus));
    }

    retypeField(field, QString::fromUtf8(c.mended));
    EXPECT_TRUE(FieldMessage::text(field).isEmpty());
    if (c.status) {
        EXPECT_EQ(c.status(*shown), QString()) << "the word of the stop goes once the field is edited";
    }
    if (c.act)
        c.act(*shown);
    settle();
    EXPECT_EQ(c.stored(*this, *shown), QString::fromUtf8(c.afterMending));
    if (c.status) {
        EXPECT_FALSE(c.status(*shown).startsWith(QStringLiteral("Not "))) << c.status(*shown).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPageActionOnTypedValues, RefusedTextPageTest, ::testing::ValuesIn(pageRefusalCases),
                         caseName<PageRefusalCase>);

// ---- Every page, found by walking them ----
//
// A page written tomorrow keeps the rule too: on every screen with a field that can
// refuse a text, while one holds a refused text, none of the actions in the page's
// header stores, writes, prints, mails or hands anything on.

namespace {

class EveryPageRefusalTest : public EveryFormFixture {
protected:

    // All the page could have done: changes to the store's records (a save of edits
    // already made is none) and what the desktop was asked for.
    QString effects()
    {
        return QStringLiteral("changes %1, files %2, folders %3, prints %4, mails %5, copies %6, design app %7")
            .arg(store->changeCount())
            .arg(platform.fileDialogs().saveDialogCount)
            .arg(platform.fileDialogs().folderDialogCount)
            .arg(platform.printDialogs().dialogCount)
            .arg(platform.urls().mailDrafts.size())
            .arg(platform.clipboard().setCount)
            .arg(platform.designApplication().openCount);
    }

    // Walks the forms that `walked` names: in each, for each change of state it offers
    // and each field that can refuse a text, types a refused text, changes the state,
    // then presses every action. The refused text outlives the change and the actions,
    // with its message: in its field (the owner kept where they were, or the field only
    // hidden) or in the field built in its place; and no action stores or hands on what
    // the field kept. Returns what was checked: "form: field / change / action".
    QStringList walkChangesOfState(const std::function<bool(const QString& form)>& walked);

    // Types a text the field refuses in United States English.
    static bool refuseIn(QLineEdit* field)
    {
        auto* date = dynamic_cast<DateField*>(field);
        retypeField(field, date ? QStringLiteral("13/45/27") : QStringLiteral("1,5"));
        if (date)
            date->finishTyping();
        return !FieldMessage::text(field).isEmpty();
    }

    // The fields of the form that can refuse a text: numbers, dates and amounts.
    static QList<QPointer<QLineEdit>> refusingFields(QWidget& form)
    {
        QList<QPointer<QLineEdit>> fields;
        for (QLineEdit* field : form.findChildren<QLineEdit*>())
            if (dynamic_cast<DecimalField*>(field) || dynamic_cast<DateField*>(field) || takesAmount(field))
                fields.append(field);
        return fields;
    }

    // Mends a refused text as a screen would, with the value the field kept (an amount
    // field with none).
    static void putBack(QLineEdit* field)
    {
        if (auto* decimal = dynamic_cast<DecimalField*>(field))
            decimal->setValue(decimal->value());
        else if (auto* date = dynamic_cast<DateField*>(field))
            date->setDate(date->date());
        else
            retypeField(field, QStringLiteral("0"));
    }

    const LocaleSwitch restore;
};

// The page's header actions: its buttons, and the items of a button's menu.
QList<std::pair<QString, std::function<void()>>> headerActions(QWidget& form)
{
    QList<std::pair<QString, std::function<void()>>> actions;
    for (QWidget* widget : form.findChildren<QWidget*>()) {
        // A plain widget class: found by its type, not its meta-object.
        auto* header = dynamic_cast<PageHeader*>(widget);
        if (!header || !header->isVisibleTo(&form))
            continue;
        for (QAbstractButton* button : header->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(&form) || !button->isEnabled())
                continue;
            auto* push = qobject_cast<QPushButton*>(button);
            if (QMenu* menu = push ? push->menu() : nullptr) {
                for (QAction* item : menu->actions())
                    if (!item->isSeparator() && item->isEnabled())
                        actions.append(
                            {button->text() + QStringLiteral(" → ") + item->text(), [item] { item->trigger(); }});
                continue;
            }
            actions.append({button->text(), [button] { button->click(); }});
        }
    }
    return actions;
}

} // namespace

TEST_F(EveryPageRefusalTest, NoHeaderActionHandsOnWhatARefusedFieldKept)
{
    QStringList checked;
    forEveryForm(*environment, [&](const QString& formName, QWidget& form) {
        const auto actions = headerActions(form);
        if (actions.isEmpty())
            return;
        QList<QPointer<QLineEdit>> fields;
        for (QLineEdit* field : form.findChildren<QLineEdit*>())
            fields.append(field);
        for (const QPointer<QLineEdit>& field : fields) {
            if (!field || !(dynamic_cast<DecimalField*>(field.data()) || dynamic_cast<DateField*>(field.data()))
                || !field->isVisibleTo(&form) || !field->isEnabled())
                continue;
            const QString name = formName + QStringLiteral(": ") + FormRefusals::fieldName(field);
            SCOPED_TRACE(name.toStdString());
            if (!refuseIn(field))
                continue;
            settleForms();
            for (const auto& [label, act] : actions) {
                SCOPED_TRACE(label.toStdString());
                const QString before = effects();
                const QWidgetList windows = QApplication::topLevelWidgets();
                act();
                EXPECT_EQ(effects(), before);
                closeNewWindows(windows);
                ASSERT_FALSE(field.isNull()) << "the field with the refused text is gone";
                EXPECT_FALSE(FieldMessage::text(field).isEmpty()) << "the refused text stays, to be mended";
                checked << name + QStringLiteral(" / ") + label;
            }
        }
    });
    // The pages whose header saves, exports or prints what their fields hold were reached.
    for (const char* expected : {"Designer: X / Save Template", "Designer: Width / Export → PDF Proof",
                                 "Designer: Rotation / Cricut Handoff", "Reports: From / Export CSV",
                                 "Reports: To / Print View", "Business Settings: Monthly budget / Save"})
        EXPECT_TRUE(checked.contains(QString::fromUtf8(expected))) << expected;
}

// ---- A refused text outlives every change of state ----
//
// Choosing another row or layer, adding one, choosing none or switching tabs replaces or
// rebuilds what a form shows; a refused text never goes with it unsaid.

namespace {

// A sheet's actions are its Save. A page's are those of its header (but the template
// library's, which act on the library as a whole and never on a template's figures),
// and the buttons in view that act on what its fields hold.
QList<std::pair<QString, std::function<void()>>> formActions(QWidget& form)
{
    const auto press = [](QPushButton* button) {
        return [shown = QPointer<QPushButton>(button)] {
            if (shown && shown->isVisible() && shown->isEnabled())
                QTest::mouseClick(shown, Qt::LeftButton);
        };
    };
    if (auto* sheet = dynamic_cast<EditorSheet*>(&form))
        return {{QStringLiteral("Save"), press(sheet->saveButton())}};
    QList<std::pair<QString, std::function<void()>>> actions;
    if (!dynamic_cast<TemplateLibraryView*>(&form))
        actions = headerActions(form);
    for (const char* name : {"calculateProfitButton", "printShoppingListButton", "exportShoppingListButton",
                             "emailShoppingListButton"})
        if (auto* button = form.findChild<QPushButton*>(QString::fromLatin1(name)); button && button->isVisibleTo(&form))
            actions.append({button->text(), press(button)});
    return actions;
}

} // namespace

QStringList EveryPageRefusalTest::walkChangesOfState(const std::function<bool(const QString&)>& walked)
{
    QStringList checked;
    // Each change of state on the form opened afresh: the one made last decides what
    // the next can reach (another tab hides the field, say).
    qsizetype next = 0;
    forEveryFormAfresh(*environment, [&](const QString& formName, QWidget& form) {
        QStringList changes;
        if (walked(formName))
            for (const StateChange& change : stateChanges(&form))
                changes.append(change.name);
        if (next >= changes.size()) {
            next = 0;
            return false;
        }
        const QString change = changes.at(next++);
        for (const QPointer<QLineEdit>& field : refusingFields(form)) {
            if (!field || !field->isVisibleTo(&form) || !field->isEnabled() || field->isReadOnly())
                continue;
            const QString fieldName = FormRefusals::fieldName(field);
            const QString name = formName + QStringLiteral(": ") + fieldName + QStringLiteral(" / ") + change;
            SCOPED_TRACE(name.toStdString());
            if (!refuseIn(field))
                continue;
            const QString typed = field->text();
            settleForms();
            if (!changeState(&form, change))
                continue;
            settleForms();
            // The refused text is kept: in its field, or in the field built in its place.
            const auto keeper = [&] {
                if (field)
                    return field.data();
                for (const QPointer<QLineEdit>& other : refusingFields(form))
                    if (other && FormRefusals::fieldName(other) == fieldName && other->text() == typed)
                        return other.data();
                return static_cast<QLineEdit*>(nullptr);
            };
            const auto expectKept = [&](const char* when) {
                QLineEdit* kept = keeper();
                EXPECT_NE(kept, nullptr) << "the refused text went with its field " << when;
                if (kept) {
                    EXPECT_EQ(kept->text(), typed) << when;
                    EXPECT_FALSE(FieldMessage::text(kept).isEmpty()) << "its message went " << when;
                }
            };
            expectKept("at the change");
            checked << name;
            for (const auto& [label, act] : formActions(form)) {
                SCOPED_TRACE(label.toStdString());
                const QString before = effects();
                const QWidgetList windows = QApplication::topLevelWidgets();
                act();
                settleForms();
                EXPECT_EQ(effects(), before) << "an action handed on what the field kept";
                closeNewWindows(windows);
                expectKept("at the action");
                checked << name + QStringLiteral(" / ") + label;
            }
            if (QLineEdit* kept = keeper())
                putBack(kept);
            settleForms();
        }
        return true;
    });
    return checked;
}

TEST_F(EveryPageRefusalTest, ARefusedTextOutlivesEveryChangeOfState)
{
    // The designer's own walk is the test below.
    const QStringList checked =
        walkChangesOfState([](const QString& form) { return form != QStringLiteral("Designer"); });
    // The forms whose typed values a change of state replaces or rebuilds were reached,
    // with the actions that act on them.
    for (const char* expected : {
             "Template Library: Material cost override / another master opened / Calculate Profit",
             "Template Library: Material cost override / the colour scheme switched / Calculate Profit",
             "Template Library: Material cost override / the next tab of templateSectionPicker",
             "Order: Unit retail / a line added / Save",
             "New order: Due date / a line added / Save",
             "Materials and Deals: Tools cost / the next tab of materialDealsViewPicker / Print / Save PDF",
             "Business Settings: Monthly budget / the window narrowed / Save",
             "Orders: Entered retail / another row in ordersTable",
         })
        EXPECT_TRUE(checked.contains(QString::fromUtf8(expected))) << expected;
}

// The designer keeps the layer chosen while its inspector holds a refused text.
TEST_F(EveryPageRefusalTest, TheDesignerKeepsARefusedTextThroughEveryChangeOfState)
{
    const QStringList checked =
        walkChangesOfState([](const QString& form) { return form == QStringLiteral("Designer"); });
    for (const char* expected : {"Designer: X / another row in layerList / Save Template",
                                 "Designer: X / a layer added / Export → SVG",
                                 "Designer: X / no layer chosen / Cricut Handoff"})
        EXPECT_TRUE(checked.contains(QString::fromUtf8(expected))) << expected;
}

// ---- Every button, after a refused text ----
//
// What an action works out, re-prices, previews or fills in comes from what the fields
// show: while a field holds a refused text, each button of each form either stops at
// that field (it takes the focus, and no more than a line naming the field changes) or
// changes nothing the form shows, stores or hands on. The field first takes a value of
// its own, so that the value it keeps is not the one the form opened with.

namespace {

// The actions that read none of the numbers, amounts and dates typed into their form,
// each under its form's name: the template library's actions on the library, on its
// pasted records and on a template as a record (a template's material cost is read by
// Calculate Profit alone), and the AI settings' actions on the connection record (they
// read its switches and address, never a figure).
bool readsNothingTyped(const QString& formName, const QString& press)
{
    static const QStringList library{"Refresh Library",   "Favorite",          "Customize Template",
                                     "Duplicate Template", "Export JSON",       "Print Instructions",
                                     "Generate Batch",     "Validate",          "Find Duplicates",
                                     "Export Master CSV",  "Validate JSON",     "Clear"};
    static const QStringList aiConnection{"Reset Usage", "Test Configuration", "Disconnect", "Delete Credentials"};
    return (formName == QStringLiteral("Template Library") && library.contains(press))
        || (formName == QStringLiteral("Business Settings") && aiConnection.contains(press));
}

} // namespace

TEST_F(EveryPageRefusalTest, EveryButtonStopsAtARefusedFieldOrChangesNothing)
{
    QStringList checked;
    qsizetype nextField = 0;
    qsizetype nextPress = 0;
    forEveryFormAfresh(*environment, [&](const QString& formName, QWidget& form) {
        QList<QPointer<QLineEdit>> fields;
        for (const QPointer<QLineEdit>& field : refusingFields(form))
            if (field && field->isVisibleTo(&form) && field->isEnabled() && !field->isReadOnly())
                fields.append(field);
        if (nextField >= fields.size()) {
            nextField = 0;
            nextPress = 0;
            return false;
        }
        const QPointer<QLineEdit> field = fields.at(nextField);
        const QString fieldName = FormRefusals::fieldName(field);
        SCOPED_TRACE((formName + QStringLiteral(": ") + fieldName).toStdString());
        if (!dynamic_cast<DateField*>(field.data())) {
            retypeField(field, QStringLiteral("7"));
            if (FieldMessage::text(field).isEmpty())
                Q_EMIT field->editingFinished();
        }
        settleForms();
        if (!refuseIn(field)) {
            ++nextField;
            nextPress = 0;
            return true;
        }
        const QString typed = field->text();
        settleForms();
        const std::vector<FormPress> presses = everyPress(&form);
        while (nextPress < qsizetype(presses.size())) {
            const FormPress& press = presses.at(std::size_t(nextPress++));
            SCOPED_TRACE(press.name.toStdString());
            const QString before = effects();
            const std::vector<ShownText> shown = shownTexts(&form);
            const QWidgetList windows = QApplication::topLevelWidgets();
            press.press();
            settleForms();
            const bool stopped = field && form.window()->focusWidget() == field;
            QStringList changes = changedTexts(&form, shown);
            // A stop may say why, on a line of its own.
            if (stopped)
                changes.removeIf([&](const QString& change) {
                    return change.contains(QStringLiteral(": ") + fieldName + QStringLiteral("'"));
                });
            if (!readsNothingTyped(formName, press.name)) {
                EXPECT_EQ(effects().toStdString(), before.toStdString()) << "stored or handed on";
                EXPECT_TRUE(changes.isEmpty()) << (stopped ? "stopped, but changed " : "changed ")
                                               << changes.join(QStringLiteral("; ")).toStdString();
            }
            closeNewWindows(windows);
            checked << formName + QStringLiteral(": ") + fieldName + QStringLiteral(" / ") + press.name
                    + (stopped ? QStringLiteral(" (stopped)") : QString());
            if (!field || !form.isVisible() || field->text() != typed || FieldMessage::text(field).isEmpty())
                return true;
        }
        ++nextField;
        nextPress = 0;
        return true;
    });
    // The actions that work out or fill in from typed values were reached, and stopped.
    for (const char* expected : {
             "New product: Blank-product cost / Calculate Suggested Retail (stopped)",
             "Product: Packaging cost / Calculate Suggested Retail (stopped)",
             "Product: Wholesale price / Calculate Suggested Retail (stopped)",
             "Order: Discount / Re-price at Today's Rate (7% instead of 0%) (stopped)",
             "Order: Unit retail / Re-price at Today's Rate (7% instead of 0%) (stopped)",
             "Order: Due date / Re-price at Today's Rate (7% instead of 0%) (stopped)",
             "Designer: Width / Text (stopped)",
             "Product Opportunity Finder: Desired retail price / Detect Category (stopped)",
             "Template Library: Material cost override / Calculate Profit (stopped)",
         })
        EXPECT_TRUE(checked.contains(QString::fromUtf8(expected))) << expected;
}
