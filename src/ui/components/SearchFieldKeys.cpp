#include "ui/components/SearchFieldKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>

namespace {

class EscapeClears : public QObject {
public:
    explicit EscapeClears(QLineEdit* field)
        : QObject(field)
        , m_field(field)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
        if (watched == m_field && key && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
            && !m_field->text().isEmpty()) {
            event->accept(); // no window shortcut takes it first
            if (event->type() == QEvent::KeyPress)
                m_field->clear();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* m_field;
};

} // namespace

void installSearchFieldKeys(QLineEdit* field, QWidget* screen)
{
    field->installEventFilter(new EscapeClears(field));
    auto* find = new QShortcut(QKeySequence::Find, screen);
    find->setContext(Qt::WindowShortcut);
    QObject::connect(find, &QShortcut::activated, field, [field] { focusSearchField(field); });
}

void focusSearchField(QLineEdit* field)
{
    field->setFocus(Qt::ShortcutFocusReason);
    field->selectAll();
}
