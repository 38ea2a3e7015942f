#pragma once

// What the first opening of a screen would otherwise pay for, done in short
// steps while the studio waits for the owner after start-up: the store's orders by
// due date, the board's columns, the reports' index of orders and the proofs queue's
// orders among them, the currency formatter
// and the collators, the font engines of every text style, and the collation keys of
// the customer, product and template names (which the list screens keep once made),
// what the template library's search and metrics take from each detailed template,
// and last a rehearsal of the screens the owner opens most: each built unseen, drawn
// into an image and thrown away, so their icons, glyphs and code are ready.
// Nothing is written and nothing is shown. No step runs before the background reader
// has read every record: until then the preparation looks again a little later and
// hands the event loop back, so it never holds the window on a read.

#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class RootView;
class StoreContext;

class IdlePreparation : public QObject {
    Q_OBJECT
public:
    explicit IdlePreparation(StoreContext& store, QObject* parent = nullptr);

    // Adds a screen to rehearse after the other steps: `build` makes it unseen, at the
    // size it will have; a later step draws it and throws it away. Add before start().
    void addScreenRehearsal(std::function<std::unique_ptr<QWidget>()> build);
    // Rehearses the customers, products, production board and customer proofs screens
    // of this window's pane.
    void rehearseListScreens(RootView& root);

    // Runs the steps one by one from the event loop, each between two events.
    void start();
    // Runs what is left at once (benchmarks measure a screen after start-up this way).
    void runToCompletion();
    bool isFinished() const { return m_steps.empty(); }

signals:
    void finished();

private:
    void runNextStep();
    void queueSteps();

    StoreContext& m_store;
    // A step answers whether it is done; one that is not runs again next time.
    std::deque<std::function<bool()>> m_steps;
    std::vector<std::function<std::unique_ptr<QWidget>()>> m_rehearsals;
    QTimer m_timer;
    bool m_queued = false;
};
