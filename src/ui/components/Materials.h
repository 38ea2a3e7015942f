#pragma once

#include <QPalette>
#include <QRect>
#include <QWidget>

class QPainter;

// A panel with rounded corners: its hairline edge (the outermost pixels) in `edge`, its
// inside in `fill`, antialiased. A large one with an opaque inside is drawn quickly:
// the shapes only at its corners, plain fills in between.
void paintRoundedPanel(QPainter& painter, const QRect& rect, qreal cornerRadius, const QColor& edge,
                       const QColor& fill);

// A translucent panel drawn over the window background, a little lighter than the window
// on light palettes and a little darker on dark ones, with a hairline edge.
void paintThinMaterial(QPainter& painter, const QRect& rect, const QPalette& palette, qreal cornerRadius);

// The bar material of toolbars and the sidebar footer.
QColor barMaterialColor(const QPalette& palette);

// A widget drawn as a thin-material panel with rounded corners; lay its content out in it.
class ThinMaterialPanel : public QWidget {
public:
    explicit ThinMaterialPanel(qreal cornerRadius = 8, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_cornerRadius(cornerRadius)
    {
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_cornerRadius;
};
