#pragma once

// A stable sort of (key, item) pairs done a slice at a time, so that a list of a few
// hundred thousand entries can be sorted between two events of the window rather than
// in one long turn. The first steps sort one run of the list each; the later ones merge
// neighbouring sorted runs, a bounded number of entries per step, until a single sorted
// run remains. Entries whose keys tie keep the order they were given in, as
// std::stable_sort keeps them.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <typename Key, typename Item>
class SlicedStableSort {
public:
    using Entry = std::pair<Key, Item>;

    // Entries sorted, or merged, in one step: about a millisecond's work.
    static constexpr std::size_t defaultSliceLength = 16384;

    explicit SlicedStableSort(std::vector<Entry> entries, std::size_t sliceLength = defaultSliceLength)
        : m_entries(std::move(entries))
        , m_sliceLength(std::max<std::size_t>(sliceLength, 1))
    {
    }

    // Does one slice of the work; true once the entries are sorted (at once when they
    // came sorted already).
    bool step()
    {
        if (m_sorted)
            return true;
        const std::size_t count = m_entries.size();
        if (!m_checked) {
            m_checked = true;
            m_sorted = std::is_sorted(m_entries.begin(), m_entries.end(), byKey);
            return m_sorted;
        }
        if (m_nextRun < count) {
            // First every run on its own.
            const std::size_t end = std::min(count, m_nextRun + m_sliceLength);
            std::stable_sort(m_entries.begin() + std::ptrdiff_t(m_nextRun), m_entries.begin() + std::ptrdiff_t(end),
                             byKey);
            m_nextRun = end;
            if (m_nextRun >= count) {
                m_width = m_sliceLength;
                m_sorted = m_width >= count;
                if (!m_sorted) {
                    m_merged.reserve(count);
                    startMerge(0);
                }
            }
            return m_sorted;
        }
        mergeSlice();
        return m_sorted;
    }

    // Every step at once.
    void finish()
    {
        while (!step()) {
        }
    }

    bool isSorted() const { return m_sorted; }
    std::vector<Entry>& entries() { return m_entries; }

private:
    static bool byKey(const Entry& a, const Entry& b) { return a.first < b.first; }

    // Neighbouring runs of `m_width` are merged two by two into `m_merged`, a pass over
    // the whole list at a time; each pass doubles the width.
    void startMerge(std::size_t low)
    {
        const std::size_t count = m_entries.size();
        m_left = low;
        m_middle = std::min(count, low + m_width);
        m_right = m_middle;
        m_high = std::min(count, m_middle + m_width);
        m_out = low;
    }

    // A pass writes the merged list from its start to its end, so it is appended to (the
    // memory is taken as it is written, not all at once).
    void pushMerged(std::size_t& from)
    {
        m_merged.push_back(std::move(m_entries[from++]));
        ++m_out;
    }

    void mergeSlice()
    {
        const std::size_t count = m_entries.size();
        std::size_t budget = m_sliceLength;
        while (budget > 0) {
            // Each entry of the left run before any of the right run with the same key.
            while (budget > 0 && m_left < m_middle && m_right < m_high) {
                if (byKey(m_entries[m_right], m_entries[m_left]))
                    pushMerged(m_right);
                else
                    pushMerged(m_left);
                --budget;
            }
            while (budget > 0 && m_left < m_middle && m_right >= m_high) {
                pushMerged(m_left);
                --budget;
            }
            while (budget > 0 && m_right < m_high && m_left >= m_middle) {
                pushMerged(m_right);
                --budget;
            }
            if (m_out < m_high)
                return; // out of budget within this pair of runs
            if (m_high < count) {
                startMerge(m_high);
                continue;
            }
            // The pass is done: the merged runs become the list.
            std::swap(m_entries, m_merged);
            m_merged.clear();
            m_width *= 2;
            if (m_width >= count) {
                m_sorted = true;
                m_merged = {};
                return;
            }
            startMerge(0);
        }
    }

    std::vector<Entry> m_entries;
    std::vector<Entry> m_merged;
    std::size_t m_sliceLength;
    std::size_t m_nextRun = 0;
    std::size_t m_width = 0;
    // The pair of runs being merged: up to m_middle and from there up to m_high, read up
    // to m_left and m_right, written up to m_out.
    std::size_t m_left = 0;
    std::size_t m_middle = 0;
    std::size_t m_right = 0;
    std::size_t m_high = 0;
    std::size_t m_out = 0;
    bool m_checked = false;
    bool m_sorted = false;
};
