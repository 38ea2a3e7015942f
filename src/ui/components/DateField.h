#pragma once

// The one field for a date, wherever the owner sets one (an order's due date, a report's
// range). It shows the date in the locale's short form ("12/22/26", "22.12.26") and
// takes a date three ways:
// - typed: the whole text is read in that form when the owner finishes (Enter, or
//   leaving the field). A text that is no date there ("13/45/27", "1/8/27" in German)
//   is refused with a message right under the field that shows the form: the field
//   keeps the date it had and the text stays, to be mended, with the message under it
//   until the next edit; Enter does not go on to the window's default button;
// - picked in the calendar that its button, Alt+Down or F4 opens;
// - stepped a day at a time with the Up and Down keys, or with the mouse wheel once the
//   owner has chosen the field (the wheel never changes a field on its way over it).

#include <QDate>
#include <QLineEdit>
#include <QPointer>

class QCalendarWidget;
class QFrame;

class DateField : public QLineEdit {
    Q_OBJECT
public:
    explicit DateField(QDate date, QWidget* parent = nullptr);

    QDate date() const { return m_date; }
    // Shows a date the screen sets; dateChanged follows when it differs.
    void setDate(QDate date);

    // The date as the field shows it: the locale's short form.
    static QString formatted(QDate date);

    // The message under the field, empty when none.
    QString message() const;

    // Reads a text the owner typed and has not finished yet; false when it is refused
    // (the message under the field then says why), so a form does not go on with the
    // date the field kept.
    bool finishTyping();

    // Opens the calendar under the field, on the field's date.
    void showCalendar();
    // The open calendar; none while it is closed.
    QCalendarWidget* calendar() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The field's date changed, by the owner or by setDate.
    void dateChanged(QDate date);
    // A text the owner finished was refused (the message under the field says why); the
    // field keeps its date.
    void typedTextRefused();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void changeDate(QDate date);
    void stepBy(int days);
    void placeCalendarButton();

    QDate m_date;
    QPointer<QFrame> m_popup;
    int m_wheelAngle = 0; // the part of a notch turned so far (high-resolution wheels)
};

// A form's date field with its object name.
inline DateField* dateField(QDate date, const QString& objectName)
{
    auto* field = new DateField(date);
    field->setObjectName(objectName);
    return field;
}
