/*
 * Builds a flat tool button and paints its state into a single icon. The first function sets no
 * icon, so the second has to run once before a chevron shows, and again after each change of
 * state. Nothing is kept between calls: size, colour and pixel ratio are read from the button each
 * time.
 */
#include "ui/components/DisclosureButton.h"

#include "ui/DesktopBehaviour.h"
#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

QToolButton* disclosureButton(const QString& title, const QString& objectName)
{
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setText(title);
    button->setFont(studioFont(TextStyle::headline));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setProperty(focusRingProperty, true);
    // Not a checkable button: the chevron, not a pressed look, shows the state.
    return button;
}

void showDisclosureState(QToolButton* button, const QString& systemImage, bool expanded)
{
    button->setAccessibleDescription(expanded ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"));
    // The chevron and the part's symbol side by side, in the text colour.
    const int side = button->fontMetrics().height();
    const qreal ratio = button->devicePixelRatioF();
    const QColor color = button->palette().color(QPalette::ButtonText);
    // A font height of 16 at ratio 2 gives 72 by 32 device pixels, painted as 36 by 16 with the
    // second symbol at x = 20.
    QPixmap both(QSize(side * 2 + 4, side) * ratio);
    both.setDevicePixelRatio(ratio);
    both.fill(Qt::transparent);
    {
        QPainter painter(&both);
        painter.drawPixmap(0, 0, symbolPixmap(expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
                                              side, color, ratio));
        painter.drawPixmap(side + 4, 0, symbolPixmap(systemImage, side, color, ratio));
    }
    button->setIcon(QIcon(both));
    button->setIconSize(QSize(side * 2 + 4, side));
}
