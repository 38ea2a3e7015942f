#include "store/RecordBlocks.h"

#include <algorithm>
#include <new>
#include <sys/mman.h>

namespace {

constexpr std::size_t pageBytes = 4096;
constexpr std::size_t populatePieceBytes = std::size_t(4) * 1024 * 1024; // two large pages
#ifdef MADV_POPULATE_WRITE
constexpr int populateForWriting = MADV_POPULATE_WRITE;
#else
constexpr int populateForWriting = 23; // Linux 5.14 and later
#endif

} // namespace

MappedBlocks::Region MappedBlocks::take(std::size_t bytes)
{
    bytes = (bytes + pageBytes - 1) / pageBytes * pageBytes;
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    // Large pages where the system offers them, then every page at once. Either
    // refused, the pages come one by one as they are first touched.
    madvise(memory, bytes, MADV_HUGEPAGE);
    // In pieces: while the system fills a range in, the process's memory map stays
    // locked, and the window's own thread would wait to map or grow memory until all
    // of a large block was in.
    for (std::size_t done = 0; done < bytes; done += populatePieceBytes)
        madvise(static_cast<char*>(memory) + done, std::min(populatePieceBytes, bytes - done), populateForWriting);
    return {memory, bytes};
}

void MappedBlocks::give(const Region& region)
{
    munmap(region.memory, region.bytes);
}

RecordBlock::RecordBlock(const EntityInfo::Construction& construction, std::size_t capacity)
    : m_construction(construction)
    , m_alignment(std::max(construction.alignment, alignof(std::max_align_t)))
    , m_stride((construction.size + construction.alignment - 1) / construction.alignment * construction.alignment)
    , m_capacity(capacity)
{
    const std::size_t bytes = m_stride * capacity;
    if (bytes >= mappedBlockBytes && m_alignment <= 4096) {
        m_mapped = MappedBlocks::take(bytes);
        m_memory = static_cast<char*>(m_mapped.memory);
    } else {
        m_memory = static_cast<char*>(::operator new(bytes, std::align_val_t(m_alignment)));
    }
}

RecordBlock::~RecordBlock()
{
    for (std::size_t i = 0; i < m_count; ++i)
        recordAt(i)->~StoreObject();
    if (m_mapped.memory)
        MappedBlocks::give(m_mapped);
    else
        ::operator delete(m_memory, std::align_val_t(m_alignment));
}
