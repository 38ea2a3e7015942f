#pragma once

#include <QPalette>
#include <QRect>

class QPainter;

// A translucent panel drawn over the window background, a little lighter than the window
// on light palettes and a little darker on dark ones, with a hairline edge.
void paintThinMaterial(QPainter& painter, const QRect& rect, const QPalette& palette, qreal cornerRadius);

// The bar material of toolbars and the sidebar footer.
QColor barMaterialColor(const QPalette& palette);

#include <QWidget>

// A plain container drawn as a thin-material panel with the usual corner radius of 8.
class ThinMaterialPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
