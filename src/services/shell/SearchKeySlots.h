#pragma once

// The keys a list screen's search keeps for many records (folded texts, made once and
// kept with the store), one per record, and finding a record's key fast.
//
// A search goes through a list of records and needs each one's key. Looking each up by
// record in a hash table costs a visit to memory far away per record, which over a
// hundred thousand records is most of a keystroke; but the list usually comes in the
// order the keys were made in (the screen's usual order, some records left out by the
// search before), so the few keys after the last one found are looked at first, side
// by side in memory, and the table is asked only when they miss.
//
// A record's key made again replaces the old one in its place; a deleted record's key is
// dropped. The keys left behind are counted, so the owner can make every key afresh once
// they outnumber the live ones.

#include <QHash>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename Record, typename Key>
class SearchKeySlots {
public:
    static constexpr std::size_t none = std::size_t(-1);

    // The slot of the record's key, or `none`; `next` is where to look first, and is
    // moved past the slot found.
    std::size_t find(const Record* record, std::size_t& next) const
    {
        for (std::size_t slot = next, end = std::min(next + lookAhead, m_records.size()); slot < end; ++slot) {
            if (m_records[slot] == record) {
                next = slot + 1;
                return slot;
            }
        }
        const auto kept = m_slots.constFind(record);
        if (kept == m_slots.constEnd())
            return none;
        next = *kept + 1;
        return *kept;
    }

    const Key& at(std::size_t slot) const { return m_keys[slot]; }

    // The record's key, in the place of its old one.
    void put(const Record* record, const Key& key)
    {
        const auto kept = m_slots.constFind(record);
        if (kept == m_slots.constEnd()) {
            m_slots.insert(record, std::uint32_t(m_keys.size()));
            m_keys.push_back(key);
            m_records.push_back(record);
        } else {
            m_keys[*kept] = key;
            ++m_unused;
        }
    }

    void drop(const Record* record)
    {
        const auto kept = m_slots.constFind(record);
        if (kept == m_slots.constEnd())
            return;
        m_records[*kept] = nullptr;
        m_slots.erase(kept);
        ++m_unused;
    }

    void clear()
    {
        m_slots.clear();
        m_keys.clear();
        m_records.clear();
        m_unused = 0;
    }

    void reserve(std::size_t count)
    {
        m_slots.reserve(qsizetype(count));
        m_keys.reserve(count);
        m_records.reserve(count);
    }

    // Whether the keys replaced or dropped (and whatever they kept elsewhere) outnumber
    // the live ones enough that making every key afresh is due.
    bool worthMakingAfresh() const { return m_unused > m_keys.size() / 2 + 1000; }

private:
    static constexpr std::size_t lookAhead = 8;

    QHash<const Record*, std::uint32_t> m_slots; // into m_keys
    std::vector<Key> m_keys;
    std::vector<const Record*> m_records; // whose each key is (none once dropped)
    std::size_t m_unused = 0;
};
