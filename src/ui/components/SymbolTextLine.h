#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// A note of a pane: one of our symbols, as tall as a line of the font, before a
// wrapping text, both in `color`, or in the secondary text colour when no colour is
// given.
QWidget* symbolTextLine(const QString& text, const QString& systemImage, const QFont& font,
                        const QColor& color = QColor());
