#pragma once

#include "ui/StudioStyle.h"

#include <QLabel>

class QAbstractAnimation;
class QGraphicsOpacityEffect;
class QPropertyAnimation;

// A short confirmation ("Saved") that appears at full strength, stays a moment and then
// fades away, keeping its room so nothing around it moves.
class FadingNotice : public QLabel {
    Q_OBJECT
public:
    explicit FadingNotice(QWidget* parent = nullptr);

    // Shows `text` afresh, also when the previous one is still fading: in green, or in
    // `colour` (red for what did not happen).
    void flash(const QString& text, StudioColor colour = StudioColor::green);

    // Whether the notice can be seen now (shown and not yet faded out).
    bool isShowing() const;

    static constexpr int holdMilliseconds = 1500;
    static constexpr int fadeMilliseconds = 700;

    // The hold and the fade, from the moment of flash(); tests set its current time
    // rather than wait for it.
    QAbstractAnimation* fade() const;

private:
    QGraphicsOpacityEffect* m_opacity = nullptr;
    QPropertyAnimation* m_fade = nullptr;
};
