// Where a store is in its life: the moves it may make, the moves it refuses, and what the
// guard and the store read from the phase it is in.

#include "store/StoreLife.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Phase = StoreLife::Phase;

// Replays the moves on a fresh life, which starts in opening, so an empty list gives a store still
// opening. A refused move throws std::logic_error out of here and no life is returned.
StoreLife livedThrough(const std::vector<Phase>& moves)
{
    StoreLife life;
    for (const Phase next : moves)
        life.moveTo(next);
    return life;
}

TEST(StoreLife, TheLivesAStoreLivesAreAllowed)
{
    // Each row leaves out the opening phase it starts from. A keep returns to the phase it
    // interrupted: the row kept at the close goes closing, keepingAtClose, closing, and later
    // closingConnection, keepingAtClose, closingConnection.
    const struct {
        const char* what;
        std::vector<Phase> moves;
        Phase end;
    } lives[] = {
        {"opened and closed", {Phase::open, Phase::closing, Phase::closingConnection, Phase::closed}, Phase::closed},
        {"waited for a copy first",
         {Phase::waitingForCopy, Phase::opening, Phase::waitingForCopy, Phase::opening, Phase::open, Phase::closing,
          Phase::closed},
         Phase::closed},
        {"checked in the background, then opened",
         {Phase::checking, Phase::open, Phase::closing, Phase::closingConnection, Phase::closed},
         Phase::closed},
        {"its check failed or was stopped", {Phase::checking, Phase::unopened, Phase::closedUnopened},
         Phase::closedUnopened},
        {"quit during its check", {Phase::checking, Phase::closedUnopened}, Phase::closedUnopened},
        {"a first start's failure", {Phase::takingBack, Phase::closedUnopened}, Phase::closedUnopened},
        {"refused as it opened", {Phase::closedUnopened}, Phase::closedUnopened},
        {"a new log begun",
         {Phase::open, Phase::renewingLog, Phase::open, Phase::closing, Phase::closingConnection, Phase::closed},
         Phase::closed},
        {"a new log that could not be begun, kept and closed",
         {Phase::open, Phase::renewingLog, Phase::keeping, Phase::renewingLog, Phase::closing, Phase::closed},
         Phase::closed},
        {"kept while open", {Phase::open, Phase::keeping, Phase::open, Phase::closing, Phase::closed}, Phase::closed},
        {"kept at the close, before and after its connection closed",
         {Phase::open, Phase::closing, Phase::keepingAtClose, Phase::closing, Phase::closingConnection,
          Phase::keepingAtClose, Phase::closingConnection, Phase::closed},
         Phase::closed},
    };
    for (const auto& life : lives) {
        SCOPED_TRACE(life.what);
        // Declared outside the macro so that the phase can still be read after it. If a move is
        // refused the assignment never happens, lived stays in opening, and the check of the end
        // phase fails too, since no row ends there.
        StoreLife lived;
        EXPECT_NO_THROW(lived = livedThrough(life.moves));
        EXPECT_EQ(lived.phase(), life.end);
    }
}

TEST(StoreLife, AMoveTheTableDoesNotAllowIsRefusedNamingBothPhases)
{
    // The moves in `before` must all be allowed; only `refused` is under test. The last two rows
    // depend on where the keep began: from keeping, renewingLog is refused here because the keep
    // began in open, yet the lives above take that same move when it began in renewingLog.
    const struct {
        std::vector<Phase> before;
        Phase refused;
        const char* message;
    } cases[] = {
        {{}, Phase::closed, "the store cannot move from opening to closed"},
        {{Phase::checking}, Phase::keeping, "the store cannot move from checking to keeping"},
        {{Phase::checking, Phase::unopened}, Phase::open, "the store cannot move from unopened to open"},
        {{Phase::open, Phase::closing, Phase::closed}, Phase::open, "the store cannot move from closed to open"},
        {{Phase::open}, Phase::closedUnopened, "the store cannot move from open to closed unopened"},
        {{Phase::takingBack}, Phase::open, "the store cannot move from taking back a new store to open"},
        // A keep ends where it began, though the table allows the move from a keep elsewhere.
        {{Phase::open, Phase::keeping}, Phase::renewingLog, "the store cannot move from keeping to renewing its log"},
        {{Phase::open, Phase::closing, Phase::keepingAtClose},
         Phase::closingConnection,
         "the store cannot move from keeping at the close to closing its connection"},
    };
    for (const auto& c : cases) {
        // Built outside the try, so a row with a wrong lead-up ends the test with its exception
        // instead of passing as the expected refusal.
        StoreLife life = livedThrough(c.before);
        const Phase before = life.phase();
        SCOPED_TRACE(c.message);
        try {
            life.moveTo(c.refused);
            // Records the failure without leaving the loop, so the phase check below and the
            // remaining rows still run.
            ADD_FAILURE() << "the move was taken";
        } catch (const std::logic_error& error) {
            // One side is made a std::string so that the texts are compared; two char pointers
            // would be compared by address.
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_EQ(life.phase(), before) << "a refused move leaves the phase as it was";
    }
}

TEST(StoreLife, WhatThePhaseSaysOfTheStore)
{
    // The final phase alone does not settle the answers, since a keep answers as the phase it
    // interrupted. Both open, renewingLog, keeping and open, keeping end in keeping, but
    // connectionClosing is true for the first and false for the second.
    const struct {
        std::vector<Phase> moves;
        // The rows fill these by position, so their order must match. openForWriting stays true
        // through closing and turns false only at closed, while closeBegun is also true for a
        // store closed unopened.
        bool wasOpened, openForWriting, closeBegun, keeping, connectionClosing;
    } cases[] = {
        {{}, false, false, false, false, false},
        {{Phase::checking}, false, false, false, false, false},
        {{Phase::takingBack}, false, false, false, false, true},
        {{Phase::open}, true, true, false, false, false},
        {{Phase::open, Phase::renewingLog}, true, true, false, false, true},
        {{Phase::open, Phase::renewingLog, Phase::keeping}, true, true, false, true, true},
        {{Phase::open, Phase::keeping}, true, true, false, true, false},
        {{Phase::open, Phase::closing}, true, true, true, false, false},
        {{Phase::open, Phase::closing, Phase::keepingAtClose}, true, true, true, true, false},
        {{Phase::open, Phase::closing, Phase::closingConnection, Phase::keepingAtClose}, true, true, true, true, true},
        {{Phase::open, Phase::closing, Phase::closed}, true, false, true, false, false},
        {{Phase::checking, Phase::closedUnopened}, false, false, true, false, false},
    };
    for (const auto& c : cases) {
        const StoreLife life = livedThrough(c.moves);
        SCOPED_TRACE(StoreLife::name(life.phase()));
        EXPECT_EQ(life.wasOpened(), c.wasOpened);
        EXPECT_EQ(life.openForWriting(), c.openForWriting);
        EXPECT_EQ(life.closeBegun(), c.closeBegun);
        EXPECT_EQ(life.keeping(), c.keeping);
        EXPECT_EQ(life.connectionClosing(), c.connectionClosing);
    }
}

TEST(StoreLife, AKeepReturnsWhereItBeganAndWritesOnceStoppedStayStopped)
{
    StoreLife life = livedThrough({Phase::open});
    EXPECT_FALSE(life.writesStopped());
    // Stopping writes is no move: the life stays in open, and a keep can still begin and end
    // there.
    life.stopWriting();
    life.beginKeep();
    EXPECT_TRUE(life.is(Phase::keeping));
    life.endKeep();
    EXPECT_TRUE(life.is(Phase::open));

    life.moveTo(Phase::closing);
    life.moveTo(Phase::closingConnection);
    // The same call that gave keeping from open gives keepingAtClose here, as the close has begun.
    life.beginKeep();
    EXPECT_TRUE(life.is(Phase::keepingAtClose));
    life.endKeep();
    EXPECT_TRUE(life.is(Phase::closingConnection));
    life.moveTo(Phase::closed);
    EXPECT_TRUE(life.writesStopped()) << "no phase lets the store write again";

    StoreLife kept = livedThrough({Phase::open});
    // Letting go needs writes stopped first. The refusal leaves the life usable, so the same call
    // succeeds once stopWriting has run.
    EXPECT_THROW(kept.letGo(), std::logic_error) << "a store that may still write has not let go of its file";
    kept.stopWriting();
    kept.letGo();
    // A second stop after letting go must not step back to merely stopped, so both answers are
    // checked below.
    kept.stopWriting();
    EXPECT_TRUE(kept.letGoOfFile()) << "a store that let go of its file never takes it back";
    EXPECT_TRUE(kept.writesStopped());

    StoreLife renewing = livedThrough({Phase::open, Phase::renewingLog});
    renewing.connectionGuarded();
    EXPECT_TRUE(renewing.is(Phase::open)) << "the connection guarded again ends the renewal";
    // Called again with no renewal under way, this leaves the store open and does not throw.
    renewing.connectionGuarded();
    EXPECT_TRUE(renewing.is(Phase::open));
}

} // namespace
