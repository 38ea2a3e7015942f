// Every section, the order editor and the settings page where the layout is tightest:
// the window at its minimum size, and the same with an application font 1.25 times the
// usual size (qt6ct and the desktops' text-size settings give such fonts). CTest runs
// these tests once more at QT_SCALE_FACTOR=2, where font metrics round differently and
// the offscreen screen is only a few hundred points wide.
//
// The checks walk the widget tree, so a new screen is checked without being named:
// - a label or field the owner can see is at least as tall as its text needs (a wrapped
//   label as tall as its lines at its width);
// - no two visible siblings overlap, and none reaches outside its parent;
// - a row of a list is as tall as its content, and an identifying column of a table (the
//   order number, a name) shows its text whole;
// - the window opens inside the screen's available area.

#include "GalleryFixture.h"

#include "models/Order.h"
#include "models/templatelibrary/CraftTemplate.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"
#include "ui/AppSection.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/StudioEnvironment.h"
#include "ui/components/FittingLabel.h"
#include "ui/components/LineLimitedLabel.h"
#include "ui/screens/orders/OrderEditorView.h"
#include "ui/screens/orders/OrdersView.h"
#include "ui/screens/templatelibrary/TemplateDetailView.h"
#include "ui/screens/templatelibrary/TemplateLibraryView.h"

#include "support/StoreFixture.h"
#include "support/TemplateLibraryFixture.h"
#include "support/TestPlatform.h"

#include <QAbstractButton>
#include <QToolButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitterHandle>
#include <QStackedWidget>
#include <QTableView>
#include <QTextEdit>

namespace {

// Where a widget is, for a reader of the failure: its named ancestors and itself.
QString pathOf(const QWidget* widget, const QWidget* root)
{
    QStringList parts;
    for (const QWidget* w = widget; w && w != root; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            parts.prepend(w->objectName());
    }
    QString own = QString::fromLatin1(widget->metaObject()->className());
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        own += QStringLiteral(" \"") + label->text().left(40) + u'"';
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        own += QStringLiteral(" \"") + button->text() + u'"';
    parts.append(own);
    return parts.join(QStringLiteral(" > "));
}

QString sizeText(int shown, int needed)
{
    return QStringLiteral(" is %1 high, its text needs %2").arg(shown).arg(needed);
}

bool shown(const QWidget* widget, const QWidget* root)
{
    return widget->isVisibleTo(root) && !widget->isWindow() && widget->width() > 0 && widget->height() > 0;
}

// The height a text widget needs at its width; none for a widget that shows no text.
std::optional<int> neededHeight(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->text().isEmpty())
            return std::nullopt;
        return label->wordWrap() ? label->heightForWidth(label->width()) : label->minimumSizeHint().height();
    }
    if (const auto* limited = dynamic_cast<const LineLimitedLabel*>(widget))
        return limited->text().isEmpty() ? std::nullopt : std::optional(limited->heightForWidth(limited->width()));
    if (const auto* fitting = dynamic_cast<const FittingLabel*>(widget))
        return fitting->text().isEmpty() ? std::nullopt : std::optional(fitting->minimumSizeHint().height());
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QAbstractSpinBox*>(widget))
        return widget->minimumSizeHint().height();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        // An icon-only tool button (a field's own calendar button) shows no text.
        const auto* tool = qobject_cast<const QToolButton*>(widget);
        if (button->text().isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
            return std::nullopt;
        return button->minimumSizeHint().height();
    }
    return std::nullopt;
}

// A line edit inside a spin box or an editable picker is sized by its owner.
bool sizedByOwner(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    return parent && (qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent));
}

void checkTextHeights(const QWidget* root, QStringList& faults)
{
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (!shown(widget, root) || sizedByOwner(widget))
            continue;
        if (const std::optional<int> needed = neededHeight(widget); needed && widget->height() < *needed)
            faults.append(pathOf(widget, root) + sizeText(widget->height(), *needed));
        // A text box shows at least one whole line.
        int line = 0;
        const QWidget* viewport = nullptr;
        if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) {
            line = edit->fontMetrics().lineSpacing() + int(2 * edit->document()->documentMargin());
            viewport = edit->viewport();
        } else if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) {
            line = rich->fontMetrics().lineSpacing() + int(2 * rich->document()->documentMargin());
            viewport = rich->viewport();
        }
        if (viewport && viewport->height() < line)
            faults.append(pathOf(widget, root) + QStringLiteral(" shows ") + sizeText(viewport->height(), line));
    }
}

// Overlap by design, each for its own reason.
bool overlapsByDesign(const QWidget* widget)
{
    // The focus ring is drawn around the control that has the focus, over its edges.
    if (qobject_cast<const QFocusFrame*>(widget))
        return true;
    // A thin splitter handle reaches over the edges of the panes beside it, so that it
    // is easy to grab.
    if (qobject_cast<const QSplitterHandle*>(widget))
        return true;
    // A stack shows one page at a time; the pages it holds share its whole area.
    if (qobject_cast<const QStackedWidget*>(widget->parentWidget()))
        return true;
    return false;
}

void checkOverlaps(const QWidget* root, QStringList& faults)
{
    QList<const QWidget*> parents{root};
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (shown(widget, root))
            parents.append(widget);
    }
    for (const QWidget* parent : parents) {
        // The content of a scrolling area is larger than the area by design.
        const auto* scrollArea = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        const bool scrolls = scrollArea && scrollArea->viewport() == parent;
        QList<const QWidget*> children;
        for (const QObject* object : parent->children()) {
            const auto* child = qobject_cast<const QWidget*>(object);
            if (child && shown(child, root) && !overlapsByDesign(child))
                children.append(child);
        }
        for (qsizetype i = 0; i < children.size(); ++i) {
            const QRect a = children.at(i)->geometry();
            if (!scrolls && !parent->rect().contains(a))
                faults.append(pathOf(children.at(i), root) + QStringLiteral(" reaches outside ") + pathOf(parent, root));
            for (qsizetype j = i + 1; j < children.size(); ++j) {
                if (a.intersects(children.at(j)->geometry()))
                    faults.append(pathOf(children.at(i), root) + QStringLiteral(" overlaps ")
                                  + pathOf(children.at(j), root));
            }
        }
    }
}

// The columns whose text tells one row from another.
bool identifies(const QString& header)
{
    static const QStringList titles{QStringLiteral("Order"), QStringLiteral("Customer"), QStringLiteral("Name")};
    return titles.contains(header);
}

void checkRows(const QWidget* root, QStringList& faults)
{
    constexpr int rowsLooked = 60;
    for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
        if (!shown(view, root) || !view->model() || qobject_cast<QHeaderView*>(view))
            continue;
        const QAbstractItemModel& model = *view->model();
        const int rows = std::min(model.rowCount(view->rootIndex()), rowsLooked);
        auto* table = qobject_cast<QTableView*>(view);
        const int columns = table ? model.columnCount(view->rootIndex()) : 1;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                if (table && table->isColumnHidden(column))
                    continue;
                const QModelIndex index = model.index(row, column, view->rootIndex());
                const QRect rect = view->visualRect(index);
                if (!rect.isValid())
                    continue;
                const QSize needed = view->sizeHintForIndex(index);
                const QString where = pathOf(view, root) + QStringLiteral(" row %1").arg(row);
                if (rect.height() < needed.height())
                    faults.append(where + sizeText(rect.height(), needed.height()));
                if (table && identifies(model.headerData(column, Qt::Horizontal).toString())
                    && table->columnWidth(column) < needed.width())
                    faults.append(where + QStringLiteral(" column \"%1\" is %2 wide and cuts \"%3\", which needs %4")
                                              .arg(model.headerData(column, Qt::Horizontal).toString())
                                              .arg(table->columnWidth(column))
                                              .arg(index.data().toString())
                                              .arg(needed.width()));
            }
        }
    }
}

QStringList layoutFaults(const QWidget* root, const QString& where)
{
    QStringList faults;
    checkTextHeights(root, faults);
    checkOverlaps(root, faults);
    checkRows(root, faults);
    for (QString& fault : faults)
        fault.prepend(where + QStringLiteral(": "));
    return faults;
}

// The application font scaled for the life of the object.
class ScaledApplicationFont {
public:
    explicit ScaledApplicationFont(qreal factor)
        : m_saved(QApplication::font())
    {
        QFont font = m_saved;
        if (font.pixelSize() > 0)
            font.setPixelSize(int(std::lround(font.pixelSize() * factor)));
        else
            font.setPointSizeF(font.pointSizeF() * factor);
        QApplication::setFont(font);
    }
    ~ScaledApplicationFont() { QApplication::setFont(m_saved); }

private:
    QFont m_saved;
};

class ScreenLayoutTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
        GalleryFixture::fill(*store);
        // A few library masters, the first with its detailed template.
        auto masters = fixedSeeder().generateMasterRecords();
        for (std::size_t i = 0; i < 6 && i < masters.size(); ++i)
            store->insert(std::move(masters.at(i)));
        store->insert(firstDetailedTemplate());
        ASSERT_TRUE(store->save());
    }

    static void settle()
    {
        for (int pass = 0; pass < 6; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
    }

    static QString condition()
    {
        const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
        return ratio > 1 ? QStringLiteral(" at scale %1").arg(ratio) : QString();
    }

    // The template library with the first master's template in its pane, and two
    // customized copies of it listed there, the newer one shown.
    static void showCustomizedCopies(QWidget* screen)
    {
        auto* library = qobject_cast<TemplateLibraryView*>(screen);
        ASSERT_NE(library, nullptr);
        library->selectMaster(library->masterRecords().front()->id());
        settle();
        TemplateDetailView* detail = library->detailView();
        ASSERT_NE(detail, nullptr);
        ASSERT_NE(detail->detailedTemplate(), nullptr);
        if (detail->customizedCopies().isEmpty()) {
            library->customize(*detail->detailedTemplate());
            library->customize(*detail->detailedTemplate());
            settle();
            detail = library->detailView();
        }
        detail->showCopy(detail->customizedCopies().front());
        settle();
    }

    // Walks every section in a window at its minimum size, then the order editor over
    // an order with a line of an inactive product; the faults found, one line each.
    QStringList walk()
    {
        QStringList faults;
        // The first window fits the screen, whatever the window's minimum.
        {
            MainWindow* opened = MainWindow::openWindow(*environment);
            const std::unique_ptr<MainWindow> owner(opened);
            settle();
            const QRect available = opened->screen()->availableGeometry();
            if (!available.contains(opened->frameGeometry()))
                faults.append(QStringLiteral("The window opens at %1,%2 %3x%4, outside the available %5x%6")
                                  .arg(opened->frameGeometry().x())
                                  .arg(opened->frameGeometry().y())
                                  .arg(opened->frameGeometry().width())
                                  .arg(opened->frameGeometry().height())
                                  .arg(available.width())
                                  .arg(available.height()));
        }

        MainWindow window(*environment);
        window.resize(window.layoutMinimumSize());
        window.show();
        settle();
        RootView& root = *window.rootView();
        for (AppSection section : allCases<AppSection>()) {
            root.selectSection(section);
            settle();
            if (section == AppSection::templateLibrary)
                showCustomizedCopies(root.currentScreen());
            faults += layoutFaults(&root, title(section));
        }

        root.selectSection(AppSection::orders);
        settle();
        auto* orders = qobject_cast<OrdersView*>(root.currentScreen());
        CustomerOrder* withInactiveProduct = nullptr;
        for (CustomerOrder* order : orders->orders()) {
            for (const OrderLineItem* line : order->lineItems()) {
                if (line->product() && !line->product()->isActive())
                    withInactiveProduct = order;
            }
        }
        if (!withInactiveProduct) {
            ADD_FAILURE() << "The fixture has no order with an inactive product";
            return faults;
        }
        orders->openEditor(withInactiveProduct);
        settle();
        OrderEditorView* editor = orders->editorSheet();
        faults += layoutFaults(editor, QStringLiteral("Edit Order"));
        editor->reject();
        settle();
        return faults;
    }

    TestPlatform platform;
    std::unique_ptr<StudioEnvironment> environment;
};

} // namespace

TEST_F(ScreenLayoutTest, EveryScreenHoldsAtTheWindowsMinimumSize)
{
    const QStringList faults = walk();
    EXPECT_TRUE(faults.isEmpty()) << condition().toStdString() << "\n" << faults.join(u'\n').toStdString();
}

TEST_F(ScreenLayoutTest, EveryScreenHoldsWithALargerApplicationFont)
{
    const ScaledApplicationFont larger(1.25);
    const QStringList faults = walk();
    EXPECT_TRUE(faults.isEmpty()) << condition().toStdString() << "\n" << faults.join(u'\n').toStdString();
}
