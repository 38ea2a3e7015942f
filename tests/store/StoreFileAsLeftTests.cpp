// The one rule of whether a store file is as the studio's own writes left it, asked the
// same way while the store is open and at a start: what each piece of evidence decides,
// and which comes first.

#include "store/StoreFileAsLeft.h"
#include "store/StoreFileStatus.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using StoreFileAsLeft::Evidence;
using StoreFileAsLeft::Verdict;
using StoreFileAsLeft::When;
using Comparison = StoreFileContent::Comparison;

// The untouched file carries noon as both its modification and its change time. The other two
// instants lie about 100 seconds to either side, so a case can move one time clearly forward or
// back.
constexpr timespec noon{1'800'000'000, 500};
constexpr timespec later{1'800'000'100, 0};
constexpr timespec earlier{1'799'999'900, 0};
// Cases make another file of this one by setting its inode to 43, or by changing only its birth
// time while the inode stays 42, as when a deleted file's number is given again.
const StoreFileIdentity file{8, 42, timespec{1'700'000'000, 1}};

// A file exactly as the studio's last write left it.
Evidence asLeft(When when = When::open)
{
    // With looked set, an empty now means that no file was found at the name. Without it, an empty
    // now means only that nobody looked, and the verdict is not gone.
    Evidence evidence{.when = when, .looked = true};
    evidence.now = StoreFileAsLeft::Now{file, 4096, noon, noon, "header"};
    // Matches now field by field, so the baseline is judged asLeft and whatever a case changes is
    // the sole cause of another verdict.
    evidence.left = {.identity = file, .size = 4096, .header = "header", .modified = noon, .changed = noon};
    return evidence;
}

// One change to the baseline and the verdict expected for it at each time of asking. The two
// verdicts part only where the modification time went back: written while open, but left to the
// bytes at a start.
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
             // Both pieces of evidence hold here, and the told write comes first: the verdict is
             // written, not otherFile.
             e.told.written = true;
             e.now->identity.inode = 43;
         },
         Verdict::written, Verdict::written},
        {"another size", [](Evidence& e) { e.now->size = 8192; }, Verdict::written, Verdict::written},
        {"a size within what a failed write may leave",
         [](Evidence& e) {
             // The bound turns the single size 4096 into a range up to 8192, so 6000 passes.
             // Without it, any size other than 4096 counts as a write.
             e.left.sizeUpTo = 8192;
             e.now->size = 6000;
         },
         Verdict::asLeft, Verdict::asLeft},
        {"another header", [](Evidence& e) { e.now->header = "other"; }, Verdict::written, Verdict::written},
        {"a later modification time", [](Evidence& e) { e.now->modified = later; }, Verdict::written,
         Verdict::written},
        {"a later modification time, its setting told",
         [](Evidence& e) {
             // The same later time without timesSet is judged written. A told setting explains the
             // time but does not rule out a write, so the bytes must decide.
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
             // Setting a file's times also moves its change time, so the told setting accounts for
             // all that moved and no comparison is asked for.
             e.now->changed = later;
             e.told.timesSet = true;
         },
         Verdict::asLeft, Verdict::asLeft},
        {"a writer's close", [](Evidence& e) { e.told.toCompare = true; }, Verdict::bytesDecide, Verdict::bytesDecide},
        {"the same bytes",
         [](Evidence& e) {
             // The moved change time alone would give bytesDecide. This row and the next two
             // supply the comparison's result, which then settles the verdict.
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
             // The size is judged before the bytes: 1 against 4096 means written, even with a
             // comparison that says same.
             e.now->size = 1;
             e.bytes = Comparison::same;
         },
         Verdict::written, Verdict::written},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const When when : {When::open, When::atStart}) {
            // Built anew for each time of asking, because the change alters the evidence in place
            // and must not carry over.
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
    // Nothing was looked at and nothing told, so nothing speaks against the file.
    EXPECT_EQ(StoreFileAsLeft::judge({}), Verdict::asLeft);
    EXPECT_EQ(StoreFileAsLeft::judge({.bytes = Comparison::differs}), Verdict::written);
    Evidence noIdentityYet = asLeft();
    // Clears the identity, size, header and times to compare with, so the foreign inode set next
    // has nothing to differ from.
    noIdentityYet.left = {};
    noIdentityYet.now->identity.inode = 43;
    EXPECT_EQ(StoreFileAsLeft::judge(noIdentityYet), Verdict::asLeft);
}

} // namespace

// The size a store file's header gives, by which a start tells a copy still being made
// from a whole file: only a page count the header still keeps counts (SQLite keeps it only
// while the change counter and the version it was kept for agree; an older writer leaves
// it stale, and the file is then as long as it is).
TEST(StoreFileAsLeft, ALaterLookIsAlikeOnlyWhereNothingMoved)
{
    const StoreFileAsLeft::Now first{file, 4096, noon, noon, "header"};
    const struct {
        const char* name;
        std::function<void(StoreFileAsLeft::Now&)> change;
        bool alike;
    } cases[] = {
        {"nothing moved", [](StoreFileAsLeft::Now&) {}, true},
        {"another file", [](StoreFileAsLeft::Now& n) { n.identity.inode = 43; }, false},
        {"grown", [](StoreFileAsLeft::Now& n) { n.size = 8192; }, false},
        {"another header", [](StoreFileAsLeft::Now& n) { n.header = "other"; }, false},
        {"written since", [](StoreFileAsLeft::Now& n) { n.modified = later; }, false},
        {"its times set back", [](StoreFileAsLeft::Now& n) { n.modified = earlier; }, false},
        {"its change time alone", [](StoreFileAsLeft::Now& n) { n.changed = later; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFileAsLeft::Now now = first;
        c.change(now);
        // The first look is turned into what was left, and the second is judged against it by the
        // same rule.
        const Verdict verdict = StoreFileAsLeft::judge({.looked = true, .now = now, .left = StoreFileAsLeft::asFound(first)});
        // Only asLeft counts as alike. A moved change time alone gives bytesDecide, which is not
        // proof of a write but still means that something moved.
        EXPECT_EQ(verdict == Verdict::asLeft, c.alike);
    }
}

// Both parts must match: a copy made in place keeps the file's identity and shows only in the
// header, while a log put under the name shows in its identity even with an equal header.
TEST(StoreFileAsLeft, ALogIsTheOneLeftByItsIdentityAndItsHeader)
{
    StoreFileIdentity other = file;
    other.inode = 43;
    EXPECT_TRUE(StoreFileAsLeft::logAsLeft(file, "salts", file, "salts"));
    EXPECT_FALSE(StoreFileAsLeft::logAsLeft(file, "copied", file, "salts")) << "a log copied over it in place";
    EXPECT_FALSE(StoreFileAsLeft::logAsLeft(other, "salts", file, "salts")) << "another log under its name";
}

TEST(StoreFileHeader, TheSizeItGivesIsOnlyAPageCountItKeeps)
{
    const auto header = [](quint32 pageSizeField, quint32 pages, quint32 counter, quint32 keptFor) {
        // The length 16 takes in the terminating zero byte, which belongs to SQLite's magic
        // string.
        QByteArray bytes("SQLite format 3", 16);
        bytes.resize(100, '\0');
        const auto put = [&bytes](int at, int width, quint32 value) {
            // Writes the highest byte first, as SQLite's header does: 4096 in two bytes becomes
            // 0x10, 0x00.
            for (int i = 0; i < width; ++i)
                bytes[at + i] = char((value >> (8 * (width - 1 - i))) & 0xff);
        };
        // A two-byte field cannot hold 65536, which is why pages of 64 KiB are written as 1.
        put(16, 2, pageSizeField);
        put(24, 4, counter);
        put(28, 4, pages);
        // The page count counts only while this equals the counter at offset 24: 7 and 7 give 30 *
        // 4096 = 122880 bytes, 8 and 7 give no size. A header cut to 60 bytes ends before this
        // field.
        put(92, 4, keptFor);
        return bytes;
    };
    const struct {
        const char* name;
        QByteArray header;
        std::optional<qint64> size;
    } cases[] = {
        {"a count kept", header(4096, 30, 7, 7), 30 * 4096},
        {"pages of 64 KiB (written as 1)", header(1, 3, 7, 7), 3 * 65536},
        {"a stale count (kept for another version)", header(4096, 30, 8, 7), std::nullopt},
        {"no pages", header(4096, 0, 7, 7), std::nullopt},
        {"a page size that is no power of two", header(3000, 30, 7, 7), std::nullopt},
        {"a header cut short", header(4096, 30, 7, 7).left(60), std::nullopt},
        {"not a database", QByteArray(100, 'x'), std::nullopt},
    };
    // An expected nullopt matches only the absence of a size, so an answer of 0 would fail the row
    // with no pages.
    for (const auto& c : cases)
        EXPECT_EQ(sizeHeaderGives(c.header), c.size) << c.name;
}
