#include "ui/components/DateField.h"

#include "core/CalendarDates.h"
#include "core/TypedDates.h"
#include "ui/SymbolIcons.h"
#include "ui/components/FieldMessage.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

DateField::DateField(QDate date, QWidget* parent)
    : QLineEdit(parent)
    , m_date(date)
{
    setText(formatted(date));
    setCursorPosition(0);
    QAction* open = addAction(symbolIcon(QStringLiteral("calendar")), QLineEdit::TrailingPosition);
    open->setObjectName(QStringLiteral("dateFieldCalendarAction"));
    open->setText(QStringLiteral("Show Calendar"));
    open->setToolTip(QStringLiteral("Pick the date in a calendar (Alt+Down)."));
    connect(open, &QAction::triggered, this, &DateField::showCalendar);
    // The owner's next edit takes a refusal away.
    connect(this, &QLineEdit::textEdited, this, [this] { FieldMessage::clear(this); });
}

QString DateField::formatted(QDate date)
{
    return CalendarDates::shortDate(date);
}

void DateField::setDate(QDate date)
{
    FieldMessage::clear(this);
    changeDate(date);
}

void DateField::changeDate(QDate date)
{
    const bool changed = date != m_date;
    m_date = date;
    if (text() != formatted(date)) {
        setText(formatted(date));
        setCursorPosition(0);
    }
    if (changed)
        emit dateChanged(date);
}

QString DateField::message() const
{
    return FieldMessage::text(this);
}

bool DateField::finishTyping()
{
    if (text() == formatted(m_date))
        return true;
    const DateReading reading = readShortDate(text(), QDate::currentDate());
    if (!reading.value) {
        const bool said = FieldMessage::text(this) == reading.refusal;
        FieldMessage::show(this, reading.refusal);
        if (!said)
            emit typedTextRefused();
        return false;
    }
    FieldMessage::clear(this);
    changeDate(*reading.value);
    return true;
}

void DateField::stepBy(int days)
{
    if (days != 0 && finishTyping())
        changeDate(m_date.addDays(days));
}

bool DateField::event(QEvent* event)
{
    const bool handled = QLineEdit::event(event);
    if (event->type() == QEvent::Resize || event->type() == QEvent::ContentsRectChange)
        placeCalendarButton();
    return handled;
}

void DateField::placeCalendarButton()
{
    // The line edit centres its button in the whole widget; a message under the field
    // takes room of the field's own, and the button stays beside the text.
    const QRect frame = contentsRect();
    for (QToolButton* button : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        button->move(button->x(), frame.top() + (frame.height() - button->height()) / 2);
}

void DateField::keyPressEvent(QKeyEvent* event)
{
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A refused text stays for the owner to mend; the window's default button
        // would otherwise go on with the date the field kept.
        if (!finishTyping()) {
            event->accept();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (alt && event->key() == Qt::Key_Down) {
            showCalendar();
        } else {
            stepBy(event->key() == Qt::Key_Up ? 1 : -1);
            selectAll();
        }
        event->accept();
        return;
    case Qt::Key_F4:
        showCalendar();
        event->accept();
        return;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void DateField::focusOutEvent(QFocusEvent* event)
{
    // Leaving the field finishes the typing; going to another window or to a menu of
    // the field's own does not.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        finishTyping();
    QLineEdit::focusOutEvent(event);
}

void DateField::wheelEvent(QWheelEvent* event)
{
    // The application lets the wheel through only once the owner chose the field.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    m_wheelAngle += event->angleDelta().y();
    const int notches = m_wheelAngle / 120;
    m_wheelAngle -= notches * 120;
    stepBy(notches);
    event->accept();
}

void DateField::showCalendar()
{
    if (m_popup)
        return;
    finishTyping();
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setObjectName(QStringLiteral("dateFieldPopup"));
    m_popup->setAttribute(Qt::WA_DeleteOnClose);
    m_popup->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(m_popup);
    column->setContentsMargins(0, 0, 0, 0);
    auto* calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("dateFieldCalendar"));
    const QLocale locale = CalendarDates::dateLocale();
    calendar->setLocale(locale);
    calendar->setFirstDayOfWeek(locale.firstDayOfWeek());
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setSelectedDate(m_date);
    column->addWidget(calendar);
    const auto pick = [this](QDate date) {
        FieldMessage::clear(this);
        changeDate(date);
        if (m_popup)
            m_popup->close();
    };
    connect(calendar, &QCalendarWidget::clicked, this, pick);
    connect(calendar, &QCalendarWidget::activated, this, pick);

    // Under the field, its leading edge with the field's, kept on the field's screen.
    m_popup->adjustSize();
    const QSize size = m_popup->sizeHint();
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    QPoint at = mapToGlobal(QPoint(rightToLeft ? width() - size.width() : 0, height()));
    if (const QScreen* shown = screen()) {
        const QRect room = shown->availableGeometry();
        if (at.y() + size.height() > room.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - size.height());
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width())));
        at.setY(std::max(at.y(), room.top()));
    }
    m_popup->move(at);
    m_popup->show();
    calendar->setFocus(Qt::PopupFocusReason);
}

QCalendarWidget* DateField::calendar() const
{
    return m_popup ? m_popup->findChild<QCalendarWidget*>() : nullptr;
}

QSize DateField::sizeHint() const
{
    // Room for the widest date of the form (two-digit days and months), the calendar's
    // button and the frame, as a date edit takes.
    const QSize base = QLineEdit::sizeHint();
    const int text = fontMetrics().horizontalAdvance(formatted(QDate(2000, 12, 28)) + QStringLiteral("0"));
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, &option, this) + 8;
    const int contents = text + icon + textMargins().left() + textMargins().right() + 4;
    return {style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(contents, 0), this).width(), base.height()};
}

QSize DateField::minimumSizeHint() const
{
    return sizeHint();
}
