#include "ui/UnsavedSheets.h"

#include "ui/components/EditorSheet.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace UnsavedSheets {

namespace {

// In the order they were opened; a sheet gone is left out.
QList<QPointer<EditorSheet>>& joined()
{
    static QList<QPointer<EditorSheet>> sheets;
    return sheets;
}

int endsWithoutAsking = 0;

QString question(End end)
{
    switch (end) {
    case End::quit:
        return QStringLiteral("Save the changes in open sheets before quitting?");
    case End::windowClose:
        return QStringLiteral("Save the changes in this window's sheets before closing it?");
    case End::session:
        return QStringLiteral("Save the changes in open sheets before the session ends?");
    }
    return {};
}

QString whatTheAnswersDo(End end)
{
    switch (end) {
    case End::quit:
        return QStringLiteral("Discard quits without them. Cancel leaves everything as it is.");
    case End::windowClose:
        return QStringLiteral("Discard closes the window without them. Cancel leaves everything as it is.");
    case End::session:
        return QStringLiteral("Discard lets the session end without them. Cancel asks the desktop to keep the "
                              "session, and leaves everything as it is.");
    }
    return {};
}

// The sheet the owner is to look at: its window brought up, the sheet on top of it and
// active, so the field at fault that its Save focused has the keyboard.
void bringForward(EditorSheet* sheet)
{
    if (QWidget* under = sheet->parentWidget()) {
        QWidget* window = under->window();
        if (window->isMinimized())
            window->showNormal();
        window->raise();
    }
    sheet->raise();
    sheet->activateWindow();
}

// Quit events sent to the program close every window without asking.
class QuitEventFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_within || watched != QCoreApplication::instance() || event->type() != QEvent::Quit)
            return false;
        // The quit is handed on as it came, only now the windows it closes do not ask.
        m_within = true;
        {
            const EndingWithoutAsking withoutAsking;
            QCoreApplication::sendEvent(watched, event);
        }
        m_within = false;
        return true;
    }

private:
    bool m_within = false;
};

} // namespace

void join(EditorSheet* sheet)
{
    QList<QPointer<EditorSheet>>& sheets = joined();
    sheets.removeAll(nullptr);
    sheets.append(sheet);
}

QList<EditorSheet*> holdingChanges(const QWidget* window)
{
    QList<EditorSheet*> holding;
    for (const QPointer<EditorSheet>& sheet : std::as_const(joined())) {
        // A sheet that closed (saved, cancelled) and waits to be deleted is not open.
        if (!sheet || !sheet->isVisible())
            continue;
        if (window && (!sheet->parentWidget() || sheet->parentWidget()->window() != window))
            continue;
        if (!sheet->unsavedChanges().isEmpty())
            holding.append(sheet.data());
    }
    return holding;
}

QString listed(const QList<EditorSheet*>& sheets)
{
    QStringList lines;
    for (const EditorSheet* sheet : sheets)
        lines.append(sheet->sheetName() + QStringLiteral(": ") + sheet->unsavedChanges().join(QStringLiteral(", ")));
    return lines.join(QLatin1Char('\n'));
}

bool mayEnd(ConfirmationDialogs& confirmations, QWidget* parent, End end, const QList<EditorSheet*>& sheets)
{
    if (sheets.isEmpty())
        return true;
    const QString message = listed(sheets) + QStringLiteral("\n\n") + whatTheAnswersDo(end);
    switch (confirmations.askToSave(parent, question(end), message, QStringLiteral("Save All"),
                                    QStringLiteral("Discard"))) {
    case ConfirmationDialogs::SaveChoice::cancel:
        return false;
    case ConfirmationDialogs::SaveChoice::discard:
        return true;
    case ConfirmationDialogs::SaveChoice::save:
        break;
    }
    // Each through its own Save, every one that can be; a Save that stopped leaves its
    // sheet open, and the first such sheet is the owner's to look at.
    QList<QPointer<EditorSheet>> asked;
    for (EditorSheet* sheet : sheets)
        asked.append(sheet);
    QPointer<EditorSheet> stayed;
    for (const QPointer<EditorSheet>& sheet : std::as_const(asked)) {
        if (!sheet || !sheet->isVisible())
            continue;
        sheet->save();
        if (sheet && sheet->isVisible() && !stayed)
            stayed = sheet;
    }
    if (!stayed)
        return true;
    bringForward(stayed);
    return false;
}

EndingWithoutAsking::EndingWithoutAsking()
{
    ++endsWithoutAsking;
}

EndingWithoutAsking::~EndingWithoutAsking()
{
    --endsWithoutAsking;
}

bool endingWithoutAsking()
{
    return endsWithoutAsking > 0;
}

void closeWithoutAskingOnQuitEvents(QCoreApplication& application)
{
    static QPointer<QuitEventFilter> filter;
    if (filter)
        return;
    filter = new QuitEventFilter(&application);
    application.installEventFilter(filter);
}

} // namespace UnsavedSheets
