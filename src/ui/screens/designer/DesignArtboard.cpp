/*
 * Paints the artboard in three steps: the canvas with its dashed edge, a cached pixmap of the
 * elements, and the outline of the selected element. All positions derive from viewSize() and
 * scale(), so the three line up at any widget size. The state is held by reference and read at
 * each paint, so it must outlive the widget, and whoever changes it has to ask for a repaint.
 */
#include "ui/screens/designer/DesignArtboard.h"

#include "services/design/DesignProofExporter.h"
#include "services/design/DesignerState.h"
#include "ui/StudioStyle.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

QColor designColor(const QString& hex, const QPalette& palette)
{
    const QString trimmed = hex.trimmed();
    if (trimmed.toLower() == QLatin1StringView("none"))
        return QColor(Qt::transparent);
    return DesignProofExporter::hexColor(trimmed).value_or(palette.color(QPalette::WindowText));
}

DesignArtboard::DesignArtboard(const DesignerState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("designArtboard"));
    setMinimumHeight(440);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(QStringLiteral("Artboard"));
}

QSizeF DesignArtboard::viewSize() const
{
    const SVGViewBox box = m_state.designSize().viewBox();
    // The floor of 1 keeps scale() from dividing by zero when a design has no width or height.
    return {std::max(box.width.doubleValue(), 1.0), std::max(box.height.doubleValue(), 1.0)};
}

double DesignArtboard::scale() const
{
    const QSizeF view = viewSize();
    // The smaller ratio lets the whole canvas fit: a 400 by 400 design in an 800 by 440 widget
    // gives min(2, 1.1) = 1.1.
    return std::min(width() / view.width(), height() / view.height());
}

QRectF DesignArtboard::artboardRect() const
{
    const QSizeF view = viewSize();
    const double s = scale();
    const QSizeF size(view.width() * s, view.height() * s);
    // The space left over is split evenly. In the same example the canvas is 440 by 440 and starts
    // at x = (800 - 440) / 2 = 180, y = 0.
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

// The box is upright whatever the element's rotation. Its minimum side has to match the one in
// drawElement(), or the outline would part from very small elements.
QRectF DesignArtboard::elementBox(const DesignElementDTO& element) const
{
    const double s = scale();
    const QPointF origin = artboardRect().topLeft();
    return QRectF(origin.x() + element.x.doubleValue() * s, origin.y() + element.y.doubleValue() * s,
                  std::max(element.width.doubleValue() * s, 1.0), std::max(element.height.doubleValue() * s, 1.0));
}

// The painter must already be moved to the canvas's corner. Each way out restores the painter, so
// a turn, pen or font does not carry over to the next element.
void DesignArtboard::drawElement(QPainter& painter, const DesignElementDTO& element, double s,
                                 const QPalette& palette)
{
    const double w = std::max(element.width.doubleValue() * s, 1.0);
    const double h = std::max(element.height.doubleValue() * s, 1.0);
    const QPointF topLeft(element.x.doubleValue() * s, element.y.doubleValue() * s);
    const QPointF centre = topLeft + QPointF(w / 2, h / 2);
    const QColor color = designColor(element.fillColorHex, palette);
    const QRectF box(-w / 2, -h / 2, w, h); // about the centre, for turning

    painter.save();
    if (element.kind == DesignElementKind::line) {
        // The pen is a twelfth of the shorter side but at least 2: a box of 240 by 60 gives 5, one
        // of 100 by 12 gives 2. The line is the box's diagonal, drawn before the painter is moved,
        // hence topLeft and not box.
        QPen pen(color, std::max(std::min(w, h) / 12, 2.0));
        painter.setPen(pen);
        painter.drawLine(topLeft, topLeft + QPointF(w, h));
        painter.restore();
        return;
    }
    const double degrees = element.rotationDegrees.doubleValue();
    if (element.kind == DesignElementKind::rectangle && degrees == 0) {
        painter.fillRect(QRectF(topLeft, QSizeF(w, h)), color);
        painter.restore();
        return;
    }
    // Moving to the centre before turning makes the element turn about its own middle; the other
    // way round it would swing about the canvas's corner.
    painter.translate(centre);
    painter.rotate(degrees); // clockwise on screen, y pointing down
    switch (element.kind) {
    case DesignElementKind::rectangle:
        painter.fillRect(box, color);
        break;
    case DesignElementKind::ellipse:
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(box);
        break;
    case DesignElementKind::text:
    case DesignElementKind::uploadedArtwork: {
        QFont font = painter.font();
        font.setWeight(QFont::DemiBold);
        // The size follows the height of the box alone: 40 gives 22 pixels, and 10 would give 5.5
        // but is held at 8. A long text may run past the box, as it is not clipped.
        font.setPixelSize(std::max(qRound(std::max(0.55 * h, 8.0)), 8));
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(box, Qt::AlignCenter | Qt::TextDontClip,
                         element.text.isEmpty() ? element.name : element.text);
        break;
    }
    case DesignElementKind::line:
        break;
    }
    painter.restore();
}

// Returns the kept pixmap while everything compared below is unchanged, and otherwise draws it
// anew. Anything further that comes to affect the drawing has to join both the comparison and the
// values stored at the end.
const QPixmap& DesignArtboard::elementLayer()
{
    const DesignSize size = m_state.designSize();
    const qreal ratio = devicePixelRatioF();
    const qint64 paletteKey = palette().cacheKey();
    if (!m_layer.isNull() && m_layerSize == size && m_layerWidgetSize == this->size() && m_layerRatio == ratio
        && m_layerPalette == paletteKey && m_layerElements == m_state.elements)
        return m_layer;

    // The pixmap is sized in device pixels, so 800 by 440 at a ratio of 2 takes 1600 by 880.
    // Setting the ratio on it lets the painter go on working in widget coordinates.
    m_layer = QPixmap((QSizeF(this->size()) * ratio).toSize());
    m_layer.setDevicePixelRatio(ratio);
    m_layer.fill(Qt::transparent);
    QPainter painter(&m_layer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    painter.translate(artboardRect().topLeft());
    const double s = scale();
    const QPalette& colors = palette();
    for (const DesignElementDTO& element : m_state.elements) {
        if (element.isHidden)
            continue;
        // The opacity is set for each element, since otherwise a locked one would dim those drawn
        // after it.
        painter.setOpacity(element.isLocked ? lockedOpacity : 1.0);
        drawElement(painter, element, s, colors);
    }
    m_layerElements = m_state.elements;
    m_layerSize = size;
    m_layerWidgetSize = this->size();
    m_layerRatio = ratio;
    m_layerPalette = paletteKey;
    return m_layer;
}

void DesignArtboard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = palette();

    const QRectF board = artboardRect();
    painter.fillRect(board, colors.color(QPalette::Base));
    QColor outline = secondaryTextColor(colors);
    outline.setAlphaF(0.45f);
    QPen dashed(outline, 1);
    dashed.setDashPattern({6, 4});
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    // Half a point inwards, the one-point line lies wholly within the canvas.
    painter.drawRect(board.adjusted(0.5, 0.5, -0.5, -0.5));

    painter.drawPixmap(0, 0, elementLayer());

    const DesignElementDTO* selected = m_state.selectedElement();
    if (selected && !selected->isHidden) {
        painter.setPen(QPen(studioColor(StudioColor::blue, colors), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(elementBox(*selected));
    }
}
