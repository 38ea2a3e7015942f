/*
 * Gives a search field its keys through event filters, which see its events before it does, and a
 * Find shortcut that ends in focusSearchField. One filter empties the field on Escape, the other
 * hands the focus to a list on Down or Up. Both are children of the field and go when it does;
 * what they do not use goes on to the field.
 */
#include "ui/components/SearchFieldKeys.h"

#include <QAbstractItemView>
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
            // The override comes before the press of the same key: clearing then would leave the
            // press an empty field, and Escape would go on to close a dialog, say.
            if (event->type() == QEvent::KeyPress)
                m_field->clear();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* m_field;
};

class ArrowsIntoList : public QObject {
public:
    ArrowsIntoList(QLineEdit* field, QAbstractItemView* list)
        : QObject(field)
        , m_field(field)
        , m_list(list)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_field || event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Down && key->key() != Qt::Key_Up) || key->modifiers() != Qt::NoModifier
            || !m_list->isVisible() || !m_list->model() || m_list->model()->rowCount() == 0)
            return QObject::eventFilter(watched, event);
        // The move itself uses up the key: with row 3 current, Down lands on row 3, not 4.
        m_list->setFocus(Qt::TabFocusReason);
        if (!m_list->currentIndex().isValid())
            m_list->setCurrentIndex(m_list->model()->index(0, 0));
        return true;
    }

private:
    QLineEdit* m_field;
    QAbstractItemView* m_list;
};

} // namespace

void installSearchFieldArrowKeys(QLineEdit* field, QAbstractItemView* list)
{
    field->installEventFilter(new ArrowsIntoList(field, list));
}

void installSearchFieldKeys(QLineEdit* field, QWidget* screen)
{
    field->installEventFilter(new EscapeClears(field));
    auto* find = new QShortcut(QKeySequence::Find, screen);
    find->setContext(Qt::WindowShortcut);
    // With the field as context the connection ends when the field is destroyed, though the
    // shortcut belongs to the screen.
    QObject::connect(find, &QShortcut::activated, field, [field] { focusSearchField(field); });
}

void focusSearchField(QLineEdit* field)
{
    field->setFocus(Qt::ShortcutFocusReason);
    field->selectAll();
}
