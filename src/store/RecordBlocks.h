#pragma once

// Memory for the records read from the store file: many records to a block, each built
// in place, rather than one allocation per record. Only the store's own parts use it.

#include "store/EntityInfo.h"
#include "store/StoreObject.h"

#include <cstddef>

// Large blocks of record memory, mapped with their pages in place: touching fresh pages
// one at a time costs far more than having them all at once. A block's memory goes back
// to the system when its store closes: the studio opens one store per run, so memory
// kept for a next one would only be held for nobody.
class MappedBlocks {
public:
    struct Region {
        void* memory = nullptr;
        std::size_t bytes = 0;
    };

    static Region take(std::size_t bytes);
    static void give(const Region& region);
};

// Records read from the file are built in place in blocks of memory, many to a block,
// rather than allocated one by one: a large store is read with far fewer allocations.
// The block destroys its records with it.
class RecordBlock {
public:
    RecordBlock(const EntityInfo::Construction& construction, std::size_t capacity);
    RecordBlock(const RecordBlock&) = delete;
    RecordBlock& operator=(const RecordBlock&) = delete;
    ~RecordBlock();

    static constexpr std::size_t mappedBlockBytes = 1024 * 1024;

    bool isFull() const { return m_count == m_capacity; }

    // A default record in the next free place; the block must not be full.
    StoreObject* make()
    {
        char* place = m_memory + m_count * m_stride;
        StoreObject* record = m_construction.constructAt(place);
        m_offset = reinterpret_cast<char*>(record) - place;
        ++m_count;
        return record;
    }

private:
    StoreObject* recordAt(std::size_t i) const { return reinterpret_cast<StoreObject*>(m_memory + i * m_stride + m_offset); }

    EntityInfo::Construction m_construction;
    std::size_t m_alignment;
    std::size_t m_stride;
    std::size_t m_capacity;
    std::size_t m_count = 0;
    std::ptrdiff_t m_offset = 0; // of the StoreObject within its record
    MappedBlocks::Region m_mapped;
    char* m_memory = nullptr;
};
