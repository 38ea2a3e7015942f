#pragma once

// The desktop asks a program to end with a signal: SIGTERM at logout and shutdown,
// SIGHUP when its terminal or session goes, SIGINT for Ctrl+C in a terminal. Left to
// their defaults they end the program on the spot, without saving what is pending or
// letting go of the store as a quit does. While an object of this class lives, each of
// them becomes a call on the GUI thread instead (a signal handler may do next to
// nothing itself: it writes the signal's number to a socket the event loop watches).
// One object at a time. Once the event loop has ended, a request is read only where the
// close lets the event loop run (a window of its own shown while it waits for another
// program's read, which a request then ends) until the store is closed; otherwise it
// would only interrupt the orderly close. Then the default handling is back
// (storeClosed), so that a program that hangs while its windows go can still be ended
// with SIGTERM or Ctrl+C; so it is when the object goes.

#include <QObject>

#include <functional>

class QSocketNotifier;

class TerminationRequests : public QObject {
public:
    // `onRequest` gets the signal's number, on the GUI thread; signals that arrive while
    // it runs are not passed on.
    explicit TerminationRequests(std::function<void(int signal)> onRequest, QObject* parent = nullptr);
    ~TerminationRequests() override;

    // The store is closed and its close noted: the signals end the program again.
    void storeClosed();

    TerminationRequests(const TerminationRequests&) = delete;
    TerminationRequests& operator=(const TerminationRequests&) = delete;

private:
    void readRequests();

    std::function<void(int)> m_onRequest;
    int m_sockets[2] = {-1, -1}; // written by the handler, read on the GUI thread
    QSocketNotifier* m_notifier = nullptr;
    bool m_answering = false;
};
