// The four commercial planning pages in the sidebar of an open 1280 × 800 window over
// the synthetic store (5,000 customers, 20,000 orders, 2,000 products), which they never
// read: each page chosen from another section until painted (the first visit and the
// median), one keystroke in its first decimal field and one change of its first picker,
// each with the recomputation and repaint that follow. Prints each figure beside the
// 50 ms target. A measurement, not a test: it exits 0 whether the target is met.
//
//   commercial_screens_benchmark [runs]

#include "PreparedWindow.h"
#include "ScreenTiming.h"
#include "SyntheticStore.h"

#include "store/StoreContext.h"
#include "ui/AppSection.h"
#include "ui/components/DecimalField.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace ScreenTiming;
constexpr double kTarget = 50;

void press(QWidget* widget, Qt::Key key, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &up);
}

void measurePage(PreparedWindow& prepared, AppSection section, int runs)
{
    std::printf("\n%s\n", title(section).toStdString().c_str());
    // From a section that reads nothing large, so the figure is this page's own.
    const auto away = [&] { prepared.choose(AppSection::settings); };
    away();
    report("first visit (build and paint)", timed([&] { prepared.choose(section); }), kTarget);
    report("choosing the section (build and paint)", medianOf(runs, [&] { prepared.choose(section); }, away), kTarget);

    QWidget* page = prepared.root().currentScreen();
    // The decimal fields among the page's text fields (the field type has no meta-object
    // of its own, so a cast by meta-object would take any text field).
    QList<DecimalField*> fields;
    for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
        if (auto* field = dynamic_cast<DecimalField*>(edit))
            fields.append(field);
    }
    if (fields.isEmpty()) {
        std::printf("  no decimal field\n");
    } else {
        DecimalField* field = fields.first();
        field->setFocus();
        field->end(false);
        // Each run types a digit after one taken away, so every run changes the value.
        report("keystroke in \"" + field->accessibleName().toStdString() + "\"", medianOf(runs, [&] {
                   press(field, Qt::Key_7, QStringLiteral("7"));
                   paint(prepared.window);
               }, [&] {
                   press(field, Qt::Key_Backspace, QString());
                   paint(prepared.window);
               }),
               kTarget);
    }

    const QList<QComboBox*> pickers = page->findChildren<QComboBox*>();
    if (pickers.isEmpty()) {
        std::printf("  no picker\n");
        return;
    }
    QComboBox* picker = pickers.first();
    const int start = picker->currentIndex();
    int next = start;
    report("picker \"" + picker->accessibleName().toStdString() + "\" changed", medianOf(runs, [&] {
               picker->setCurrentIndex(next);
               paint(prepared.window);
           }, [&] {
               next = picker->currentIndex() == start ? (start + 1) % picker->count() : start;
           }),
           kTarget);
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietOffscreenWarnings);
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    const SyntheticStore::Sizes sizes;
    QTemporaryDir folder;
    std::printf("Writing the synthetic store (%d customers, %d orders, %d products)...\n", sizes.customers,
                sizes.orders, sizes.products);
    std::fflush(stdout);
    std::unique_ptr<StoreContext> store
        = SyntheticStore::writeAndOpen(folder.filePath(QStringLiteral("default.store")), sizes);
    if (!store)
        return 1;
    PreparedWindow prepared(*store);
    std::printf("Median of %d runs; each figure includes the layout and painting that follow.\n", runs);
    for (AppSection section : {AppSection::businessLaunchCenter, AppSection::productOpportunityFinder,
                               AppSection::productBundles, AppSection::pricingProfit})
        measurePage(prepared, section, runs);
    return 0;
}
