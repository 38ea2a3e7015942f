// Behaviour the whole application shares, whatever the screen: the mouse wheel.

#include "models/AIConfiguration.h"
#include "ui/StudioEnvironment.h"
#include "ui/screens/customers/CustomerEditorView.h"
#include "ui/screens/orders/OrderEditorView.h"
#include "ui/screens/orders/OrderLineItemEditorRow.h"
#include "ui/components/DateField.h"
#include "ui/components/DeferredTextEdit.h"
#include "ui/components/QuantityStepper.h"
#include "ui/screens/products/ProductEditorView.h"
#include "ui/screens/settings/SettingsView.h"

#include "support/DesktopInput.h"
#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

class DesktopBehaviourTest : public StoreFixture {
protected:
    TestPlatform platform;
};

} // namespace

TEST_F(DesktopBehaviourTest, WheelOverAnUnfocusedSettingsPickerScrollsThePageAndChangesNothing)
{
    StudioEnvironment environment{*store, platform};
    SettingsView view(environment);
    view.createDefaults();
    view.resize(760, 420);
    ASSERT_TRUE(showActive(&view));
    QCoreApplication::processEvents();

    auto* scroll = view.findChild<QScrollArea*>("settingsScrollArea");
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    QComboBox* unit = view.settingsForm()->measurementUnitPicker();
    QComboBox* model = view.aiPanel()->modelPicker();
    for (QComboBox* picker : {unit, model}) {
        SCOPED_TRACE(picker->objectName().toStdString());
        const int index = picker->currentIndex();
        const int scrolled = bar->value();
        turnWheel(picker, -1);
        EXPECT_EQ(picker->currentIndex(), index);
        EXPECT_FALSE(picker->hasFocus());
        EXPECT_GT(bar->value(), scrolled);
        bar->setValue(0);
    }
    EXPECT_EQ(store->first<BusinessSettings>()->measurementUnitRawValue(), "Inches");
    EXPECT_EQ(store->first<AIConfiguration>()->selectedModel(), "gpt-5.6");
}

TEST_F(DesktopBehaviourTest, CustomerTypeChangesByWheelOnlyOnceThePickerHasFocus)
{
    Customer* customer = addCustomer("Rosa Lind");
    customer->setCustomerType(CustomerType::realtor);
    CustomerEditorView editor(*store, customer);
    ASSERT_TRUE(showActive(&editor));
    QComboBox* type = editor.customerTypePicker();

    turnWheel(type, -1);
    EXPECT_EQ(type->currentText(), "Realtor");
    editor.save();
    EXPECT_EQ(customer->customerTypeRawValue(), "Realtor");

    CustomerEditorView again(*store, customer);
    ASSERT_TRUE(showActive(&again));
    again.customerTypePicker()->setFocus(Qt::MouseFocusReason); // the owner clicked into it
    turnWheel(again.customerTypePicker(), -1);
    EXPECT_NE(again.customerTypePicker()->currentText(), "Realtor");
}

// Spin boxes (also through their line edit) and sliders are guarded like pickers;
// scroll bars keep scrolling.
TEST_F(DesktopBehaviourTest, SpinBoxesAndSlidersAreGuardedLikePickers)
{
    QScrollArea area;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* spin = new QSpinBox;
    spin->setRange(0, 100);
    spin->setValue(5);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setValue(5);
    column->addWidget(spin);
    column->addWidget(slider);
    column->addSpacing(2000);
    area.setWidget(page);
    area.resize(300, 200);
    ASSERT_TRUE(showActive(&area));
    spin->clearFocus(); // the window gave its first control the focus

    for (QWidget* target : std::initializer_list<QWidget*>{spin, spin->findChild<QLineEdit*>(), slider})
        turnWheel(target, -1);
    EXPECT_EQ(spin->value(), 5);
    EXPECT_EQ(slider->value(), 5);
    EXPECT_EQ(spin->focusPolicy(), Qt::StrongFocus);
    EXPECT_GT(area.verticalScrollBar()->value(), 0);

    const int scrolled = area.verticalScrollBar()->value();
    turnWheel(area.verticalScrollBar(), -1);
    EXPECT_GT(area.verticalScrollBar()->value(), scrolled);

    spin->setFocus(Qt::TabFocusReason);
    turnWheel(spin, 1);
    EXPECT_EQ(spin->value(), 6);
}

// A sheet gives its first field the focus on its own; a picker, spin box or date field
// the owner has not chosen keeps its value under the wheel, focused or not.
TEST_F(DesktopBehaviourTest, SheetsOpenOnATextFieldAndTheWheelChangesOnlyWhatTheOwnerChose)
{
    addCustomer("Ava");
    addCustomer("Bea");
    addProduct("Mug");
    OrderEditorView order(*store, nullptr, store->fetch<Customer>(), store->fetch<Product>(), nullptr);
    ASSERT_TRUE(showActive(&order));
    EXPECT_EQ(order.focusWidget(), order.trackingNumberField());

    QComboBox* customer = order.customerPicker();
    DateField* due = order.dueDateField();
    QSpinBox* quantity = order.lineRows().first()->quantityStepper();
    ProductEditorView product(*store, nullptr);
    ASSERT_TRUE(showActive(&product));
    QSpinBox* onHand = product.currentQuantityStepper();

    struct Case {
        const char* name;
        QWidget* control;
        int notches; // a turn that changes the value from where it starts
        std::function<QString()> value;
    };
    const Case cases[] = {
        {"New Order's customer", customer, -1, [&] { return customer->currentText(); }},
        {"New Order's due date", due, -1, [&] { return due->date().toString(Qt::ISODate); }},
        {"a line's quantity", quantity, 1, [&] { return quantity->text(); }},
        {"a product's quantity on hand", onHand, 1, [&] { return onHand->text(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Over the start of the text: a date field steps the part under the pointer.
        const QPointF overText(8, c.control->height() / 2.0);
        QWidget* window = c.control->window();
        ASSERT_TRUE(showActive(window));
        const QString before = c.value();
        turnWheel(c.control, c.notches, overText);
        EXPECT_EQ(c.value(), before);
        // Focused by the program (a sheet's own choice, a failed Save): still the page's.
        c.control->setFocus(Qt::OtherFocusReason);
        turnWheel(c.control, c.notches, overText);
        EXPECT_EQ(c.value(), before);
        // Chosen by the owner (clicked into, at the start of its text): now the wheel
        // is meant for it.
        c.control->clearFocus();
        QTest::mouseClick(c.control, Qt::LeftButton, {}, QPoint(8, c.control->height() / 2));
        if (auto* picker = qobject_cast<QComboBox*>(c.control))
            picker->hidePopup(); // the owner closes its list again
        ASSERT_TRUE(c.control->hasFocus());
        turnWheel(c.control, c.notches, overText);
        EXPECT_NE(c.value(), before);
    }
}

namespace {

// The leftmost and rightmost columns where the label drew its text.
std::pair<int, int> inkColumns(QLabel& label)
{
    const QImage image = label.grab().toImage();
    const QRgb background = image.pixel(0, 0);
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

} // namespace

// A right-to-left name in a left-to-right window starts at the left, as the lines
// around it do, whichever way the label draws (plain, wrapped or selectable text).
TEST(DesktopBehaviourLabels, LabelsFollowTheInterfaceDirectionNotTheirText)
{
    const QString name = QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd");
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        QLabel label(name);
        label.setTextFormat(Qt::PlainText);
        label.setWordWrap(kind == 1);
        if (kind == 2)
            label.setTextInteractionFlags(Qt::TextSelectableByMouse);
        label.resize(400, 40);
        label.show();
        const auto [left, right] = inkColumns(label);
        EXPECT_LT(left, 20);
        EXPECT_LT(right, 200);
    }
    QLabel value("12");
    value.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value.resize(400, 40);
    value.show();
    EXPECT_GT(inkColumns(value).first, 300);
}

// On a desktop scaled by a fraction, a text box or list drawn at any position shows all
// four edges of its frame: the darker line is found across the middle of each edge.
TEST(DesktopBehaviourFrames, FramedBoxesShowEveryEdgeAtAFractionalScale)
{
    constexpr qreal scale = 1.25;
    QWidget page;
    page.resize(480, 300);
    std::vector<QWidget*> boxes;
    for (int step = 0; step < 4; ++step) {
        // Positions whose scaled edges fall on every quarter of a device pixel.
        QWidget* box = step % 2 ? static_cast<QWidget*>(new QListView(&page)) : new QPlainTextEdit(&page);
        box->setGeometry(10 + step * 110 + step, 20 + step * 60 + step, 90, 40);
        boxes.push_back(box);
        QWidget* deferred = new DeferredTextEdit(1, 3, &page);
        deferred->setGeometry(10 + step * 110 + step, 200 + step, 90, 40);
        boxes.push_back(deferred);
    }
    page.show();
    QImage image((QSizeF(page.size()) * scale).toSize(), QImage::Format_ARGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    page.render(&image);

    const auto darkest = [&](QPoint from, QPoint step, int count) {
        int least = 255;
        for (int i = 0; i < count; ++i, from += step) {
            if (image.rect().contains(from))
                least = std::min(least, qGray(image.pixel(from)));
        }
        return least;
    };
    const int surface = std::min(qGray(page.palette().color(QPalette::Window).rgb()),
                                 qGray(page.palette().color(QPalette::Base).rgb()));
    for (QWidget* box : boxes) {
        SCOPED_TRACE(QStringLiteral("%1 at %2,%3")
                         .arg(QString::fromLatin1(box->metaObject()->className()))
                         .arg(box->x())
                         .arg(box->y())
                         .toStdString());
        const QRectF device(QPointF(box->geometry().topLeft()) * scale, QSizeF(box->size()) * scale);
        const QPoint middle = device.center().toPoint();
        const int left = int(device.left()) - 1, right = int(device.right()) - 2;
        const int top = int(device.top()) - 1, bottom = int(device.bottom()) - 2;
        EXPECT_LT(darkest({left, middle.y()}, {1, 0}, 4), surface - 30) << "left edge";
        EXPECT_LT(darkest({right, middle.y()}, {1, 0}, 4), surface - 30) << "right edge";
        EXPECT_LT(darkest({middle.x(), top}, {0, 1}, 4), surface - 30) << "top edge";
        EXPECT_LT(darkest({middle.x(), bottom}, {0, 1}, 4), surface - 30) << "bottom edge";
    }
}
