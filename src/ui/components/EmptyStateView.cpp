#include "ui/components/EmptyStateView.h"

#include "ui/StudioStyle.h"
#include "ui/components/TextLabels.h"
#include "ui/SymbolIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

void layOutState(QWidget* view, QWidget* mark, QLabel* title, QLabel* message)
{
    title->setFont(studioFont(TextStyle::headline));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);

    message->setFont(studioFont(TextStyle::callout));
    message->setTextFormat(Qt::PlainText);
    message->setAlignment(Qt::AlignCenter);
    message->setMaximumWidth(420);
    makeSecondary(message);

    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(mark, 0, Qt::AlignHCenter);
    column->addWidget(title, 0, Qt::AlignHCenter);
    // A wrapped label only gets the height of its lines when its row hands it a width,
    // so the message sits in a row of its own, centred between two stretches.
    auto* messageRow = new QHBoxLayout;
    messageRow->setContentsMargins(0, 0, 0, 0);
    messageRow->addStretch(0);
    messageRow->addWidget(message, 1);
    messageRow->addStretch(0);
    column->addLayout(messageRow);
    column->addStretch(1);
}

EmptyStateView::EmptyStateView(const QString& title, const QString& message, const QString& systemImage,
                               QWidget* parent)
    : QWidget(parent)
    , m_systemImage(systemImage)
    , m_symbol(new QLabel)
    , m_title(new QLabel(title))
    , m_message(new WrappedTextLabel(message))
{
    // Drawn when first shown: most empty states of a screen never are, and by then the
    // palette and the screen's scale are the ones it is seen in.
    m_symbol->setFixedSize(symbolSize, symbolSize);
    m_symbol->setAlignment(Qt::AlignCenter);

    layOutState(this, m_symbol, m_title, m_message);

    setMinimumHeight(220);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(title + QStringLiteral(". ") + message);
}

void EmptyStateView::showEvent(QShowEvent* event)
{
    drawSymbol();
    QWidget::showEvent(event);
}

void EmptyStateView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange && isVisible())
        drawSymbol();
    QWidget::changeEvent(event);
}

void EmptyStateView::drawSymbol()
{
    const QColor color = secondaryTextColor(palette());
    const qreal ratio = devicePixelRatioF();
    if (m_drawnColor == color && m_drawnRatio == ratio)
        return;
    m_drawnColor = color;
    m_drawnRatio = ratio;
    m_symbol->setPixmap(symbolPixmap(m_systemImage, symbolSize, color, ratio));
}

QString EmptyStateView::title() const { return m_title->text(); }
QString EmptyStateView::message() const { return m_message->text(); }
