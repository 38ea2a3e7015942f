#include "ui/components/LoadingStateView.h"

#include "ui/StudioStyle.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/TextLabels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

LoadingStateView::LoadingStateView(const QString& title, const QString& message, QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(title))
    , m_message(new WrappedTextLabel(message))
    , m_progress(new QProgressBar)
{
    styleStateTexts(m_title, m_message);

    // No range: the bar moves to and fro, as nobody knows how long the read will take.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(200);
    m_progress->setMaximumHeight(8);
    m_progress->setAccessibleName(title);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(m_progress, 0, Qt::AlignHCenter);
    column->addWidget(m_title, 0, Qt::AlignHCenter);
    // As in the empty state: the wrapped message in a row of its own, so it gets a width.
    auto* messageRow = new QHBoxLayout;
    messageRow->setContentsMargins(0, 0, 0, 0);
    messageRow->addStretch(0);
    messageRow->addWidget(m_message, 1);
    messageRow->addStretch(0);
    column->addLayout(messageRow);
    column->addStretch(1);

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(title + QStringLiteral(" ") + message);
}

QString LoadingStateView::title() const { return m_title->text(); }
QString LoadingStateView::message() const { return m_message->text(); }
