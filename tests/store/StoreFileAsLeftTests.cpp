// The one rule of whether a store file is as the studio's own writes left it, asked the
// same way while the store is open and at a start: what each piece of evidence decides,
// and which comes first.

#include "store/StoreFileAsLeft.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using StoreFileAsLeft::Evidence;
using StoreFileAsLeft::Verdict;
using StoreFileAsLeft::When;
using Comparison = StoreFileContent::Comparison;

constexpr timespec noon{1'800'000'000, 500};
constexpr timespec later{1'800'000'100, 0};
constexpr timespec earlier{1'799'999'900, 0};
const StoreFileIdentity file{8, 42, timespec{1'700'000'000, 1}};

// A file exactly as the studio's last write left it.
Evidence asLeft(When when = When::open)
{
    Evidence evidence{.when = when, .looked = true};
    evidence.now = StoreFileAsLeft::Now{file, 4096, noon, noon, "header"};
    evidence.left = {.identity = file, .size = 4096, .header = "header", .modified = noon, .changed = noon};
    return evidence;
}

struct Case {
    const char* name;
    std::function<void(Evidence&)> change;
    Verdict open;
    Verdict atStart;
};

TEST(StoreFileAsLeft, EachPieceOfEvidenceDecidesAsTheRuleSays)
{
    const Case cases[] = {
        {"as left", [](Evidence&) {}, Verdict::asLeft, Verdict::asLeft},
        {"no file at the name", [](Evidence& e) { e.now.reset(); }, Verdict::gone, Verdict::gone},
        {"another file", [](Evidence& e) { e.now->identity.inode = 43; }, Verdict::otherFile, Verdict::otherFile},
        {"the number of one deleted, born later",
         [](Evidence& e) { e.now->identity.born = later; }, Verdict::otherFile, Verdict::otherFile},
        {"no birth time kept", [](Evidence& e) { e.now->identity.born.reset(); }, Verdict::asLeft, Verdict::asLeft},
        {"a write told, the bytes as left", [](Evidence& e) { e.told.written = true; }, Verdict::written,
         Verdict::written},
        {"a write told, another file there",
         [](Evidence& e) {
             e.told.written = true;
             e.now->identity.inode = 43;
         },
         Verdict::written, Verdict::written},
        {"another size", [](Evidence& e) { e.now->size = 8192; }, Verdict::written, Verdict::written},
        {"a size within what a failed write may leave",
         [](Evidence& e) {
             e.left.sizeUpTo = 8192;
             e.now->size = 6000;
         },
         Verdict::asLeft, Verdict::asLeft},
        {"another header", [](Evidence& e) { e.now->header = "other"; }, Verdict::written, Verdict::written},
        {"a later modification time", [](Evidence& e) { e.now->modified = later; }, Verdict::written,
         Verdict::written},
        {"a later modification time, its setting told",
         [](Evidence& e) {
             e.now->modified = later;
             e.told.timesSet = true;
         },
         Verdict::bytesDecide, Verdict::bytesDecide},
        {"a modification time set back (a power cut, a copy with its times)",
         [](Evidence& e) { e.now->modified = earlier; }, Verdict::written, Verdict::bytesDecide},
        {"the change time alone", [](Evidence& e) { e.now->changed = later; }, Verdict::bytesDecide,
         Verdict::bytesDecide},
        {"the change time alone, its setting told",
         [](Evidence& e) {
             e.now->changed = later;
             e.told.timesSet = true;
         },
         Verdict::asLeft, Verdict::asLeft},
        {"a writer's close", [](Evidence& e) { e.told.toCompare = true; }, Verdict::bytesDecide, Verdict::bytesDecide},
        {"the same bytes",
         [](Evidence& e) {
             e.now->changed = later;
             e.bytes = Comparison::same;
         },
         Verdict::asLeft, Verdict::asLeft},
        {"other bytes",
         [](Evidence& e) {
             e.now->changed = later;
             e.bytes = Comparison::differs;
         },
         Verdict::written, Verdict::written},
        {"bytes not all known",
         [](Evidence& e) {
             e.now->changed = later;
             e.bytes = Comparison::partlyUnknown;
         },
         Verdict::unknown, Verdict::unknown},
        {"other bytes, whatever called for the look", [](Evidence& e) { e.bytes = Comparison::differs; },
         Verdict::written, Verdict::written},
        {"another size before other bytes",
         [](Evidence& e) {
             e.now->size = 1;
             e.bytes = Comparison::same;
         },
         Verdict::written, Verdict::written},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const When when : {When::open, When::atStart}) {
            Evidence evidence = asLeft(when);
            c.change(evidence);
            EXPECT_EQ(StoreFileAsLeft::judge(evidence), when == When::open ? c.open : c.atStart)
                << (when == When::open ? "open" : "at a start");
        }
    }
}

// What the asker does not know is not looked at: a check from the kernel's reports alone,
// or a comparison of the bytes alone.
TEST(StoreFileAsLeft, WhatIsNotKnownIsNotLookedAt)
{
    EXPECT_EQ(StoreFileAsLeft::judge({}), Verdict::asLeft);
    EXPECT_EQ(StoreFileAsLeft::judge({.bytes = Comparison::differs}), Verdict::written);
    Evidence noIdentityYet = asLeft();
    noIdentityYet.left = {};
    noIdentityYet.now->identity.inode = 43;
    EXPECT_EQ(StoreFileAsLeft::judge(noIdentityYet), Verdict::asLeft);
}

} // namespace
