/*
 * A label shown and hidden through an opacity effect: flash() sets text and colour and restarts
 * the one animation built in the constructor, and isShowing() reads the opacity it has reached.
 */
#include "ui/components/FadingNotice.h"

#include "ui/StudioStyle.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

FadingNotice::FadingNotice(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setFont(studioFont(TextStyle::callout, QFont::DemiBold));
    QPalette green = palette();
    green.setColor(QPalette::WindowText, studioColor(StudioColor::green, palette()));
    setPalette(green);

    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(0);
    setGraphicsEffect(m_opacity);

    // Full strength for the hold, then down to nothing.
    m_fade = new QPropertyAnimation(m_opacity, "opacity", this);
    const int total = holdMilliseconds + fadeMilliseconds;
    m_fade->setDuration(total);
    m_fade->setKeyValueAt(0, 1.0);
    // 1500 of 2200 ms puts this key at about 0.68, and equal values on both sides keep the opacity
    // flat until then.
    m_fade->setKeyValueAt(qreal(holdMilliseconds) / total, 1.0);
    m_fade->setKeyValueAt(1, 0.0);
}

void FadingNotice::flash(const QString& text, StudioColor colour)
{
    QPalette coloured = palette();
    coloured.setColor(QPalette::WindowText, studioColor(colour, palette()));
    setPalette(coloured);
    setText(text);
    setAccessibleName(text);
    // start() does nothing while the animation runs, so without this a second notice would inherit
    // the first one's remaining time.
    m_fade->stop();
    m_opacity->setOpacity(1);
    m_fade->start();
}

QAbstractAnimation* FadingNotice::fade() const
{
    return m_fade;
}

bool FadingNotice::isShowing() const
{
    // The text outlasts the fade, so opacity has to be checked too.
    return !text().isEmpty() && m_opacity->opacity() > 0;
}
