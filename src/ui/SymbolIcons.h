#pragma once

// Icons named by symbol ("chart.bar.xaxis", "person.2", "gearshape", ...), the names the
// screens use for section, button, metric and empty-state icons.
//
// Every icon is one of our own monochrome line drawings (24 x 24 grid, round strokes),
// rendered from SVG in whatever colour is asked for, so the sidebar and the buttons show
// one consistent set whatever icon theme the desktop has. A name the table does not know
// gets a neutral rounded square, never an empty icon.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The icon for a symbol name, drawn in the given colour (default: the palette's text colour), sharp at any device pixel ratio.
// Disabled mode draws a faded colour; selected mode draws in the palette's highlighted-text colour.
QIcon symbolIcon(const QString& systemImage, const QColor& color = QColor());

// One rendering of the icon, `logicalSize` device-independent pixels square. An invalid
// colour means the palette's text colour.
QPixmap symbolPixmap(const QString& systemImage, int logicalSize, const QColor& color, qreal devicePixelRatio = 1.0);

// Whether the table knows the name (tests).
bool isKnownSymbol(const QString& systemImage);
