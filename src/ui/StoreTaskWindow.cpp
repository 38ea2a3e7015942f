/*
 * Shows a long store task on the same thread that runs the event loop, so the task itself has to
 * keep the window drawn. A factory function makes the window with its texts, the caller connects
 * the signals and calls showNow, and then reports progress and calls keepDrawn again and again
 * while the task works. The quit keys, the close button and the push button just emit signals, and
 * the task decides what they lead to.
 */
#include "ui/StoreTaskWindow.h"

#include "ui/MainWindow.h"
#include "ui/StudioStyle.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

// How often the event loop runs while the task goes on: often enough for the window to be
// drawn as it changes and to answer keys at once, seldom enough to leave the task its time.
constexpr qint64 drawEveryMs = 50;

QLabel* wrappedLabel(const QString& objectName)
{
    auto* label = new QLabel;
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// Progress, bar, note and button are hidden explicitly, because show() on the dialog also shows
// the children that no call has hidden, and they are still empty. setProgress, setNote and
// setButton reveal them once there is a text. The modality is set before the window shows, since
// Qt does not apply a change to a visible one.
StoreTaskWindow::StoreTaskWindow(const QString& headline, const QString& detail, QWidget* parent)
    : QDialog(parent)
    , m_headline(wrappedLabel(QStringLiteral("storeTaskHeadline")))
    , m_detail(wrappedLabel(QStringLiteral("storeTaskDetail")))
    , m_progress(wrappedLabel(QStringLiteral("storeTaskProgress")))
    , m_bar(new QProgressBar)
    , m_note(wrappedLabel(QStringLiteral("storeTaskNote")))
    , m_button(new QPushButton)
{
    setObjectName(QStringLiteral("storeTaskWindow"));
    setWindowTitle(QStringLiteral("Thistlemarch Pro"));
    // Every other window waits while it is up: nothing changes what the task works on.
    setWindowModality(Qt::ApplicationModal);
    m_headline->setFont(studioFont(TextStyle::headline));
    m_headline->setText(headline);
    m_detail->setText(detail);
    m_progress->hide();
    m_bar->setObjectName(QStringLiteral("storeTaskBar"));
    m_bar->setTextVisible(false);
    m_bar->hide();
    m_note->setFont(studioFont(TextStyle::callout, QFont::DemiBold));
    m_note->hide();
    m_button->setObjectName(QStringLiteral("storeTaskButton"));
    m_button->hide();
    // Enter presses an auto-default button in a dialog. An owner still typing as the window comes
    // up would otherwise choose Quit Now or Cancel unawares.
    m_button->setAutoDefault(false);
    connect(m_button, &QPushButton::clicked, this, &StoreTaskWindow::buttonPressed);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_button);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addWidget(m_headline);
    layout->addWidget(m_detail);
    layout->addWidget(m_progress);
    layout->addWidget(m_bar);
    layout->addWidget(m_note);
    layout->addLayout(buttons);
    setMinimumWidth(480);
    m_drawn.start();
}

std::unique_ptr<StoreTaskWindow> StoreTaskWindow::forKeep(const QString& storePath, const QString& keptPath)
{
    // Both paths go into one arg call, which fills %1 and %2 in a single pass: a path that itself
    // contains “%2” stays as it is, where chained calls would replace it.
    auto window = std::make_unique<StoreTaskWindow>(
        QStringLiteral("Keeping today's work…"),
        QStringLiteral("Another program replaced, changed or moved the store “%1” while Thistlemarch Pro had it open. "
                       "Thistlemarch Pro keeps today's work as “%2”, and then tells you where everything is.")
            .arg(storePath, keptPath));
    window->setProgress(QStringLiteral("Getting ready…"));
    return window;
}

namespace {

// A task's window whose one button ends the wait.
std::unique_ptr<StoreTaskWindow> withButton(const QString& headline, const QString& detail, const QString& button)
{
    auto window = std::make_unique<StoreTaskWindow>(headline, detail);
    window->setButton(button);
    return window;
}

} // namespace

std::unique_ptr<StoreTaskWindow> StoreTaskWindow::forCloseBesideReader(const QString& storePath)
{
    return withButton(
        QStringLiteral("Closing: another program is reading the store…"),
        QStringLiteral("Thistlemarch Pro waits for that program (a backup, a database browser, the sqlite3 shell) to "
                       "end its read, so that it writes today's saves into “%1” itself. Quit Now leaves them in “%2” "
                       "beside it, written in at the next start: nothing is lost.")
            .arg(storePath, QFileInfo(storePath + QStringLiteral("-wal")).fileName()),
        QStringLiteral("Quit Now"));
}

std::unique_ptr<StoreTaskWindow> StoreTaskWindow::forStartWaitingForClose(const QString& closing)
{
    // What the lock said, without what a refusal would add.
    QString said = closing;
    // The match includes the leading space, so no double space is left behind. It depends on the
    // exact wording: where the sentence reads differently, nothing is removed.
    said.remove(QStringLiteral(" The file has been left untouched."));
    return withButton(QStringLiteral("Another Thistlemarch Pro is closing the store…"),
                      said + QStringLiteral(" This one waits for it, then opens the store."), QStringLiteral("Cancel"));
}

std::unique_ptr<StoreTaskWindow> StoreTaskWindow::forCopyInProgress(const QString& storePath)
{
    return withButton(
        QStringLiteral("Waiting for the store file to finish copying…"),
        QStringLiteral("Another program is writing “%1” (a backup being copied in, for instance). Thistlemarch Pro "
                       "opens it once the copy has ended, and writes nothing into it meanwhile. Quit leaves the file "
                       "as it is.")
            .arg(storePath),
        QStringLiteral("Quit"));
}

void StoreTaskWindow::showCopyProgress(const StoreContext::LongTask& task)
{
    const QLocale locale;
    // The traditional format counts in steps of 1024 under the familiar unit names: 1572864 bytes
    // read as 1.5 MB.
    const auto size = [&locale](qint64 bytes) {
        return locale.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
    };
    if (task.total > 0)
        setProgress(QStringLiteral("Copied so far: %1 of %2").arg(size(task.done), size(task.total)), task.done,
                    task.total);
    else
        setProgress(QStringLiteral("Copied so far: %1").arg(size(task.done)));
}

void StoreTaskWindow::showKeepProgress(const StoreContext::LongTask& task)
{
    using Step = StoreContext::LongTask::Step;
    const QLocale locale;
    const QString done = locale.toString(task.done);
    const QString total = locale.toString(task.total);
    switch (task.step) {
    case Step::begun:
        setProgress(QStringLiteral("Getting ready…"));
        break;
    case Step::comparing:
        setProgress(QStringLiteral("Comparing the file now in place with what Thistlemarch Pro holds: %1 of %2 records")
                        .arg(done, total),
                    task.done, task.total);
        break;
    case Step::writing:
        // Without a total there are no records to count, so the bar shows as busy instead of the
        // text saying “0 of 0”.
        if (task.total > 0)
            setProgress(QStringLiteral("Records written: %1 of %2").arg(done, total), task.done, task.total);
        else
            setProgress(QStringLiteral("Copying the store…"));
        break;
    case Step::readingBack:
        setProgress(QStringLiteral("Every record written; read back to check it: %1 of %2").arg(done, total), task.done,
                    task.total);
        break;
    // Neither has a count to show, so the last progress stays. At the end StudioApplication
    // removes the window without calling this.
    case Step::waiting:
    case Step::ended:
        break;
    }
}

void StoreTaskWindow::showQuitWaitsForKeep()
{
    setNote(QStringLiteral("Thistlemarch Pro quits as soon as today's work is kept: ending it in the middle could lose "
                           "that work."));
}

void StoreTaskWindow::setProgress(const QString& progress, qint64 done, qint64 total)
{
    m_progress->setText(progress);
    m_progress->setVisible(!progress.isEmpty());
    m_bar->setVisible(!progress.isEmpty());
    // A bar counts in thousands, where the records number in millions.
    const qint64 scale = total > 1'000'000 ? 1000 : 1;
    // The range comes first because QProgressBar ignores a value outside it; for the same reason
    // done is capped at total. 1,234,567 of 2,500,000 stands at 1234 of 2500, and 3,000,000,000
    // bytes, too many for an int, become 3,000,000. Without a total the range is 0 to 0, which Qt
    // draws as a busy bar.
    m_bar->setRange(0, total > 0 ? int(total / scale) : 0);
    if (total > 0)
        m_bar->setValue(int(std::min(done, total) / scale));
}

void StoreTaskWindow::setNote(const QString& note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

QString StoreTaskWindow::headline() const
{
    return m_headline->text();
}

QString StoreTaskWindow::detail() const
{
    return m_detail->text();
}

QString StoreTaskWindow::progress() const
{
    return m_progress->text();
}

QString StoreTaskWindow::note() const
{
    return m_note->text();
}

void StoreTaskWindow::setButton(const QString& label)
{
    m_button->setText(label);
    m_button->setVisible(!label.isEmpty());
}

void StoreTaskWindow::showNow()
{
    show();
    raise();
    // Mapped and drawn before the task goes on: the window system answers within moments.
    const QDeadlineTimer deadline(100);
    // Ends as soon as the window is exposed, or when the time is up, so a window that stays
    // covered or minimised does not hold the task back.
    while (!deadline.hasExpired() && windowHandle() && !windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    repaint();
    QCoreApplication::processEvents();
    m_drawn.restart();
}

// Called every 5 ms, about one call in ten runs the event loop; the others return after reading
// the timer. Slots of quitAsked and buttonPressed run inside this call, in the middle of the task,
// so they should set a flag to be read afterwards, as StudioApplication's do, and must not delete
// the window.
void StoreTaskWindow::keepDrawn(bool now)
{
    if (!now && m_drawn.elapsed() < drawEveryMs)
        return;
    QCoreApplication::processEvents();
    m_drawn.restart();
}

void StoreTaskWindow::closeEvent(QCloseEvent* event)
{
    // Closed only by the task: the close button asks what a quit would.
    event->ignore();
    emit quitAsked();
}

void StoreTaskWindow::keyPressEvent(QKeyEvent* event)
{
    // The modality blocks the other windows and their shortcuts, so the quit keys are matched
    // here. Key and modifiers are compared together: Q alone does not match Ctrl+Q.
    const QList<QKeySequence> quitKeys = MainWindow::quitShortcuts(QKeySequence::keyBindings(QKeySequence::Quit));
    const QKeySequence pressed(event->keyCombination());
    if (quitKeys.contains(pressed)) {
        event->accept();
        emit quitAsked();
        return;
    }
    // Escape would close the window: the task ends it, not a key.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
