#include "ui/components/FittingLabel.h"

#include <QFontMetricsF>
#include <QEvent>
#include <QPainter>

#include <cmath>

FittingLabel::FittingLabel(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FittingLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_sizeHint = QSize();
    setAccessibleName(text);
    updateGeometry();
    update();
}

void FittingLabel::setTextColor(const QColor& color)
{
    m_color = color;
    update();
}

QFont FittingLabel::fittedFont() const
{
    QFont fitted = font();
    const qreal available = contentsRect().width();
    const qreal natural = QFontMetricsF(font()).horizontalAdvance(m_text);
    if (natural <= available || natural <= 0)
        return fitted;
    const qreal scale = std::max(m_minimumScale, available / natural);
    if (font().pixelSize() > 0) {
        // Whole pixels: round the shrunk size down so it fits, but never below the minimum.
        const int base = font().pixelSize();
        const int smallest = int(std::ceil(base * m_minimumScale));
        fitted.setPixelSize(std::max(smallest, int(std::floor(base * scale))));
    } else {
        fitted.setPointSizeF(font().pointSizeF() * scale);
    }
    return fitted;
}

QString FittingLabel::displayedText() const
{
    return QFontMetricsF(fittedFont()).elidedText(m_text, Qt::ElideRight, contentsRect().width());
}

QSize FittingLabel::sizeHint() const
{
    if (!m_sizeHint.isValid()) {
        const QFontMetrics metrics(font());
        m_sizeHint = QSize(metrics.horizontalAdvance(m_text) + 1, metrics.height());
    }
    return m_sizeHint;
}

void FittingLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_sizeHint = QSize();
        updateGeometry();
    }
}

QSize FittingLabel::minimumSizeHint() const
{
    return QSize(0, QFontMetrics(font()).height());
}

void FittingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(fittedFont());
    painter.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    // The painter takes the widget's direction, so leading and trailing are the interface's.
    painter.drawText(contentsRect(), int(m_alignment | Qt::AlignVCenter), displayedText());
}
