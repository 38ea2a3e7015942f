#pragma once

// A set of named parts, for facts of the store that hold independently of one another
// (what was found of another program's, the looks due before the next write): each part
// is named by an enumeration, never by its place among bools.

#include <initializer_list>

template <typename Part>
class StorePartSet {
public:
    constexpr StorePartSet() = default;
    constexpr StorePartSet(std::initializer_list<Part> parts)
    {
        for (const Part part : parts)
            m_bits |= bit(part);
    }

    constexpr bool has(Part part) const { return (m_bits & bit(part)) != 0; }
    // Whether any of `parts` is in the set.
    constexpr bool hasAny(StorePartSet parts) const { return (m_bits & parts.m_bits) != 0; }
    constexpr bool empty() const { return m_bits == 0; }
    constexpr void add(Part part) { m_bits |= bit(part); }
    constexpr void remove(Part part) { m_bits &= ~bit(part); }
    constexpr void set(Part part, bool in) { in ? add(part) : remove(part); }
    constexpr void add(StorePartSet parts) { m_bits |= parts.m_bits; }
    // Takes the part out; whether it was in.
    constexpr bool take(Part part)
    {
        const bool was = has(part);
        remove(part);
        return was;
    }

private:
    static constexpr unsigned bit(Part part) { return 1u << unsigned(part); }
    unsigned m_bits = 0;
};
