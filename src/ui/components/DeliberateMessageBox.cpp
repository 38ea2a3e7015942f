#include "ui/components/DeliberateMessageBox.h"

#include <QKeyEvent>
#include <QPushButton>

DeliberateMessageBox::DeliberateMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                                           QWidget* parent)
    : QMessageBox(icon, title, text, QMessageBox::NoButton, parent)
{
    m_button = new QPushButton(QStringLiteral("OK"), this);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setEnabled(false);
    // Before the box's own handling of the press (which closes it, and may delete it).
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_read || !answers())
            return;
        m_read = true;
        emit read();
    });
    addButton(m_button, QMessageBox::AcceptRole);
    setDefaultButton(m_button);
    setEscapeButton(m_button);

    m_quiet.setSingleShot(true);
    m_quiet.setInterval(answerDelay);
    connect(&m_quiet, &QTimer::timeout, this, [this] { m_button->setEnabled(true); });
}

bool DeliberateMessageBox::answers() const
{
    return isVisible() && m_button->isEnabled();
}

void DeliberateMessageBox::showEvent(QShowEvent* event)
{
    QMessageBox::showEvent(event);
    holdBack();
}

void DeliberateMessageBox::keyPressEvent(QKeyEvent* event)
{
    // Copying the message is no answer, and no typing meant for elsewhere.
    if (event->matches(QKeySequence::Copy)) {
        QMessageBox::keyPressEvent(event);
        return;
    }
    // Only Return (or Enter) answers; Escape, pressed to wave a box away, is no reading.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool answering = plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
    event->accept();
    if (answering && !event->isAutoRepeat() && answers()) {
        m_button->click();
        return;
    }
    holdBack();
}

void DeliberateMessageBox::holdBack()
{
    m_button->setEnabled(false);
    m_quiet.start();
}
