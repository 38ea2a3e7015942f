/*
 * Lays out a square icon, as high as one line of the given font, beside a label that takes the
 * remaining width; the widget is returned without a parent, so the caller has to place it.
 */
#include "ui/screens/deals/SymbolTextLine.h"

#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/components/TextLabels.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

QWidget* symbolTextLine(const QString& text, const QString& systemImage, const QFont& font)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* icon = new QLabel;
    const int size = QFontMetrics(font).height();
    icon->setPixmap(symbolIcon(systemImage, secondaryTextColor(line->palette())).pixmap(size, size));
    icon->setFixedSize(size, size);
    // Aligned to the top, the icon stays beside the first line when the text wraps.
    row->addWidget(icon, 0, Qt::AlignTop);
    QLabel* label = wrappingLabel(text, font, false);
    makeSecondary(label);
    row->addWidget(label, 1);
    return line;
}
