#include "ui/components/RowOpening.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>

namespace {

class RowOpener : public QObject {
public:
    RowOpener(QAbstractItemView* view, std::function<void(const QModelIndex&)> open)
        : QObject(view)
        , m_view(view)
        , m_open(std::move(open))
    {
        QObject::connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
            if (index.isValid())
                m_open(index);
        });
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
        if (watched != m_view || !key || !isEnter(*static_cast<QKeyEvent*>(event)))
            return QObject::eventFilter(watched, event);
        // A cell being edited has the focus itself, so the view sees no keys meanwhile.
        const QModelIndex current = m_view->currentIndex();
        if (!current.isValid())
            return QObject::eventFilter(watched, event);
        // Taken here, so that no shortcut of the window (a dialog's default button) runs as well.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            m_open(current);
        return true;
    }

private:
    static bool isEnter(const QKeyEvent& key)
    {
        return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
            && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    }

    QAbstractItemView* m_view;
    std::function<void(const QModelIndex&)> m_open;
};

} // namespace

void openRowsWith(QAbstractItemView* view, std::function<void(const QModelIndex&)> open)
{
    new RowOpener(view, std::move(open));
}
