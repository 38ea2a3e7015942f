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

// A card or panel: its children laid out on the thin material with rounded corners.
class ThinMaterialWidget : public QWidget {
public:
    explicit ThinMaterialWidget(QWidget* parent = nullptr, qreal cornerRadius = 8);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_cornerRadius;
};
