/*
 * Shows the masters of the template library as a grid of cards or a list of rows, with an empty
 * state in their place when there is nothing to show. One model holds the records and finds each
 * one's detail through a callback; the two delegates read it directly and turn master and detail
 * into texts with the same facts helper. Switching the mode swaps the delegate and the view's
 * layout settings, never the model. Clicks and keys travel outward as signals carrying a record or
 * an id. Cards mark the master in focus through the model's highlight, rows through the view's own
 * selection.
 */
#include "ui/screens/templatelibrary/TemplateMasterList.h"

#include "ui/SymbolIcons.h"
#include "ui/components/AmountText.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/TextLabels.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString bullet = QStringLiteral(" \u2022 ");

// Raises the first character only and leaves the rest as it is, so "very high" becomes "Very
// high". The empty check returns an empty text unchanged.
QString capitalized(const QString& text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

// The text in at most `lines` lines of the rectangle's width, the last one cut with an
// ellipsis when the text goes on.
void drawWrapped(QPainter* painter, const QRect& rect, const QString& text, const QFont& font, const QColor& color,
                 int lines, Qt::LayoutDirection direction)
{
    QTextLayout layout(text, font);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    textOption.setTextDirection(direction);
    layout.setTextOption(textOption);
    // The layout breaks the lines, but the cut last line is elided and drawn outside it, so that
    // line needs metrics of the same font for its width and height.
    const QFontMetricsF metrics(font);
    painter->save();
    painter->setFont(font);
    painter->setPen(color);
    layout.beginLayout();
    qreal y = rect.top();
    for (int i = 0; i < lines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(rect.width());
        const bool last = i == lines - 1;
        // Only the last permitted line can be cut, and only when characters remain after it. With
        // two lines and a text that ends inside the second, this test fails and the line is drawn
        // normally. Otherwise everything from that line's start is elided as one string, since the
        // line alone holds no more than what fitted. The break leaves just the loop, so the layout
        // is still ended and the painter restored.
        if (last && line.textStart() + line.textLength() < text.size()) {
            const QString rest = metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, rect.width());
            painter->drawText(QRectF(rect.left(), y, rect.width(), metrics.height()),
                              int(Qt::AlignLeading | Qt::TextSingleLine), rest);
            break;
        }
        // Drawing a text line adds the line's own position to the given point; taking line.y() off
        // again leaves y as the only vertical offset.
        line.draw(painter, QPointF(rect.left(), y - line.y()));
        y += line.height();
    }
    layout.endLayout();
    painter->restore();
}

// A label at the left in the secondary colour and its value at the right, as InfoRow shows them.
void drawInfoRow(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect, const QString& label,
                 const QString& value, const QFont& font, const QColor& primary, const QColor& secondary)
{
    QFont valueFont = font;
    valueFont.setWeight(QFont::Medium);
    // Rounded up with a pixel to spare, so a fractional text width does not clip the label's last
    // letter, and never wider than the row.
    const int labelWidth = std::min(rect.width(), int(std::ceil(QFontMetricsF(font).horizontalAdvance(label))) + 1);
    painter->save();
    painter->setLayoutDirection(option.direction);
    painter->setFont(font);
    painter->setPen(secondary);
    painter->drawText(QRect(rect.left(), rect.top(), labelWidth, rect.height()),
                      int(Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine), label);
    // The value gets what the label leaves, less a gap of 8: in a row 200 wide with a label of 41
    // that is 151. A label that fills the row leaves 0, not a negative width.
    const int valueWidth = std::max(0, rect.width() - labelWidth - 8);
    painter->setFont(valueFont);
    painter->setPen(primary);
    // QRect::right() is the last pixel inside the rectangle, hence the +1 when a left edge is
    // worked out from it. Amounts go through AmountText instead of the plain ellipsis, because a
    // number that has lost its last digits reads as a different number.
    painter->drawText(QRect(rect.right() - valueWidth + 1, rect.top(), valueWidth, rect.height()),
                      int(Qt::AlignTrailing | Qt::AlignVCenter | Qt::TextSingleLine),
                      AmountText::showsAmount(value)
                          ? AmountText::wholeOrMark(value, QFontMetricsF(valueFont), valueWidth)
                          : QFontMetricsF(valueFont).elidedText(value, Qt::ElideRight, valueWidth));
    painter->restore();
}

// Describes the card's button for the style. The delegate's constructor measures with it and
// paint() draws with it, so the space reserved and the button drawn come from the same text and
// icon. A change of either here moves the card height along with it.
QStyleOptionButton openButtonOption(const QRect& rect, const QStyleOptionViewItem& option, bool hovered, bool pressed)
{
    QStyleOptionButton button;
    button.rect = rect;
    button.text = QStringLiteral("Open Template");
    button.icon = symbolIcon(QStringLiteral("arrow.right.circle"));
    button.iconSize = QSize(16, 16);
    button.palette = option.palette;
    button.direction = option.direction;
    button.fontMetrics = option.fontMetrics;
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    if (hovered)
        button.state |= QStyle::State_MouseOver;
    if (pressed)
        button.state |= QStyle::State_Sunken;
    if (option.state.testFlag(QStyle::State_Active))
        button.state |= QStyle::State_Active;
    return button;
}

// Where the mouse is over the view that paints `option`, if anywhere.
std::optional<QPoint> mouseIn(const QStyleOptionViewItem& option)
{
    // Asks for the cursor at the moment of painting instead of keeping a hover state, and answers
    // in viewport coordinates, the ones option.rect uses. A hover therefore shows or goes only
    // when the card is painted again, which the view's mouseMoveEvent sees to for the card under
    // the pointer.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (!view || !view->viewport()->underMouse())
        return std::nullopt;
    return view->viewport()->mapFromGlobal(QCursor::pos());
}

} // namespace

// ---------------------------------------------------------------------------
// TemplateMasterListModel

TemplateMasterListModel::TemplateMasterListModel(DetailOf detailOf, QObject* parent)
    : RecordListModel(parent)
    , m_detailOf(std::move(detailOf))
{
}

// Null has two meanings here: the row holds no record, or its master has no detail. The callback
// is asked only for a record that exists.
CraftTemplate* TemplateMasterListModel::detailAt(int row) const
{
    const TemplateMasterRecord* master = recordAt(row);
    return master ? m_detailOf(*master) : nullptr;
}

// Repaints at most two rows, the one losing the highlight and the one gaining it. The old row has
// to be looked up before the id is replaced. An id that is not listed gives -1 and no signal, but
// is still kept.
void TemplateMasterListModel::setHighlightedID(const std::optional<QUuid>& id)
{
    if (id == m_highlighted)
        return;
    const int before = m_highlighted ? rowOf(*m_highlighted) : -1;
    m_highlighted = id;
    const int after = id ? rowOf(*id) : -1;
    for (int row : {before, after}) {
        if (row >= 0)
            emit dataChanged(index(row), index(row));
    }
}

QVariant TemplateMasterListModel::data(const QModelIndex& index, int role) const
{
    // The list is flat, so an index below a parent has no data. The delegates do not come through
    // here for what they paint; they take the record and its detail from the model by row.
    const TemplateMasterRecord* master = index.parent().isValid() ? nullptr : recordAt(index.row());
    if (!master)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return master->title();
    case Qt::AccessibleTextRole: {
        // The badges are painted, not held by widgets, so a screen reader learns of them and of
        // the favourite only from this text. It uses the same facts as the painting; for a
        // favourite without detail it ends in "Master, Concept, favorite".
        const TemplateMasterFacts facts = TemplateMasterFacts::of(*master, detailAt(index.row()));
        return master->displayNumber() + QLatin1Char(' ') + master->title() + QStringLiteral(", ")
            + rawValue(master->category()) + QStringLiteral(", ") + facts.skillBadge + QStringLiteral(", ")
            + facts.potentialBadge + (master->isFavorite() ? QStringLiteral(", favorite") : QString());
    }
    case IdRole:
        return master->id();
    default:
        return {};
    }
}

// ---------------------------------------------------------------------------
// TemplateMasterFacts

namespace {

// The badge texts of a master: its skill level and selling potential, or "Master" and
// "Concept" while it has no detail.
QString skillBadgeText(std::optional<CraftSkillLevel> level)
{
    return level ? displayName(*level) : QStringLiteral("Master");
}

QString potentialBadgeText(std::optional<CommercialSellingPotential> potential)
{
    return potential ? capitalized(rawValue(*potential)) : QStringLiteral("Concept");
}

} // namespace

// Works the texts out afresh at each call and stores nothing, so a changed record shows correctly
// at its next paint. The category line needs the master alone and is set before the branch; the
// other texts come from the detail, or are placeholders when it is null. An estimate of 45 minutes
// becomes "45 min".
TemplateMasterFacts TemplateMasterFacts::of(const TemplateMasterRecord& master, const CraftTemplate* detail)
{
    TemplateMasterFacts facts;
    facts.categoryLine = rawValue(master.category()) + bullet + master.subcategory() + bullet
        + master.recommendedMachineOrMethod();
    if (!detail) {
        facts.skillBadge = skillBadgeText(std::nullopt);
        facts.potentialBadge = potentialBadgeText(std::nullopt);
        facts.time = QStringLiteral("Needs detail");
        facts.material = QStringLiteral("-");
        facts.price = QStringLiteral("-");
        return facts;
    }
    facts.skillBadge = skillBadgeText(detail->skillLevel());
    facts.potentialBadge = potentialBadgeText(detail->commercialPotential());
    facts.time = QString::number(detail->estimatedCompletionMinutes()) + QStringLiteral(" min");
    facts.material = detail->estimatedMaterialCost().currencyString();
    facts.price = detail->suggestedRetailPrice().currencyString();
    return facts;
}

// ---------------------------------------------------------------------------
// TemplateCardDelegate

TemplateCardDelegate::TemplateCardDelegate(TemplateMasterListModel& model, QObject* parent)
    : RecordRowDelegate(parent)
    , m_model(model)
    , m_numberFont(studioFont(TextStyle::title2, QFont::Bold))
    , m_titleFont(studioFont(TextStyle::headline))
    , m_bodyFont(studioFont(TextStyle::body))
    , m_rowFont(studioFont(TextStyle::callout))
    , m_numberHeight(textLineHeight(m_numberFont))
    , m_symbolSize(int(std::round(QFontMetricsF(studioFont(TextStyle::title2)).height())))
    , m_titleLineHeight(textLineHeight(m_titleFont))
    , m_bodyHeight(textLineHeight(m_bodyFont))
    , m_badgeHeight(badgeLineHeight(m_bodyFont))
    , m_rowHeight(textLineHeight(m_rowFont))
{
    QStyleOptionViewItem option;
    option.fontMetrics = QFontMetrics(QApplication::font());
    // The rectangle plays no part in measuring, so an empty one will do. The content is text and
    // icon side by side with a gap of 4, and the style then adds its own frame and margins around
    // it.
    const QStyleOptionButton button = openButtonOption(QRect(), option, false, false);
    const QSize content(button.fontMetrics.horizontalAdvance(button.text) + button.iconSize.width() + 4,
                        std::max(button.fontMetrics.height(), button.iconSize.height()));
    m_buttonSize = QApplication::style()->sizeFromContents(QStyle::CT_PushButton, &button, content);
    // The sum of what paint() steps through from top to bottom, so the two must be changed
    // together. Two title lines are counted even for a title that fits in one, which gives all
    // cards the same height. The three info rows have two gaps between them and one more before
    // the button.
    m_cardHeight = 2 * inset + tileHeight + itemSpacing + 2 * m_titleLineHeight + itemSpacing + m_bodyHeight
        + itemSpacing + m_badgeHeight + itemSpacing + 3 * m_rowHeight + 2 * itemSpacing + itemSpacing
        + m_buttonSize.height();
    // Each card shows one skill and one potential badge, from short lists of texts.
    const auto badgeWidth = [](const QString& text) {
        return StatusBadge::sizeFor(text, StatusBadge::badgeFont()).width();
    };
    // The widest text of each badge is taken over all its values, the placeholder included.
    // Whether badges stack is then a matter of the cell width and not of the single card, as it
    // must be for a grid with uniform item sizes: one tall card among short ones would not fit its
    // cell.
    int widestSkill = badgeWidth(skillBadgeText(std::nullopt));
    for (CraftSkillLevel level : allCases<CraftSkillLevel>())
        widestSkill = std::max(widestSkill, badgeWidth(skillBadgeText(level)));
    int widestPotential = badgeWidth(potentialBadgeText(std::nullopt));
    for (CommercialSellingPotential potential : allCases<CommercialSellingPotential>())
        widestPotential = std::max(widestPotential, badgeWidth(potentialBadgeText(potential)));
    m_widestBadges = widestSkill + badgeSpacing + widestPotential;
}

// The switch names each category and has no default, so a compiler can warn when a new one is
// added without a colour. The return after it serves values outside the enumeration.
StudioColor TemplateCardDelegate::previewColor(CraftTemplateCategory category)
{
    switch (category) {
    case CraftTemplateCategory::homeDecor:
    case CraftTemplateCategory::organizationLabels:
        return StudioColor::green;
    case CraftTemplateCategory::holidaysSeasonal:
    case CraftTemplateCategory::partiesCelebrations:
        return StudioColor::red;
    case CraftTemplateCategory::weddingsEvents:
    case CraftTemplateCategory::personalizedGifts:
        return StudioColor::pink;
    case CraftTemplateCategory::apparelWearables:
        return StudioColor::blue;
    case CraftTemplateCategory::kidsBabies:
        return StudioColor::mint;
    case CraftTemplateCategory::smallBusinessProducts:
        return StudioColor::indigo;
    case CraftTemplateCategory::specialtyCrafts:
        return StudioColor::orange;
    }
    return StudioColor::orange;
}

// Unlike the colours, the icons have a default: a category added later gets "sparkles" without any
// warning from the compiler.
QString TemplateCardDelegate::previewIcon(CraftTemplateCategory category)
{
    switch (category) {
    case CraftTemplateCategory::weddingsEvents:
        return QStringLiteral("heart");
    case CraftTemplateCategory::apparelWearables:
        return QStringLiteral("tshirt");
    case CraftTemplateCategory::smallBusinessProducts:
        return QStringLiteral("storefront");
    case CraftTemplateCategory::organizationLabels:
        return QStringLiteral("tag");
    default:
        return QStringLiteral("sparkles");
    }
}

// The gaps between cards are made here, from the margin inside each cell, since the grid sets the
// view's spacing to 0. Painting and hit testing both start from this rectangle, so a click in the
// margin reaches neither the star nor the button.
QRect TemplateCardDelegate::cardRect(const QRect& cell)
{
    return cell.adjusted(cellMargin, cellMargin, -cellMargin, -cellMargin);
}

// Measured from the top of the card, not of the cell. The star and the title both use it, which
// keeps them on the same line.
int TemplateCardDelegate::titleTop() const
{
    return inset + tileHeight + itemSpacing;
}

// Compares the widest pair with the card's inner width. A pair of 170 stays side by side at an
// inner width of 170 and stacks at 169.
bool TemplateCardDelegate::badgesStacked(int cellWidth) const
{
    return m_widestBadges > cellWidth - 2 * cellMargin - 2 * inset;
}

// Stacked badges add one badge line and half an item gap, the same step paint() takes before the
// second badge. With a badge height of 20 and an item gap of 8 that is 24 more.
int TemplateCardDelegate::cellHeight(int cellWidth) const
{
    return m_cardHeight + (badgesStacked(cellWidth) ? m_badgeHeight + itemSpacing / 2 : 0) + 2 * cellMargin;
}

// The star's click area is at least 22 pixels square and centred on the first title line, so it
// may stand out above and below it: with a line height of 18 the square starts 2 pixels higher
// than the text. paint() and editorEvent() both call this, so the star is hit where it is drawn.
QRect TemplateCardDelegate::starRect(const QRect& cell) const
{
    const QRect card = cardRect(cell);
    const int side = std::max(22, m_titleLineHeight);
    return QRect(card.right() - inset - side + 1, card.top() + titleTop() + (m_titleLineHeight - side) / 2, side,
                 side);
}

// Measured up from the bottom of the card, so stacked badges do not enter into it. A card narrower
// than the button's natural size narrows the button to its inner width.
QRect TemplateCardDelegate::openButtonRect(const QRect& cell) const
{
    const QRect card = cardRect(cell);
    const int width = std::min(m_buttonSize.width(), card.width() - 2 * inset);
    return QRect(card.left() + inset, card.bottom() - inset - m_buttonSize.height() + 1, width, m_buttonSize.height());
}

QSize TemplateCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const auto* view = qobject_cast<const TemplateMasterListView*>(option.widget);
    // Before the grid has been fitted the view has no cell width, and another kind of view has
    // none to offer; the narrowest cell stands in then. The index is not used, because all cards
    // of one width are equally high.
    const int width = view && view->cellWidth() > 0 ? view->cellWidth() : minimumCardWidth + gridSpacing;
    return {width, cellHeight(width)};
}

// Goes down the card with y, whose steps must add up to the height worked out in the constructor
// and cellHeight(). The button is placed from the bottom instead, so a step changed here alone
// would run the last info row into it or leave a hole above it.
void TemplateCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const TemplateMasterRecord* master = m_model.recordAt(index.row());
    if (!master)
        return;
    const CraftTemplate* detail = m_model.detailAt(index.row());
    const TemplateMasterFacts facts = TemplateMasterFacts::of(*master, detail);
    // The highlight comes from the model because the view selects nothing in grid mode. Without a
    // highlighted id the comparison is false for every card.
    const bool selected = m_model.highlightedID() == master->id();
    const QPalette& palette = option.palette;
    const QColor accent = palette.color(QPalette::Highlight);
    const QColor primary = palette.color(QPalette::Text);
    const QColor secondary = secondaryTextColor(palette);
    const QRect card = cardRect(option.rect);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A pen of width 2 reaches one pixel to either side of its path, so the path is drawn one
    // pixel in to keep the border inside the card. The unselected card uses the same path, so its
    // shape does not jump when it is selected.
    const QRectF outline = QRectF(card).adjusted(1, 1, -1, -1);
    if (selected) {
        painter->setPen(QPen(accent, 2));
        painter->setBrush(blend(palette.color(QPalette::Base), accent, 0.12));
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette.color(QPalette::Base));
    }
    painter->drawRoundedRect(outline, 8, 8);
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // Drawn in addition to the highlight, since the current card, which the keyboard moves, need
    // not be the one in the detail pane. The ring lies outside the card, in the cell's margin.
    if (option.state.testFlag(QStyle::State_HasFocus) && view && view->hasFocus()) {
        painter->setPen(QPen(focusRingColor(palette), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(card).adjusted(-2, -2, 2, 2), 10, 10);
    }

    // The tile: number over symbol, in the category's colour.
    const CraftTemplateCategory category = master->category();
    const QColor tint = studioColor(previewColor(category), palette);
    const QRect content = card.adjusted(inset, inset, -inset, -inset);
    const QRect tile(content.left(), content.top(), content.width(), tileHeight);
    painter->setPen(Qt::NoPen);
    QColor tileFill = tint;
    tileFill.setAlphaF(0.22);
    painter->setBrush(tileFill);
    painter->drawRoundedRect(QRectF(tile), 6, 6);
    const int stackHeight = m_numberHeight + 4 + m_symbolSize;
    // Number, gap of 4 and symbol are centred as one block: a block of 58 in a tile of 100 starts
    // 21 below the tile's top.
    const int stackTop = tile.top() + (tile.height() - stackHeight) / 2;
    painter->setFont(m_numberFont);
    painter->setPen(tint);
    painter->drawText(QRect(tile.left(), stackTop, tile.width(), m_numberHeight),
                      int(Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine), master->displayNumber());
    // The symbol is made for the device's pixel density while its target rectangle stays in
    // logical pixels; without the ratio it would look blurred on a high-density screen.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(QRect(tile.center().x() - m_symbolSize / 2, stackTop + m_numberHeight + 4, m_symbolSize,
                              m_symbolSize),
                        symbolPixmap(previewIcon(category), m_symbolSize, tint, ratio));
    painter->restore();

    // The title in at most two lines, the star at its right.
    const QRect star = starRect(option.rect);
    int y = card.top() + titleTop();
    drawWrapped(painter, QRect(content.left(), y, star.left() - 8 - content.left(), 2 * m_titleLineHeight),
                master->title(), m_titleFont, primary, 2, option.direction);
    const bool favorite = master->isFavorite();
    const int starIcon = 18;
    // QRect::center() rounds down for an even side, and the +1 makes up for it: in a square of 22
    // the icon of 18 starts at 10 - 9 + 1 = 2 and leaves 2 pixels on both sides.
    painter->drawPixmap(QRect(star.center().x() - starIcon / 2 + 1, star.center().y() - starIcon / 2 + 1, starIcon,
                              starIcon),
                        symbolPixmap(favorite ? QStringLiteral("star.fill") : QStringLiteral("star"), starIcon,
                                     favorite ? studioColor(StudioColor::yellow, palette) : secondary, ratio));
    y += 2 * m_titleLineHeight + itemSpacing;

    drawLine(painter, option, QRect(content.left(), y, content.width(), m_bodyHeight), rawValue(category), m_bodyFont,
             secondary);
    y += m_bodyHeight + itemSpacing;

    const RowColors colors{primary, secondary, std::nullopt};
    // The two badges side by side, or one over the other where the card is too narrow
    // for the widest pair; either way each shows its whole text.
    const QRect first = paintBadge(painter, QRect(content.left(), y, content.width(), m_badgeHeight), End::leading,
                                   facts.skillBadge, studioColor(StudioColor::blue, palette), colors,
                                   content.width());
    // Begins after the space the first badge really took, not after the widest one, and runs to
    // the content's right edge.
    QRect second(first.right() + 1 + badgeSpacing, y, content.right() - first.right() - badgeSpacing,
                 m_badgeHeight);
    // Has to ask with the cell's width, as cellHeight() does, or the drawing would disagree with
    // the reserved height. Moving y itself carries the info rows down as well.
    if (badgesStacked(option.rect.width())) {
        y += m_badgeHeight + itemSpacing / 2;
        second = QRect(content.left(), y, content.width(), m_badgeHeight);
    }
    paintBadge(painter, second, End::leading, facts.potentialBadge, studioColor(StudioColor::purple, palette),
               colors, second.width());
    y += m_badgeHeight + itemSpacing;

    const std::pair<QString, QString> rows[] = {{QStringLiteral("Time"), facts.time},
                                                {QStringLiteral("Material"), facts.material},
                                                {QStringLiteral("Price"), facts.price}};
    for (const auto& [label, value] : rows) {
        drawInfoRow(painter, option, QRect(content.left(), y, content.width(), m_rowHeight), label, value, m_rowFont,
                    primary, secondary);
        y += m_rowHeight + itemSpacing;
    }

    const QRect button = openButtonRect(option.rect);
    const std::optional<QPoint> mouse = mouseIn(option);
    // Part 2 is the button and part 1 the star, numbered as in editorEvent(); only the button has
    // a pressed look.
    const bool pressed = m_pressed == index && m_pressedPart == 2;
    const QStyleOptionButton buttonOption
        = openButtonOption(button, option, mouse && button.contains(*mouse), pressed);
    const QWidget* widget = option.widget;
    (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &buttonOption, painter,
                                                                    widget);
}

// Counts a click when press and release fall on the same part of the same card, so sliding off
// before letting go cancels it. Returning false for the rest of the card leaves the event to the
// view. Mouse buttons other than the left are ignored.
bool TemplateCardDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                       const QModelIndex& index)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QPoint at = mouse->position().toPoint();
    const int part = starRect(option.rect).contains(at) ? 1 : openButtonRect(option.rect).contains(at) ? 2 : 0;
    // A double click arrives in place of the second press, so it is treated as one; a fast second
    // click on the star then flips the favourite back instead of being lost. The persistent index
    // follows its card if the rows move before the release.
    if (type != QEvent::MouseButtonRelease) {
        m_pressed = part ? QPersistentModelIndex(index) : QPersistentModelIndex();
        m_pressedPart = part;
        return part != 0;
    }
    const bool clicked = part != 0 && m_pressed == index && m_pressedPart == part;
    // Cleared before a signal goes out, so a slot that changes the list does not meet a press that
    // is already over.
    m_pressed = QPersistentModelIndex();
    m_pressedPart = 0;
    if (!clicked)
        return false;
    if (part == 1)
        emit favoriteRequested(index);
    else
        emit openRequested(index);
    return true;
}

// ---------------------------------------------------------------------------
// TemplateListRowDelegate

TemplateListRowDelegate::TemplateListRowDelegate(TemplateMasterListModel& model, QObject* parent)
    : RecordRowDelegate(parent)
    , m_model(model)
    , m_numberFont(studioFont(TextStyle::body))
    , m_titleFont(studioFont(TextStyle::body, QFont::DemiBold))
    , m_lineFont(studioFont(TextStyle::callout))
    , m_amountFont(studioFont(TextStyle::callout))
{
    m_numberFont.setStyleHint(QFont::Monospace);
    const int titleHeight = textLineHeight(m_titleFont);
    const int lineHeight = textLineHeight(m_lineFont);
    // The least height of a row: padding above and below, and between them the taller of the badge
    // and the two text lines with their gap of 2. Wrapped titles make a row higher than this.
    m_height = 2 * (verticalPadding + 5) + std::max(titleHeight + 2 + lineHeight, badgeLineHeight(m_amountFont));
}

QSize TemplateListRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Runs the layout without a painter, just to learn the height the texts need at the row's
    // width. The height of the trial rectangle does not affect the result. A row without a record
    // yields 0 and falls back to the least height.
    const int height = lay(nullptr, option, QRect(0, 0, rowWidth(option), m_height), index, {});
    return {1, std::max(m_height, height)};
}

void TemplateListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    const RowColors colors = paintBackground(painter, option, index);
    lay(painter, option, option.rect, index, colors);
}

// Measures and paints with the same code, so the height reported by sizeHint() is the height the
// drawing uses. Without a painter nothing is drawn. The fixed columns are placed from both ends
// first, and title and category line wrap in the width left between them.
int TemplateListRowDelegate::lay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                                 const QModelIndex& index, const RowColors& colors) const
{
    const TemplateMasterRecord* master = m_model.recordAt(index.row());
    if (!master)
        return 0;
    const TemplateMasterFacts facts = TemplateMasterFacts::of(*master, m_model.detailAt(index.row()));
    const QRect content = rect.adjusted(horizontalPadding, verticalPadding + 5, -horizontalPadding,
                                        -verticalPadding - 5);
    const QFontMetricsF amountMetrics(m_amountFont);

    // From the trailing end: badge, price, material cost.
    const QSize badge = StatusBadge::sizeFor(facts.potentialBadge, StatusBadge::badgeFont());
    // From here on, right is the trailing edge for the next column and moves left past each one as
    // it is placed.
    int right = content.right() - badge.width() + 1 - spacing;
    if (painter)
        paintBadge(painter, content, End::trailing, facts.potentialBadge,
                   studioColor(StudioColor::purple, option.palette), colors, badge.width());
    // The amounts sit closer together than the columns, so narrow rows keep room for the title.
    for (const QString& amount : {facts.price, facts.material}) {
        const int width = int(std::ceil(amountMetrics.horizontalAdvance(amount))) + 1;
        if (painter)
            drawLine(painter, option, QRect(right - width + 1, content.top(), width, content.height()), amount,
                     m_amountFont, colors.primary, Qt::AlignTrailing);
        right -= width + spacing / 2;
    }
    // The loop leaves half a gap after the last amount; the other half makes the gap to the title
    // a full one, 6 + 6 for a spacing of 12.
    right -= spacing / 2;

    const int textLeft = content.left() + numberWidth + spacing;
    // A flow without a painter only measures. Both heights must be known before drawing, because
    // the block is centred in the row. The width stops at 0 when the fixed columns use up the row.
    const Flow texts{nullptr, option, textLeft, std::max(0, right - textLeft)};
    const int titleHeight = flowText(texts, 0, master->title(), m_titleFont, colors.primary);
    const int lineHeight = flowText(texts, 0, facts.categoryLine, m_lineFont, colors.secondary);
    const int textsHeight = titleHeight + 2 + lineHeight;
    if (painter) {
        drawLine(painter, option, QRect(content.left(), content.top(), numberWidth, content.height()),
                 master->displayNumber(), m_numberFont, colors.secondary);
        const int top = content.top() + (content.height() - textsHeight) / 2;
        const Flow drawn{painter, option, texts.left, texts.width};
        flowText(drawn, top, master->title(), m_titleFont, colors.primary);
        flowText(drawn, top + titleHeight + 2, facts.categoryLine, m_lineFont, colors.secondary);
    }
    return 2 * (verticalPadding + 5) + std::max(textsHeight, badgeLineHeight(m_amountFont));
}

// ---------------------------------------------------------------------------
// TemplateMasterListView

TemplateMasterListView::TemplateMasterListView(QWidget* parent)
    : QListView(parent)
{
    setObjectName(QStringLiteral("templateMasterList"));
    setAccessibleName(QStringLiteral("Templates"));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    // Without tracking, move events arrive only while a button is held, and the card's button
    // would not react to a passing pointer.
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
}

void TemplateMasterListView::setGridMode(bool grid)
{
    m_grid = grid;
    if (grid) {
        // A card is chosen by its button or a key, and its mark is the model's highlight, so the
        // view's own selection would only compete with it.
        setSelectionMode(QAbstractItemView::NoSelection);
        setFlow(QListView::LeftToRight);
        setWrapping(true);
        setUniformItemSizes(true);
        setResizeMode(QListView::Adjust);
        setSpacing(0);
        // A bar that came and went would change the viewport's width, and with it the number of
        // columns that decides whether the bar is needed. Keeping it visible breaks that circle.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // A fitted width is at least 1, so 0 makes fitGrid() see a change and lay the cells out
        // again even when the viewport has kept its size.
        m_cellWidth = 0;
        fitGrid();
    } else {
        setFlow(QListView::TopToBottom);
        setWrapping(false);
        // Rows wrap a title that does not fit their width, so each is measured.
        setUniformItemSizes(false);
        RecordRowDelegate::wrapRows(this);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_columns = 1;
    }
}

void TemplateMasterListView::fitGrid()
{
    if (!m_grid)
        return;
    // The list view starts a new row once a cell would reach past the viewport's last
    // pixel column, so cells that add up to its whole width would leave one a row.
    const int width = std::max(1, viewport()->width() - 1);
    const int cell = TemplateCardDelegate::minimumCardWidth + TemplateCardDelegate::gridSpacing;
    // As many columns as fit at the least cell width, which then share the whole width. With a
    // least cell of 260 and a viewport of 801, the usable 800 gives 3 columns of 266, together
    // 798. A viewport narrower than one cell still gets a column, at the least width.
    m_columns = std::max(1, width / cell);
    const int cellWidth = std::max(cell, width / m_columns);
    // The new width must be stored before the layout runs, since the card's sizeHint() reads it
    // back. The delayed layout also lets several resizes in a row end in one pass, and a resize
    // that leaves the cell width alone costs none.
    if (cellWidth != m_cellWidth) {
        m_cellWidth = cellWidth;
        scheduleDelayedItemsLayout();
    }
}

void TemplateMasterListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    fitGrid();
}

void TemplateMasterListView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Nothing is selected in grid mode, so the keyboard opens the current card explicitly.
    // Combinations with a modifier, and all keys in list mode, go on to the list view.
    if (m_grid && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
        && currentIndex().isValid() && event->modifiers() == Qt::NoModifier) {
        emit openCurrentRequested();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void TemplateMasterListView::mouseMoveEvent(QMouseEvent* event)
{
    QListView::mouseMoveEvent(event);
    // The card's button shows the pointer over it.
    if (m_grid) {
        // Repaints the whole card under the pointer, so its paint() looks up the cursor again and
        // the button takes on its hover look.
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid())
            viewport()->update(visualRect(index));
    }
}

// ---------------------------------------------------------------------------
// TemplateMasterList

TemplateMasterList::TemplateMasterList(TemplateMasterListModel::DetailOf detailOf, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("templateMasterColumn"));
    m_model = new TemplateMasterListModel(std::move(detailOf), this);
    m_view = new TemplateMasterListView;
    m_view->setModel(m_model);
    // Both delegates are made once and stay for the life of the view; setDisplayMode() only
    // changes which one is in use.
    m_cards = new TemplateCardDelegate(*m_model, m_view);
    m_rows = new TemplateListRowDelegate(*m_model, m_view);
    // Reports a choice only in list mode. In grid mode a selection change must not overwrite the
    // id that was chosen, which is kept for the return to the list.
    m_selection = std::make_unique<ListSelectionSync<TemplateMasterRecord>>(
        *m_view, *m_model, [this](const std::optional<QUuid>& id) {
            if (m_mode != TemplateLibraryDisplayMode::list)
                return;
            m_selectedID = id;
            emit rowChosen(id);
        });

    // The delegate knows only indexes; here they become records, and a row that no longer has one
    // sends nothing.
    connect(m_cards, &TemplateCardDelegate::openRequested, this, [this](const QModelIndex& index) {
        if (TemplateMasterRecord* master = m_model->recordAt(index.row()))
            emit openRequested(master);
    });
    connect(m_cards, &TemplateCardDelegate::favoriteRequested, this, [this](const QModelIndex& index) {
        if (TemplateMasterRecord* master = m_model->recordAt(index.row()))
            emit favoriteRequested(master);
    });
    connect(m_view, &TemplateMasterListView::openCurrentRequested, this, [this] {
        if (TemplateMasterRecord* master = m_model->recordAt(m_view->currentIndex().row()))
            emit openRequested(master);
    });

    m_title = plainLabel(QStringLiteral("Templates"), studioFont(TextStyle::title, QFont::Bold));
    m_title->setObjectName(QStringLiteral("templatesTitle"));
    m_count = plainLabel(QString(), studioFont(TextStyle::body));
    m_count->setObjectName(QStringLiteral("templatesShownCount"));
    makeSecondary(m_count);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(m_title);
    header->addStretch(1);
    header->addWidget(m_count);

    m_noLibrary = new EmptyStateView(
        QStringLiteral("No template library installed"),
        QStringLiteral("Install the optional template library or import your own catalog when you are ready."),
        QStringLiteral("tray.and.arrow.down"));
    m_noLibrary->setObjectName(QStringLiteral("noTemplateLibraryState"));
    m_noMatches = new EmptyStateView(QStringLiteral("No matching templates"),
                                     QStringLiteral("Adjust search, category, machine, material, or favorite filters."),
                                     QStringLiteral("magnifyingglass"));
    m_noMatches->setObjectName(QStringLiteral("noMatchingTemplatesState"));
    m_stack = new QStackedWidget;
    m_stack->addWidget(m_view);
    m_stack->addWidget(m_noLibrary);
    m_stack->addWidget(m_noMatches);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addLayout(header);
    column->addWidget(m_stack, 1);

    // Comes last because it uses the view, both delegates and the selection sync, all of which
    // must exist by then.
    setDisplayMode(TemplateLibraryDisplayMode::grid);
}

TemplateMasterList::~TemplateMasterList() = default;

QWidget* TemplateMasterList::currentContent() const
{
    return m_stack->currentWidget();
}

void TemplateMasterList::showMasters(const QList<TemplateMasterRecord*>& masters, bool storeHasMasters,
                                     bool fieldsChanged)
{
    // The model is updated even with an empty list, so no old rows wait behind the empty state.
    // The update runs inside whileShowing() like the other changes the code itself makes to the
    // view.
    m_selection->whileShowing([&] { m_model->update(masters, fieldsChanged); });
    m_count->setText(QString::number(masters.size()) + QStringLiteral(" shown"));
    if (masters.isEmpty())
        m_stack->setCurrentWidget(storeHasMasters ? m_noMatches : m_noLibrary);
    else
        m_stack->setCurrentWidget(m_view);
}

// The mode is stored first because the selection callback tests it. The highlight is left alone
// here, so showSelection() has to follow for the cards to gain their mark or the rows to lose it.
void TemplateMasterList::setDisplayMode(TemplateLibraryDisplayMode mode)
{
    m_mode = mode;
    const bool grid = mode == TemplateLibraryDisplayMode::grid;
    m_selection->whileShowing([&] {
        m_view->selectionModel()->clearSelection();
        // The two delegate types are unrelated pointers to the conditional operator, so one is
        // cast to the common base. The view does not take ownership of the delegate it is given.
        m_view->setItemDelegate(grid ? static_cast<QAbstractItemDelegate*>(m_cards) : m_rows);
        m_view->setGridMode(grid);
    });
    // The id outlives the time spent in grid mode, so the chosen master is selected again when the
    // list comes back.
    if (!grid)
        m_selection->show(m_selectedID);
    // Lays out at once, so the sizes measured by the previous delegate are not used for the next
    // paint.
    m_view->doItemsLayout();
}

// The two ids differ when the owner has chosen nothing and the pane falls back to the first listed
// master. The grid marks what the pane shows; the list selects only a real choice, so the fallback
// never looks like one. Passing no id in list mode clears the card highlight.
void TemplateMasterList::showSelection(const std::optional<QUuid>& selectedID, const std::optional<QUuid>& shownID)
{
    m_selectedID = selectedID;
    m_model->setHighlightedID(m_mode == TemplateLibraryDisplayMode::grid ? shownID : std::nullopt);
    if (m_mode == TemplateLibraryDisplayMode::list)
        m_selection->show(selectedID);
}
