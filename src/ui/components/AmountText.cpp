/*
 * Decides how an amount of money is shown in limited room and measures the room it needs. The
 * delegate passes each cell's text through wholeOrMark() before the style draws it, so the style
 * gets a text that already fits. For planning widths ahead, sampleAmount() makes a typical amount
 * and widestAdvance() measures it independently of its particular digits.
 */
#include "ui/components/AmountText.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace AmountText {

bool showsAmount(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Symbol_Currency; });
}

QString mark()
{
    return QStringLiteral("###");
}

QString wholeOrMark(const QString& amount, const QFontMetricsF& metrics, qreal width)
{
    if (metrics.horizontalAdvance(amount) <= width)
        return amount;
    QString shown = mark();
    // A width below that of a single sign leaves an empty text.
    while (!shown.isEmpty() && metrics.horizontalAdvance(shown) > width)
        shown.chop(1);
    return shown;
}

// Starts from the real advance and adds what each digit lacks to the widest of its script: where a
// 1 takes 5 and the widest digit 8, that 1 adds 3.
qreal widestAdvance(const QString& amount, const QFontMetricsF& metrics)
{
    qreal advance = metrics.horizontalAdvance(amount);
    for (const QChar c : amount) {
        const int value = c.digitValue();
        if (value < 0)
            continue;
        // The digits of one script are ten code points from its zero.
        const char16_t zero = char16_t(c.unicode() - value);
        qreal widest = 0;
        for (char16_t digit = zero; digit < zero + 10; ++digit)
            widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
        advance += widest - metrics.horizontalAdvance(c);
    }
    return advance;
}

// Three digits give 999.99, and zero or fewer give 0.99.
QString sampleAmount(int wholeDigits, bool negative)
{
    const QString digits = wholeDigits > 0 ? QString(wholeDigits, u'9') : QStringLiteral("0");
    const Decimal amount = *Decimal::fromCanonicalText(digits + QStringLiteral(".99"));
    return (negative ? -amount : amount).currencyString();
}

} // namespace AmountText

void AmountCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
    // The style keeps a margin inside the text's rectangle on each side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    cell.text = AmountText::wholeOrMark(cell.text, QFontMetricsF(cell.font), textRect.width() - 2 * margin);
    // Drawn directly, since the base class's paint() would fill the text in again from the index.
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
}
