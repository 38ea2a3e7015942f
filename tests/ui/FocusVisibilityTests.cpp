// Every keyboard stop shows that it has the focus.

#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/StudioEnvironment.h"
#include "ui/screens/customers/CustomerEditorView.h"
#include "ui/screens/orders/OrderEditorView.h"
#include "ui/screens/orders/PricingCalculatorPanel.h"
#include "ui/screens/products/ProductEditorView.h"
#include "ui/screens/settings/SettingsView.h"
#include "ui/screens/templates/DesignTemplateEditorView.h"

#include "support/DesktopInput.h"
#include "support/FocusCheck.h"
#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include <QListView>
#include <QToolButton>

namespace {

class FocusVisibilityTest : public StoreFixture {
protected:
    // A member of the fixture, so it outlives the environment and the windows that a test body
    // builds with it.
    TestPlatform platform;
};

QString joined(const QStringList& names)
{
    return names.join(QStringLiteral(", "));
}

} // namespace

TEST_F(FocusVisibilityTest, EveryStopOfTheSettingsScreenShowsItsFocus)
{
    StudioEnvironment environment{*store, platform};
    MainWindow window(environment);
    window.resize(window.layoutMinimumSize());
    window.rootView()->selectSection(AppSection::settings);
    // A widget takes the keyboard focus only in the active window, so the test ends here if the
    // window does not become active.
    ASSERT_TRUE(showActive(&window));
    window.rootView()->sidebarList()->setFocus();
    // Before and after the defaults exist (the form and the AI panel then add their controls).
    const QStringList empty = stopsWithoutVisibleFocus(&window);
    EXPECT_TRUE(empty.isEmpty()) << joined(empty).toStdString();

    qobject_cast<SettingsView*>(window.rootView()->currentScreen())->createDefaults();
    // Lets the events posted for the new controls run, layout among them, before the controls are
    // examined.
    QCoreApplication::processEvents();
    // Puts the focus back where the first pass began, so both passes start from the same stop.
    window.rootView()->sidebarList()->setFocus();
    const QStringList filled = stopsWithoutVisibleFocus(&window);
    EXPECT_TRUE(filled.isEmpty()) << joined(filled).toStdString();
    // With no stops at all the lists above would be empty too and the test would pass on nothing;
    // at least 16 must be found.
    EXPECT_GT(tabStops(&window).size(), 15);
}

TEST_F(FocusVisibilityTest, EveryStopOfTheEditorSheetsShowsItsFocus)
{
    Product* product = addProduct("Mug");
    Customer* customer = addCustomer("Rosa");
    // The customer and product sheets get a stored record, the template and order sheets a null
    // pointer in its place. The array keeps all four alive until the test ends.
    std::unique_ptr<EditorSheet> sheets[] = {std::make_unique<CustomerEditorView>(*store, customer),
                                             std::make_unique<ProductEditorView>(*store, product),
                                             std::make_unique<DesignTemplateEditorView>(*store, nullptr),
                                             std::make_unique<OrderEditorView>(*store, nullptr, QList{customer},
                                                                               QList{product}, nullptr)};
    for (auto& sheet : sheets) {
        SCOPED_TRACE(sheet->title().toStdString());
        ASSERT_TRUE(showActive(sheet.get()));
        const QStringList invisible = stopsWithoutVisibleFocus(sheet.get());
        EXPECT_TRUE(invisible.isEmpty()) << joined(invisible).toStdString();
    }
}

TEST_F(FocusVisibilityTest, EveryStopOfThePricingCalculatorShowsItsFocus)
{
    PricingCalculatorPanel panel(nullptr);
    panel.setExpanded(true);
    // The height is asked for after the panel is expanded, so the hint counts the controls that
    // were folded away.
    panel.resize(760, panel.sizeHint().height());
    ASSERT_TRUE(showActive(&panel));
    panel.disclosureButton()->setFocus();
    const QStringList invisible = stopsWithoutVisibleFocus(&panel);
    EXPECT_TRUE(invisible.isEmpty()) << joined(invisible).toStdString();
    // As on the settings screen, a lower bound keeps an empty walk from counting as a success.
    EXPECT_GE(tabStops(&panel).size(), 13);
}
