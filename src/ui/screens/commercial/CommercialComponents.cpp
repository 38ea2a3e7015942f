/*
 * Supplies the building blocks of the commercial pages: a grid of plan figures, a list panel,
 * number fields tied to a variable, and the scrolling page frame. The grid and the panel are
 * updated in place: new values replace only the texts that differ, and showNotWorkedOut puts in a
 * placeholder that the next update overwrites. A bound field writes into the caller's variable and
 * then runs the caller's callback. A page calls commercialPageColumn first and fills the column it
 * returns; letKeyboardScroll adjusts a page framed that way.
 */
#include "ui/screens/commercial/CommercialComponents.h"

#include "core/CalculatedAmounts.h"
#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/components/AdaptiveGridLayout.h"
#include "ui/components/DecimalField.h"
#include "ui/components/FormControls.h"
#include "ui/components/FormRefusals.h"
#include "ui/components/MetricCard.h"
#include "ui/components/PageHeader.h"
#include "ui/components/TextLabels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

struct CardSpec {
    const char* title;
    const char* symbol;
    StudioColor tint;
};

// Paired by position with the texts from cardValues: the third entry, "Weekly Orders", takes the
// third text, requiredWeeklyOrders. A card added or moved here needs the same change there.
constexpr CardSpec cardSpecs[] = {
    {"Revenue Gap", "target", StudioColor::blue},
    {"Monthly Orders", "tray.full", StudioColor::green},
    {"Weekly Orders", "calendar", StudioColor::indigo},
    {"Required Leads", "person.2", StudioColor::purple},
};

// Must give one text for each entry of cardSpecs; with fewer, the at(i) lookups in the constructor
// and in setPlan would run out of range.
QStringList cardValues(const BusinessGrowthPlan& plan)
{
    // Counts as plain digits, never grouped.
    return {shownAmountText(plan.revenueGap), QString::number(plan.requiredMonthlyOrders),
            plan.requiredWeeklyOrders.svgNumber(), QString::number(plan.requiredLeads)};
}

constexpr int symbolSize = 16;

QWidget* checkedLine(const QString& text, const QPalette& palette)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* symbol = new QLabel;
    // CommercialListPanel finds the symbol and the text of a row again by these object names, so a
    // renamed one must change there too.
    symbol->setObjectName(QStringLiteral("checkSymbol"));
    symbol->setPixmap(symbolPixmap(QStringLiteral("checkmark.circle"), symbolSize, palette.color(QPalette::WindowText),
                                   row->devicePixelRatioF()));
    // The fixed size keeps the texts of all rows starting at the same edge.
    symbol->setFixedSize(symbolSize, symbolSize);
    QLabel* label = wrappingLabel(text, studioFont(TextStyle::body), false);
    label->setObjectName(QStringLiteral("itemText"));
    line->addWidget(symbol, 0, Qt::AlignTop);
    line->addWidget(label, 1);
    return row;
}

} // namespace

CommercialMetricGrid::CommercialMetricGrid(const BusinessGrowthPlan& plan, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("commercialMetricGrid"));
    m_grid = new AdaptiveGridLayout(minimumColumnWidth, spacing, this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setItemsFillRowHeight(true);
    const QStringList values = cardValues(plan);
    for (std::size_t i = 0; i < std::size(cardSpecs); ++i) {
        const CardSpec& spec = cardSpecs[i];
        auto* card = new MetricCard(QString::fromLatin1(spec.title), values.at(qsizetype(i)),
                                    QString::fromLatin1(spec.symbol), studioColor(spec.tint, palette()));
        m_grid->addWidget(card);
        m_cards.append(card);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void CommercialMetricGrid::setPlan(const BusinessGrowthPlan& plan)
{
    const QStringList values = cardValues(plan);
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        // Compared with the text on the card, not with an earlier plan, so a placeholder left by
        // showNotWorkedOut is replaced too.
        if (m_cards.at(i)->value() != values.at(i))
            m_cards.at(i)->setValue(values.at(i));
    }
}

void CommercialMetricGrid::showNotWorkedOut()
{
    for (MetricCard* card : std::as_const(m_cards))
        card->setValue(FormRefusals::notWorkedOut());
}

MetricCard* CommercialMetricGrid::card(const QString& title) const
{
    return widgetWithText(m_cards, &MetricCard::title, title);
}

CommercialListPanel::CommercialListPanel(const QString& title, const QStringList& items, QWidget* parent)
    : ThinMaterialPanel(8, parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(10);
    m_title = plainLabel(title, studioFont(TextStyle::headline));
    m_title->setObjectName(QStringLiteral("listTitle"));
    m_column->addWidget(m_title);
    // As tall as its lines need at its width: neither a layout alignment nor a Maximum
    // policy, which would both hold it at the height it asks for unwrapped and cut off
    // the lines a narrow panel wraps. Its callers keep it at the top of the space.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Comes last because the rows are added to m_column, below the title.
    setItems(items);
}

QString CommercialListPanel::title() const { return m_title->text(); }

void CommercialListPanel::setItems(const QStringList& items)
{
    // Repeated refreshes with the same lines end here, so no label is touched and nothing is laid
    // out again.
    if (items == m_items && m_rows.size() == items.size())
        return;
    m_items = items;
    // Surplus rows go from the end, and deleting a widget also takes it out of the layout. Going
    // from five items to one deletes four rows and reuses the first.
    while (m_rows.size() > items.size())
        delete m_rows.takeLast();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i < m_rows.size()) {
            auto* label = m_rows.at(i)->findChild<QLabel*>(QStringLiteral("itemText"));
            if (label->text() != items.at(i))
                label->setText(items.at(i));
            // The row may be the one whose check mark showNotWorkedOut hid, so a reused row always
            // gets it back.
            m_rows.at(i)->findChild<QLabel*>(QStringLiteral("checkSymbol"))->show();
        } else {
            // Reached only when i equals m_rows.size(), so appending keeps row i showing item i.
            QWidget* row = checkedLine(items.at(i), palette());
            m_column->addWidget(row);
            m_rows.append(row);
        }
    }
}

void CommercialListPanel::showNotWorkedOut()
{
    // Leaves exactly one row, which makes first() below valid. The placeholder also becomes
    // m_items, so the next real list differs from it and is set in full.
    setItems({FormRefusals::notWorkedOut()});
    // No check mark: nothing here is to be done.
    m_rows.first()->findChild<QLabel*>(QStringLiteral("checkSymbol"))->hide();
}

// The labels belong to their rows: a later, shorter list deletes the surplus ones, so the pointers
// should not be kept across setItems.
QList<QLabel*> CommercialListPanel::itemLabels() const
{
    QList<QLabel*> labels;
    for (QWidget* row : m_rows)
        labels.append(row->findChild<QLabel*>(QStringLiteral("itemText")));
    return labels;
}

namespace {

// The handler holds the cell by reference, so the cell must stay alive and in place for as long as
// the field can report edits.
DecimalField* bindingField(Decimal& cell, DecimalField::Format format, const QString& objectName, QObject* context,
                           std::function<void()> edited)
{
    DecimalField* field = decimalField(cell, format, objectName);
    field->whenEdited(context, [&cell, edited = std::move(edited)](const Decimal& value) {
        // Written before the callback runs, since the callback reads the new value from the cell.
        cell = value;
        edited();
    });
    return field;
}

} // namespace

// Differs from amountBinding only in the format in which the field shows the number.
DecimalField* decimalBinding(Decimal& cell, const QString& objectName, QObject* context,
                             std::function<void()> edited)
{
    return bindingField(cell, DecimalField::Format::point, objectName, context, std::move(edited));
}

DecimalField* amountBinding(Decimal& cell, const QString& objectName, QObject* context,
                            std::function<void()> edited)
{
    return bindingField(cell, DecimalField::Format::shortAmount, objectName, context, std::move(edited));
}

// The page must not have a layout yet, as Qt does not replace an existing one. The column returned
// belongs to the scrolled content and already holds the header, so what the caller adds scrolls
// along with it.
QVBoxLayout* commercialPageColumn(QWidget* page, PageHeader* header, const QString& scrollName)
{
    auto* content = new QWidget;
    content->setObjectName(scrollName + QStringLiteral("Content"));
    QVBoxLayout* column = pageColumn(content);
    column->addWidget(header);
    QScrollArea* area = pageScrollArea(content, scrollName);
    // Tab goes from field to field (the area scrolls to each); the area itself is no stop.
    area->setFocusPolicy(Qt::NoFocus);
    auto* frame = new QVBoxLayout(page);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(area);
    return column;
}

void letKeyboardScroll(QWidget* page)
{
    constexpr int ringRoom = 3;
    // Looks only at the page's direct children, so a scroll area inside the content is not taken
    // by mistake. It is used without a null check, so commercialPageColumn must have framed the
    // page before.
    auto* area = page->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    area->setFocusPolicy(Qt::StrongFocus);
    page->layout()->setContentsMargins(ringRoom, ringRoom, ringRoom, ringRoom);
    // The content keeps its 24-point inset from the page's edges.
    QLayout* column = area->widget()->layout();
    // The page now adds 3 outside the area, so the content gives up 3 inside: 24 becomes 21, and
    // 21 + 3 is 24 again. Each call subtracts anew, so call this once for a page.
    column->setContentsMargins(column->contentsMargins() - QMargins(ringRoom, ringRoom, ringRoom, ringRoom));
}
