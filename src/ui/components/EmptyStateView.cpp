#include "ui/components/EmptyStateView.h"

#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

EmptyStateView::EmptyStateView(const QString& title, const QString& message, const QString& systemImage,
                               QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(title))
    , m_message(new QLabel(message))
{
    auto* symbol = new QLabel;
    const int symbolSize = 38;
    symbol->setPixmap(symbolPixmap(systemImage, symbolSize, secondaryTextColor(palette()), devicePixelRatioF()));
    symbol->setAlignment(Qt::AlignCenter);

    m_title->setFont(studioFont(TextStyle::headline));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);

    m_message->setFont(studioFont(TextStyle::callout));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setMaximumWidth(420);
    makeSecondary(m_message);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    column->addWidget(m_title, 0, Qt::AlignHCenter);
    // A wrapped label only gets the height of its lines when its row hands it a width,
    // so the message sits in a row of its own, centred between two stretches.
    auto* messageRow = new QHBoxLayout;
    messageRow->setContentsMargins(0, 0, 0, 0);
    messageRow->addStretch(0);
    messageRow->addWidget(m_message, 1);
    messageRow->addStretch(0);
    column->addLayout(messageRow);
    column->addStretch(1);

    setMinimumHeight(220);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(title + QStringLiteral(". ") + message);
}

QString EmptyStateView::title() const { return m_title->text(); }
QString EmptyStateView::message() const { return m_message->text(); }
