/*
 * Visits four planning pages in turn, makes a few entries on each and pictures the result. On each
 * page the section is selected first and the current screen is then cast to the expected type, so
 * a wrong screen ends the run instead of being pictured. Entries stay in place between pictures of
 * the same page, and later pictures build on them.
 */
#include "GalleryCommercial.h"

#include "ui/AppSection.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/components/DecimalField.h"
#include "ui/components/GrowingTextEdit.h"
#include "ui/screens/commercial/BusinessLaunchCenterView.h"
#include "ui/screens/commercial/PricingProfitView.h"
#include "ui/screens/commercial/ProductBundleBuilderView.h"
#include "ui/screens/commercial/ProductOpportunityFinderView.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QString>

namespace GalleryCommercial {

namespace {

// As if typed: the field's text and its edit signal.
void type(QLineEdit* field, const QString& text)
{
    // setText emits textChanged but not textEdited, which Qt keeps for changes by the user.
    // Emitting it here lets code that listens for typing see the entry.
    field->setText(text);
    emit field->textEdited(text);
}

} // namespace

bool shoot(MainWindow& window, const std::function<bool(const QString&)>& save)
{
    window.rootView()->selectSection(AppSection::businessLaunchCenter);
    auto* launch = qobject_cast<BusinessLaunchCenterView*>(window.rootView()->currentScreen());
    if (!launch)
        return false;
    launch->setSelectedCategory(CommercialBusinessCategory::weddingsEvents);
    type(launch->field("Monthly revenue goal"), QStringLiteral("6500"));
    type(launch->field("Production hours"), QStringLiteral("150"));
    if (!save(QStringLiteral("30-launch-center-weddings")))
        return false;
    // The narrowest window: the four cards wrap into fewer columns.
    const QSize size = window.size();
    window.resize(window.minimumWidth(), size.height());
    QApplication::processEvents();
    // The result is held back until the window has its old size again, so a failed picture does
    // not leave the window narrow.
    const bool narrow = save(QStringLiteral("30-launch-center-narrow"));
    window.resize(size);
    QApplication::processEvents();
    if (!narrow)
        return false;
    // A goal typed as "1e5": refused, so the plan is not worked out.
    type(launch->field("Monthly revenue goal"), QStringLiteral("1e5"));
    if (!save(QStringLiteral("30-launch-center-not-calculated")))
        return false;

    window.rootView()->selectSection(AppSection::productOpportunityFinder);
    // dynamic_cast works on any polymorphic class, while qobject_cast needs the Q_OBJECT macro in
    // the target class.
    auto* finder = dynamic_cast<ProductOpportunityFinderView*>(window.rootView()->currentScreen());
    if (!finder)
        return false;
    // Found by object name, so renaming the object in the screen makes this null and ends the run
    // here.
    auto* idea = finder->findChild<GrowingTextEdit*>(QStringLiteral("ideaField"));
    if (!idea)
        return false;
    // The text goes in first because the category is guessed from it on request, in the next call.
    idea->setPlainText(QStringLiteral("A seating chart for a June wedding in a barn, with eighty guests."));
    finder->detectCategory();
    if (!save(QStringLiteral("30-finder-wedding-detected")))
        return false;

    window.rootView()->selectSection(AppSection::productBundles);
    auto* bundles = qobject_cast<ProductBundleBuilderView*>(window.rootView()->currentScreen());
    if (!bundles)
        return false;
    bundles->setSelectedCategory(CommercialBusinessCategory::corporateGifts);
    type(bundles->field("Bundle discount"), QStringLiteral("120"));
    type(bundles->field("Labor rate"), QStringLiteral("45"));
    if (!save(QStringLiteral("30-bundles-corporate")))
        return false;

    window.rootView()->selectSection(AppSection::pricingProfit);
    auto* pricing = qobject_cast<PricingProfitView*>(window.rootView()->currentScreen());
    if (!pricing)
        return false;
    type(pricing->field("Target margin"), QStringLiteral("98"));
    if (!save(QStringLiteral("30-pricing-review")))
        return false;
    // The largest blank cost: the quote passes the largest amount, and says so.
    type(pricing->field("Blank cost"), QStringLiteral("999,999,999,999.99"));
    // The target margin of 98 is still entered, so this picture shows both entries together.
    return save(QStringLiteral("30-pricing-past-bound"));
}

} // namespace GalleryCommercial
