#include "ui/components/FormRefusals.h"

#include "ui/components/DateField.h"
#include "ui/components/FieldMessage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace FormRefusals {

namespace {

// The fields under `form` holding a refused text now, in the order Tab goes through them.
QList<QWidget*> refusedAsTheyStand(QWidget* form)
{
    if (!form)
        return {};
    QList<QWidget*> refused;
    for (QWidget* field : form->findChildren<QWidget*>())
        if (field->isVisibleTo(form) && !FieldMessage::text(field).isEmpty())
            refused.append(field);
    if (refused.size() < 2)
        return refused;
    // Tab order: the focus chain, from the form on.
    QList<QWidget*> ordered;
    QWidget* next = form->nextInFocusChain();
    for (qsizetype steps = 0; next && next != form && ordered.size() < refused.size(); next = next->nextInFocusChain()) {
        if (refused.contains(next))
            ordered.append(next);
        // A chain that does not come back to the form (not expected) still ends.
        if (++steps > 100000)
            break;
    }
    for (QWidget* field : std::as_const(refused))
        if (!ordered.contains(field))
            ordered.append(field);
    return ordered;
}

} // namespace

QList<QWidget*> refusedFields(QWidget* form)
{
    if (!form)
        return {};
    for (DateField* date : form->findChildren<DateField*>())
        if (date->isVisibleTo(form))
            date->finishTyping();
    return refusedAsTheyStand(form);
}

namespace {

// Stops an action at the first of `refused`, if any; whether it stopped.
bool stopAt(const QList<QWidget*>& refused, const QString& notDone, const std::function<void(const QString&)>& say)
{
    if (refused.isEmpty())
        return false;
    focusField(refused.first());
    if (say)
        say(stoppedText(notDone, refused));
    return true;
}

} // namespace

bool mayGoOn(QWidget* form, const QString& notDone, const std::function<void(const QString&)>& say)
{
    return !stopAt(refusedFields(form), notDone, say);
}

Gate::Gate(QWidget* form, std::function<void(const QString&)> say)
    : m_form(form)
    , m_say(std::move(say))
{
}

bool Gate::mayGoOn(const QString& notDone, QWidget* part)
{
    takeBack();
    const QList<QWidget*> refused = refusedFields(part ? part : m_form);
    if (!stopAt(refused, notDone, m_say))
        return true;
    m_stopped = true;
    if (auto* edit = qobject_cast<QLineEdit*>(refused.first()))
        m_fieldEdited = QObject::connect(edit, &QLineEdit::textEdited, m_form, [this] { takeBack(); });
    return false;
}

bool Gate::mayFollow(const QString& notDone, QWidget* part)
{
    return mayFollow(notDone, QList<QWidget*>{part ? part : m_form});
}

bool Gate::mayFollow(const QString& notDone, const QList<QWidget*>& parts)
{
    QList<QWidget*> refused;
    for (QWidget* part : parts) {
        // A part that is itself a field.
        if (part != m_form && part->isVisibleTo(m_form) && !FieldMessage::text(part).isEmpty())
            refused.append(part);
        refused.append(refusedAsTheyStand(part));
    }
    if (refused.isEmpty()) {
        takeBack();
        return true;
    }
    // The line is said again at each edit while a text is refused; an edit of the field
    // an action stopped at does not take it back.
    QObject::disconnect(m_fieldEdited);
    m_stopped = true;
    m_say(stoppedText(notDone, refused));
    return false;
}

void Gate::sayStopped(const QString& line)
{
    takeBack();
    m_stopped = true;
    m_say(line);
}

void Gate::takeBack()
{
    QObject::disconnect(m_fieldEdited);
    if (m_stopped)
        m_say(QString());
    m_stopped = false;
}

QString notWorkedOut()
{
    return QStringLiteral("\u2014");
}

QString stoppedText(const QString& notDone, const QList<QWidget*>& refused)
{
    QStringList names;
    for (const QWidget* field : refused) {
        const QString name = fieldName(field);
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names.isEmpty() ? QStringLiteral("%1: a field holds a refused text").arg(notDone)
                           : QStringLiteral("%1: %2").arg(notDone, names.join(QStringLiteral(", ")));
}

void focusField(QWidget* field)
{
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    // Once the layouts have made room for the message, the field and then its message
    // come into view, in the innermost area first.
    QPointer<QWidget> shown(field);
    QMetaObject::invokeMethod(
        field,
        [shown] {
            if (!shown)
                return;
            for (QWidget* around = shown->parentWidget(); around; around = around->parentWidget()) {
                auto* area = qobject_cast<QScrollArea*>(around);
                if (!area || !area->widget() || !area->widget()->isAncestorOf(shown))
                    continue;
                area->ensureWidgetVisible(shown);
                if (QLabel* message = FieldMessage::label(shown); message && message->isVisible())
                    area->ensureWidgetVisible(message, 0, 0);
            }
        },
        Qt::QueuedConnection);
}

QString fieldName(const QWidget* field)
{
    // A form's row names the field, or the widget holding it beside a "%" or a button.
    for (const QWidget* named = field; named && !named->isWindow(); named = named->parentWidget())
        if (!named->accessibleName().isEmpty())
            return named->accessibleName();
    return {};
}

} // namespace FormRefusals
