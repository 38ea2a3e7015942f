#pragma once

#include "store/StoreContext.h"

#include <QDialog>
#include <QElapsedTimer>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

// A window of the studio's own for what the store does that takes a while: keeping the
// owner's work after another program replaced the store, closing while another program
// holds a read of it, a start waiting for another Thistlemarch Pro to close it, or one
// waiting for a backup still being copied in. It shows
// at once, says what happens and how far it has come, keeps every other window from taking
// input meanwhile, and takes the quit keys itself: what a quit does then is the task's to
// say (quitAsked).
class StoreTaskWindow : public QDialog {
    Q_OBJECT
public:
    // `headline`: what happens, in a few words; `detail`: why, and where the owner's work is.
    StoreTaskWindow(const QString& headline, const QString& detail, QWidget* parent = nullptr);

    // The windows of the tasks, as they first show: the keep of the work of the store
    // at `storePath` into `keptPath`; its close waiting for another program's read, with
    // Quit Now; a start waiting for another Thistlemarch Pro to close it (`closing`: what
    // the store's lock said), with Cancel.
    static std::unique_ptr<StoreTaskWindow> forKeep(const QString& storePath, const QString& keptPath);
    static std::unique_ptr<StoreTaskWindow> forCloseBesideReader(const QString& storePath);
    static std::unique_ptr<StoreTaskWindow> forStartWaitingForClose(const QString& closing);
    // A start waiting for another program to finish writing the store at `storePath` (a
    // backup being copied in), with Quit.
    static std::unique_ptr<StoreTaskWindow> forCopyInProgress(const QString& storePath);
    // How far the keep has come.
    void showKeepProgress(const StoreContext::LongTask& task);
    // How far the copy has come.
    void showCopyProgress(const StoreContext::LongTask& task);
    // A quit asked for while the keep goes on: it waits for the keep.
    void showQuitWaitsForKeep();

    // How far it has come (with a bar where `total` is known), and a note of what follows
    // (a quit asked for).
    void setProgress(const QString& progress, qint64 done = 0, qint64 total = 0);
    void setNote(const QString& note);
    QString headline() const;
    QString detail() const;
    QString progress() const;
    QString note() const;

    // A button (Quit Now, Cancel): buttonPressed when pressed.
    void setButton(const QString& label);
    QPushButton* button() const { return m_button; }

    // Shows the window, drawn, before anything else goes on.
    void showNow();
    // Lets the event loop run, at most every few hundredths of a second (or `now`, where
    // the task has come to another step), so that the window is drawn and takes keys while
    // the task goes on.
    void keepDrawn(bool now = false);

signals:
    // Quit's keys pressed in it, or its close button: the task says what follows.
    void quitAsked();
    void buttonPressed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_headline;
    QLabel* m_detail;
    QLabel* m_progress;
    QProgressBar* m_bar;
    QLabel* m_note;
    QPushButton* m_button;
    QElapsedTimer m_drawn;
};
