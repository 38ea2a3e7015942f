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
// - the texts a list's rows paint are whole: none shortened with an ellipsis, none
//   reaching out of its row or clipped;
// - an amount of money is shown whole wherever it is (a label, a table's cell, a painted
//   row): never cut to a shorter number, and given room enough that the mark of an
//   amount that does not fit is not needed; a field too narrow for its amount shows it
//   whole in its tooltip;
// - no two vertical scroll bars stand side by side;
// - a framed box is drawn whole, its frame not cut off by what holds it;
// - the window opens inside the screen's available area.

#include "GalleryFixture.h"

#include "models/DesignTemplate.h"
#include "models/InventoryMaterial.h"
#include "models/Product.h"
#include "models/Order.h"
#include "models/templatelibrary/CraftTemplate.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"
#include "ui/AppSection.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/StudioEnvironment.h"
#include "ui/components/AmountText.h"
#include "ui/components/FittingLabel.h"
#include "ui/components/LineLimitedLabel.h"
#include "ui/screens/orders/OrderEditorView.h"
#include "ui/screens/orders/OrdersView.h"
#include "ui/screens/reports/ReportsView.h"
#include "ui/screens/templatelibrary/TemplateDetailView.h"
#include "ui/screens/templatelibrary/TemplateLibraryView.h"

#include "support/LocaleSwitch.h"
#include "support/StoreFixture.h"
#include "support/TemplateLibraryFixture.h"
#include "support/TestPlatform.h"
#include "support/WholeFieldText.h"

#include <QAbstractButton>
#include <QToolButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPaintEngine>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QStackedWidget>
#include <QTableView>
#include <QTextEdit>

#include <typeinfo>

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

// A text that shows an amount of money: one with a currency sign in it.
bool showsMoney(const QString& text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Symbol_Currency)
            return true;
    }
    return false;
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
                if (table
                    && (identifies(model.headerData(column, Qt::Horizontal).toString())
                        || showsMoney(index.data().toString()))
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

// What a row painted: each run of text, where it went and the clip it was drawn under,
// in the view's coordinates.
struct PaintedText {
    QString text;
    QRectF box;
    std::optional<QRectF> clip;
};

// Draws nothing and keeps each text drawn through it.
class TextRecordingEngine : public QPaintEngine {
public:
    TextRecordingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& origin, const QTextItem& item) override
    {
        const QTransform transform = painter()->combinedTransform();
        const QRectF box(origin.x(), origin.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        PaintedText painted{item.text(), transform.mapRect(box), std::nullopt};
        if (painter()->hasClipping())
            painted.clip = transform.mapRect(painter()->clipBoundingRect());
        texts.append(painted);
    }
    Type type() const override { return User; }

    QList<PaintedText> texts;
};

// A device that measures as `like` does (its resolution), so the texts are laid out as
// on the screen, in the widget's own coordinates whatever the pixel ratio.
class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(const QWidget* like)
        : m_like(like)
    {
    }
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const QList<PaintedText>& texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        constexpr int side = 20000;
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return side;
        case PdmWidthMM:
            return int(side * 25.4 / m_like->logicalDpiX());
        case PdmHeightMM:
            return int(side * 25.4 / m_like->logicalDpiY());
        case PdmNumColors:
            return m_like->colorCount();
        case PdmDepth:
            return m_like->depth();
        case PdmDpiX:
            return m_like->logicalDpiX();
        case PdmDpiY:
            return m_like->logicalDpiY();
        case PdmPhysicalDpiX:
            return m_like->physicalDpiX();
        case PdmPhysicalDpiY:
            return m_like->physicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    const QWidget* m_like;
    mutable TextRecordingEngine m_engine;
};

// The style options a view gives its delegate.
struct ViewItemOptions : QAbstractItemView {
    using QAbstractItemView::initViewItemOption;
};

// Paints the first rows of every list (and every column a screen paints itself in a
// table) as the view would, and looks at each text drawn. A table may scroll sideways;
// a list may not.
void checkPaintedRows(const QWidget* root, QStringList& faults)
{
    constexpr int rowsLooked = 60;
    constexpr qreal slack = 0.5;
    for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
        if (!shown(view, root) || !view->model() || qobject_cast<QHeaderView*>(view))
            continue;
        const QAbstractItemModel& model = *view->model();
        const bool list = qobject_cast<QListView*>(view) != nullptr;
        const int rows = std::min(model.rowCount(view->rootIndex()), rowsLooked);
        const int columns = model.columnCount(view->rootIndex());
        const QRect viewport = view->viewport()->rect();
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const QModelIndex index = model.index(row, column, view->rootIndex());
                QAbstractItemDelegate* delegate = view->itemDelegateForIndex(index);
                if (!delegate || (!list && typeid(*delegate) == typeid(QStyledItemDelegate)))
                    continue;
                QStyleOptionViewItem option;
                (view->*(&ViewItemOptions::initViewItemOption))(&option);
                option.rect = view->visualRect(index);
                if (!option.rect.isValid())
                    continue;
                TextRecorder recorder(view->viewport());
                {
                    QPainter painter(&recorder);
                    delegate->paint(&painter, option, index);
                }
                const QRectF cell = QRectF(option.rect).adjusted(-slack, -slack, slack, slack);
                const QRectF across = QRectF(viewport).adjusted(-slack, 0, slack, 0);
                for (const PaintedText& painted : recorder.texts()) {
                    const QString where = pathOf(view, root) + QStringLiteral(" row %1 paints \"%2\"")
                                                                   .arg(row)
                                                                   .arg(painted.text);
                    if (painted.text.contains(QChar(0x2026)))
                        faults.append(where + QStringLiteral(", cut short"));
                    else if (painted.text == AmountText::mark())
                        faults.append(where + QStringLiteral(", an amount with no room"));
                    else if (!cell.contains(painted.box))
                        faults.append(where + QStringLiteral(" outside its row"));
                    else if (painted.clip
                             && !painted.clip->adjusted(-slack, -slack, slack, slack).contains(painted.box))
                        faults.append(where + QStringLiteral(", clipped"));
                    else if (list && (painted.box.left() < across.left() || painted.box.right() > across.right()))
                        faults.append(where + QStringLiteral(" beyond the view's edge"));
                }
            }
        }
    }
}

// Where a widget is within `window`, as far as it is not hidden by what holds it.
QRect visibleArea(const QWidget* widget, const QWidget* window)
{
    const QRect visible = widget->visibleRegion().boundingRect();
    return visible.isEmpty() ? QRect() : visible.translated(widget->mapTo(window, QPoint(0, 0)));
}

// The area a scroll bar scrolls (or the bar itself where it stands alone).
const QWidget* scrolledBy(const QScrollBar* bar)
{
    for (const QWidget* w = bar->parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(w))
            return w;
    }
    return bar;
}

// Two vertical scroll bars next to each other (a scrolling pane inside a scrolling
// window, both at their end) read as one thick bar, and the owner cannot tell which
// one scrolls what.
void checkScrollBars(const QWidget* window, QStringList& faults)
{
    QList<const QScrollBar*> bars;
    for (const QScrollBar* bar : window->findChildren<QScrollBar*>()) {
        if (bar->orientation() == Qt::Vertical && shown(bar, window) && !visibleArea(bar, window).isEmpty())
            bars.append(bar);
    }
    for (qsizetype i = 0; i < bars.size(); ++i) {
        const QRect a = visibleArea(bars.at(i), window);
        for (qsizetype j = i + 1; j < bars.size(); ++j) {
            const QRect b = visibleArea(bars.at(j), window);
            const bool level = a.top() <= b.bottom() && b.top() <= a.bottom();
            const int gap = std::max(a.left(), b.left()) - std::min(a.right(), b.right()) - 1;
            if (level && gap < std::min(a.width(), b.width()))
                faults.append(pathOf(scrolledBy(bars.at(i)), window) + QStringLiteral(" has its scroll bar beside that of ")
                              + pathOf(scrolledBy(bars.at(j)), window));
        }
    }
}

// Labels showing an amount of money show it whole: a line of text as wide as it is, a
// fitting label's text not shortened (shrunk, or the mark that it does not fit). A field
// too narrow for the amount it holds shows it whole in its tooltip.
void checkAmounts(const QWidget* root, QStringList& faults)
{
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (!shown(widget, root))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (showsMoney(label->text()) && label->width() < label->minimumSizeHint().width())
                faults.append(pathOf(widget, root)
                              + QStringLiteral(" is %1 wide and cuts the amount, which needs %2")
                                    .arg(label->width())
                                    .arg(label->minimumSizeHint().width()));
        } else if (const auto* fitting = dynamic_cast<const FittingLabel*>(widget)) {
            if (showsMoney(fitting->text()) && fitting->displayedText() != fitting->text())
                faults.append(pathOf(widget, root) + QStringLiteral(" cuts \"%1\" to \"%2\"")
                                                         .arg(fitting->text(), fitting->displayedText()));
        } else if (auto* field = qobject_cast<QLineEdit*>(const_cast<QWidget*>(widget))) {
            if (showsMoney(field->text()) && field->toolTip() != field->text() && !showsWholeText(field))
                faults.append(pathOf(widget, root)
                              + QStringLiteral(" is %1 wide, cuts \"%2\" and does not show it whole in its tooltip")
                                    .arg(field->width())
                                    .arg(field->text()));
        }
    }
}

QStringList layoutFaults(const QWidget* root, const QString& where)
{
    QStringList faults;
    checkTextHeights(root, faults);
    checkAmounts(root, faults);
    checkOverlaps(root, faults);
    checkRows(root, faults);
    checkPaintedRows(root, faults);
    for (QString& fault : faults)
        fault.prepend(where + QStringLiteral(": "));
    return faults;
}

// A box drawn with a frame (a text box, a group, a panel).
bool framed(const QWidget* widget)
{
    if (const auto* frame = qobject_cast<const QFrame*>(widget))
        return frame->frameShape() != QFrame::NoFrame && frame->frameWidth() > 0;
    return qobject_cast<const QGroupBox*>(widget) != nullptr;
}

// A framed box is drawn with all four edges of its frame: none of the widgets that hold
// it cuts an edge away (a scrolling area may scroll it partly out of sight, in the
// directions it scrolls), and nothing of its own is laid over its frame.
void checkFrames(const QWidget* window, QStringList& faults)
{
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (!shown(widget, window) || !framed(widget) || widget->visibleRegion().isEmpty())
            continue;
        QRect held = widget->rect();
        QString cutBy;
        // From a scrolling area up, what holds the box may cut it where the area scrolls.
        bool scrolledDown = false;
        bool scrolledAside = false;
        for (const QWidget* holder = widget->parentWidget(); holder && holder != window->parentWidget();
             holder = holder->parentWidget()) {
            QRect area(widget->mapFrom(holder, QPoint(0, 0)), holder->size());
            const auto* scrolling = qobject_cast<const QAbstractScrollArea*>(holder->parentWidget());
            if (scrolling && scrolling->viewport() == holder) {
                scrolledDown |= scrolling->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
                scrolledAside |= scrolling->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
            }
            if (scrolledDown) {
                area.setTop(held.top());
                area.setBottom(held.bottom());
            }
            if (scrolledAside) {
                area.setLeft(held.left());
                area.setRight(held.right());
            }
            if (!area.contains(held) && cutBy.isEmpty())
                cutBy = pathOf(holder, window);
            held &= area;
        }
        QStringList cut;
        if (held.top() > 0)
            cut.append(QStringLiteral("top"));
        if (held.left() > 0)
            cut.append(QStringLiteral("left"));
        if (held.right() < widget->width() - 1)
            cut.append(QStringLiteral("right"));
        if (held.bottom() < widget->height() - 1)
            cut.append(QStringLiteral("bottom"));
        if (const auto* frame = qobject_cast<const QFrame*>(widget)) {
            const int line = frame->frameWidth();
            const QRect inside = frame->rect().adjusted(line, line, -line, -line);
            for (const QObject* object : frame->children()) {
                const auto* child = qobject_cast<const QWidget*>(object);
                if (child && shown(child, window) && !inside.contains(child->geometry()))
                    cut.append(QStringLiteral("what %1 lays over").arg(pathOf(child, frame)));
            }
        }
        if (!cutBy.isEmpty())
            cutBy.prepend(QStringLiteral(", cut by "));
        if (!cut.isEmpty())
            faults.append(pathOf(widget, window) + QStringLiteral(" is drawn without the %1 of its frame")
                                                       .arg(cut.join(QStringLiteral(", ")))
                          + cutBy);
    }
}

// What is checked over a whole window, beyond the screen in it.
QStringList windowFaults(const QWidget* window, const QString& where)
{
    QStringList faults;
    checkScrollBars(window, faults);
    checkFrames(window, faults);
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

// Every amount of the store made the largest a money field takes, and the orders'
// totals the sums of their lines at that price: sums of such amounts.
void makeEveryAmountTheLargest(StoreContext& store)
{
    const Decimal largest = *Decimal::fromCanonicalText("999999999999.99");
    for (Product* product : store.fetch<Product>()) {
        product->setBlankProductCost(largest);
        product->setStandardMaterialCost(largest);
        product->setPackagingCost(largest);
        product->setOverheadAllowance(largest);
        product->setSuggestedRetailPrice(largest);
        product->setWholesalePrice(largest);
    }
    for (InventoryMaterial* material : store.fetch<InventoryMaterial>())
        material->setAverageUnitCost(largest);
    for (CustomerOrder* order : store.fetch<CustomerOrder>()) {
        Decimal total;
        for (OrderLineItem* line : order->lineItems()) {
            line->setUnitRetailPrice(largest);
            line->setUnitCost(largest);
            total += line->lineTotal();
        }
        order->setTotalSale(total);
        order->setTotalCost(total);
        order->setDepositAmount(Decimal(0));
        order->setExpectedGrossProfit(-total);
    }
}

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
        // Saved templates with tags beside the longest dates a row shows.
        const QDateTime made(QDate(2026, 9, 2), QTime(15, 0), Qt::UTC);
        const auto decimal = [](const char* text) { return *Decimal::fromCanonicalText(text); };
        store->insert(std::make_unique<DesignTemplate>(
            QUuid::createUuid(), QStringLiteral("Welcome to Our Forever"), TemplateCategory::weddingWelcomeSigns,
            QStringList{QStringLiteral("wedding"), QStringLiteral("gold foil"), QStringLiteral("easel")}, true, false,
            decimal("18"), decimal("24"), MeasurementUnit::inches, QList<DesignElementDTO>{}, made, made.addDays(104)));
        store->insert(std::make_unique<DesignTemplate>(
            QUuid::createUuid(), QStringLiteral("Closing Gift Cutting Board"), TemplateCategory::realtorClosingGifts,
            QStringList{QStringLiteral("realtor"), QStringLiteral("engrave")}, false, false, decimal("300"),
            decimal("200"), MeasurementUnit::millimeters, QList<DesignElementDTO>{}, made, made.addDays(25)));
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
            // Every screen itself, never the stand-in shown while orders are sorted (on a
            // busy machine even a few orders can take longer than the window waits).
            opened->rootView()->setPreparationMilliseconds(60'000);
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
            // A window fitted to a small screen scrolls as a whole, its screens' panes
            // inside it: their scroll bars must not meet.
            for (AppSection section : allCases<AppSection>()) {
                opened->rootView()->selectSection(section);
                settle();
                QStringList barFaults;
                checkScrollBars(opened, barFaults);
                for (const QString& fault : barFaults)
                    faults.append(title(section) + QStringLiteral(" in the fitted window: ") + fault);
            }
        }

        MainWindow window(*environment);
        window.rootView()->setPreparationMilliseconds(60'000);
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
            faults += windowFaults(&window, title(section));
            // Every report, each with texts of its own in the table.
            if (auto* reports = qobject_cast<ReportsView*>(root.currentScreen())) {
                for (ReportKind kind : allCases<ReportKind>()) {
                    reports->setSelectedReport(kind);
                    settle();
                    faults += layoutFaults(&root, title(section) + QStringLiteral(" (") + rawValue(kind) + u')');
                }
            }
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
        faults += windowFaults(editor, QStringLiteral("Edit Order"));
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

// The largest amount a field takes, and sums of such amounts, shown on every screen in
// two locales: each whole, or the mark that it does not fit, never a shorter number.
TEST_F(ScreenLayoutTest, EveryScreenShowsTheLargestAmountsWhole)
{
    makeEveryAmountTheLargest(*store);
    ASSERT_TRUE(store->save());
    const LocaleSwitch restore;
    for (const char* locale : {"en_US", "de_DE"}) {
        SCOPED_TRACE(locale);
        LocaleSwitch::set(locale);
        const QStringList faults = walk();
        EXPECT_TRUE(faults.isEmpty()) << condition().toStdString() << "\n" << faults.join(u'\n').toStdString();
    }
}

TEST_F(ScreenLayoutTest, EveryScreenHoldsWithALargerApplicationFont)
{
    const ScaledApplicationFont larger(1.25);
    const QStringList faults = walk();
    EXPECT_TRUE(faults.isEmpty()) << condition().toStdString() << "\n" << faults.join(u'\n').toStdString();
}
