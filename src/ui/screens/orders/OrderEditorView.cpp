#include "ui/screens/orders/OrderEditorView.h"

#include "core/CalculatedAmounts.h"
#include "core/LocalizedNumbers.h"
#include "models/BusinessSettings.h"
#include "models/Customer.h"
#include "models/Order.h"
#include "models/Product.h"
#include "services/customers/CustomerListing.h"
#include "services/products/ProductListing.h"
#include "store/RecordWithID.h"
#include "store/StoreContext.h"
#include "ui/StudioStyle.h"
#include "ui/components/DateField.h"
#include "ui/components/DecimalField.h"
#include "ui/components/FormControls.h"
#include "ui/components/FormSection.h"
#include "ui/components/GrowingTextEdit.h"
#include "ui/components/InfoRow.h"
#include "ui/components/RecordChoices.h"
#include "ui/components/StoppedLine.h"
#include "ui/screens/orders/OrderLineItemEditorRow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A hint in orange that stands in for what the form cannot offer yet.
QLabel* orangeHint(const QString& text, const QString& objectName)
{
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette orange = label->palette();
    orange.setColor(QPalette::WindowText, studioColor(StudioColor::orange, orange));
    label->setPalette(orange);
    return label;
}

// Long entries ("Awaiting Customer Approval", a long customer name) do not widen the
// sheet; the open list shows them whole.
void narrowable(QComboBox* picker)
{
    picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker->setMinimumContentsLength(10);
}

// A picker over an enumeration's raw values that writes the picked case into `target`.
template <typename Enum>
QComboBox* casePicker(Enum value, Enum* target, const QString& objectName, QObject* owner)
{
    QComboBox* picker = rawValuePicker<Enum>(objectName);
    narrowable(picker);
    pickCase(picker, value);
    QObject::connect(picker, &QComboBox::currentIndexChanged, owner, [picker, target](int index) {
        if (index >= 0)
            *target = pickedCase<Enum>(picker);
    });
    return picker;
}

// A button at the start of a row of its own, at its natural width.
QHBoxLayout* buttonRow(QPushButton* button)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button);
    row->addStretch(1);
    return row;
}

QFrame* hairline()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette palette = line->palette();
    QColor color = palette.color(QPalette::Mid);
    color.setAlphaF(0.5f);
    palette.setColor(QPalette::WindowText, color);
    line->setPalette(palette);
    return line;
}

} // namespace

OrderEditorView::OrderEditorView(StoreContext& store, CustomerOrder* order, const QList<Customer*>& customers,
                                 const QList<Product*>& products, const BusinessSettings* settings, QWidget* parent)
    : EditorSheet(order ? QStringLiteral("Edit Order") : QStringLiteral("New Order"), QSize(680, 760), parent)
    , m_store(store)
    , m_inputs{order, customers, products, settings}
    , m_draft(OrderEditorDraft::start(m_inputs, systemNow()))
{
    // The lists handed in stand until customers or products change.
    m_customersAt = m_store.changeCount(Customer::staticEntityInfo());
    m_productsAt = m_store.changeCount(Product::staticEntityInfo());

    // Order: the customer picker, or while the store has no customer a hint in its place.
    m_orderSection = new FormSection(QStringLiteral("Order"));
    FormSection* orderSection = m_orderSection;
    m_customer = new QComboBox;
    m_customer->setObjectName(QStringLiteral("orderCustomerPicker"));
    m_customer->setPlaceholderText(QStringLiteral("Choose a customer"));
    narrowable(m_customer);
    connect(m_customer, &QComboBox::currentIndexChanged, this,
            [this] { m_draft.selectedCustomerID = shownRecord(m_customer); });
    orderSection->addRow(QStringLiteral("Customer"), m_customer);
    m_noCustomer = orangeHint(QStringLiteral("Add a customer before saving an order."),
                              QStringLiteral("noCustomerHint"));
    orderSection->addWideRow(m_noCustomer);
    showCustomer(m_draft.selectedCustomerID);

    // The date is picked in local time; an order whose date is left alone keeps its moment.
    m_dueDate = dateField(m_draft.dueDate.toLocalTime().date(), QStringLiteral("orderDueDateField"));
    connect(m_dueDate, &DateField::dateChanged, this, [this](QDate date) { m_draft.setDueDay(date); });
    orderSection->addRow(QStringLiteral("Due date"), m_dueDate);

    m_fulfillment = casePicker(m_draft.fulfillmentMethod, &m_draft.fulfillmentMethod,
                               QStringLiteral("orderFulfillmentPicker"), this);
    m_status = casePicker(m_draft.status, &m_draft.status, QStringLiteral("orderStatusPicker"), this);
    m_paymentStatus = casePicker(m_draft.paymentStatus, &m_draft.paymentStatus,
                                 QStringLiteral("orderPaymentStatusPicker"), this);
    m_proofApproval = casePicker(m_draft.proofApprovalStatus, &m_draft.proofApprovalStatus,
                                 QStringLiteral("orderProofApprovalPicker"), this);
    m_trackingNumber = new QLineEdit(m_draft.shippingTrackingNumber);
    m_trackingNumber->setObjectName(QStringLiteral("orderTrackingNumberField"));
    m_trackingNumber->setCursorPosition(0);
    connect(m_trackingNumber, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_draft.shippingTrackingNumber = text; });
    orderSection->addRow(QStringLiteral("Pickup or shipping"), m_fulfillment);
    orderSection->addRow(QStringLiteral("Order status"), m_status);
    orderSection->addRow(QStringLiteral("Payment status"), m_paymentStatus);
    orderSection->addRow(QStringLiteral("Proof approval"), m_proofApproval);
    orderSection->addRow(QStringLiteral("Shipping tracking number"), m_trackingNumber);
    addSection(orderSection);

    // Products: one row per line; a line is left out of the saved order by clearing its name.
    auto* productsSection = new FormSection(QStringLiteral("Products"));
    // Only a hint, while the store has no product: custom lines can be saved without one.
    m_noProducts = orangeHint(QStringLiteral("Add at least one product before saving an order."),
                              QStringLiteral("noProductsHint"));
    m_noProducts->setVisible(products.isEmpty());
    productsSection->addWideRow(m_noProducts);
    auto* lines = new QWidget;
    m_lineList = new QVBoxLayout(lines);
    m_lineList->setContentsMargins(0, 0, 0, 0);
    m_lineList->setSpacing(0);
    productsSection->addWideRow(lines);
    m_addLine = symbolButton(QStringLiteral("Add Product Line"), QStringLiteral("plus"),
                             QStringLiteral("addProductLineButton"));
    m_addLine->setAutoDefault(false);
    connect(m_addLine, &QPushButton::clicked, this, &OrderEditorView::addProductLine);
    productsSection->addWideRow(buttonRow(m_addLine));
    addSection(productsSection);

    // Notes
    auto* notesSection = new FormSection(QStringLiteral("Notes"));
    m_customerNotes = new GrowingTextEdit(2, 4);
    m_customerNotes->setObjectName(QStringLiteral("orderCustomerNotesField"));
    showPlainTextValue(m_customerNotes, m_draft.customerNotes);
    connect(m_customerNotes, &QPlainTextEdit::textChanged, this,
            [this] { m_draft.customerNotes = plainTextValue(m_customerNotes); });
    m_internalNotes = new GrowingTextEdit(2, 5);
    m_internalNotes->setObjectName(QStringLiteral("orderInternalNotesField"));
    showPlainTextValue(m_internalNotes, m_draft.internalProductionNotes);
    connect(m_internalNotes, &QPlainTextEdit::textChanged, this,
            [this] { m_draft.internalProductionNotes = plainTextValue(m_internalNotes); });
    notesSection->addRow(QStringLiteral("Personal note for the customer"), m_customerNotes);
    notesSection->addRow(QStringLiteral("Internal production notes"), m_internalNotes);
    addSection(notesSection);

    // Pricing: the entered discount and deposit, and the totals of the form as it is now.
    auto* pricingSection = new FormSection(QStringLiteral("Pricing"));
    m_discount = new DecimalField(m_draft.discount, DecimalField::Format::currency);
    m_discount->setObjectName(QStringLiteral("orderDiscountField"));
    m_deposit = new DecimalField(m_draft.depositAmount, DecimalField::Format::currency);
    m_deposit->setObjectName(QStringLiteral("orderDepositField"));
    m_discount->whenEdited(this, [this](const Decimal& value) {
        m_draft.discount = value;
        showTotals();
    });
    m_deposit->whenEdited(this, [this](const Decimal& value) {
        m_draft.depositAmount = value;
        showTotals();
    });
    pricingSection->addRow(QStringLiteral("Discount"), m_discount);
    pricingSection->addRow(QStringLiteral("Deposit paid"), m_deposit);
    // Above the totals: why they are not those of the form as it reads now.
    m_totalsStopped = new StoppedLine(QStringLiteral("totalsStoppedLine"));
    pricingSection->addWideRow(m_totalsStopped);
    for (const char* label : {"Subtotal", "Taxable subtotal", "Sales tax", "Customer total", "Total cost",
                              "Expected gross profit", "Remaining balance"}) {
        auto* row = new InfoRow(QString::fromLatin1(label), QString());
        m_totalsRows.append(row);
        pricingSection->addWideRow(row);
    }
    m_reprice = new QPushButton;
    m_reprice->setObjectName(QStringLiteral("repriceAtTodaysRateButton"));
    m_reprice->setAutoDefault(false);
    connect(m_reprice, &QPushButton::clicked, this, &OrderEditorView::repriceAtTodaysRate);
    pricingSection->addWideRow(buttonRow(m_reprice));
    addSection(pricingSection);

    // The line rows share the sections' label column.
    for (const FormSection* section : {orderSection, productsSection, notesSection, pricingSection})
        m_labelWidth = std::max(m_labelWidth, section->widestLabel());
    {
        const OrderLineItemEditorRow sample(OrderLineItemDraft(), {});
        m_labelWidth = std::max(m_labelWidth, sample.widestLabel());
    }
    for (FormSection* section : {orderSection, productsSection, notesSection, pricingSection})
        section->setLabelWidth(m_labelWidth);
    // The totals end where the fields do.
    for (InfoRow* row : m_totalsRows)
        row->setMaximumWidth(m_labelWidth + FormSection::fieldSpacing + FormSection::readableFieldWidth(font()));
    showLines(m_draft.lineItems);
    showTotals();

    connect(&m_store, &StoreContext::objectsChanged, this, [this](const QString& entityName) {
        // The rate changed on the settings page: the offer to re-price follows it.
        if (entityName == BusinessSettings::staticEntityInfo().name())
            showTotals();
    });
    // The customers and products offered are those of the store as it stands: one made
    // in another window since is offered, one deleted there is not.
    whenRecordsChange<Customer>(m_store, this, [this] {
        if (m_draft.selectedCustomerID && !m_draft.selectedCustomer(m_store)) {
            // The customer chosen here is gone: the owner picks another, told which it was.
            const bool known = m_shownCustomer && m_shownCustomer->id() == *m_draft.selectedCustomerID;
            m_draft.selectedCustomerID.reset();
            sayDeletedElsewhere(known ? QStringLiteral("Customer ") + m_shownCustomer->name()
                                      : QStringLiteral("The order's customer"));
        }
        showCustomer(m_draft.selectedCustomerID);
    });
    whenRecordsChange<Product>(m_store, this, [this] {
        takeStoreLists();
        for (OrderLineItemEditorRow* row : std::as_const(m_rows))
            row->setProducts(m_inputs.products);
        m_noProducts->setVisible(m_inputs.products.isEmpty());
    });

    // The first text field, never a picker: one the owner has not chosen must not take
    // a wheel turn meant for the page.
    setFirstField(m_trackingNumber);

    followOrder();
}

void OrderEditorView::takeStoreLists()
{
    // As the orders screen hands them: by name.
    if (const auto count = m_store.changeCount(Customer::staticEntityInfo()); count != m_customersAt) {
        m_customersAt = count;
        m_inputs.customers = CustomerListing::byName(m_store.fetch<Customer>());
    }
    if (const auto count = m_store.changeCount(Product::staticEntityInfo()); count != m_productsAt) {
        m_productsAt = count;
        m_inputs.products = ProductListing::byName(m_store.fetch<Product>());
    }
}

void OrderEditorView::showCustomer(const std::optional<QUuid>& id)
{
    takeStoreLists();
    // Kept to name it should it be deleted elsewhere (a deleted record stays readable).
    if (Customer* customer = recordWithID<Customer>(m_store, id))
        m_shownCustomer = customer;
    offerRecordChoices(m_customer, {}, recordChoices(m_inputs.customers), id);
    const bool anyCustomer = !m_inputs.customers.isEmpty();
    m_orderSection->setRowVisible(m_customer, anyCustomer);
    m_noCustomer->setVisible(!anyCustomer);
}

void OrderEditorView::followOrder()
{
    using D = OrderEditorDraft;
    std::vector<SheetField<D>> fields;
    // A customer deleted since counts as none: its deletion is said on its own.
    fields.push_back(
        {{[this](const D& a, const D& b) { return a.selectedCustomer(m_store) == b.selectedCustomer(m_store); },
          [](D& to, const D& from) { to.selectedCustomerID = from.selectedCustomerID; }, nullptr},
         m_customer,
         [this](const D& d) {
             const Customer* customer = d.selectedCustomer(m_store);
             return customer ? customer->name() : QStringLiteral("(none)");
         },
         [this](const D& d) { showCustomer(d.selectedCustomerID); }, QString()});
    fields.push_back({memberField(&D::dueDate), m_dueDate,
                      [](const D& d) { return DateField::formatted(d.dueDate.toLocalTime().date()); },
                      [this](const D& d) { m_dueDate->setDate(d.dueDate.toLocalTime().date()); }, QString()});
    fields.push_back(sheetField(&D::fulfillmentMethod, m_fulfillment));
    fields.push_back(sheetField(&D::status, m_status));
    fields.push_back(sheetField(&D::paymentStatus, m_paymentStatus));
    fields.push_back(sheetField(&D::proofApprovalStatus, m_proofApproval));
    fields.push_back(sheetField(&D::shippingTrackingNumber, m_trackingNumber));
    // The lines are merged one by one: a line changed in both is asked about alone.
    fields.push_back({OrderEditorDraft::LinesMerge::field(m_linesMerge), m_addLine,
                      [](const D& d) {
                          QStringList lines;
                          for (const OrderLineItemDraft& line : d.lineItems)
                              lines.append(lineSummary(line));
                          return lines.isEmpty() ? QStringLiteral("no lines") : lines.join(QStringLiteral(", "));
                      },
                      [this](const D& d) { showLines(d.lineItems); }, QStringLiteral("Products"),
                      [this](const D& mine, const QUuid& part) { return lineConflict(mine, part); },
                      [this](const QUuid& part, qsizetype field) {
                          return typedText(lineWidget(part, OrderLineItemDraft::Field(field))).has_value();
                      },
                      [this](const D& d, const QUuid& part, const QList<qsizetype>& partFields) {
                          showLines(d.lineItems);
                          QList<OrderLineItemDraft::Field> fields;
                          for (qsizetype field : partFields)
                              fields.append(OrderLineItemDraft::Field(field));
                          if (OrderLineItemEditorRow* row = lineRow(part))
                              row->showValuesOf(fields);
                      }});
    fields.push_back(sheetField(&D::customerNotes, static_cast<QPlainTextEdit*>(m_customerNotes)));
    fields.push_back(sheetField(&D::internalProductionNotes, static_cast<QPlainTextEdit*>(m_internalNotes)));
    fields.push_back(sheetField(&D::discount, m_discount));
    fields.push_back(sheetField(&D::depositAmount, m_deposit));
    fields.push_back({memberField(&D::salesTaxRate), m_reprice,
                      [](const D& d) { return localizedPercentText(d.salesTaxRate); }, [](const D&) {},
                      QStringLiteral("Sales tax rate")});
    followRecord<D>(
        m_store, m_inputs.order, std::move(fields), [order = m_inputs.order] { return OrderEditorDraft::of(*order); },
        [this] { return m_draft; },
        [this](const D& merged) {
            m_draft = merged;
            showTotals();
        });
}

QString OrderEditorView::lineSummary(const OrderLineItemDraft& line)
{
    return QStringLiteral("%1 × %2").arg(line.savedName()).arg(line.quantity);
}

QString OrderEditorView::versionSummary(const OrderLineItemDraft& line, const OrderLineItemDraft& other)
{
    // The texts the owner typed, where the two versions differ in them: what else tells
    // them apart (Cap × 2, personalization "Blue").
    QString summary = lineSummary(line);
    if (line.personalization != other.personalization && !line.personalization.isEmpty())
        summary += QStringLiteral(", personalization \u201C%1\u201D").arg(line.personalization);
    if (line.materialNotes != other.materialNotes && !line.materialNotes.isEmpty())
        summary += QStringLiteral(", materials \u201C%1\u201D").arg(line.materialNotes);
    return summary;
}

RecordConflict OrderEditorView::lineConflict(const OrderEditorDraft& mine, const QUuid& part) const
{
    RecordConflict conflict;
    const auto own = std::find_if(mine.lineItems.cbegin(), mine.lineItems.cend(),
                                  [&](const OrderLineItemDraft& line) { return line.id == part; });
    if (own == mine.lineItems.cend())
        return conflict;
    const qsizetype place = own - mine.lineItems.cbegin() + 1;
    const std::optional<OrderLineItemDraft> stored = m_linesMerge->storedPart(part);
    // The line by its name (the one saved there for a line left out here); by its place as
    // well where another line has that name.
    const bool leftOutHere = stored && m_linesMerge->asksWhole(part) && !own->isSavable();
    const QString ownName = leftOutHere ? stored->savedName() : own->savedName();
    const QString name = ownName.isEmpty() ? QStringLiteral("An unnamed line") : ownName;
    const auto named = std::count_if(mine.lineItems.cbegin(), mine.lineItems.cend(),
                                     [&](const OrderLineItemDraft& line) { return line.savedName() == ownName; });
    conflict.name = named > (leftOutHere ? 0 : 1) ? QStringLiteral("%1 (line %2)").arg(name).arg(place) : name;
    if (!stored) {
        conflict.whole = RecordConflict::WholePart::removedThere;
        conflict.mine = lineSummary(*own);
        return conflict;
    }
    if (leftOutHere) {
        conflict.whole = RecordConflict::WholePart::leftOutHere;
        conflict.stored = versionSummary(*stored, *own);
        return conflict;
    }
    if (m_linesMerge->asksWhole(part)) {
        // Another product on one side: the line is one version or the other, named by its place.
        conflict.whole = RecordConflict::WholePart::versions;
        conflict.name = QStringLiteral("Line %1").arg(place);
        conflict.mine = versionSummary(*own, *stored);
        conflict.stored = versionSummary(*stored, *own);
        return conflict;
    }
    // Each field as the line's one description names it and tells its value.
    const OrderLineItemDraft::ProductOf productOf = [this](const std::optional<QUuid>& id) {
        return recordWithID<Product>(m_store, id);
    };
    const OrderLineItemDraft::ValueTexts texts{
        describedText, [](const Decimal& value) { return DecimalField::formatted(value, DecimalField::Format::currency); }};
    QStringList mineValues;
    QStringList storedValues;
    for (qsizetype field : m_linesMerge->conflictingFields(part)) {
        const auto& description = OrderLineItemDraft::fieldDescription(OrderLineItemDraft::Field(field));
        // A text typed here and refused is what the owner has here.
        const QString here = typedText(lineWidget(part, description.field))
                                 .value_or(description.shown(*own, productOf, texts));
        const QString there = description.shown(*stored, productOf, texts);
        conflict.differences.append({description.name, here, there});
        mineValues.append(here);
        storedValues.append(there);
    }
    conflict.mine = mineValues.join(QStringLiteral(", "));
    conflict.stored = storedValues.join(QStringLiteral(", "));
    return conflict;
}

OrderLineItemEditorRow* OrderEditorView::lineRow(const QUuid& line) const
{
    const auto row = std::find_if(m_rows.cbegin(), m_rows.cend(),
                                  [&](const OrderLineItemEditorRow* row) { return row->item().id == line; });
    return row == m_rows.cend() ? nullptr : *row;
}

QWidget* OrderEditorView::lineWidget(const QUuid& line, OrderLineItemDraft::Field field) const
{
    const OrderLineItemEditorRow* row = lineRow(line);
    return row ? row->widgetOf(field) : nullptr;
}

void OrderEditorView::showLines(const std::vector<OrderLineItemDraft>& lines)
{
    takeStoreLists();
    m_draft.lineItems = lines;
    // A row of a line still shown stays (with the focus and any text it refused) and shows
    // the line as it now is; rows of lines no longer shown go.
    QList<OrderLineItemEditorRow*> rows;
    QList<OrderLineItemEditorRow*> unused = m_rows;
    for (const OrderLineItemDraft& line : lines) {
        const auto kept = std::find_if(unused.begin(), unused.end(),
                                       [&](const OrderLineItemEditorRow* row) { return row->item().id == line.id; });
        if (kept == unused.end()) {
            rows.append(makeRow(line));
            continue;
        }
        OrderLineItemEditorRow* row = *kept;
        unused.erase(kept);
        row->setProducts(m_inputs.products);
        if (!(row->item() == line))
            row->showItem(line);
        rows.append(row);
    }
    if (rows == m_rows)
        return;
    // The hairlines between the rows are laid anew.
    while (QLayoutItem* item = m_lineList->takeAt(0)) {
        QWidget* widget = item->widget();
        delete item;
        if (widget && std::none_of(rows.cbegin(), rows.cend(), [&](const QWidget* row) { return row == widget; }))
            delete widget;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            m_lineList->addWidget(hairline());
        m_lineList->addWidget(rows[i]);
    }
    m_rows = rows;
}

OrderTotalsResult OrderEditorView::totals() const
{
    return m_draft.totals(m_inputs.order);
}

void OrderEditorView::repriceAtTodaysRate()
{
    // Priced from an amount a field kept, the totals would not be those of the form the
    // owner sees.
    if (!m_totalsTaken.mayGoOn(QStringLiteral("Not re-priced")))
        return;
    // Figures Save could not store are not put into the form either.
    OrderEditorDraft repriced = m_draft;
    repriced.salesTaxRate = OrderEditorDraft::todaysSalesTaxRate(m_inputs.settings);
    const QString pastBound = OrderEditorDraft::figuresPastBound(repriced.totals(m_inputs.order), m_inputs.order);
    if (!pastBound.isEmpty()) {
        m_totalsTaken.sayStopped(QStringLiteral("Not re-priced: ") + pastBound);
        return;
    }
    m_draft.salesTaxRate = repriced.salesTaxRate;
    showTotals();
    valuesChanged();
}

OrderLineItemEditorRow* OrderEditorView::makeRow(const OrderLineItemDraft& line)
{
    auto* row = new OrderLineItemEditorRow(line, m_inputs.products);
    row->setLabelWidth(m_labelWidth);
    connect(row, &OrderLineItemEditorRow::itemChanged, this, [this, row] {
        // Its place now: lines taken in from another window may come before it.
        const qsizetype index = m_rows.indexOf(row);
        if (index < 0)
            return;
        m_draft.lineItems[std::size_t(index)] = row->item();
        showTotals();
        valuesChanged();
    });
    return row;
}

void OrderEditorView::addProductLine()
{
    std::vector<OrderLineItemDraft> lines = m_draft.lineItems;
    lines.emplace_back();
    showLines(lines);
    showTotals();
    valuesChanged();
    OrderLineItemEditorRow* row = m_rows.last();
    row->nameField()->setFocus(Qt::OtherFocusReason);
    row->nameField()->selectAll();
    // Once the nested layouts have given the new row its place (each level asks the
    // next in a layout request of its own).
    QMetaObject::invokeMethod(
        this,
        [this, row] {
            for (int level = 0; level < 4; ++level)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (auto* scroll = findChild<QScrollArea*>())
                scroll->ensureWidgetVisible(row, 0, 0);
        },
        Qt::QueuedConnection);
}

void OrderEditorView::showTotals()
{
    // While a field they are worked out from (a line's, the discount, the deposit) holds
    // a refused text the totals are not worked out, and the line above them says which
    // field to mend.
    const QList<QWidget*> totalsFrom{m_lineList->parentWidget(), m_discount, m_deposit};
    if (m_totalsTaken.mayFollow(QStringLiteral("Not calculated"), totalsFrom)) {
        const OrderTotalsResult result = totals();
        const Decimal* values[] = {&result.subtotal,      &result.taxableSubtotal, &result.salesTax,
                                   &result.customerTotal, &result.totalCost,       &result.expectedGrossProfit,
                                   &result.remainingBalance};
        for (qsizetype i = 0; i < m_totalsRows.size(); ++i)
            m_totalsRows[i]->setValue(shownAmountText(*values[i]));
    } else {
        for (InfoRow* row : std::as_const(m_totalsRows))
            row->setValue(FormRefusals::notWorkedOut());
    }
    m_totalsRows[2]->setLabel(QStringLiteral("Sales tax (%1)").arg(localizedPercentText(m_draft.salesTaxRate)));
    const Decimal today = OrderEditorDraft::todaysSalesTaxRate(m_inputs.settings);
    m_reprice->setText(QStringLiteral("Re-price at Today's Rate (%1 instead of %2)")
                           .arg(localizedPercentText(today), localizedPercentText(m_draft.salesTaxRate)));
    m_reprice->setVisible(today != m_draft.salesTaxRate);
}

QWidget* OrderEditorView::fieldAtFault(const OrderEditorFault& fault) const
{
    switch (fault.field) {
    case OrderEditorFault::Field::customer:
        return m_customer;
    case OrderEditorFault::Field::lineItems:
        if (fault.lineIndex && *fault.lineIndex < m_rows.size())
            return m_rows[*fault.lineIndex]->fieldAtFault();
        return m_addLine;
    case OrderEditorFault::Field::store:
        break;
    }
    return nullptr;
}

bool OrderEditorView::commit()
{
    takeStoreLists();
    const OrderEditorDraft::Outcome outcome = m_draft.save(m_store, m_inputs, now());
    if (outcome.fault) {
        // Every entry stays as typed, for another try.
        setValidationMessage(outcome.fault->message, fieldAtFault(*outcome.fault));
        return false;
    }
    m_saved = outcome.order;
    return true;
}

QString OrderEditorView::sheetName() const
{
    return m_inputs.order ? QStringLiteral("Order ") + m_inputs.order->orderNumber() : title();
}
