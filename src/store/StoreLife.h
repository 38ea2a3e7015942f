#pragma once

// Where a store is in its life, in one place: the store context owns it, and its file
// guard reads it (and moves it where the connection is guarded again).
//
//   opening ──► waitingForCopy ──► opening             (a file still being copied in)
//   opening ──► takingBack                              (a first start's new store taken back)
//   opening ──► checking ──► open | unopened           (the full check in the background)
//   opening ──► open
//   open ──► renewingLog ──► open                       (a new log after the old one's name went)
//   open | renewingLog ──► keeping ──► back             (what the store holds kept)
//   open | renewingLog ──► closing ──► closingConnection ──► closed
//   closing ──► closed                    (nothing more written: the file let go of, or its log left beside it)
//   closing | closingConnection ──► keepingAtClose ──► back
//   opening | takingBack | checking | unopened ──► closedUnopened
//
// Every move goes through moveTo(), which refuses one the table does not allow with a
// std::logic_error naming both phases: a move that cannot happen is a programming error,
// never something to carry on from.
//
// Beside the phase, one more thing the store's life holds: whether it still writes its file.
// Its writes stop the moment another program's hand is found (or what the store holds is to
// be kept), in any phase; once it has kept its work (or found nothing to keep) and told the
// owner, it has let go of the file for good. Neither is ever undone.

class StoreLife {
public:
    enum class Phase {
        // open() is under way: the lock is held, the file looked at, checked or made.
        opening,
        // open() waits while another program writes the file (a backup being copied in).
        waitingForCopy,
        // A first start failed after making its new store: the connection is closed early,
        // and the new store taken back.
        takingBack,
        // open() has returned; the file's full check runs in the background, and nothing is
        // read or written until it has passed.
        checking,
        // The full check failed or was stopped: the file is never opened for writing.
        unopened,
        // Open for writing.
        open,
        // The connection closes and opens again on a new log (the old log's name went).
        renewingLog,
        // What the store holds is written to a kept copy (another program's hand was found).
        keeping,
        // close() is under way; the connection is still open.
        closing,
        // The same keep, found at the close.
        keepingAtClose,
        // The close's last step: the connection closes, writing its log into the file.
        closingConnection,
        // Closed, after having been open for writing.
        closed,
        // Closed without ever having been open for writing.
        closedUnopened,
    };
    static constexpr int phaseCount = int(Phase::closedUnopened) + 1;

    enum class Writing {
        allowed,
        stopped, // nothing more is written to the file or its log
        letGo,   // and the store's work is kept (or there was none), the owner told
    };

    Phase phase() const { return m_phase; }
    bool is(Phase phase) const { return m_phase == phase; }
    static const char* name(Phase phase);
    // Whether the table allows a move from `from` to `to`.
    static bool allows(Phase from, Phase to);
    // Moves to `next`; a move the table does not allow throws std::logic_error. A keep
    // returns only to the phase it came from.
    void moveTo(Phase next);

    // Opened for writing at some point (and what the close may describe): open and every
    // phase after it, closed included.
    bool wasOpened() const;
    // Open for writing now: from open until the close has ended.
    bool openForWriting() const;
    // close() has begun.
    bool closeBegun() const;
    // A keep is under way (of either kind).
    bool keeping() const { return m_phase == Phase::keeping || m_phase == Phase::keepingAtClose; }
    // The store's own connection is closing (its descriptors' closes are its own then).
    bool connectionClosing() const;
    // A keep begins where the store is (open, or closing), and ends back there.
    void beginKeep();
    void endKeep();
    // The store's connection is guarded again after it closed for a new log.
    void connectionGuarded();

    Writing writing() const { return m_writing; }
    bool writesStopped() const { return m_writing != Writing::allowed; }
    bool letGoOfFile() const { return m_writing == Writing::letGo; }
    void stopWriting();
    // Only once its writes are stopped; std::logic_error otherwise.
    void letGo();

private:
    Phase m_phase = Phase::opening;
    // The phase a keep under way returns to.
    Phase m_keepFrom = Phase::open;
    Writing m_writing = Writing::allowed;
};
