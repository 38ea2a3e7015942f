#include "ui/components/FormRefusals.h"

#include "ui/components/DateField.h"
#include "ui/components/FieldMessage.h"

#include <QLineEdit>
#include <QWidget>

#include <algorithm>

namespace FormRefusals {

QList<QWidget*> refusedFields(QWidget* form)
{
    if (!form)
        return {};
    for (DateField* date : form->findChildren<DateField*>())
        if (date->isVisibleTo(form))
            date->finishTyping();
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

void focusField(QWidget* field)
{
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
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
