#pragma once

// Amounts of money on screen are shown whole or not at all: a cut amount
// ("1.000.00…") reads as another amount. Where an amount does not fit the room it is
// given, the mark that it does not fit stands in its place (as spreadsheets show "###"),
// and the whole amount is in the tooltip.

#include "core/Decimal.h"

#include <QFontMetricsF>
#include <QString>
#include <QStyledItemDelegate>

namespace AmountText {

// Whether a text shows an amount of money: it carries the currency's sign, as every
// text of Decimal::currencyString does in every locale.
bool showsAmount(const QString& text);

// The mark shown in place of an amount that does not fit.
QString mark();

// The amount when it fits `width` in the font of `metrics`, else the mark (as much of it
// as fits).
QString wholeOrMark(const QString& amount, const QFontMetricsF& metrics, qreal width);

// The room an amount's text takes in the font of `metrics`, with each digit as wide as
// the font's widest: amounts of as many digits, whatever they are, take no more.
qreal widestAdvance(const QString& amount, const QFontMetricsF& metrics);

// An amount with `wholeDigits` digits before the point (and cents), below zero or not,
// as the studio shows it: as wide as any such amount once measured by widestAdvance.
QString sampleAmount(int wholeDigits, bool negative);

} // namespace AmountText

// A table cell showing an amount (its display text): drawn as the style draws any
// cell, but whole or as the mark, never cut with an ellipsis.
class AmountCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
