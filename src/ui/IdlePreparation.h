#pragma once

// What the first opening of a screen would otherwise pay for, done in short
// steps while the studio waits for the owner after start-up: the store's orders by
// due date, the board's columns, the longest order number, the reports' index of orders
// and the proofs queue's orders among them, the currency and date formatters and the
// collators, the font engines of every text style, and the collation keys of
// the customer, product and template names (which the list screens keep once made),
// and what the template library's search and metrics take from each detailed template.
// Nothing is written, and no screen is built. No step runs before the background reader
// has read every record: until then the preparation looks again a little later and
// hands the event loop back, so it never holds the window on a read. While the owner
// clicks or types it stands aside: the screen chosen builds and paints in turns of
// its own, and a step run between them would lengthen each; the steps go on once the
// keyboard and mouse have been quiet for a moment. Nor does a step squeeze in between
// the turns of other long work (a screen building its cards a few at a time): a step
// runs only when the turn it asked for came at once.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>

class StoreContext;

class IdlePreparation : public QObject {
    Q_OBJECT
public:
    explicit IdlePreparation(StoreContext& store, QObject* parent = nullptr);

    // Runs the steps one by one from the event loop, each between two events.
    void start();
    // Runs what is left at once (benchmarks measure a screen after start-up this way).
    void runToCompletion();
    bool isFinished() const { return m_steps.empty(); }

    // How long the steps wait after the owner last pressed a key or a mouse button.
    static constexpr int quietAfterInputMilliseconds = 400;
    // A turn asked for that comes this much later shows other work in the loop; the
    // steps then look again after a pause.
    static constexpr int busyTurnMilliseconds = 8;
    static constexpr int busyPauseMilliseconds = 50;

signals:
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runNextStep();
    void queueSteps();
    void schedule(int milliseconds);

    StoreContext& m_store;
    // A step answers whether it is done; one that is not runs again next time.
    std::deque<std::function<bool()>> m_steps;
    QTimer m_timer;
    QElapsedTimer m_sinceInput; // since the owner's last key or button press; invalid before
    QElapsedTimer m_sinceScheduled;
    int m_scheduledDelay = 0;
    bool m_queued = false;
};
