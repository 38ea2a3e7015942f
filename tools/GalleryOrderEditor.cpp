#include "GalleryOrderEditor.h"

#include "core/LocalizedNumbers.h"
#include "models/BusinessSettings.h"
#include "models/Customer.h"
#include "models/Order.h"
#include "models/Product.h"
#include "services/orders/OrderEditorDraft.h"
#include "store/StoreContext.h"
#include "ui/components/DecimalField.h"
#include "ui/components/GrowingTextEdit.h"
#include "ui/components/RecordChangesPanel.h"
#include "ui/screens/orders/OrderEditorView.h"
#include "ui/screens/orders/OrderLineItemEditorRow.h"
#include "ui/screens/orders/PricingCalculatorPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace GalleryOrderEditor {

namespace {

// An order priced at 8.25 % while the business charges 10 % now: the sheet names the
// order's own rate beside "Sales tax" and offers to re-price it at today's. The order
// and the rate are taken back afterwards, so the other pictures see the fixture as it is.
bool shootOwnRate(StoreContext& store, QWidget* window, const QList<Customer*>& customers,
                  const QList<Product*>& products, const std::function<bool(QWidget*, const QString&)>& save)
{
    BusinessSettings* business = store.first<BusinessSettings>();
    const Decimal fixtureRate = business->salesTaxRate();
    business->setSalesTaxRate(*Decimal::fromCanonicalText("8.25"));
    const OrderEditorInputs inputs{nullptr, customers, products, business};
    OrderEditorDraft draft = OrderEditorDraft::start(inputs, QDateTime::currentDateTime());
    draft.lineItems.front().quantity = 3;
    draft.status = OrderStatus::shipped;
    draft.paymentStatus = PaymentStatus::paid;
    CustomerOrder* order = draft.save(store, inputs, QDateTime::currentDateTime()).order;
    if (!order)
        return false;
    order->setDepositAmount(order->totalSale());
    business->setSalesTaxRate(Decimal(10));

    auto* sheet = new OrderEditorView(store, order, customers, products, business, window);
    sheet->open();
    const bool shot = save(sheet, QStringLiteral("07-orders-edit-order-priced-at-its-rate-sheet"));
    sheet->reject();
    delete sheet;
    store.remove(order);
    business->setSalesTaxRate(fixtureRate);
    return shot && store.save();
}

// An order open in this window while another saves it: its payment taken in and said,
// its status changed in both and waiting for the owner's choice. The order is put back
// afterwards.
bool shootChangedElsewhere(StoreContext& store, QWidget* window, const QList<Customer*>& customers,
                           const QList<Product*>& products, const std::function<bool(QWidget*, const QString&)>& save)
{
    CustomerOrder* order = store.fetch<CustomerOrder>().first();
    const OrderStatus status = order->status();
    const PaymentStatus payment = order->paymentStatus();
    auto* sheet = new OrderEditorView(store, order, customers, products, store.first<BusinessSettings>(), window);
    sheet->open();
    QComboBox* picker = sheet->statusPicker();
    picker->setCurrentIndex(picker->findText(rawValue(status == OrderStatus::designNeeded ? OrderStatus::approved
                                                                                        : OrderStatus::designNeeded)));
    order->setStatus(OrderStatus::shipped);
    order->setPaymentStatus(payment == PaymentStatus::paid ? PaymentStatus::unpaid : PaymentStatus::paid);
    store.processPendingChanges();
    QApplication::processEvents();
    const bool shot = save(sheet, QStringLiteral("07-orders-edit-order-changed-elsewhere-sheet"));
    sheet->reject();
    delete sheet;
    order->setStatus(status);
    order->setPaymentStatus(payment);
    return shot && store.save();
}

// A new order's line priced at the largest amount a price takes, in both price fields:
// each shows it whole, at the sheet's own size and at its least.
bool shootLargestPrices(StoreContext& store, QWidget* window, const QList<Customer*>& customers,
                        const QList<Product*>& products, const std::function<bool(QWidget*, const QString&)>& save)
{
    auto* sheet = new OrderEditorView(store, nullptr, customers, products, store.first<BusinessSettings>(), window);
    sheet->open();
    OrderLineItemEditorRow* line = sheet->lineRows().first();
    for (DecimalField* price : {line->unitRetailField(), line->unitCostField()}) {
        price->setText(largestAmount().currencyString());
        emit price->textEdited(price->text());
        emit price->editingFinished();
    }
    // The line in view (a picture of the sheet's end scrolls it away).
    const auto showLine = [sheet, line] {
        QApplication::processEvents();
        for (QScrollArea* area : sheet->findChildren<QScrollArea*>())
            area->ensureWidgetVisible(line->unitCostField(), 0, 160);
    };
    showLine();
    bool shot = save(sheet, QStringLiteral("07-orders-new-order-largest-prices-sheet"));
    sheet->resize(sheet->minimumSizeHint().expandedTo(sheet->minimumSize()));
    showLine();
    shot = shot && save(sheet, QStringLiteral("07-orders-new-order-largest-prices-least-sheet"));
    sheet->reject();
    delete sheet;
    return shot;
}

// An order whose two notes were changed at length both here and in another window: the
// questions stay in view with the values shortened, the second opened whole, the rows
// scrolling within their room. At the minimum size the sheet is as high as a 1024×640
// screen leaves it. The order is put back afterwards.
bool shootLongConflicts(StoreContext& store, QWidget* window, bool narrow, const QList<Customer*>& customers,
                        const QList<Product*>& products, const std::function<bool(QWidget*, const QString&)>& save)
{
    CustomerOrder* order = store.fetch<CustomerOrder>().first();
    const QString customerNotes = order->customerNotes();
    const QString internalNotes = order->internalProductionNotes();
    auto* sheet = new OrderEditorView(store, order, customers, products, store.first<BusinessSettings>(), window);
    sheet->open();
    if (narrow)
        sheet->setFixedSize(sheet->width(), 600);
    sheet->customerNotesField()->setPlainText(
        QStringLiteral("Please wrap each mug separately; the second one is a gift, so no price tag inside the box. ")
            .repeated(8));
    sheet->internalNotesField()->setPlainText(
        QStringLiteral("Glaze test on the spare blank first, cure 72 hours before packing, check the rim for drips. ")
            .repeated(22));
    order->setCustomerNotes(QStringLiteral("Customer asked on the phone: one box for both mugs, gift receipt. ")
                                .repeated(10));
    order->setInternalProductionNotes(
        QStringLiteral("Switched to the dishwasher-safe vinyl after the first proof; weed carefully at the handle. ")
            .repeated(22));
    store.processPendingChanges();
    QApplication::processEvents();
    bool shot = save(sheet, QStringLiteral("07-orders-edit-order-long-conflicts-sheet"));
    if (QPushButton* whole = sheet->recordChanges()->showWholeButton(1)) {
        whole->click();
        QApplication::processEvents();
        QApplication::processEvents();
        shot = shot && save(sheet, QStringLiteral("07-orders-edit-order-long-conflict-whole-sheet"));
    }
    sheet->reject();
    delete sheet;
    order->setCustomerNotes(customerNotes);
    order->setInternalProductionNotes(internalNotes);
    return shot && store.save();
}

// An order open here while another window swaps a line's product and changes its
// quantity, and a product of another line is deleted: the sheet asks which version of the
// first line to keep, naming both, and names the deleted product on its line. The order
// and the product made for the picture are taken back afterwards.
bool shootLineVersions(StoreContext& store, QWidget* window, const QList<Customer*>& customers,
                       const QList<Product*>& products, const std::function<bool(QWidget*, const QString&)>& save)
{
    if (products.size() < 2)
        return true;
    BusinessSettings* business = store.first<BusinessSettings>();
    auto made = std::make_unique<Product>();
    made->setName(QStringLiteral("Canvas Tote Bag"));
    made->setSuggestedRetailPrice(Decimal(18));
    Product* tote = made.get();
    store.insert(std::move(made));
    QList<Product*> offered = products;
    offered.append(tote);
    const OrderEditorInputs inputs{nullptr, customers, offered, business};
    OrderEditorDraft draft = OrderEditorDraft::start(inputs, QDateTime::currentDateTime());
    draft.lineItems = {OrderLineItemDraft(*products.first()), OrderLineItemDraft(*tote)};
    CustomerOrder* order = draft.save(store, inputs, QDateTime::currentDateTime()).order;
    if (!order || !store.save())
        return false;

    auto* here = new OrderEditorView(store, order, customers, offered, business, window);
    here->open();
    here->lineRows().first()->quantityStepper()->stepUp();
    auto* there = new OrderEditorView(store, order, customers, offered, business, window);
    there->open();
    QComboBox* picker = there->lineRows().first()->productPicker();
    picker->setCurrentIndex(picker->findText(products.at(1)->name()));
    emit picker->activated(picker->currentIndex());
    for (int step = 0; step < 2; ++step)
        there->lineRows().first()->quantityStepper()->stepUp();
    there->saveButton()->click();
    delete there;
    store.remove(tote);
    store.processPendingChanges();
    QApplication::processEvents();
    const bool shot = save(here, QStringLiteral("07-orders-edit-order-line-versions-sheet"));
    here->reject();
    delete here;
    store.remove(order);
    return shot && store.save();
}

} // namespace

bool shoot(StoreContext& store, QWidget* window, bool narrow,
           const std::function<bool(QWidget*, const QString&)>& save)
{
    const QList<Customer*> customers = store.fetch<Customer>(
        FetchDescriptor<Customer>{{}, {SortDescriptor<Customer>::by(&Customer::name)}});
    const QList<Product*> products =
        store.fetch<Product>(FetchDescriptor<Product>{{}, {SortDescriptor<Product>::by(&Product::name)}});
    const BusinessSettings* settings = store.first<BusinessSettings>();

    auto* fresh = new OrderEditorView(store, nullptr, customers, products, settings, window);
    fresh->open();
    const bool newShot = save(fresh, QStringLiteral("07-orders-new-order-sheet"));
    fresh->reject();
    delete fresh;
    if (!newShot || !shootLargestPrices(store, window, customers, products, save))
        return false;

    // A stored order with a second, custom line added and typed into.
    CustomerOrder* order = store.fetch<CustomerOrder>().first();
    auto* edit = new OrderEditorView(store, order, customers, products, settings, window);
    edit->open();
    edit->addProductLine();
    OrderLineItemEditorRow* added = edit->lineRows().last();
    added->nameField()->setText(QStringLiteral("Gift wrap"));
    emit added->nameField()->textEdited(added->nameField()->text());
    added->personalizationField()->setPlainText(QStringLiteral("Ribbon in sage green"));
    added->unitRetailField()->setText(QStringLiteral("4.50"));
    emit added->unitRetailField()->textEdited(added->unitRetailField()->text());
    edit->discountField()->setText(QStringLiteral("5"));
    emit edit->discountField()->textEdited(edit->discountField()->text());
    const bool editShot = save(edit, QStringLiteral("07-orders-edit-order-two-lines-sheet"));
    // The discount typed on as "5,00": refused, so the totals are not worked out.
    edit->discountField()->setText(QStringLiteral("5,00"));
    emit edit->discountField()->textEdited(edit->discountField()->text());
    const bool refusedShot = editShot && save(edit, QStringLiteral("07-orders-edit-order-not-calculated-sheet"));
    edit->reject();
    delete edit;
    if (!refusedShot || !shootOwnRate(store, window, customers, products, save))
        return false;
    if (!shootChangedElsewhere(store, window, customers, products, save))
        return false;
    if (!shootLongConflicts(store, window, narrow, customers, products, save))
        return false;
    if (!shootLineVersions(store, window, customers, products, save))
        return false;

    // An order whose line is of a product no longer offered: the picker says why it is blank.
    for (CustomerOrder* withInactive : store.fetch<CustomerOrder>()) {
        const QList<OrderLineItem*> lines = withInactive->lineItems();
        if (lines.isEmpty() || !lines.first()->product() || lines.first()->product()->isActive())
            continue;
        auto* sheet = new OrderEditorView(store, withInactive, customers, products, settings, window);
        sheet->open();
        const bool shot = save(sheet, QStringLiteral("07-orders-edit-order-inactive-product-sheet"));
        sheet->reject();
        delete sheet;
        if (!shot)
            return false;
        break;
    }

    // The panel alone, opened, on a page-coloured host.
    QWidget host;
    host.setAttribute(Qt::WA_DontShowOnScreen);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* panel = new PricingCalculatorPanel(settings);
    layout->addWidget(panel);
    layout->addStretch(1);
    panel->setExpanded(true);
    host.show();
    QApplication::processEvents();
    const int width = narrow ? host.minimumSizeHint().width() : 760;
    host.resize(width, host.heightForWidth(width) > 0 ? host.heightForWidth(width) : host.sizeHint().height());
    if (!save(&host, QStringLiteral("07-orders-pricing-panel")))
        return false;
    // A cost refused: no figure is worked out.
    panel->blankCostField()->setText(QStringLiteral("12,50"));
    emit panel->blankCostField()->textEdited(panel->blankCostField()->text());
    QApplication::processEvents();
    return save(&host, QStringLiteral("07-orders-pricing-panel-not-calculated"));
}

} // namespace GalleryOrderEditor
