#include "ui/IdlePreparation.h"

#include "core/CalendarDates.h"
#include "core/Decimal.h"
#include "core/TextComparison.h"
#include "models/Customer.h"
#include "models/DesignTemplate.h"
#include "models/Product.h"
#include "models/templatelibrary/CraftTemplate.h"
#include "services/customers/CustomerSearchKeys.h"
#include "services/orders/OrderListing.h"
#include "services/orders/OrderSearchKeys.h"
#include "services/proofs/ProofWorkflow.h"
#include "services/reports/ReportOrderIndex.h"
#include "services/templatelibrary/TemplateDocumentReadAhead.h"
#include "store/FetchDescriptor.h"
#include "store/StoreContext.h"
#include "ui/StudioStyle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <memory>

namespace {

// Detailed template documents read per step: about 0.3 ms each.
constexpr qsizetype documentsPerStep = 12;

// Names per step: a step stays well within one frame.
constexpr qsizetype namesPerStep = 500;
// How long to wait before looking again whether the records have been read.
constexpr int recordsPollMilliseconds = 100;

// The characters screens show most: printable ASCII and a few signs of money and lists.
const QString& sampleText()
{
    static const QString sample = [] {
        QString text;
        for (char16_t c = u' '; c <= u'~'; ++c)
            text.append(QChar(c));
        return text + QStringLiteral("€£–—…·•×");
    }();
    return sample;
}

// Loads the font engine of `font`, shapes a line with it and draws it, as a label's
// first paint would: drawing puts the glyphs in the font's cache, at each of the
// quarter-pixel positions text lands on.
void prepareFont(const QFont& font)
{
    const QString& sample = sampleText();
    QFontMetrics metrics(font);
    metrics.boundingRect(sample);
    QTextLayout layout(sample, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QImage canvas(metrics.horizontalAdvance(sample) + 8, 4 * metrics.height() + 8,
                  QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setFont(font);
    qreal baseline = metrics.ascent() + 2;
    for (const qreal offset : {0.0, 0.25, 0.5, 0.75}) {
        painter.drawText(QPointF(2 + offset, baseline), sample);
        baseline += metrics.height();
    }
}

template <typename Record, typename MakeKeys>
void queueNameKeys(std::deque<std::function<bool()>>& steps, StoreContext& store, MakeKeys makeKeys)
{
    // Names are copied, so a record deleted before its step runs costs nothing.
    auto names = std::make_shared<QStringList>();
    steps.push_back([&store, names] {
        for (const Record* record : store.fetch<Record>())
            names->append(record->name());
        return true;
    });
    // One chunk of keys per run, until every name has its keys.
    steps.push_back([names, makeKeys] {
        const qsizetype count = std::min(namesPerStep, names->size());
        for (qsizetype i = 0; i < count; ++i)
            makeKeys(names->at(i));
        names->remove(0, count);
        return names->isEmpty();
    });
}

} // namespace

IdlePreparation::IdlePreparation(StoreContext& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    m_timer.setSingleShot(true);
    // Its lateness is how busy the loop is: a coarse timer's own slack must not count.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &IdlePreparation::runNextStep);
}

bool IdlePreparation::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        m_sinceInput.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void IdlePreparation::queueSteps()
{
    if (m_queued)
        return;
    m_queued = true;
    // First what the orders screens and the board would otherwise sort as they open (kept
    // with the store from then on, as what the reports and the proofs queue sort below),
    // a step per turn: on a large store the owner's first click on one of them would wait.
    m_steps.push_back([this] { return OrderListing::prepareOrdersByDueDate(m_store); });
    // The orders table's number column is as wide as the longest number, its amount
    // columns (and the proofs queue's rows) as the widest amount. The formatters
    // the lists write amounts and dates with take a few milliseconds to open, which the
    // first screen to show one would otherwise add to the frame it opens in.
    m_steps.push_back([this] {
        // Asked only so that they are counted now (a few milliseconds on the largest
        // stores) and kept, not when the orders screen opens.
        OrderListing::longestOrderNumber(m_store);
        OrderListing::widestAmountDigits(m_store);
        return true;
    });
    m_steps.push_back([] {
        Decimal().currencyString();
        CalendarDates::abbreviatedDate(QDate::currentDate());
        caseInsensitiveSortKey(QString());
        StoreSorting::textSortKey(QString());
        return true;
    });
    // Then what the reports and the proofs queue sort as they open.
    m_steps.push_back([this] { return ReportOrderIndex::of(m_store).prepareStep(); });
    m_steps.push_back([this] { return ProofListing::prepareListedOrders(m_store); });
    // Then what the orders search looks in, folded once, so the first keystroke does not.
    m_steps.push_back([this] { return OrderSearchKeys::of(m_store).prepareStep(); });
    m_steps.push_back([this] { return CustomerSearchKeys::of(m_store).prepareStep(); });
    for (TextStyle style : {TextStyle::largeTitle, TextStyle::title, TextStyle::title2, TextStyle::headline,
                            TextStyle::body, TextStyle::callout, TextStyle::caption, TextStyle::caption2}) {
        m_steps.push_back([style] {
            prepareFont(studioFont(style));
            prepareFont(studioFont(style, QFont::DemiBold));
            prepareFont(studioFont(style, QFont::Bold));
            return true;
        });
    }
    // The customers and products screens list names in the store's order and sort
    // them ignoring case; the templates screen lists them in the store's order only.
    const auto bothKeys = [](const QString& name) {
        caseInsensitiveSortKey(name);
        StoreSorting::textSortKey(name);
    };
    queueNameKeys<Customer>(m_steps, m_store, bothKeys);
    queueNameKeys<Product>(m_steps, m_store, bothKeys);
    queueNameKeys<DesignTemplate>(m_steps, m_store, [](const QString& name) { StoreSorting::textSortKey(name); });
    // The library's search and metrics take a few words and a margin from each detailed
    // template's document; reading the documents is the slow part, done here in slices.
    // Each slice takes the records as they are now, so one deleted meanwhile is skipped.
    auto nextTemplate = std::make_shared<qsizetype>(0);
    m_steps.push_back([this, nextTemplate] {
        const QList<CraftTemplate*> templates = m_store.fetch<CraftTemplate>();
        const qsizetype end = std::min(templates.size(), *nextTemplate + documentsPerStep);
        for (; *nextTemplate < end; ++*nextTemplate)
            readTemplateDocumentAhead(*templates[*nextTemplate]);
        return *nextTemplate >= templates.size();
    });
}

void IdlePreparation::start()
{
    queueSteps();
    if (!m_steps.empty() && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    schedule(0);
}

void IdlePreparation::schedule(int milliseconds)
{
    m_scheduledDelay = milliseconds;
    m_sinceScheduled.start();
    m_timer.start(milliseconds);
}

void IdlePreparation::runNextStep()
{
    if (m_steps.empty())
        return;
    if (!m_store.isFullyLoaded()) {
        // Reading the records here would hold the window; the worker thread is at it.
        schedule(recordsPollMilliseconds);
        return;
    }
    if (m_sinceInput.isValid() && m_sinceInput.elapsed() < quietAfterInputMilliseconds) {
        schedule(int(quietAfterInputMilliseconds - m_sinceInput.elapsed()));
        return;
    }
    const qint64 late = m_sinceScheduled.elapsed() - m_scheduledDelay;
    if (late > busyTurnMilliseconds) {
        // Other work ran in the turns between: a step now would lengthen the next of them.
        schedule(busyPauseMilliseconds);
        return;
    }
    if (m_scheduledDelay > 0) {
        // After a pause, a step only once a turn asked for comes at once.
        schedule(0);
        return;
    }
    if (m_steps.front()())
        m_steps.pop_front();
    if (m_steps.empty()) {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
        emit finished();
    } else {
        schedule(0);
    }
}

void IdlePreparation::runToCompletion()
{
    queueSteps();
    m_timer.stop();
    m_store.loadEverything();
    while (!m_steps.empty()) {
        if (m_steps.front()())
            m_steps.pop_front();
    }
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    emit finished();
}
