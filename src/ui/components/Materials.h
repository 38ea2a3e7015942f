#pragma once

#include <QPalette>
#include <QRect>

class QPainter;

// A translucent panel drawn over the window background, a little lighter than the window
// on light palettes and a little darker on dark ones, with a hairline edge.
void paintThinMaterial(QPainter& painter, const QRect& rect, const QPalette& palette, qreal cornerRadius);

// The bar material of toolbars and the sidebar footer.
QColor barMaterialColor(const QPalette& palette);
