/*
 * Sorts lists of key and item pairs in slices and compares the result with std::stable_sort on the
 * same input. A sorter is built from the entries and a slice length, then step() is called until
 * it returns true, after which entries() holds the sorted list. Ties are frequent, so a lost
 * original order shows up as a difference.
 */
#include "core/SlicedStableSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using Entries = std::vector<std::pair<int, int>>;

// Keys from a small range so that many tie; the item is the entry's first position, so
// stability shows in the result.
Entries entries(std::size_t count, int keys, unsigned seed)
{
    // The seed is fixed by the caller, so a failing case fails again with the same entries.
    std::mt19937 random(seed);
    Entries made;
    for (std::size_t i = 0; i < count; ++i)
        made.emplace_back(int(random() % unsigned(keys)), int(i));
    return made;
}

} // namespace

TEST(SlicedStableSort, givesWhatStableSortGivesWhateverTheRunLength)
{
    const struct {
        std::size_t count;
        int keys;
        std::size_t sliceLength;
    } cases[] = {
        {0, 5, 4},     {1, 5, 4},    {4, 2, 4},      {5, 2, 4},     {17, 3, 1},    {100, 7, 3},
        {1000, 10, 7}, {1000, 1, 7}, {999, 500, 64}, {4096, 9, 4096}, {5000, 40, 16384},
    };
    for (const auto& c : cases) {
        Entries expected = entries(c.count, c.keys, unsigned(c.count * 31 + c.sliceLength));
        // The sorter must be built before the next statement sorts expected, or it would be given
        // a list already in order.
        SlicedStableSort<int, int> sliced(expected, c.sliceLength);
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::size_t steps = 0;
        while (!sliced.step())
            ++steps;
        EXPECT_EQ(sliced.entries(), expected) << c.count << " entries, slices of " << c.sliceLength;
        EXPECT_TRUE(sliced.isSorted());
        EXPECT_TRUE(sliced.step()) << "done stays done";
        // With a single key every entry ties and the list is already sorted, so {1000, 1, 7} is
        // left out of this check.
        if (c.count > c.sliceLength && c.keys > 1) {
            EXPECT_GT(steps, 1u) << "an unsorted list longer than a run takes more than one slice";
        }
    }
}

TEST(SlicedStableSort, aSortedListTakesOneLook)
{
    Entries sorted{{1, 0}, {1, 1}, {2, 2}, {5, 3}};
    SlicedStableSort<int, int> sliced(sorted, 1);
    EXPECT_TRUE(sliced.step());
    EXPECT_EQ(sliced.entries(), sorted);
}
