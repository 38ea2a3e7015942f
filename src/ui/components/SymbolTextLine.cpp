/*
 * Builds a row of a symbol and a wrapping text in one shared colour.
 */
#include "ui/components/SymbolTextLine.h"

#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/components/TextLabels.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

QWidget* symbolTextLine(const QString& text, const QString& systemImage, const QFont& font, const QColor& color)
{
    // Made without a parent, so the caller has to put it in a layout or give it one.
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The colours are fixed here, from the palette of a widget that has no parent yet; a later
    // palette change does not run this again.
    const QColor shown = color.isValid() ? color : secondaryTextColor(line->palette());
    auto* icon = new QLabel;
    const int size = QFontMetrics(font).height();
    icon->setPixmap(symbolIcon(systemImage, shown).pixmap(size, size));
    icon->setFixedSize(size, size);
    // At the top, so the symbol stays by the first line when the text wraps.
    row->addWidget(icon, 0, Qt::AlignTop);
    QLabel* label = wrappingLabel(text, font, false);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, shown);
    label->setPalette(palette);
    row->addWidget(label, 1);
    return line;
}
