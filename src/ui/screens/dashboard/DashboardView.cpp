/*
 * Builds the dashboard page and keeps it in step with the store's figures. The constructor lays
 * out cards and panels once; after that refresh() takes a summary and showSummary() hands each
 * part to a show method, which compares it with what m_shown holds and replaces a panel's body
 * only when it differs. placeBody() builds a body at once while the page is hidden, and otherwise
 * queues it so that placeNextBody() builds one per turn of the event loop. Finished charts outlive
 * the page: the destructor puts them on the shelf, and showCharts() takes back those whose key
 * still matches.
 */
#include "ui/screens/dashboard/DashboardView.h"

#include "core/LocalizedNumbers.h"
#include "models/BusinessSettings.h"
#include "models/InventoryMaterial.h"
#include "models/Order.h"
#include "models/Product.h"
#include "services/dashboard/DashboardFigures.h"
#include "store/StoreContext.h"
#include "ui/AppSection.h"
#include "ui/RootView.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/components/AdaptiveGridLayout.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FormControls.h"
#include "ui/components/InfoRow.h"
#include "ui/components/Materials.h"
#include "ui/components/MetricCard.h"
#include "ui/components/PageHeader.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/orders/OrdersView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <QLocale>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <utility>
#include <cmath>

namespace {

constexpr int chartHeight = 260;
constexpr int panelGap = 16;
constexpr int cardGap = 12;

// A column of widgets with no margins, as a panel's body.
QWidget* column(const QList<QWidget*>& items, int spacing)
{
    // The body starts without a parent, and adding the items to its layout makes them its
    // children, so the caller only has to place or delete the returned widget.
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* item : items)
        layout->addWidget(item);
    return body;
}

QWidget* chartEmptyState()
{
    auto* empty = new EmptyStateView(QStringLiteral("No chart data yet"),
                                     QStringLiteral("Charts will fill in after orders are added."),
                                     QStringLiteral("chart.bar"));
    // The same height as a chart, so a panel does not jump when its first figures arrive.
    empty->setFixedHeight(chartHeight);
    return empty;
}

bool hasNonZeroAmount(const QList<DashboardChartValue>& values)
{
    // An empty list and a list of zeros both count as no data. A negative amount is not zero, so a
    // single month with a loss is enough to draw the chart.
    return std::any_of(values.cbegin(), values.cend(), [](const DashboardChartValue& v) { return !v.amount.isZero(); });
}

// One bar per value in the series' order, every bar in `color`; the axes read in the
// palette's secondary text colour on the panel's own material.
// The chart draws its axis labels as rich text and cuts a line that is wider than its
// bar: a label of several words gets a centred line per word, so "Realtor Closing
// Gifts" stays readable under a narrow bar.
QString axisLabel(const QString& text)
{
    // Escaping has to come before the spaces are replaced, or the line breaks would be escaped too
    // and shown as text. "Mugs & Cups" becomes "Mugs<br>&amp;<br>Cups", three lines with the
    // ampersand readable.
    return QStringLiteral("<p align=\"center\">") + text.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("<br>"))
        + QStringLiteral("</p>");
}

// The value axis over `low` to `high`: the round range and steps the chart framework
// chooses, each step labelled as the studio writes whole numbers in the locale
// ("1.500.000.000.000" in German), where the framework would print the bare digits.
QCategoryAxis* valueAxis(double low, double high)
{
    // A throwaway axis that never joins a chart: it only lends its rounding, and its range and
    // tick count are read back below.
    QValueAxis nice;
    nice.setRange(low, high);
    nice.applyNiceNumbers();
    auto* axis = new QCategoryAxis;
    axis->setRange(nice.min(), nice.max());
    // The first category starts at the bottom of the range, which lies below zero when there are
    // losses.
    axis->setStartValue(nice.min());
    // Labels normally sit in the middle of a category. Placed on the value they stand at each
    // category's upper end, so the categories act as tick marks.
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Ticks enclose one step fewer than their number, and at least one step keeps the division
    // below from dividing by zero. A range of 0 to 40 with 5 ticks has 4 steps; the loop runs from
    // 0 to 4 inclusive and labels 0, 10, 20, 30 and 40.
    const int steps = std::max(1, nice.tickCount() - 1);
    for (int step = 0; step <= steps; ++step) {
        const double value = nice.min() + (nice.max() - nice.min()) * step / steps;
        axis->append(localizedNumberText(Decimal::fromDouble(value).rounded(0, Decimal::RoundingMode::plain)), value);
    }
    return axis;
}

QWidget* barChart(const QString& title, const QList<DashboardChartValue>& values, const QColor& color,
                  const QPalette& palette)
{
    // Ownership passes upwards as the parts are joined: the series takes the set, the chart takes
    // the series and both axes, and the view takes the chart. Deleting the returned view therefore
    // frees everything.
    auto* set = new QBarSet(title);
    set->setColor(color);
    set->setBorderColor(color);
    QStringList categories;
    // Both ends start at zero, so the bars' baseline is always in range: amounts of 300 and 500
    // give 0 to 500, and -200 and 500 give -200 to 500.
    double low = 0;
    double high = 0;
    QStringList spoken;
    for (const DashboardChartValue& value : values) {
        const double amount = value.amount.doubleValue();
        set->append(amount);
        categories.append(axisLabel(value.label));
        low = std::min(low, amount);
        high = std::max(high, amount);
        // Screen readers get the plain label; the marked-up one made for the axis would be read
        // out with its tags.
        spoken.append(QStringLiteral("Month: %1, %2: %3").arg(value.label, title, value.amount.svgNumber()));
    }
    auto* series = new QBarSeries;
    series->append(set);
    series->setBarWidth(0.6);

    auto* chart = new QChart;
    chart->addSeries(series);
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setBackgroundRoundness(0);
    chart->setAnimationOptions(QChart::NoAnimation);

    const QColor labelColor = secondaryTextColor(palette);
    QColor gridColor = palette.color(QPalette::WindowText);
    gridColor.setAlphaF(0.12f);
    const QFont labelFont = studioFont(TextStyle::caption);

    auto* xAxis = new QBarCategoryAxis;
    xAxis->append(categories);
    xAxis->setLabelsColor(labelColor);
    xAxis->setLabelsFont(labelFont);
    xAxis->setGridLineVisible(false);
    xAxis->setLinePenColor(gridColor);
    // An axis has to be added to the chart before the series can be attached to it, and the series
    // must already be in the chart. The value axis below follows the same order.
    chart->addAxis(xAxis, Qt::AlignBottom);
    series->attachAxis(xAxis);

    // The two ends are equal only when both are still 0. The range 0 to 1 then gives the axis some
    // height to divide.
    auto* yAxis = valueAxis(low, high > low ? high : low + 1);
    yAxis->setLabelsColor(labelColor);
    yAxis->setLabelsFont(labelFont);
    yAxis->setGridLineColor(gridColor);
    yAxis->setLineVisible(false);
    chart->addAxis(yAxis, Qt::AlignLeft);
    series->attachAxis(yAxis);

    auto* view = new QChartView(chart);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    view->setBackgroundBrush(Qt::NoBrush);
    // The view, its viewport and the chart each have a background of their own. All of them have
    // to be off for the panel's material to show through.
    view->viewport()->setAutoFillBackground(false);
    view->setAutoFillBackground(false);
    view->setFocusPolicy(Qt::NoFocus);
    view->setFixedHeight(chartHeight);
    // This minimum counts towards the panel's own, and so towards the width at which a row of
    // panels starts to stack.
    view->setMinimumWidth(160);
    view->setAccessibleName(title);
    view->setAccessibleDescription(spoken.join(QStringLiteral("; ")));
    return view;
}

QWidget* infoRows(const QList<DashboardChartValue>& values, const std::function<QString(const Decimal&)>& text)
{
    // The caller picks how amounts read: order counts pass plainNumber, product profits pass
    // currency.
    QList<QWidget*> rows;
    for (const DashboardChartValue& value : values)
        rows.append(new InfoRow(value.label, text(value.amount)));
    return column(rows, 12);
}

QString plainNumber(const Decimal& value) { return value.svgNumber(); }
QString currency(const Decimal& value) { return value.currencyString(); }

QWidget* subheading(const QString& text)
{
    return plainLabel(text, studioFont(TextStyle::callout, QFont::DemiBold));
}

// A goal line: the target symbol and the text beside it, wrapping when narrow.
QWidget* goalLine(const QString& text, const QPalette& palette)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* symbol = new QLabel;
    // The symbol is as high as one line of the text, so beside a wrapped text it matches the first
    // line only; the top alignment below keeps it there.
    const int side = QFontMetrics(studioFont(TextStyle::callout)).height();
    symbol->setPixmap(symbolPixmap(QStringLiteral("target"), side, studioColor(StudioColor::blue, palette),
                                   row->devicePixelRatioF()));
    symbol->setFixedSize(side, side);
    QLabel* label = wrappingLabel(text, studioFont(TextStyle::callout), false);
    layout->addWidget(symbol, 0, Qt::AlignTop);
    layout->addWidget(label, 1);
    row->setAccessibleName(text);
    return row;
}

QWidget* goalBlock(const QString& title, double progress)
{
    auto* bar = new QProgressBar;
    bar->setRange(0, 1000);
    // The bar counts in thousandths and rounds, while the label beside it cuts to whole percent. A
    // progress of 0.4567 sets the bar to 457 and the label to 45.
    bar->setValue(int(std::lround(progress * 1000)));
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    bar->setAccessibleName(title);
    return column({new InfoRow(title, DashboardView::wholePercentage(progress)), bar}, 8);
}

} // namespace

// ---------------------------------------------------------------------------
// DashboardPanel

DashboardPanel::DashboardPanel(const QString& title, int spacing, QWidget* parent)
    : QWidget(parent)
    , m_title(plainLabel(title, studioFont(TextStyle::headline)))
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(spacing);
    m_column->addWidget(m_title);
    // The stretch stays last and takes up spare height, so title and body keep to the top.
    // setBody() relies on this order of title, body, stretch.
    m_column->addStretch(1);
    setAccessibleName(title);
}

QString DashboardPanel::title() const { return m_title->text(); }

void DashboardPanel::setBody(QWidget* body)
{
    // Deletion waits until control is back in the event loop, and taking a widget out of a layout
    // does not hide it. Without hide() the old body could be drawn together with the new one until
    // then.
    if (m_body) {
        m_column->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = body;
    // Index 1 lies between the title and the stretch. The insertion also makes the panel the
    // body's parent, which is how a chart leaves the shelf's holder.
    m_column->insertWidget(1, body);
    // Shown with the panel, and at once when the panel already is.
    body->show();
}

QWidget* DashboardPanel::takeBody()
{
    // The panel forgets the body, so a later setBody() will not delete it. The body is still the
    // panel's child, though: the caller must give it another parent before the panel is destroyed.
    // Returns null when there is no body.
    QWidget* body = std::exchange(m_body, nullptr);
    if (body)
        m_column->removeWidget(body);
    return body;
}

void DashboardPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintThinMaterial(painter, rect(), palette(), 8);
}

// ---------------------------------------------------------------------------
// DashboardPanelRow

namespace {

int minimumWidthOf(const QWidget* panel)
{
    // A widget that sets no minimum reports a hint of -1; the 0 keeps that from shortening the
    // row's sum.
    return std::max({panel->minimumWidth(), panel->minimumSizeHint().width(), 0});
}

} // namespace

DashboardPanelRow::DashboardPanelRow(const QList<QWidget*>& panels, QWidget* parent)
    : QWidget(parent)
    , m_panels(panels)
    , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(panelGap);
    // Equal stretch shares the width evenly, and the top alignment lets each panel keep its own
    // height beside a taller neighbour.
    for (QWidget* panel : panels)
        m_layout->addWidget(panel, 1, Qt::AlignTop);
}

int DashboardPanelRow::sideBySideWidth() const
{
    // There is one gap fewer than there are panels. Three panels with minimums of 200, 180 and 240
    // need 2 * 16 + 620 = 652.
    int width = panelGap * int(m_panels.size() - 1);
    for (const QWidget* panel : m_panels)
        width += minimumWidthOf(panel);
    return width;
}

void DashboardPanelRow::fitWidth(int width)
{
    // The row stacks only below the needed width: with 652 needed, 652 still stands side by side
    // and 651 stacks.
    const auto direction = width < sideBySideWidth() ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // Resizes come in quick succession while a window is dragged. Only the one that crosses the
    // limit touches the layout.
    if (m_layout->direction() == direction)
        return;
    m_layout->setDirection(direction);
    // Alignment follows direction: side by side the panels line up at the top, and stacked each
    // one fills the cell it is given.
    for (QWidget* panel : m_panels)
        m_layout->setAlignment(panel, direction == QBoxLayout::LeftToRight ? Qt::AlignTop : Qt::Alignment());
}

// ---------------------------------------------------------------------------
// DashboardView

struct DashboardView::Shown {
    // What each panel was last given. An empty optional means nothing has been given yet, which
    // differs from an empty list: the first comparison always fails, so a panel without data still
    // gets its empty state.
    std::optional<QList<DashboardChartValue>> revenueByMonth;
    std::optional<QList<DashboardChartValue>> profitByMonth;
    std::optional<QList<DashboardChartValue>> revenueByCategory;
    std::optional<QList<DashboardChartValue>> statuses;
    // Only whether this is set matters. Changes are found by comparing the rows below, since a
    // material can change its name or quantity while its pointer stays the same.
    std::optional<QList<InventoryMaterial*>> lowStock;
    QList<std::pair<QString, QString>> lowStockRows;
    // The revenue progress, the profit progress and the activity lines, in that order.
    std::optional<std::tuple<double, double, QStringList>> goals;
    // The most profitable products first, then the least profitable.
    std::optional<std::pair<QList<DashboardChartValue>, QList<DashboardChartValue>>> productProfit;
};

namespace {

// What a chart shows: its bars, their colour and the colours of its axes.
QString chartKey(const QList<DashboardChartValue>& values, const QColor& bars, const QPalette& palette)
{
    // The axis writes its figures in the locale's form.
    QStringList parts{bars.name(QColor::HexArgb), secondaryTextColor(palette).name(QColor::HexArgb),
                      palette.color(QPalette::WindowText).name(QColor::HexArgb), QLocale().name()};
    // Labels and amounts go in by position, so a changed label, amount or order gives another key
    // and the shelf hands nothing back. The title is not part of the key because the shelf already
    // files charts by title.
    for (const DashboardChartValue& value : values)
        parts.append(value.label + QLatin1Char('=') + value.amount.svgNumber());
    return parts.join(QLatin1Char('\n'));
}

// "Checking the store…" over the cards while the store's file is checked whole: the
// figures stay at "…" until it has passed and the records have been read, and the
// owner learns why they take longer than usual. Words only: a moving bar here would
// cost the window a long pause for its first frame just after the page first shows.
QWidget* buildStoreCheckNotice(const QString& reason)
{
    auto* notice = new QWidget;
    notice->setObjectName(QStringLiteral("dashboardStoreCheck"));
    auto* title = new QLabel(QStringLiteral("Checking the store…"));
    title->setObjectName(QStringLiteral("storeCheckTitle"));
    title->setFont(studioFont(TextStyle::headline));
    // With a reason the sentence ends in "saved, since" and the reason; without one the clause
    // drops out and the full stop follows "saved" directly.
    const QString because = reason.isEmpty() ? QString() : QStringLiteral(", since %1").arg(reason);
    auto* message = new WrappedTextLabel(
        QStringLiteral("Every page, record and index is checked before anything is saved%1. The figures follow as "
                       "soon as the check has passed.")
            .arg(because));
    message->setFont(studioFont(TextStyle::callout));
    makeSecondary(message);
    notice->setAccessibleName(title->text() + QStringLiteral(" ") + message->text());

    auto* texts = new QVBoxLayout(notice);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(title);
    texts->addWidget(message);
    return notice;
}

} // namespace

// This body runs before QWidget's destructor deletes the children, so the panels and their charts
// still exist here. The shelf belongs to the environment, which must outlive the page.
DashboardView::~DashboardView()
{
    // Charts go back to the shelf for the next build of the page.
    for (DashboardPanel* panel : {m_revenueByMonth, m_profitByMonth, m_revenueByCategory}) {
        // Empty states fail the cast and go with their panel. A chart carries its key as a
        // property, so one that is out of date can be kept too: take() compares the key and leaves
        // it on the shelf.
        if (qobject_cast<QChartView*>(panel->body()))
            m_charts.put(panel->title(), panel->takeBody());
    }
}

// The order matters. Cards and panels come before refresh(), which writes into them, and the event
// filter goes in only once m_scroll is set, because eventFilter() uses it unchecked.
DashboardView::DashboardView(StudioEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_charts(environment.dashboardCharts)
    , m_store(environment.store)
    , m_figures(DashboardFigures::of(environment.store))
    , m_shown(std::make_unique<Shown>())
{
    m_newOrder = symbolButton(QStringLiteral("New Order"), QStringLiteral("plus"), QStringLiteral("newOrderButton"));
    makeProminent(m_newOrder, QStringLiteral("plus"));
    m_newOrder->setToolTip(QStringLiteral("Create a new customer order."));
    connect(m_newOrder, &QPushButton::clicked, this, &DashboardView::startNewOrder);
    auto* newShortcut = new QShortcut(QKeySequence::New, this);
    // Works wherever the focus is in the page's window, not just inside the page.
    newShortcut->setContext(Qt::WindowShortcut);
    connect(newShortcut, &QShortcut::activated, this, &DashboardView::startNewOrder);

    m_header = new PageHeader(
        QStringLiteral("Thistlemarch Pro"),
        QStringLiteral("The complete business system on this computer for turning personalized-product ideas into profitable, "
                       "production-ready orders."),
        m_newOrder);

    struct CardSpec {
        const char* title;
        const char* symbol;
        StudioColor tint;
    };
    // The order is shared with the values in showSummary(), which are matched to the cards by
    // position. A card added, moved or removed here needs the same change there.
    const CardSpec cardSpecs[] = {
        {"Sales Today", "dollarsign.circle", StudioColor::teal},
        {"Sales This Week", "calendar.badge.clock", StudioColor::cyan},
        {"Sales This Month", "calendar", StudioColor::blue},
        {"Gross Profit This Month", "chart.line.uptrend.xyaxis", StudioColor::green},
        {"Gross Margin", "percent", StudioColor::mint},
        {"Average Order Value", "equal.circle", StudioColor::purple},
        {"Outstanding Balances", "creditcard", StudioColor::pink},
        {"Business Health", "gauge.with.dots.needle.bottom.50percent", StudioColor::orange},
        {"Due Today", "clock", StudioColor::orange},
        {"Due This Week", "calendar.badge.clock", StudioColor::orange},
        {"Awaiting Approval", "person.crop.circle.badge.questionmark", StudioColor::pink},
        {"In Production", "hammer", StudioColor::indigo},
    };
    auto* cards = new QWidget;
    cards->setObjectName(QStringLiteral("dashboardMetricGrid"));
    int widestCard = 0;
    QList<MetricCard*> built;
    for (const CardSpec& spec : cardSpecs) {
        auto* card = new MetricCard(QString::fromUtf8(spec.title), QStringLiteral("0"),
                                    QString::fromLatin1(spec.symbol), studioColor(spec.tint, palette()));
        widestCard = std::max(widestCard, card->minimumSizeHint().width());
        built.append(card);
    }
    // Four to a row where they fit at the width of the longest title, fewer on a narrow page.
    m_metricGrid = new AdaptiveGridLayout(widestCard, cardGap, cards);
    m_metricGrid->setMaximumColumnCount(4);
    for (MetricCard* card : built)
        m_metricGrid->addWidget(card);
    m_cards = built;

    // Panel titles double as the names under which charts are shelved. Each chart panel needs a
    // title of its own, since putting a chart on the shelf deletes the one kept under the same
    // title.
    m_revenueByMonth = new DashboardPanel(QStringLiteral("Revenue by Month"), 12);
    m_profitByMonth = new DashboardPanel(QStringLiteral("Profit by Month"), 12);
    m_revenueByCategory = new DashboardPanel(QStringLiteral("Revenue by Category"), 12);
    m_productProfit = new DashboardPanel(QStringLiteral("Product Profitability"), 12);
    m_status = new DashboardPanel(QStringLiteral("Orders by Status"), 12);
    m_lowStock = new DashboardPanel(QStringLiteral("Low-Stock Materials"), 12);
    m_goal = new DashboardPanel(QStringLiteral("Monthly Goal Plan"), 16);
    m_rows = {new DashboardPanelRow({m_revenueByMonth, m_profitByMonth}),
              new DashboardPanelRow({m_revenueByCategory, m_productProfit}),
              new DashboardPanelRow({m_status, m_lowStock, m_goal})};

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("dashboardContent"));
    auto* blocks = new QVBoxLayout(content);
    blocks->setContentsMargins(24, 24, 24, 24);
    blocks->setSpacing(20);
    blocks->addWidget(m_header);
    // The notice exists only when a check is running while the page is built. It is hidden by the
    // signal and not removed, so the layout simply closes the gap.
    if (m_store.isChecking()) {
        m_storeCheck = buildStoreCheckNotice(m_store.openingCheck().reason);
        blocks->addWidget(m_storeCheck);
        connect(&m_store, &StoreContext::fullCheckPassed, m_storeCheck, &QWidget::hide);
    }
    blocks->addWidget(cards);
    for (DashboardPanelRow* row : m_rows)
        blocks->addWidget(row);
    blocks->addStretch(1);

    // The figures announce a change once per turn, whatever records changed in it.
    connect(&m_figures, &DashboardFigures::changed, this, &DashboardView::refresh);
    // The panels get their bodies before anything measures the page: the scroll area
    // measures its content as it takes it, and sizes kept from a page without bodies
    // would show the panels squeezed in the first frame, set right only turns later.
    refresh();

    m_scroll = pageScrollArea(content, QStringLiteral("dashboardScrollArea"));
    // A scroll bar that came and went with the content's height would change the viewport's width,
    // and with it whether the rows stand side by side or stacked.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The rows choose side by side or stacked by the width the page offers them.
    m_scroll->viewport()->installEventFilter(this);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_scroll);
}

DashboardSummary DashboardView::summary() const
{
    // The moment is read once, when the lambda is made, and returned on every call. Otherwise two
    // figures read around midnight could belong to different days.
    DashboardSummary result = m_figures.summary();
    // One moment for everything the page shows at once.
    result.now = [moment = m_figures.now()] { return moment; };
    return result;
}

MetricCard* DashboardView::metricCard(const QString& title) const
{
    // Titles must match exactly; an unknown one gives null.
    for (MetricCard* card : m_cards) {
        if (card->title() == title)
            return card;
    }
    return nullptr;
}

QString DashboardView::wholePercentage(double progress)
{
    // The fraction is cut off, not rounded: 0.999 reads as 99, so a goal just short of its target
    // does not look reached.
    return localizedPercentText(Decimal(int(progress * 100)));
}

void DashboardView::refresh()
{
    // The first window opens before the store has read its orders: the page shows at
    // once and fills in when the background reading hands them over and they are
    // counted, rather than holding the window back while thousands of orders are read.
    m_waiting = !m_figures.isReady();
    // Only the cards change while waiting. The panels keep the bodies they have, none at first,
    // until a change in the figures calls this again.
    if (m_waiting) {
        for (MetricCard* card : m_cards)
            card->setValue(QStringLiteral("…"));
        return;
    }
    showSummary(summary());
}

void DashboardView::showSummary(const DashboardSummary& s)
{
    // One text per card, in the order of cardSpecs.
    const QString values[] = {
        s.salesToday().currencyString(),
        s.salesThisWeek().currencyString(),
        s.salesThisMonth().currencyString(),
        s.grossProfitThisMonth().currencyString(),
        localizedShortPercentText(s.grossMarginThisMonth()),
        s.averageOrderValue().currencyString(),
        s.outstandingBalances().currencyString(),
        QString::number(s.businessHealthScore()),
        QString::number(s.ordersDueToday()),
        QString::number(s.ordersDueThisWeek()),
        QString::number(s.ordersAwaitingApproval()),
        QString::number(s.ordersInProduction()),
    };
    // The cards set the bound, so there must be at least as many values as cards. A card whose
    // text is unchanged is left alone.
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        if (m_cards[i]->value() != values[i])
            m_cards[i]->setValue(values[i]);
    }
    showCharts(s);
    showStatus(s.ordersByStatus());
    showLowStock(s.lowStockMaterials());
    showGoals(s.revenueGoalProgress(), s.profitGoalProgress(), s.goalActivitySummary());
    showProductProfit(s.mostProfitableProducts(), s.leastProfitableProducts());
    // Covers the bodies placed directly while the page is hidden; queued ones ask again as each is
    // placed.
    refitPage();
}

// The constructor's own refresh() gets here before the scroll area exists, hence the check. The
// request is posted, so it is handled after the current changes are complete, and the event queue
// deletes it.
void DashboardView::refitPage()
{
    // The page's height follows its width; a change made while the page was hidden (or
    // one that only changed a panel's height) reaches the scroll area through this.
    if (m_scroll)
        QCoreApplication::postEvent(m_scroll, new QEvent(QEvent::LayoutRequest));
}

void DashboardView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refitPage();
}

void DashboardView::showCharts(const DashboardSummary& s)
{
    // Handles one chart panel: compare, remember, then place either the empty state or a chart.
    const auto show = [&](DashboardPanel* panel, std::optional<QList<DashboardChartValue>>& shown,
                          const QList<DashboardChartValue>& values, StudioColor color) {
        if (shown == values)
            return;
        // Remembered before the body exists, because building may wait in the queue. Another
        // refresh with the same values then does not ask for it twice.
        shown = values;
        if (!hasNonZeroAmount(values)) {
            placeBody(panel, chartEmptyState);
            return;
        }
        // The builder may run in a later turn, when the summary is gone, so it holds copies of the
        // values and the bar colour.
        placeBody(panel, [this, panel, values, bars = studioColor(color, palette())] {
            // The shelf is asked first, and only a miss pays for building a chart. The key is
            // stored on the new chart so that a later page can recognise it.
            const QString key = chartKey(values, bars, palette());
            if (QWidget* kept = m_charts.take(panel->title(), key))
                return kept;
            QWidget* chart = barChart(panel->title(), values, bars, palette());
            chart->setProperty(DashboardChartShelf::keyProperty, key);
            return chart;
        });
    };
    show(m_revenueByMonth, m_shown->revenueByMonth, s.revenueByMonth(), StudioColor::teal);
    show(m_profitByMonth, m_shown->profitByMonth, s.profitByMonth(), StudioColor::green);
    show(m_revenueByCategory, m_shown->revenueByCategory, s.revenueByCategory(), StudioColor::indigo);
}

void DashboardView::placeBody(DashboardPanel* panel, std::function<QWidget*()> build)
{
    // While hidden, as during construction, the body is built on the spot so the first frame is
    // complete. On a visible page building waits, so that several charts do not block the window
    // in one go.
    if (!isVisible()) {
        panel->setBody(build());
        return;
    }
    // A panel already waiting keeps its place but gets the newer builder, so values overtaken
    // before their turn are never built.
    for (auto& [waiting, older] : m_pendingBodies) {
        if (waiting == panel) {
            older = std::move(build);
            return;
        }
    }
    m_pendingBodies.append({panel, std::move(build)});
    // A length of 1 means the queue was empty and nothing is scheduled; otherwise a run is already
    // under way. With three panels the first call starts the timer, the other two only append, and
    // placeNextBody() schedules itself twice more. The timer is bound to the page and does not
    // fire once the page is destroyed.
    if (m_pendingBodies.size() == 1)
        QTimer::singleShot(0, this, &DashboardView::placeNextBody);
}

void DashboardView::placeNextBody()
{
    if (m_pendingBodies.isEmpty())
        return;
    // Taken off the queue before building, so the entry is gone whatever the builder does.
    const auto [panel, build] = m_pendingBodies.takeFirst();
    panel->setBody(build());
    refitPage();
    // A fresh timer instead of a loop lets input and painting run between two bodies.
    if (!m_pendingBodies.isEmpty())
        QTimer::singleShot(0, this, &DashboardView::placeNextBody);
}

void DashboardView::showStatus(const QList<DashboardChartValue>& statuses)
{
    if (m_shown->statuses == statuses)
        return;
    m_shown->statuses = statuses;
    placeBody(m_status, [statuses]() -> QWidget* {
        // Only an empty list gives the empty state; statuses that are all at zero are still
        // listed.
        if (statuses.isEmpty()) {
            return new EmptyStateView(QStringLiteral("No active orders"),
                                      QStringLiteral("Order counts will appear here after orders are added."),
                                      QStringLiteral("tray"));
        }
        return infoRows(statuses, plainNumber);
    });
}

void DashboardView::showLowStock(const QList<InventoryMaterial*>& materials)
{
    // Rows by the material's name and available quantity, the first five of the list.
    QList<std::pair<QString, QString>> rows;
    // Just these five are compared below, so a change further down the list does not rebuild the
    // panel.
    for (qsizetype i = 0; i < std::min<qsizetype>(materials.size(), 5); ++i)
        rows.append({materials[i]->name(), materials[i]->quantityAvailable().svgNumber()});
    // Both tests are needed. The remembered rows start out empty, so with nothing low on stock
    // they would match at once and the "Stock looks clear" state would never be placed.
    if (m_shown->lowStock && m_shown->lowStockRows == rows)
        return;
    m_shown->lowStock = materials;
    m_shown->lowStockRows = rows;
    // The builder holds the finished texts and no material pointers, so it does not depend on the
    // materials still existing when its turn comes.
    placeBody(m_lowStock, [rows]() -> QWidget* {
        if (rows.isEmpty()) {
            return new EmptyStateView(
                QStringLiteral("Stock looks clear"),
                QStringLiteral("Low-stock warnings will appear when inventory is below its reorder point."),
                QStringLiteral("checkmark.circle"));
        }
        QList<QWidget*> rowWidgets;
        for (const auto& [name, quantity] : rows)
            rowWidgets.append(new InfoRow(name, quantity));
        return column(rowWidgets, 12);
    });
}

void DashboardView::showGoals(double revenue, double profit, const QStringList& lines)
{
    auto goals = std::make_tuple(revenue, profit, lines);
    // Progress is compared exactly, so a change too small to alter the percentage still rebuilds
    // the panel.
    if (m_shown->goals == goals)
        return;
    m_shown->goals = goals;
    placeBody(m_goal, [this, revenue, profit, lines] {
        QList<QWidget*> items{goalBlock(QStringLiteral("Revenue Goal"), revenue),
                              goalBlock(QStringLiteral("Profit Goal"), profit)};
        for (const QString& line : lines)
            items.append(goalLine(line, palette()));
        return column(items, 16);
    });
}

void DashboardView::showProductProfit(const QList<DashboardChartValue>& most, const QList<DashboardChartValue>& least)
{
    auto rows = std::make_pair(most, least);
    if (m_shown->productProfit == rows)
        return;
    m_shown->productProfit = rows;
    placeBody(m_productProfit, [most, least]() -> QWidget* {
        // The first list alone decides on the empty state; the second is shown as it comes.
        if (most.isEmpty()) {
            return new EmptyStateView(
                QStringLiteral("No product profit yet"),
                QStringLiteral("Profitability appears after orders with line-item costs are added."),
                QStringLiteral("chart.line.uptrend.xyaxis"));
        }
        return column({subheading(QStringLiteral("Most Profitable")), infoRows(most, currency), divider(),
                       subheading(QStringLiteral("Least Profitable")), infoRows(least, currency)},
                      12);
    });
}

void DashboardView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Clearing what was shown makes every comparison fail, so all panels are rebuilt. Charts in
    // the old colours do not come back from the shelf, since the colours are part of their key.
    if (event->type() == QEvent::PaletteChange) {
        // The charts and the goal symbols are drawn in the palette's colours.
        *m_shown = Shown();
        refresh();
    }
}

bool DashboardView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        // The rows lie inside the content's margins, so these come off first: a viewport of 900
        // with 24 on each side leaves 852 for the rows.
        const QMargins margins = m_scroll->widget()->layout()->contentsMargins();
        const int width = m_scroll->viewport()->width() - margins.left() - margins.right();
        for (DashboardPanelRow* row : m_rows)
            row->fitWidth(width);
    }
    // The resize is passed on, not consumed, so the viewport still handles it.
    return QWidget::eventFilter(watched, event);
}

void DashboardView::startNewOrder()
{
    RootView* root = nullptr;
    // Climbs from the parent to the nearest RootView. A page placed outside one has no sections to
    // switch, and the button then does nothing.
    for (QWidget* widget = parentWidget(); widget && !root; widget = widget->parentWidget())
        root = qobject_cast<RootView*>(widget);
    if (!root)
        return;
    // This screen goes once the orders section is chosen; nothing of it is used from here
    // on. The editor opens over the orders screen when it is there, which may be only
    // once the orders have been read.
    root->selectSection(AppSection::orders, [](QWidget* screen) {
        // The callback captures nothing, because this page may be gone when it runs. It opens the
        // editor only if the screen it receives is the orders screen and its own button is
        // enabled.
        if (auto* orders = qobject_cast<OrdersView*>(screen)) {
            if (orders->newOrderButton()->isEnabled())
                orders->openEditor(nullptr);
        }
    });
}
