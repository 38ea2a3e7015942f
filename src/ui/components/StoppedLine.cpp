/*
 * A label that takes its text and its visibility together through say, and works its red out again
 * when the palette changes.
 */
#include "ui/components/StoppedLine.h"

#include "ui/StudioStyle.h"

#include <QEvent>

StoppedLine::StoppedLine(const QString& objectName, QWidget* parent)
    : WrappedTextLabel(QString(), parent)
{
    setObjectName(objectName);
    setTextFormat(Qt::PlainText);
    colour();
    hide();
}

void StoppedLine::say(const QString& text)
{
    setText(text);
    setVisible(!text.isEmpty());
}

void StoppedLine::changeEvent(QEvent* event)
{
    WrappedTextLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !m_colouring)
        colour();
}

void StoppedLine::colour()
{
    // setPalette raises a PaletteChange of its own; without the flag changeEvent would call back
    // in here without end.
    m_colouring = true;
    QPalette red = palette();
    red.setColor(QPalette::WindowText, studioColor(StudioColor::red, red));
    setPalette(red);
    m_colouring = false;
}
