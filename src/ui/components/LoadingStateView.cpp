/*
 * Builds a placeholder from an endless progress bar, a headline and a message, and hands all three
 * to layOutState for placing. The texts are kept nowhere but in the labels, so title() and
 * message() read them back from there.
 */
#include "ui/components/LoadingStateView.h"

#include "ui/components/EmptyStateView.h"
#include "ui/components/TextLabels.h"

#include <QLabel>
#include <QProgressBar>

LoadingStateView::LoadingStateView(const QString& title, const QString& message, QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(title))
    , m_message(new WrappedTextLabel(message))
    , m_progress(new QProgressBar)
{
    // No range: the bar moves to and fro, as nobody knows how long the read will take.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(200);
    m_progress->setMaximumHeight(8);
    // The bar shows no text of its own, so the headline names it.
    m_progress->setAccessibleName(title);

    layOutState(this, m_progress, m_title, m_message);

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(title + QStringLiteral(" ") + message);
}

QString LoadingStateView::title() const { return m_title->text(); }
QString LoadingStateView::message() const { return m_message->text(); }
