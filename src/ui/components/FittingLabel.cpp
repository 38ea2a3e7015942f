#include "ui/components/FittingLabel.h"

#include "ui/components/AmountText.h"

#include <QFontMetricsF>
#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QPainter>

#include <cmath>

FittingLabel::FittingLabel(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_amount(AmountText::showsAmount(text))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FittingLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_sizeHint = QSize();
    m_amount = AmountText::showsAmount(text);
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
        while (fitted.pixelSize() > smallest && QFontMetricsF(fitted).horizontalAdvance(m_text) > available)
            fitted.setPixelSize(fitted.pixelSize() - 1);
    } else {
        // Text does not shrink quite in proportion to its size (hinting): a little
        // smaller where the proportional size still does not fit.
        const qreal smallest = font().pointSizeF() * m_minimumScale;
        fitted.setPointSizeF(font().pointSizeF() * scale);
        while (fitted.pointSizeF() > smallest && QFontMetricsF(fitted).horizontalAdvance(m_text) > available)
            fitted.setPointSizeF(std::max(smallest, fitted.pointSizeF() - 0.25));
    }
    return fitted;
}

QString FittingLabel::displayedText() const
{
    const QFontMetricsF metrics(fittedFont());
    if (m_amount)
        return AmountText::wholeOrMark(m_text, metrics, contentsRect().width());
    return metrics.elidedText(m_text, Qt::ElideRight, contentsRect().width());
}

QSize FittingLabel::sizeHint() const
{
    if (!m_sizeHint.isValid()) {
        const QFontMetrics metrics(font());
        m_sizeHint = QSize(metrics.horizontalAdvance(m_text) + 1, metrics.height());
        // Room for the whole amount, however its advance rounds.
        if (m_amount)
            m_sizeHint.setWidth(std::max(m_sizeHint.width(), minimumSizeHint().width()));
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
    const int height = QFontMetrics(font()).height();
    if (!m_amount)
        return QSize(0, height);
    // The whole amount at the smallest the font may shrink to.
    QFont smallest = font();
    if (font().pixelSize() > 0)
        smallest.setPixelSize(int(std::ceil(font().pixelSize() * m_minimumScale)));
    else
        smallest.setPointSizeF(font().pointSizeF() * m_minimumScale);
    const QMargins margins = contentsMargins();
    return QSize(int(std::ceil(QFontMetricsF(smallest).horizontalAdvance(m_text))) + 1 + margins.left()
                     + margins.right(),
                 height);
}

void FittingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(fittedFont());
    painter.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    // The painter takes the widget's direction, so leading and trailing are the interface's.
    const QString shown = displayedText();
    painter.drawText(contentsRect(), int(m_alignment | Qt::AlignVCenter), shown);
}

bool FittingLabel::event(QEvent* event)
{
    // The whole amount where the mark stands in for it.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && m_amount && displayedText() != m_text) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), m_text, this);
        return true;
    }
    return QWidget::event(event);
}
