// Renders every section of a studio window to PNG files, offscreen, over a small
// fixture store in a temporary home folder (the owner's own data is never touched),
// and writes a fixture design's SVG, proofs and hand-off folder into "design".
//
//   screenshot_gallery <output folder> [width height]
//   screenshot_gallery <output folder> --minimum | --scale 2 | --dark
//
// Without a variant it renders the window at its usual size into the folder and then
// each variant into a subfolder of its own: "minimum" (the window at its minimum
// size), "scale-2" (the minimum size at a scale factor of 2) and "dark" (a dark
// palette), so one run shows whether every screen holds up in each.

#include "GalleryAIBuilder.h"
#include "GalleryCommercial.h"
#include "GalleryDeals.h"
#include "GalleryDashboard.h"
#include "GalleryDesignOutputs.h"
#include "GalleryFixture.h"
#include "GalleryTemplateLibrary.h"
#include "GalleryTemplates.h"
#include "GalleryTemplateDetail.h"
#include "GalleryOrderEditor.h"
#include "GalleryIdeas.h"
#include "GalleryPromptLibrary.h"
#include "GalleryReports.h"
#include "GalleryStudioTools.h"
#include "GalleryStudioPages.h"
#include "GalleryProofs.h"

#include "models/Customer.h"
#include "models/Product.h"
#include "platform/SystemPlatform.h"
#include "store/StoreContext.h"
#include "ui/AppSection.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/StoreTaskWindow.h"
#include "ui/StudioApplication.h"
#include "ui/components/DecimalField.h"
#include "ui/screens/customers/CustomerEditorView.h"
#include "ui/screens/customers/CustomersView.h"
#include "ui/screens/designer/DesignerView.h"
#include "ui/screens/inventory/InventoryAdjustmentView.h"
#include "ui/screens/inventory/InventoryMaterialEditorView.h"
#include "ui/screens/inventory/InventoryView.h"
#include "ui/screens/orders/OrdersView.h"
#include "ui/screens/products/ProductEditorView.h"
#include "ui/screens/products/ProductsView.h"
#include "ui/screens/settings/SettingsView.h"
#include "ui/StudioStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

QString fileSlug(const QString& text)
{
    QString slug;
    for (const QChar c : text.toLower()) {
        if (c.isLetterOrNumber())
            slug += c;
        else if (!slug.endsWith(u'-'))
            slug += u'-';
    }
    return slug;
}

bool shoot(MainWindow& window, const QString& path)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QApplication::processEvents();
    return window.grab().save(path, "PNG");
}

struct Variant {
    bool minimum = false;
    bool dark = false;
    QByteArray scale;
    bool given() const { return minimum || dark || !scale.isEmpty(); }
};

// Read before the application exists: a scale factor only counts if set by then.
Variant variantFrom(int argc, char** argv)
{
    Variant variant;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--minimum")
            variant.minimum = true;
        else if (argument == "--dark")
            variant.dark = true;
        else if (argument == "--scale" && i + 1 < argc)
            variant.scale = QByteArray(argv[++i]);
    }
    return variant;
}

// Runs this program once more for one variant, into a subfolder.
bool renderVariant(const QString& output, const QString& folder, const QStringList& flags)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), QStringList{QDir(output).filePath(folder)} + flags);
    return child.waitForFinished(-1) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const Variant variant = variantFrom(argc, argv);
    if (!variant.scale.isEmpty()) {
        // Minimum-size pictures at the scale, which is where a large scale factor bites.
        qputenv("QT_SCALE_FACTOR", variant.scale);
    }

    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "Cannot make a temporary folder.\n");
        return 1;
    }
    // Pictures in the locale the screens were designed in, whatever this machine's is.
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("LANG", "en_US.UTF-8");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(".local/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());

    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: screenshot_gallery <output folder> [width height]\n");
        return 2;
    }
    const QString output = arguments.at(1);
    const bool sizeGiven = !variant.given() && arguments.size() >= 4;
    const QSize size = sizeGiven ? QSize(arguments.at(2).toInt(), arguments.at(3).toInt()) : QSize(1280, 820);
    if (!QDir().mkpath(output)) {
        std::fprintf(stderr, "Cannot create %s\n", qPrintable(output));
        return 1;
    }
    if (variant.dark)
        QApplication::setPalette(referencePalette(true));

    StudioApplication studio(std::make_unique<SystemPlatform>());
    if (studio.start())
        return 1;
    MainWindow window(studio.environment());
    window.resize(variant.minimum || !variant.scale.isEmpty() ? window.layoutMinimumSize() : size);
    window.show();

    QTextStream out(stdout);
    int written = 0;
    auto save = [&](const QString& name) {
        const QString path = QDir(output).filePath(name + QStringLiteral(".png"));
        if (!shoot(window, path)) {
            std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
            return false;
        }
        out << path << '\n';
        ++written;
        return true;
    };

    {
        // A section chosen while its records are still being read stands in with the
        // loading state. Only the layout is settled before the picture: letting the event
        // loop run would hand the records over and show the screen instead.
        window.rootView()->selectSection(AppSection::orders);
        window.rootView()->currentScreen()->show(); // the pane would show it in the next turn
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        const QString path = QDir(output).filePath(QStringLiteral("00-loading-state.png"));
        if (!window.rootView()->isShowingLoadingState() || !window.grab().save(path, "PNG")) {
            std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
            return 1;
        }
        out << path << '\n';
        ++written;
        // Then every record, so each section below shows its screen at once.
        studio.environment().store.loadEverything();
        window.rootView()->selectSection(AppSection::dashboard);
    }

    if (!GalleryDashboard::shootNewStore(window, save))
        return 1;

    // The settings screen of a new store, before the owner creates the defaults.
    window.rootView()->selectSection(AppSection::settings);
    if (!save(QStringLiteral("00-business-settings-new-store")))
        return 1;

    // The two list screens of a new store.
    window.rootView()->selectSection(AppSection::customers);
    if (!save(QStringLiteral("00-customers-new-store")))
        return 1;
    window.rootView()->selectSection(AppSection::products);
    if (!save(QStringLiteral("00-products-new-store")))
        return 1;
    window.rootView()->selectSection(AppSection::inventory);
    if (!save(QStringLiteral("00-inventory-new-store")))
        return 1;
    window.rootView()->selectSection(AppSection::orders);
    if (!save(QStringLiteral("00-orders-new-store")))
        return 1;
    if (!GalleryStudioTools::shootEmpty(window, save))
        return 1;

    GalleryFixture::fill(studio.environment().store);
    const std::vector<AppSection> sections = allCases<AppSection>();
    for (std::size_t index = 0; index < sections.size(); ++index) {
        window.rootView()->selectSection(sections[index]);
        const QString name = QStringLiteral("%1-%2").arg(index + 1, 2, 10, QChar(u'0')).arg(fileSlug(title(sections[index])));
        if (!save(name))
            return 1;
        // A long screen also shows its end.
        const QList<QScrollArea*> areas = window.rootView()->currentScreen()->findChildren<QScrollArea*>();
        for (QScrollArea* area : areas) {
            QScrollBar* bar = area->verticalScrollBar();
            if (area->isVisible() && bar->maximum() > 0) {
                bar->setValue(bar->maximum());
                if (!save(name + QStringLiteral("-end")))
                    return 1;
                break;
            }
        }
    }
    // A sheet is its own window: it is pictured alone.
    auto saveSheet = [&](QWidget* sheet, const QString& name) {
        // Settled: a part that changes its arrangement as it is laid out (a pair of
        // fields going one under the other) asks for a layout pass of its own.
        for (int pass = 0; pass < 4; ++pass)
            QApplication::processEvents();
        const QString path = QDir(output).filePath(name + QStringLiteral(".png"));
        if (!sheet || !sheet->grab().save(path, "PNG")) {
            std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
            return false;
        }
        out << path << '\n';
        ++written;
        // A sheet taller than its window also shows its end, each scrolling area under a
        // name of its own: the form's "-end", another by its object name ("…-conflict-
        // scroll-end"), numbered where two would share one.
        QStringList ends;
        for (QScrollArea* area : sheet->findChildren<QScrollArea*>()) {
            QScrollBar* bar = area->verticalScrollBar();
            if (bar->maximum() > 0) {
                bar->setValue(bar->maximum());
                QApplication::processEvents();
                QString areaName;
                for (const QChar c : area->objectName())
                    areaName += c.isUpper() ? QStringLiteral("-") + c.toLower() : QString(c);
                const QString end = name + (areaName.isEmpty() ? QString() : QLatin1Char('-') + fileSlug(areaName))
                                    + QStringLiteral("-end");
                QString unique = end;
                for (int n = 2; ends.contains(unique); ++n)
                    unique = end + QLatin1Char('-') + QString::number(n);
                ends.append(unique);
                const QString endPath = QDir(output).filePath(unique + QStringLiteral(".png"));
                if (!sheet->grab().save(endPath, "PNG"))
                    return false;
                out << endPath << '\n';
                ++written;
            }
        }
        return true;
    };

    // The customers screen with a customer who has addresses, notes and several
    // orders; a search that finds nobody; the editor sheets.
    window.rootView()->selectSection(AppSection::customers);
    auto* customers = qobject_cast<CustomersView*>(window.rootView()->currentScreen());
    Customer* realtor = customers->filteredCustomers().at(1);
    customers->selectCustomer(realtor->id());
    if (!save(QStringLiteral("06-customers-selected")))
        return 1;
    customers->openEditor(realtor);
    if (!saveSheet(customers->editorSheet(), QStringLiteral("06-customers-edit-sheet")))
        return 1;
    customers->editorSheet()->reject();
    customers->openEditor(nullptr);
    customers->editorSheet()->save(); // empty name: the sheet shows its message
    if (!saveSheet(customers->editorSheet(), QStringLiteral("06-customers-add-sheet-message")))
        return 1;
    customers->editorSheet()->reject();
    customers->setSearchText(QStringLiteral("zzz"));
    if (!save(QStringLiteral("06-customers-no-match")))
        return 1;

    window.rootView()->selectSection(AppSection::products);
    auto* products = qobject_cast<ProductsView*>(window.rootView()->currentScreen());
    products->openEditor(products->filteredProducts().at(1));
    if (!saveSheet(products->editorSheet(), QStringLiteral("12-products-edit-sheet")))
        return 1;
    products->editorSheet()->reject();
    products->setSearchText(QStringLiteral("zzz"));
    if (!save(QStringLiteral("12-products-no-match")))
        return 1;
    products->openEditor(nullptr);
    products->editorSheet()->save(); // empty name: the message, and the name field focused
    if (!saveSheet(products->editorSheet(), QStringLiteral("12-products-add-sheet-message")))
        return 1;
    products->editorSheet()->reject();
    // A blank cost written with a comma, then Calculate Suggested Retail: the prices stay,
    // the field has the focus and the line under the button names it.
    products->openEditor(nullptr);
    if (auto* adding = qobject_cast<ProductEditorView*>(products->editorSheet())) {
        const auto calculateFrom = [&](const QString& cost, const QString& name) {
            adding->blankCostField()->setFocus();
            adding->blankCostField()->selectAll();
            adding->blankCostField()->insert(cost);
            adding->calculateButton()->click();
            QApplication::processEvents();
            return saveSheet(adding, name);
        };
        // Then the largest cost the field takes: the prices would pass what the price
        // fields keep, so neither is filled and the line says so.
        if (!calculateFrom(QStringLiteral("4,50"), QStringLiteral("12-products-add-sheet-not-calculated"))
            || !calculateFrom(QStringLiteral("999,999,999,999.99"), QStringLiteral("12-products-add-sheet-past-bound")))
            return 1;
    }
    products->editorSheet()->reject();

    // The settings form refusing a negative sales tax rate: the message under the field,
    // the rows below moved down to make room for it.
    window.rootView()->selectSection(AppSection::settings);
    if (auto* settings = qobject_cast<SettingsView*>(window.rootView()->currentScreen());
        settings && settings->settingsForm()) {
        DecimalField* tax = settings->settingsForm()->salesTaxRow()->field();
        tax->setFocus();
        tax->selectAll();
        tax->insert(QStringLiteral("-8.25"));
        QApplication::processEvents();
        settings->findChild<QScrollArea*>(QStringLiteral("settingsScrollArea"))->ensureWidgetVisible(tax, 0, 160);
        if (!save(QStringLiteral("23-business-settings-refusal")))
            return 1;
        tax->clearFocus();
    }

    // The delete question as the system dialogs ask it.
    const auto question = SystemConfirmationDialogs::confirmationBox(
        &window, QStringLiteral("Delete this customer?"),
        QStringLiteral("Orders will keep their order numbers, but this customer record will be removed."),
        QStringLiteral("Delete Customer"));
    question->show();
    if (!saveSheet(question.get(), QStringLiteral("06-customers-delete-question")))
        return 1;
    question->close();

    // The windows of the store's long tasks: the keep of the owner's work after another
    // program replaced the store, halfway through, the close waiting for another
    // program's read of the store, and a start waiting for a backup being copied in.
    {
        const QString storePath = studio.environment().store.path();
        auto keep = StoreTaskWindow::forKeep(storePath, storePath + QStringLiteral(".kept-2026-12-15-1432"));
        keep->showKeepProgress({StoreContext::LongTask::Kind::keeping, StoreContext::LongTask::Step::writing, 614400,
                                1346012, QString(), storePath});
        keep->showQuitWaitsForKeep();
        keep->show();
        if (!saveSheet(keep.get(), QStringLiteral("41-store-keep-progress")))
            return 1;
        keep.reset();
        auto closing = StoreTaskWindow::forCloseBesideReader(storePath);
        closing->show();
        if (!saveSheet(closing.get(), QStringLiteral("41-store-closing-beside-reader")))
            return 1;
        closing.reset();
        auto copying = StoreTaskWindow::forCopyInProgress(storePath);
        copying->showCopyProgress({StoreContext::LongTask::Kind::waitingForCopy, StoreContext::LongTask::Step::waiting,
                                   118489088, 267079680, QString(), storePath});
        copying->show();
        if (!saveSheet(copying.get(), QStringLiteral("41-store-waiting-for-copy")))
            return 1;
    }

    // The design outputs: an SVG, its proofs and its hand-off folder.
    const QStringList designFiles = GalleryDesignOutputs::write(QDir(output).filePath(QStringLiteral("design")));
    if (designFiles.isEmpty())
        return 1;
    for (const QString& path : designFiles)
        out << path << '\n';

    // The inventory screen with a material selected, its sheets, and a refused reservation.
    window.rootView()->selectSection(AppSection::inventory);
    auto* inventory = qobject_cast<InventoryView*>(window.rootView()->currentScreen());
    InventoryMaterial* mugs = inventory->filteredMaterials().at(0);
    inventory->selectMaterial(mugs->id());
    if (!save(QStringLiteral("19-inventory-selected")))
        return 1;
    inventory->openEditor(mugs);
    if (!saveSheet(inventory->editorSheet(), QStringLiteral("19-inventory-edit-sheet")))
        return 1;
    inventory->editorSheet()->reject();
    inventory->requestAdjustment(InventoryAdjustmentMode::restock);
    if (!saveSheet(inventory->adjustmentSheet(), QStringLiteral("19-inventory-restock-sheet")))
        return 1;
    inventory->adjustmentSheet()->reject();
    inventory->requestAdjustment(InventoryAdjustmentMode::reserve);
    inventory->adjustmentSheet()->quantityField()->setValue(Decimal(100));
    inventory->adjustmentSheet()->apply(); // more than is available: the sheet shows why
    if (!saveSheet(inventory->adjustmentSheet(), QStringLiteral("19-inventory-reserve-refused")))
        return 1;
    inventory->adjustmentSheet()->reject();
    // A restock takes the boxes off the watch list and reports in the status line.
    for (InventoryMaterial* material : inventory->materials()) {
        if (material->name() == QLatin1String("Kraft Gift Boxes"))
            inventory->selectMaterial(material->id());
    }
    inventory->requestAdjustment(InventoryAdjustmentMode::restock);
    inventory->adjustmentSheet()->quantityField()->setValue(Decimal(50));
    inventory->adjustmentSheet()->apply();
    if (!save(QStringLiteral("19-inventory-restocked")))
        return 1;

    // The designer with a small sign: a panel, a title, an oval, a line and a hidden
    // text, the title selected in the inspector; the SVG check follows.
    window.rootView()->selectSection(AppSection::designer);
    auto* designer = qobject_cast<DesignerView*>(window.rootView()->currentScreen());
    designer->setDesignName(QStringLiteral("Welcome Sign"));
    designer->addElement(DesignElementKind::rectangle);
    designer->addElement(DesignElementKind::ellipse);
    designer->addElement(DesignElementKind::line);
    designer->addElement(DesignElementKind::text);
    designer->addElement(DesignElementKind::text);
    designer->inspector()->visibleToggle()->click();
    designer->moveSelected(true);
    designer->selectElement(designer->state().elements.last().id);
    designer->inspector()->lockedToggle()->click();
    if (!save(QStringLiteral("09-designer-selected")))
        return 1;
    if (designer->isRightPaneBelowCanvas()) {
        // A narrow window: the inspector and the check below the canvas, scrolled to.
        QApplication::processEvents();
        QScrollBar* bar = designer->paneScrollArea()->verticalScrollBar();
        bar->setValue(designer->rightPaneContent()->mapTo(designer->paneScrollArea()->widget(), QPoint()).y());
        if (!save(QStringLiteral("09-designer-selected-inspector")))
            return 1;
        bar->setValue(bar->maximum());
        if (!save(QStringLiteral("09-designer-selected-end")))
            return 1;
        bar->setValue(0);
    }
    // The panel's X refusing a number too large to keep, then another layer chosen:
    // the panel stays chosen, its X keeps the text with its message, and the status
    // line says nothing changed.
    designer->selectElement(designer->state().elements.first().id);
    DecimalField* x = designer->inspector()->xField();
    x->setFocus();
    x->selectAll();
    x->insert(QStringLiteral("123456789012345678901234567890123"));
    designer->selectElement(designer->state().elements.last().id);
    QApplication::processEvents();
    if (designer->isRightPaneBelowCanvas()) {
        QScrollBar* bar = designer->paneScrollArea()->verticalScrollBar();
        bar->setValue(designer->rightPaneContent()->mapTo(designer->paneScrollArea()->widget(), QPoint()).y());
    }
    if (!save(QStringLiteral("09-designer-refused-x")))
        return 1;

    // The templates screen with a few templates, and the template editor sheet.
    if (!GalleryTemplates::shoot(window, studio.environment().store, save, saveSheet))
        return 1;

    // The order editor sheet, new and with two lines, and the pricing calculator panel.
    if (!GalleryOrderEditor::shoot(studio.environment().store, &window, variant.minimum || !variant.scale.isEmpty(),
                                   saveSheet))
        return 1;

    // The orders screen: an order selected in the table, then the production board.
    window.rootView()->selectSection(AppSection::orders);
    auto* orders = qobject_cast<OrdersView*>(window.rootView()->currentScreen());
    orders->selectOrders({orders->filteredOrders().at(1)->id()});
    if (!save(QStringLiteral("20-orders-table-selected")))
        return 1;
    orders->setPresentationMode(OrdersPresentationMode::board);
    if (!save(QStringLiteral("20-orders-board")))
        return 1;

    // The prompt library with the starters saved.
    if (!GalleryPromptLibrary::shootSavedTemplates(window, save))
        return 1;

    // Ideas of several statuses, one with concepts.
    if (!GalleryIdeas::shoot(window, studio.environment().store, save))
        return 1;

    // The reports page over a range of the fixture's orders.
    if (!GalleryReports::shoot(window, save))
        return 1;

    // The proofs and production screen with proofs made, sent and answered.
    if (!GalleryProofs::shoot(window, save))
        return 1;

    // The AI project builder after a prompt and after a build.
    if (!GalleryAIBuilder::shoot(window, save))
        return 1;

    // The materials and deals screen over a small catalogue, its tabs and its sheets.
    if (!GalleryDeals::shoot(window, studio.environment().store, save, saveSheet))
        return 1;

    // The dashboard over half a year of orders.
    if (!GalleryDashboard::shootMonthsOfOrders(window, studio.environment().store, save))
        return 1;

    // The commercial planning pages after some entries, the launch center also narrow.
    if (!GalleryCommercial::shoot(window, save))
        return 1;

    // The template library before and after it is installed.
    if (!GalleryTemplateLibrary::shoot(window, studio.environment().store, save))
        return 1;

    // The template library's detail pane on its own, at about the width of its column.
    if (!GalleryTemplateDetail::shoot(studio.environment(), variant.minimum || !variant.scale.isEmpty() ? 500 : 640,
                                      saveSheet))
        return 1;

    // Suppliers (also of an empty store), the SVG guide, the marketing studio and the
    // training topics.
    if (!GalleryStudioPages::shoot(window, studio.environment(), save, saveSheet))
        return 1;

    // The studio tools page once the library is installed.
    if (!GalleryStudioTools::shootInstalled(window, save))
        return 1;

    out.flush();
    std::fprintf(stderr, "%d screenshots written to %s\n", written, qPrintable(output));
    if (variant.given() || sizeGiven)
        return 0;
    const bool variants = renderVariant(output, QStringLiteral("minimum"), {QStringLiteral("--minimum")})
        && renderVariant(output, QStringLiteral("scale-2"), {QStringLiteral("--scale"), QStringLiteral("2")})
        && renderVariant(output, QStringLiteral("dark"), {QStringLiteral("--dark")});
    return variants ? 0 : 1;
}
