#pragma once

// The designer's drawing area: the design's canvas fitted and centred in it, each
// visible element drawn as a quick preview (not the SVG: text is always the system
// font, boxes are at least one point, locked elements are dimmed) and the selected
// element's box outlined in blue.

#include "models/DesignTemplate.h"
#include "services/design/DesignMeasurement.h"

#include <optional>

#include <QColor>
#include <QPixmap>
#include <QPalette>
#include <QRectF>
#include <QWidget>

struct DesignerState;
class QPainter;

// The colour of an element's colour text, for the artboard and the inspector's swatch:
// "none" (any case, spaces around it) is clear; six hexadecimal digits between any
// "#"s at either end are that sRGB colour; anything else is the palette's primary
// foreground colour.
QColor designColor(const QString& hex, const QPalette& palette);

class DesignArtboard : public QWidget {
public:
    explicit DesignArtboard(const DesignerState& state, QWidget* parent = nullptr);

    // Where the canvas lies in the widget and its scale (screen points per design point).
    QRectF artboardRect() const;
    double scale() const;

    // The box of an element in widget coordinates as the preview draws it (each side at
    // least one point); the selection outline follows it.
    QRectF elementBox(const DesignElementDTO& element) const;

    // One element, in a space whose origin is the canvas's top-left corner.
    static void drawElement(QPainter& painter, const DesignElementDTO& element, double scale,
                            const QPalette& palette);

    static constexpr double lockedOpacity = 0.7;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF viewSize() const;
    // The elements as drawn at the current size, kept until the elements, the size,
    // the palette or the widget change, so a new selection only redraws its outline.
    const QPixmap& elementLayer();

    const DesignerState& m_state;
    QPixmap m_layer;
    QList<DesignElementDTO> m_layerElements;
    std::optional<DesignSize> m_layerSize;
    QSize m_layerWidgetSize;
    qreal m_layerRatio = 0;
    qint64 m_layerPalette = -1;
};
