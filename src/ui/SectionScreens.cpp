#include "ui/SectionScreens.h"

#include "ui/StudioEnvironment.h"
#include "ui/screens/CustomersView.h"
#include "ui/screens/ProductsView.h"
#include "ui/screens/SectionPlaceholderView.h"
#include "ui/screens/SettingsView.h"

QWidget* buildSectionScreen(std::optional<AppSection> section, StudioEnvironment& environment)
{
    const AppSection shown = section.value_or(AppSection::dashboard);
    QWidget* screen = nullptr;
    switch (shown) {
    case AppSection::customers:
        screen = new CustomersView(environment);
        break;
    case AppSection::products:
        screen = new ProductsView(environment);
        break;
    case AppSection::settings:
        screen = new SettingsView(environment);
        break;
    default:
        screen = new SectionPlaceholderView(shown);
        break;
    }
    screen->setObjectName(screenName(shown));
    return screen;
}
