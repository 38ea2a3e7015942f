// The designer at 500 elements: selecting a layer, a reorder drop in the layer list
// and one keystroke in the inspector's "X" field, each with the SVG written and
// checked again, the panes updated and the artboard repainted, beside the one-frame
// target of 16 ms. Then the templates screen over the 2,000 design templates of the
// synthetic store: choosing "Templates" in the sidebar of an open 1280 × 800 window
// until the window has painted the screen (the first time in the process, then the
// median of several) and filtering on one search keystroke, beside 50 ms. The first
// time comes after what the studio prepares while the owner looks at its first
// window (NO_PREPARATION=1 leaves that out). Figures are medians of several runs
// where not said otherwise. A measurement, not a test: it exits 0 whether the
// targets are met.
//
//   designer_benchmark [runs]

#include "PreparedWindow.h"
#include "ScreenTiming.h"
#include "SyntheticStore.h"

#include "models/WendlebrookSchema.h"
#include "platform/SystemPlatform.h"
#include "store/StoreContext.h"
#include "ui/AppSection.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/StudioEnvironment.h"
#include "ui/components/DecimalField.h"
#include "ui/screens/designer/DesignerView.h"
#include "ui/screens/designer/ElementInspector.h"
#include "ui/screens/templates/TemplatesView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace ScreenTiming;
constexpr double kFrameMilliseconds = 16;
constexpr double kTemplatesMilliseconds = 50;
constexpr int kElements = 500;

// A 24 by 30 inch sheet of `count` small elements in a grid, every kind the Add
// buttons make, as a sheet of labels would be.
DesignerState labelSheet(int count)
{
    DesignerState state;
    state.designName = QStringLiteral("Pantry Label Sheet");
    state.width = 24;
    state.height = 30;
    const DesignElementKind kinds[] = {DesignElementKind::text, DesignElementKind::rectangle,
                                       DesignElementKind::ellipse, DesignElementKind::line};
    constexpr int columns = 20;
    for (int i = 0; i < count; ++i) {
        DesignElementDTO element;
        element.id = QUuid::createUuid();
        element.kind = kinds[i % 4];
        element.name = QStringLiteral("Label %1").arg(i + 1);
        element.x = Decimal(12 + (i % columns) * 85);
        element.y = Decimal(12 + (i / columns) * 85);
        element.width = 72;
        element.height = element.kind == DesignElementKind::line ? Decimal(1) : Decimal(36);
        element.text = element.kind == DesignElementKind::text ? QStringLiteral("Flour %1").arg(i + 1) : QString();
        element.fontName = QStringLiteral("Helvetica Neue");
        element.fillColorHex = i % 3 == 0 ? QStringLiteral("#111111") : QStringLiteral("#DCE7F7");
        element.isLocked = i % 10 == 0;
        element.isHidden = i % 25 == 0;
        state.elements.append(element);
    }
    return state;
}

std::unique_ptr<DesignerView> designerWith(StudioEnvironment& environment, int count)
{
    auto screen = std::make_unique<DesignerView>(environment, labelSheet(count));
    screen->resize(1400, 900);
    screen->show();
    paint(*screen);
    return screen;
}

void measureSelection(DesignerView& screen, int runs)
{
    const QList<DesignElementDTO>& elements = screen.state().elements;
    int next = 0;
    report("select a layer", medianOf(runs, [&] {
               screen.selectElement(elements.at((next += 37) % elements.size()).id);
               paint(screen);
           }),
           kFrameMilliseconds);
}

void measureReorderDrop(DesignerView& screen, int runs)
{
    DesignerLayerModel& model = *screen.layerModel();
    report("reorder drop (row 400 to row 20)", medianOf(runs, [&] {
               model.moveRow({}, 400, {}, 20);
               paint(screen);
           }),
           kFrameMilliseconds);
}

void measureKeystrokeInX(DesignerView& screen, int runs)
{
    screen.selectElement(screen.state().elements.at(kElements / 2).id);
    paint(screen);
    DecimalField* x = screen.inspector()->xField();
    x->setFocus();
    x->setText(QStringLiteral("12"));
    x->setCursorPosition(2);
    int digit = 0;
    report("one keystroke in \"X\"", medianOf(runs, [&] {
               const QString text = QString::number(digit++ % 10);
               QKeyEvent press(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, text);
               QApplication::sendEvent(x, &press);
               paint(screen);
           }, [&] {
               x->setText(QStringLiteral("12"));
               x->setCursorPosition(2);
           }),
           kFrameMilliseconds);
}

// The templates screen is built where the owner sees it: in the window that is
// already up, when "Templates" is chosen in the sidebar, until the window has painted it.
void openTemplates(MainWindow& window)
{
    window.rootView()->selectSection(AppSection::templates);
    paint(window);
}

void leaveTemplates(MainWindow& window)
{
    window.rootView()->selectSection(AppSection::dashboard);
    paint(window);
}

void measureTemplatesFirstBuild(MainWindow& window)
{
    report("first build and paint", timed([&] { openTemplates(window); }), kTemplatesMilliseconds);
}

void measureTemplatesBuild(MainWindow& window, int runs)
{
    report("build and paint (median)", medianOf(runs, [&] { openTemplates(window); }, [&] { leaveTemplates(window); }),
           kTemplatesMilliseconds);
}

void measureTemplatesKeystroke(MainWindow& window, int runs)
{
    openTemplates(window);
    auto* screen = qobject_cast<TemplatesView*>(window.rootView()->currentScreen());
    if (!screen) {
        std::printf("  the section did not show the templates screen\n");
        return;
    }
    // A template selected, as the owner works: its layers pane is up too.
    screen->selectTemplate(screen->filteredTemplates().at(screen->filteredTemplates().size() / 2)->id());
    paint(window);
    report("search keystroke (\"si\")", keystroke(*screen, runs, QStringLiteral("s"), QStringLiteral("i")),
           kTemplatesMilliseconds);
    std::printf("  (%lld of %lld templates listed for \"si\")\n",
                static_cast<long long>(screen->filteredTemplates().size()),
                static_cast<long long>(screen->templates().size()));
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietOffscreenWarnings);
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("default.store"));
    const SyntheticStore::Sizes sizes;
    std::printf("Writing the synthetic store (%d design templates among its records)...\n", sizes.designTemplates);
    std::fflush(stdout);
    std::unique_ptr<StoreContext> store = SyntheticStore::writeAndOpen(path, sizes);
    SystemPlatform platform;
    StudioEnvironment environment{*store, platform};
    std::printf("Median of %d runs; each figure includes the layout and painting that follow.\n", runs);

    {
        // The templates first: their first build must not find what the designer warmed up.
        PreparedWindow prepared(*store);
        MainWindow& window = prepared.window;
        std::printf("\nTemplates (%d)\n", sizes.designTemplates);
        measureTemplatesFirstBuild(window);
        measureTemplatesBuild(window, runs);
        measureTemplatesKeystroke(window, runs);
    }

    std::printf("\nDesigner (%d elements)\n", kElements);
    std::unique_ptr<DesignerView> designer = designerWith(environment, kElements);
    measureSelection(*designer, runs);
    measureReorderDrop(*designer, runs);
    measureKeystrokeInX(*designer, runs);
    return 0;
}
