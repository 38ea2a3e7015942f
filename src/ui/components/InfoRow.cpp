/*
 * Shows a label and its value on one line, and moves the value under the label when it is an
 * amount that would not fit beside it. The two parts are placed by hand, without a layout, so each
 * change of text, size, font or direction has to end in placeParts(). The size hints, the height
 * for a width and the placement share the same measurements, so the height the row asks for suits
 * the arrangement it then takes.
 */
#include "ui/components/InfoRow.h"

#include "ui/StudioStyle.h"
#include "ui/components/AmountText.h"
#include "ui/components/FittingLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>

namespace {

constexpr int labelValueSpacing = 12;
// Between the label and an amount on the line under it.
constexpr int stackedSpacing = 2;

} // namespace

InfoRow::InfoRow(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(label, this))
    , m_value(new FittingLabel(value, this))
{
    m_label->setFont(studioFont(TextStyle::callout));
    m_label->setTextFormat(Qt::PlainText);
    makeSecondary(m_label);
    m_value->setFont(studioFont(TextStyle::callout, QFont::Medium));
    m_value->setAlignment(Qt::AlignTrailing);
    m_value->setAccessibleName(value);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    placeParts();
}

QString InfoRow::label() const { return m_label->text(); }
QString InfoRow::value() const { return m_value->text(); }

void InfoRow::setLabel(const QString& label)
{
    m_label->setText(label);
    updateGeometry();
    placeParts();
}

// Whether the old value was an amount, and its minimum width, are read before the text is
// replaced, as they can't be had afterwards.
void InfoRow::setValue(const QString& value)
{
    const bool wasAmount = showsAmount();
    const int before = m_value->minimumSizeHint().width();
    m_value->setText(value);
    // The row's height may follow its width from now on, or its minimum change.
    if (showsAmount() != wasAmount || (showsAmount() && m_value->minimumSizeHint().width() != before))
        updateGeometry();
    // Needed even when the row's size stays the same: the new text may stack differently or need
    // another tooltip.
    placeParts();
}

bool InfoRow::showsAmount() const
{
    return AmountText::showsAmount(m_value->text());
}

// Measures the amount at its minimum, so it shrinks before it moves down. With a label of 100 and
// an amount of at least 60, the row needs 100 + 12 + 60 = 172: it stacks at 171 but not at 172.
bool InfoRow::stacks(int width) const
{
    return showsAmount()
        && m_label->sizeHint().width() + labelValueSpacing + m_value->minimumSizeHint().width() > width;
}

int InfoRow::lineHeight() const
{
    return std::max(m_label->sizeHint().height(), m_value->sizeHint().height());
}

QSize InfoRow::sizeHint() const
{
    return {m_label->sizeHint().width() + labelValueSpacing + m_value->sizeHint().width(), lineHeight()};
}

QSize InfoRow::minimumSizeHint() const
{
    // An amount may go under the label: the wider of the two.
    if (showsAmount())
        return {std::max(m_label->sizeHint().width(), m_value->minimumSizeHint().width()), lineHeight()};
    // Room for the whole label and a few characters of the value before it gives way.
    const QFontMetrics metrics(m_value->font());
    // A value shorter than the sample asks only for its own width, so short values are not given
    // spare room.
    const int valueMinimum = std::min(m_value->sizeHint().width(), metrics.horizontalAdvance(QStringLiteral("0000…")));
    return {m_label->sizeHint().width() + labelValueSpacing + valueMinimum, lineHeight()};
}

bool InfoRow::hasHeightForWidth() const
{
    return showsAmount();
}

// With a label 20 high and an amount 22 high, the row takes 22 side by side and 20 + 2 + 22 = 44
// stacked.
int InfoRow::heightForWidth(int width) const
{
    if (!stacks(width))
        return lineHeight();
    return m_label->sizeHint().height() + stackedSpacing + m_value->sizeHint().height();
}

void InfoRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeParts();
}

void InfoRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::FontChange) {
        updateGeometry();
        placeParts();
    }
}

// Works in left-to-right coordinates and mirrors both rectangles at the end. In a row 200 wide, a
// label of 80 leaves the value 108 from x = 92; right to left, the label starts at 120 and the
// value at 0. Widths and heights are held at 0 or more in rows too small for both parts.
void InfoRow::placeParts()
{
    const QRect area = rect();
    const int labelWidth = std::min(m_label->sizeHint().width(), area.width());
    QRect label;
    QRect value;
    if (stacks(area.width())) {
        const int labelHeight = m_label->sizeHint().height();
        label = QRect(0, 0, labelWidth, labelHeight);
        value = QRect(0, labelHeight + stackedSpacing, area.width(),
                      std::max(0, area.height() - labelHeight - stackedSpacing));
    } else {
        label = QRect(0, 0, labelWidth, area.height());
        const int left = labelWidth + labelValueSpacing;
        value = QRect(left, 0, std::max(0, area.width() - left), area.height());
    }
    // Leading and trailing in the interface's direction.
    m_label->setGeometry(QStyle::visualRect(layoutDirection(), area, label));
    m_value->setGeometry(QStyle::visualRect(layoutDirection(), area, value));
    // Comes after the geometry is set, because the text displayed depends on the value's current
    // width.
    updateToolTip();
}

// A value that merely shrank still shows its full text and gets no tooltip; the empty string
// clears one left from a narrower width.
void InfoRow::updateToolTip()
{
    const bool truncated = m_value->displayedText() != m_value->text();
    m_value->setToolTip(truncated ? m_value->text() : QString());
}
