#pragma once

#include <QPalette>
#include <QRect>
#include <QWidget>

class QPainter;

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
