#pragma once

// Every form the owner types values into, opened as the owner would reach it: each
// section's screen with the parts it makes only on demand (every tab of Materials and
// Deals, a template's pricing in the library, a layer's inspector in the designer, the
// orders screen's pricing calculator), and each editor sheet, for a new record and over
// one of the store's. Tests walk the widgets of these forms to find the fields, so a new
// field is checked without being named, and the changes of state each form offers (a
// row chosen, a tab switched, a layer or line added), so a new list or tab is too.

#include "GalleryFixture.h"

#include "core/LocalizedNumbers.h"
#include "models/BusinessSettings.h"
#include "models/Customer.h"
#include "models/DesignTemplate.h"
#include "models/InventoryMaterial.h"
#include "models/Order.h"
#include "models/Product.h"
#include "models/ShoppingModels.h"
#include "services/shopping/MaterialDealsDerivation.h"
#include "ui/AppSection.h"
#include "ui/SectionScreens.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/components/DateField.h"
#include "ui/components/DecimalField.h"
#include "ui/components/FieldMessage.h"
#include "ui/components/FittingLabel.h"
#include "ui/components/FormRefusals.h"
#include "ui/components/SegmentedPicker.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/customers/CustomerEditorView.h"
#include "ui/screens/deals/MaterialDealsView.h"
#include "ui/screens/deals/RetailerEditorView.h"
#include "ui/screens/deals/ShoppingProductEditorView.h"
#include "ui/screens/designer/DesignerView.h"
#include "ui/screens/inventory/InventoryAdjustmentView.h"
#include "ui/screens/inventory/InventoryMaterialEditorView.h"
#include "ui/screens/orders/OrderEditorView.h"
#include "ui/screens/orders/OrdersView.h"
#include "ui/screens/orders/PricingCalculatorPanel.h"
#include "ui/screens/products/ProductEditorView.h"
#include "ui/screens/templatelibrary/TemplateDetailView.h"
#include "ui/screens/templatelibrary/TemplateLibraryView.h"
#include "ui/screens/templates/DesignTemplateEditorView.h"

#include "support/ScreenFixture.h"
#include "support/ShoppingFixtures.h"
#include "support/TemplateLibraryFixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QRegularExpression>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

struct OpenedForm {
    QString name;
    std::unique_ptr<QWidget> widget;
};

// Fills the store with the gallery's records and a few of the template library's, so
// every form has records to show and edit.
inline void fillForEveryForm(StoreContext& store)
{
    GalleryFixture::fill(store);
    auto masters = fixedSeeder().generateMasterRecords();
    for (std::size_t i = 0; i < 3 && i < masters.size(); ++i)
        store.insert(std::move(masters.at(i)));
    store.insert(firstDetailedTemplate());
    store.insert(ShoppingFixtures::makeProduct());
}

// A store filled for every form, with the desktop's file dialogs answering into a
// folder of the test's own: what the walks over every form run on.
class EveryFormFixture : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        fillForEveryForm(*store);
        ASSERT_TRUE(store->save());
        platform.fileDialogs().setNextFileName(folder.filePath(QStringLiteral("export")));
        platform.fileDialogs().setNextFolder(folder.path());
    }

    QTemporaryDir folder;
};

inline void settleForms()
{
    for (int pass = 0; pass < 4; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// The states in which the screen shows all it has: what it makes only when the owner
// asks for it opened, one state at a time (each tab of Materials and Deals in turn).
inline std::vector<std::function<void()>> onDemandStates(QWidget* screen)
{
    if (auto* deals = dynamic_cast<MaterialDealsView*>(screen)) {
        std::vector<std::function<void()>> tabs;
        for (MaterialDealsTab tab : allCases<MaterialDealsTab>())
            tabs.push_back([deals, tab] { deals->setSelectedTab(tab); });
        return tabs;
    }
    if (auto* library = dynamic_cast<TemplateLibraryView*>(screen)) {
        return {[library] {
            if (!library->masterRecords().isEmpty())
                library->selectMaster(library->masterRecords().front()->id());
            settleForms();
            if (TemplateDetailView* detail = library->detailView())
                detail->setSelectedTab(TemplateDetailTab::pricing);
        }};
    }
    if (auto* designer = dynamic_cast<DesignerView*>(screen)) {
        // Two layers, so that another can be chosen.
        return {[designer] {
            designer->addElement(DesignElementKind::rectangle);
            designer->addElement(DesignElementKind::text);
        }};
    }
    if (auto* orders = dynamic_cast<OrdersView*>(screen)) {
        return {[orders] {
            if (orders->pricingPanel())
                orders->pricingPanel()->setExpanded(true);
        }};
    }
    return {[] {}};
}

// Calls `visit` with each form, shown and settled, one at a time (a screen once in each
// of its states), and again on the same form opened afresh in the same state for as
// long as `visit` asks for it; each is closed before the next opens.
inline void forEveryFormAfresh(StudioEnvironment& environment,
                               const std::function<bool(const QString& name, QWidget& form)>& visit)
{
    StoreContext& store = environment.store;
    const auto show = [&](const QString& name, const std::function<std::unique_ptr<QWidget>()>& make, bool sheet) {
        const auto open = [&] {
            std::unique_ptr<QWidget> form = make();
            if (!sheet)
                form->resize(1300, 900);
            form->show();
            settleForms();
            return form;
        };
        const auto close = [](std::unique_ptr<QWidget>& form) {
            form->close();
            form.reset();
            settleForms();
        };
        std::unique_ptr<QWidget> form = open();
        const std::size_t states = onDemandStates(form.get()).size();
        for (std::size_t state = 0; state < states; ++state) {
            onDemandStates(form.get()).at(state)();
            settleForms();
            while (visit(name, *form)) {
                close(form);
                form = open();
                onDemandStates(form.get()).at(state)();
                settleForms();
            }
        }
        close(form);
    };
    for (AppSection section : allCases<AppSection>())
        show(
            rawValue(section),
            [&environment, section] { return std::unique_ptr<QWidget>(buildSectionScreen(section, environment)); },
            false);

    const QList<Customer*> customers = store.fetch<Customer>();
    const QList<Product*> products = store.fetch<Product>();
    const QList<Retailer*> retailers = store.fetch<Retailer>();
    const std::vector<std::pair<QString, std::function<std::unique_ptr<QWidget>()>>> sheets{
        {"New product", [&] { return std::make_unique<ProductEditorView>(store, nullptr); }},
        {"Product", [&] { return std::make_unique<ProductEditorView>(store, store.first<Product>()); }},
        {"New order",
         [&] {
             return std::make_unique<OrderEditorView>(store, nullptr, customers, products,
                                                      store.first<BusinessSettings>());
         }},
        {"Order",
         [&] {
             return std::make_unique<OrderEditorView>(store, store.first<CustomerOrder>(), customers, products,
                                                      store.first<BusinessSettings>());
         }},
        {"New customer", [&] { return std::make_unique<CustomerEditorView>(store, nullptr); }},
        {"New material", [&] { return std::make_unique<InventoryMaterialEditorView>(store, nullptr); }},
        {"Material",
         [&] { return std::make_unique<InventoryMaterialEditorView>(store, store.first<InventoryMaterial>()); }},
        {"Restock",
         [&] {
             return std::make_unique<InventoryAdjustmentView>(store, *store.first<InventoryMaterial>(),
                                                              InventoryAdjustmentMode::restock,
                                                              [](const QString&) {});
         }},
        {"New retail product", [&] { return std::make_unique<ShoppingProductEditorView>(store, nullptr, retailers); }},
        {"Retail product",
         [&] {
             return std::make_unique<ShoppingProductEditorView>(store, store.first<RetailProduct>(), retailers);
         }},
        {"New retailer", [&] { return std::make_unique<RetailerEditorView>(store, nullptr); }},
        {"New design template", [&] { return std::make_unique<DesignTemplateEditorView>(store, nullptr); }},
    };
    for (const auto& [name, make] : sheets)
        show(name, make, true);
}

// Calls `visit` with each form, shown and settled, one at a time (a screen once in each
// of its states); each is closed before the next opens.
inline void forEveryForm(StudioEnvironment& environment,
                         const std::function<void(const QString& name, QWidget& form)>& visit)
{
    forEveryFormAfresh(environment, [&visit](const QString& name, QWidget& form) {
        visit(name, form);
        return false;
    });
}

// A change of a screen's state while the owner types: what replaces or rebuilds part of
// a form (another row or layer chosen, one added, none chosen, another tab shown).
struct StateChange {
    QString name;
    std::function<void()> change;
};

// Chooses a row of `view` as the owner does: a click on it.
inline void clickRow(QAbstractItemView* view, int row)
{
    const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

// The changes of state a form offers the owner, as it stands: another row in each of
// its lists, the next tab of each of its tab pickers, and what a screen adds or clears
// of its own (a layer added or none chosen in the designer, a line added to an order).
// Each is named after the control, so it can be found again after the form changed.
inline std::vector<StateChange> stateChanges(QWidget* form)
{
    std::vector<StateChange> changes;
    const auto named = [](const QObject* control) {
        return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                                : control->objectName();
    };
    for (QAbstractItemView* view : form->findChildren<QAbstractItemView*>()) {
        if (!view->isVisibleTo(form) || !view->isEnabled() || !view->model()
            || view->model()->rowCount(view->rootIndex()) < 2 || qobject_cast<QHeaderView*>(view))
            continue;
        // A picker's popup is no list of its own.
        bool inPicker = false;
        for (QObject* around = view->parent(); around && !inPicker; around = around->parent())
            inPicker = qobject_cast<QComboBox*>(around) != nullptr;
        if (inPicker)
            continue;
        QPointer<QAbstractItemView> list(view);
        changes.push_back({QStringLiteral("another row in ") + named(view), [list] {
                               if (!list)
                                   return;
                               // Row 0 unless it is the row shown, or none is shown yet.
                               const QModelIndexList selected = list->selectionModel()
                                   ? list->selectionModel()->selectedIndexes()
                                   : QModelIndexList();
                               const QModelIndex shown = selected.isEmpty() ? list->currentIndex() : selected.first();
                               clickRow(list, shown.isValid() && shown.row() != 0 ? 0 : 1);
                           }});
    }
    for (SegmentedPicker* picker : form->findChildren<SegmentedPicker*>()) {
        if (!picker->isVisibleTo(form) || !picker->isEnabled() || picker->buttons().size() < 2)
            continue;
        QPointer<SegmentedPicker> tabs(picker);
        changes.push_back({QStringLiteral("the next tab of ") + named(picker), [tabs] {
                               if (tabs)
                                   tabs->buttons().at((tabs->currentIndex() + 1) % tabs->buttons().size())->click();
                           }});
    }
    // The desktop switching between its light and dark colours: parts drawn for one
    // palette are made again for the other.
    changes.push_back({QStringLiteral("the colour scheme switched"), [form] {
                           form->setPalette(referencePalette(!isDarkPalette(form->palette())));
                       }});
    // The owner narrowing the window as far as it goes: parts laid out for a wide one are
    // placed again (a column folded away, a pane moved below another).
    changes.push_back({QStringLiteral("the window narrowed"), [form] {
                           form->resize(form->minimumSizeHint().expandedTo(form->minimumSize()).width(),
                                        form->height());
                       }});
    if (auto* designer = dynamic_cast<DesignerView*>(form)) {
        changes.push_back({QStringLiteral("a layer added"), [designer] { designer->addElement(DesignElementKind::text); }});
        changes.push_back({QStringLiteral("no layer chosen"), [designer] { designer->selectElement(std::nullopt); }});
    }
    if (auto* library = dynamic_cast<TemplateLibraryView*>(form); library && library->detailView()) {
        // A card is opened by its "Open Template" (a click elsewhere on it chooses nothing).
        changes.push_back({QStringLiteral("another master opened"), [library] {
                               for (TemplateMasterRecord* master : library->filteredMasters())
                                   if (!library->detailView() || master != &library->detailView()->master())
                                       return library->openTemplate(*master);
                           }});
    }
    if (auto* order = dynamic_cast<OrderEditorView*>(form))
        changes.push_back({QStringLiteral("a line added"), [order] { order->addLineButton()->click(); }});
    return changes;
}

// Makes the change of state named `name` that the form offers now; false when it
// offers none by that name any more.
inline bool changeState(QWidget* form, const QString& name)
{
    for (const StateChange& change : stateChanges(form)) {
        if (change.name == name) {
            change.change();
            return true;
        }
    }
    return false;
}

// A press the owner can make on a form: a button, or an item of a button's menu.
struct FormPress {
    QString name;
    std::function<void()> press;
};

// Every press the form offers as it stands: each button in view and enabled that is no
// field or tab of its own (a check box, a tab of a picker, the arrows of a spin box or
// the clear button of a text field), pressed as the owner presses it (the focus moves to
// it first); a button with a menu offers each item of its menu instead (the menu itself
// would wait for a choice). Each is named after the button's text (or object name); the
// presses come in the same order on the same form opened afresh.
inline std::vector<FormPress> everyPress(QWidget* form)
{
    std::vector<FormPress> presses;
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(form) || !button->isEnabled() || button->isCheckable())
            continue;
        QWidget* holder = button->parentWidget();
        if (qobject_cast<QLineEdit*>(holder) || qobject_cast<QComboBox*>(holder)
            || qobject_cast<QAbstractSpinBox*>(holder))
            continue;
        const QString label =
            (button->text().isEmpty() ? button->objectName() : button->text()).replace(QLatin1Char('&'), QString());
        QMenu* menu = nullptr;
        if (auto* push = qobject_cast<QPushButton*>(button))
            menu = push->menu();
        else if (auto* tool = qobject_cast<QToolButton*>(button))
            menu = tool->menu();
        if (menu) {
            for (QAction* item : menu->actions())
                if (!item->isSeparator() && item->isEnabled() && !item->menu())
                    presses.push_back({label + QStringLiteral(" → ") + item->text(),
                                       [item = QPointer<QAction>(item)] {
                                           if (item)
                                               item->trigger();
                                       }});
            continue;
        }
        presses.push_back({label, [shown = QPointer<QAbstractButton>(button)] {
                               if (!shown || !shown->isVisible() || !shown->isEnabled())
                                   return;
                               shown->setFocus(Qt::MouseFocusReason);
                               shown->click();
                           }});
    }
    return presses;
}

// What a form shows, widget by widget: the text of each field, picker, figure, badge and
// line in view, and whether each toggle is on. The tabs of a picker are the form's state,
// not what it shows (the changes of state are walked on their own).
struct ShownText {
    QPointer<QWidget> widget;
    QString text;
};

inline QString shownTextOf(QWidget* widget)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* picker = qobject_cast<QComboBox*>(widget))
        return picker->currentText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
        return spin->text();
    if (auto* text = qobject_cast<QPlainTextEdit*>(widget))
        return text->toPlainText();
    if (auto* text = qobject_cast<QTextEdit*>(widget))
        return text->toPlainText();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->isCheckable() ? button->text() + (button->isChecked() ? QStringLiteral(" [on]") : QString())
                                     : button->text();
    // Plain widget classes, found by their type.
    if (auto* fitting = dynamic_cast<FittingLabel*>(widget))
        return fitting->text();
    if (auto* badge = dynamic_cast<StatusBadge*>(widget))
        return badge->text();
    return QString();
}

inline std::vector<ShownText> shownTexts(QWidget* form)
{
    std::vector<ShownText> shown;
    QList<QWidget*> tabs;
    for (SegmentedPicker* picker : form->findChildren<SegmentedPicker*>())
        for (QPushButton* tab : picker->buttons())
            tabs.append(tab);
    for (QWidget* widget : form->findChildren<QWidget*>())
        if (widget->isVisibleTo(form) && !tabs.contains(widget))
            shown.push_back({widget, shownTextOf(widget)});
    return shown;
}

// The widget's name for a message: its object name, or its class and text.
inline QString describedWidget(const QWidget* widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// What changed of what the form showed (`before`) in the widgets still there and in
// view: "name: 'before' → 'after'" for each.
inline QStringList changedTexts(QWidget* form, const std::vector<ShownText>& before)
{
    QStringList changes;
    for (const ShownText& was : before) {
        if (!was.widget || !was.widget->isVisibleTo(form))
            continue;
        const QString now = shownTextOf(was.widget);
        if (now != was.text)
            changes << QStringLiteral("%1: '%2' → '%3'").arg(describedWidget(was.widget), was.text, now);
    }
    return changes;
}

// Closes what a press opened (a sheet for a new record, say), writing nothing.
inline void closeNewWindows(const QWidgetList& before)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && !before.contains(window))
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->reject();
    settleForms();
}

// ---- The largest values the fields take ----

// The texts tried in a field, largest first, until it takes one: a number of every
// digit a decimal keeps, the largest 64-bit whole number, the largest amount of money,
// then ever fewer nines.
inline QStringList largestTexts()
{
    QStringList texts{QString(34, u'9'), QStringLiteral("9223372036854775807"), QStringLiteral("999999999999.99")};
    for (int digits = 11; digits > 0; --digits)
        texts << QString(digits, u'9');
    return texts;
}

// Fills every field of the form that takes a number or an amount with the largest value
// it takes, each pasted over the field; the form's other fields take theirs first, so a
// field bounded by another (a cost by its quantity) takes what it takes beside them.
// `taken` keeps the text each field took (by form and field), so the form opened again
// in the same state is filled without trying them all. Returns the fields filled.
inline QStringList fillWithLargest(const QString& formName, QWidget& form, QHash<QString, QString>& taken)
{
    QStringList filled;
    QHash<QString, int> seen;
    for (QLineEdit* field : form.findChildren<QLineEdit*>()) {
        if (!field->isVisibleTo(&form) || !field->isEnabled() || field->isReadOnly()
            || dynamic_cast<DateField*>(field) || !(dynamic_cast<DecimalField*>(field) || takesAmount(field)))
            continue;
        const QString name = (field->objectName().isEmpty() ? FormRefusals::fieldName(field) : field->objectName());
        const QString key = formName + QLatin1Char('/') + name + QLatin1Char('#') + QString::number(seen[name]++);
        const auto tryText = [field](const QString& text) {
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
            field->insert(text);
            return FieldMessage::text(field).isEmpty();
        };
        if (const auto known = taken.constFind(key); known != taken.constEnd() && tryText(*known)) {
            filled << name;
            continue;
        }
        for (const QString& text : largestTexts()) {
            if (tryText(text)) {
                taken.insert(key, text);
                filled << name;
                break;
            }
        }
        Q_EMIT field->editingFinished();
    }
    return filled;
}

// What the form holds or shows past the bound it keeps: each field whose value its own
// reading refuses (a value the form filled in itself; what the owner types is read by
// it), and each figure in view that shows an amount of a trillion or more (United
// States English), as "name: text".
inline QStringList pastTheirBound(QWidget& form)
{
    QStringList past;
    // A plain widget class: found by its type, not its meta-object.
    for (QLineEdit* edit : form.findChildren<QLineEdit*>()) {
        auto* field = dynamic_cast<DecimalField*>(edit);
        if (field && field->isVisibleTo(&form) && !field->holdsRefusedText()
            && !field->refusalOf(field->value()).isEmpty())
            past << describedWidget(field) + QStringLiteral(": ") + field->value().toString();
    }
    // An amount as United States English writes it: after the dollar sign.
    static const QRegularExpression number(QStringLiteral("(?<=\\$)[0-9][0-9,]*(\\.[0-9]+)?"));
    const Decimal bound = largestAmount();
    for (const ShownText& shown : shownTexts(&form)) {
        if (qobject_cast<QLineEdit*>(shown.widget))
            continue;
        for (const QRegularExpressionMatch& match : number.globalMatch(shown.text)) {
            const std::optional<Decimal> value = Decimal::fromCanonicalText(match.captured().remove(QLatin1Char(',')));
            if (value && *value > bound)
                past << describedWidget(shown.widget) + QStringLiteral(": ") + shown.text;
        }
    }
    return past;
}
