/*
 * Keeps the store's phase as a state machine whose permitted moves are listed in one table. Phase
 * changes go through moveTo(), which checks the table and remembers where a keep began; the
 * questions about the store are answered from the phase and that memory. Whether writing is still
 * allowed is a separate value that only moves forward, and no phase change touches it.
 */
#include "store/StoreLife.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace {

using Phase = StoreLife::Phase;

// Every move the store's life makes; anything else is a programming error.
constexpr std::pair<Phase, Phase> allowedMoves[] = {
    {Phase::opening, Phase::waitingForCopy},
    {Phase::waitingForCopy, Phase::opening},
    {Phase::opening, Phase::takingBack},
    {Phase::opening, Phase::checking},
    {Phase::opening, Phase::open},
    {Phase::checking, Phase::open},
    {Phase::checking, Phase::unopened},
    {Phase::open, Phase::renewingLog},
    {Phase::renewingLog, Phase::open},
    {Phase::open, Phase::keeping},
    {Phase::renewingLog, Phase::keeping},
    {Phase::keeping, Phase::open},
    {Phase::keeping, Phase::renewingLog},
    {Phase::open, Phase::closing},
    {Phase::renewingLog, Phase::closing},
    {Phase::closing, Phase::closingConnection},
    {Phase::closing, Phase::keepingAtClose},
    {Phase::closingConnection, Phase::keepingAtClose},
    {Phase::keepingAtClose, Phase::closing},
    {Phase::keepingAtClose, Phase::closingConnection},
    {Phase::closing, Phase::closed},
    {Phase::closingConnection, Phase::closed},
    {Phase::opening, Phase::closedUnopened},
    {Phase::takingBack, Phase::closedUnopened},
    {Phase::checking, Phase::closedUnopened},
    {Phase::unopened, Phase::closedUnopened},
};

} // namespace

// Without a default case, a compiler can warn when a new phase has no name here.
const char* StoreLife::name(Phase phase)
{
    switch (phase) {
    case Phase::opening: return "opening";
    case Phase::waitingForCopy: return "waiting for a copy";
    case Phase::takingBack: return "taking back a new store";
    case Phase::checking: return "checking";
    case Phase::unopened: return "unopened";
    case Phase::open: return "open";
    case Phase::renewingLog: return "renewing its log";
    case Phase::keeping: return "keeping";
    case Phase::closing: return "closing";
    case Phase::keepingAtClose: return "keeping at the close";
    case Phase::closingConnection: return "closing its connection";
    case Phase::closed: return "closed";
    case Phase::closedUnopened: return "closed unopened";
    }
    return "?";
}

// No pair joins a phase to itself, so moving to the current phase is refused as well.
bool StoreLife::allows(Phase from, Phase to)
{
    for (const auto& [a, b] : allowedMoves) {
        if (a == from && b == to)
            return true;
    }
    return false;
}

void StoreLife::moveTo(Phase next)
{
    // A keep ends where it began: a move out of one to anywhere else is refused too.
    const bool outOfKeep = keeping() && next != m_keepFrom;
    // The table alone is too loose for keeps: it lists keeping to open, yet a keep begun in
    // renewingLog may only go back to renewingLog. A refused move throws before anything changes.
    if (!allows(m_phase, next) || outOfKeep) {
        throw std::logic_error(std::string("the store cannot move from ") + name(m_phase) + " to " + name(next));
    }
    // Has to be recorded before m_phase is overwritten below.
    if (next == Phase::keeping || next == Phase::keepingAtClose)
        m_keepFrom = m_phase;
    m_phase = next;
}

// A phase not listed here counts as never opened, so a new one that follows open must be added.
bool StoreLife::wasOpened() const
{
    switch (m_phase) {
    case Phase::open:
    case Phase::renewingLog:
    case Phase::keeping:
    case Phase::closing:
    case Phase::keepingAtClose:
    case Phase::closingConnection:
    case Phase::closed:
        return true;
    default:
        return false;
    }
}

// Speaks of the phase alone: it stays true after stopWriting(), so ask writesStopped() as well
// before a write.
bool StoreLife::openForWriting() const
{
    return wasOpened() && m_phase != Phase::closed;
}

// Includes closedUnopened, for which wasOpened() is false.
bool StoreLife::closeBegun() const
{
    switch (m_phase) {
    case Phase::closing:
    case Phase::keepingAtClose:
    case Phase::closingConnection:
    case Phase::closed:
    case Phase::closedUnopened:
        return true;
    default:
        return false;
    }
}

bool StoreLife::connectionClosing() const
{
    // A keep is judged by the phase it interrupted: begun in renewingLog it answers true, begun in
    // open it answers false.
    const Phase where = keeping() ? m_keepFrom : m_phase;
    return where == Phase::takingBack || where == Phase::renewingLog || where == Phase::closingConnection;
}

// Keeps do not nest, and none can begin before the store is open: the table has no such move, so
// moveTo() throws.
void StoreLife::beginKeep()
{
    moveTo(closeBegun() ? Phase::keepingAtClose : Phase::keeping);
}

// For use during a keep only. m_keepFrom holds its last value afterwards, and the table may well
// allow a move to it from another phase.
void StoreLife::endKeep()
{
    moveTo(m_keepFrom);
}

void StoreLife::stopWriting()
{
    // The check keeps a late call from turning letGo back into stopped.
    if (m_writing == Writing::allowed)
        m_writing = Writing::stopped;
}

void StoreLife::letGo()
{
    // stopWriting() has to come first; calling this again after letting go changes nothing.
    if (m_writing == Writing::allowed)
        throw std::logic_error("the store cannot let go of its file while it may still write to it");
    m_writing = Writing::letGo;
}

void StoreLife::connectionGuarded()
{
    // Other phases are left alone. Without the check, a call during opening would pass the table
    // and mark the store open.
    if (m_phase == Phase::renewingLog)
        moveTo(Phase::open);
}
