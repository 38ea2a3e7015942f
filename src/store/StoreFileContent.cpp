/*
 * Keeps one XXH3 digest for each chunk of a store file or its write-ahead log, so that bytes
 * changed by anyone else can be found later. Writes reported through wrote are hashed as they
 * pass; chunks whose content cannot be followed that way are queued, and readBack hashes them from
 * the file. What was there before is taken in by beginLearning, readWhole and learn, in that
 * order, and writes made in between win over the reading. The digests and states run parallel, one
 * entry per chunk, and fit must bring them in line whenever the size or page size changes.
 * compareWith and wholeDigest then use the result.
 */
#include "store/StoreFileContent.h"

#include <QFile>

#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A log is one header followed by frames, each a frame header and one page. Chunk 0 is the log's
// header and every later chunk is a whole frame.
constexpr qint64 logHeader = 32;
constexpr qint64 frameHeader = 24;
// How much is read at once when the whole file is read.
constexpr qint64 readBlock = 1 << 20;

quint32 bigEndian32(const unsigned char* bytes)
{
    return (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) | quint32(bytes[3]);
}

// The page size a header names; 0 when it names none that SQLite uses.
int pageSizeIn(StoreFileContent::Layout layout, const void* data, qint64 amount)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    qint64 size = 0;
    if (layout == StoreFileContent::Layout::store) {
        // The store's page size is in bytes 16 and 17, hence at least 18 bytes.
        if (amount < 18)
            return 0;
        size = (qint64(bytes[16]) << 8) | bytes[17];
        // Two bytes cannot hold 65536, so SQLite stores 1 for it; 0x10 0x00 gives 4096 directly.
        if (size == 1)
            size = 65536;
    } else {
        if (amount < 12)
            return 0;
        const quint32 magic = bigEndian32(bytes);
        if (magic != 0x377f0682 && magic != 0x377f0683)
            return 0;
        size = bigEndian32(bytes + 8);
    }
    const bool powerOfTwo = size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
    return powerOfTwo ? int(size) : 0;
}

// Fills the whole amount or fails: short reads are continued, and the end of the file before the
// amount is reached counts as failure. pread leaves the descriptor's own position alone.
bool readAt(int descriptor, char* into, qint64 amount, qint64 offset)
{
    while (amount > 0) {
        const ssize_t read = ::pread(descriptor, into, std::size_t(amount), off_t(offset));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return false;
        into += read;
        amount -= read;
        offset += read;
    }
    return true;
}

std::uint64_t digestOf(const void* data, qint64 amount)
{
    return XXH3_64bits(data, std::size_t(amount));
}

} // namespace

// The running hash of the one chunk that is being written in parts; `covered` is how many of its
// bytes, from its start, are already in the hash. It owns `state`, so it must not be copied: both
// copies would free it.
struct StoreFileContent::Progress {
    qint64 index = -1;
    qint64 covered = 0;
    XXH3_state_t* state = XXH3_createState();
    ~Progress() { XXH3_freeState(state); }
};

// In a log with pages of 4096, a frame takes 4120 bytes: chunk 1 starts at 32 and chunk 2 at 4152.
qint64 StoreFileContent::Geometry::chunkStart(qint64 index) const
{
    if (layout == Layout::store)
        return index * pageSize;
    return index == 0 ? 0 : logHeader + (index - 1) * (frameHeader + pageSize);
}

qint64 StoreFileContent::Geometry::chunkLength(qint64 index) const
{
    if (layout == Layout::store)
        return pageSize;
    return index == 0 ? logHeader : frameHeader + pageSize;
}

qint64 StoreFileContent::Geometry::chunkAt(qint64 offset) const
{
    if (layout == Layout::store)
        return offset / pageSize;
    return offset < logHeader ? 0 : 1 + (offset - logHeader) / (frameHeader + pageSize);
}

// A chunk the size only partly fills counts too: with pages of 4096, 4096 bytes are one chunk and
// 4097 are two.
qint64 StoreFileContent::Geometry::chunksIn(qint64 size) const
{
    return size <= 0 ? 0 : chunkAt(size - 1) + 1;
}

StoreFileContent::StoreFileContent(Layout layout)
    : m_layout(layout)
{
}

StoreFileContent::~StoreFileContent() = default;

// Forgets every digest, so each chunk is unknown until it is written, read back or learnt. The new
// size and page size must be set before fit, which counts the chunks from them.
void StoreFileContent::reset(qint64 size, const QByteArray& header)
{
    m_pageSize = pageSizeIn(m_layout, header.constData(), header.size());
    m_size = size;
    m_digests.clear();
    m_states.clear();
    m_writtenWhileLearning.clear();
    m_toReadBack.clear();
    m_progress.reset();
    // A reading under way is of what was there before.
    m_learning = false;
    fit();
}

// Entries that remain keep their digest and state, and added ones start as unknown. Without a page
// size there are no chunks at all, and nothing can be indexed.
void StoreFileContent::fit()
{
    const std::size_t chunks = m_pageSize > 0 ? std::size_t(geometry().chunksIn(m_size)) : 0;
    m_digests.resize(chunks, 0);
    m_states.resize(chunks, State::unknown);
    m_writtenWhileLearning.resize(chunks, false);
}

void StoreFileContent::setState(qint64 index, State state)
{
    // The mark keeps learn from putting an older digest over this chunk. The same index may be
    // queued more than once; readBack skips the repeats.
    m_states[std::size_t(index)] = state;
    if (m_learning)
        m_writtenWhileLearning[std::size_t(index)] = true;
    if (state == State::readBack)
        m_toReadBack.push_back(index);
}

void StoreFileContent::wrote(const void* data, qint64 amount, qint64 offset)
{
    if (amount <= 0)
        return;
    if (offset == 0) {
        // A header names its page size; another one than known makes every page unknown.
        const int named = pageSizeIn(m_layout, data, amount);
        if (named > 0 && named != m_pageSize) {
            const qint64 size = std::max(m_size, amount);
            reset(size, QByteArray(static_cast<const char*>(data), int(std::min<qint64>(amount, 64))));
        }
    }
    m_size = std::max(m_size, offset + amount);
    if (m_pageSize <= 0)
        return;
    // The write may reach past the old end, so the entries must exist before the loop indexes
    // them.
    fit();
    const Geometry g = geometry();
    const auto* bytes = static_cast<const char*>(data);
    const qint64 end = offset + amount;
    // With pages of 4096 in a store, 8192 bytes written at 4096 touch chunks 1 and 2, both whole.
    for (qint64 index = g.chunkAt(offset); index < g.chunksIn(end); ++index) {
        const qint64 start = g.chunkStart(index);
        const qint64 length = g.chunkLength(index);
        const qint64 from = std::max(start, offset);
        const qint64 to = std::min(start + length, end);
        const bool whole = from == start && to == start + length;
        // For a log's first frame with pages of 4096, 24 bytes at 32 open the chunk; the page at
        // 56 is then exactly where `covered` ends, brings it to 4120 and makes the chunk known.
        if (m_progress && m_progress->index == index && !whole && from == start + m_progress->covered) {
            // The next part of a page written in parts.
            XXH3_64bits_update(m_progress->state, bytes + (from - offset), std::size_t(to - from));
            m_progress->covered += to - from;
            if (m_progress->covered == length) {
                m_digests[std::size_t(index)] = XXH3_64bits_digest(m_progress->state);
                setState(index, State::known);
                m_progress.reset();
            }
            continue;
        }
        // A write to this chunk that does not continue it makes the running hash worthless; the
        // branches below start again or queue the chunk.
        if (m_progress && m_progress->index == index)
            m_progress.reset();
        if (whole) {
            m_digests[std::size_t(index)] = digestOf(bytes + (from - offset), length);
            setState(index, State::known);
        } else if (from == start) {
            // The first part of a page (a frame's header before its page): the rest follows.
            if (m_progress)
                setState(m_progress->index, State::readBack);
            m_progress = std::make_unique<Progress>();
            m_progress->index = index;
            m_progress->covered = to - from;
            XXH3_64bits_reset(m_progress->state);
            XXH3_64bits_update(m_progress->state, bytes + (from - offset), std::size_t(to - from));
            setState(index, State::inProgress);
        } else {
            // The bytes before this part were not seen in this run, so the digest can only come
            // from the file.
            setState(index, State::readBack);
        }
    }
}

void StoreFileContent::truncated(qint64 size)
{
    if (size < m_size && m_pageSize > 0) {
        const Geometry g = geometry();
        // A page cut in the middle holds less than was hashed.
        if (size > 0 && g.chunkStart(g.chunkAt(size - 1)) + g.chunkLength(g.chunkAt(size - 1)) != size) {
            m_size = size;
            fit();
            setState(g.chunkAt(size - 1), State::readBack);
        }
        if (m_progress && m_progress->index >= g.chunksIn(size))
            m_progress.reset();
        m_toReadBack.erase(std::remove_if(m_toReadBack.begin(), m_toReadBack.end(),
                                          [&](qint64 index) { return index >= g.chunksIn(size); }),
                           m_toReadBack.end());
    }
    // Dropping the entries past the end matters if the file grows again: those chunks come back as
    // unknown, not with their old digests.
    m_size = size;
    fit();
}

void StoreFileContent::resized(qint64 size)
{
    if (size <= m_size) {
        truncated(size);
        return;
    }
    // Growth has no written data to hash, so the new chunks, and a last one that was partly
    // filled, are queued for reading.
    unsure(m_size, size, size);
}

void StoreFileContent::unsure(qint64 offset, qint64 end, qint64 sizeNow)
{
    const qint64 before = m_size;
    if (sizeNow < m_size)
        truncated(sizeNow);
    m_size = sizeNow;
    if (m_pageSize <= 0)
        return;
    fit();
    // Pages the file grew by are the write's too, wherever it began.
    const qint64 from = std::min(offset, before);
    const qint64 to = std::min(end, sizeNow);
    if (to <= from)
        return;
    const Geometry g = geometry();
    for (qint64 index = g.chunkAt(from); index < g.chunksIn(to); ++index) {
        if (m_progress && m_progress->index == index)
            m_progress.reset();
        setState(index, State::readBack);
    }
}

void StoreFileContent::readBack(int descriptor)
{
    const Geometry g = geometry();
    std::vector<qint64> pages;
    pages.swap(m_toReadBack);
    QByteArray buffer;
    for (const qint64 index : pages) {
        // A queued chunk may since have been written whole, cut off or already read; only one
        // still waiting is read.
        if (index >= qint64(m_states.size()) || m_states[std::size_t(index)] != State::readBack)
            continue;
        const qint64 start = g.chunkStart(index);
        // The last chunk may be cut short: at a size of 6000 with pages of 4096, chunk 1 has 1904
        // bytes.
        const qint64 length = std::min(g.chunkLength(index), m_size - start);
        buffer.resize(length);
        if (descriptor >= 0 && readAt(descriptor, buffer.data(), length, start)) {
            m_digests[std::size_t(index)] = digestOf(buffer.constData(), length);
            m_states[std::size_t(index)] = State::known;
        } else {
            m_states[std::size_t(index)] = State::unknown;
        }
    }
}

// `read` becomes true only when every byte of the size found at the start was hashed, or the file
// was empty. A header without a usable page size, or a file that shrinks meanwhile, leaves it
// false.
StoreFileContent::Reading StoreFileContent::readWhole(int descriptor, Layout layout)
{
    Reading reading;
    struct stat file {};
    if (descriptor < 0 || ::fstat(descriptor, &file) != 0)
        return reading;
    reading.size = file.st_size;
    char header[64] = {};
    const qint64 headerAmount = std::min<qint64>(sizeof header, reading.size);
    if (reading.size == 0) {
        reading.read = true;
        return reading;
    }
    if (!readAt(descriptor, header, headerAmount, 0))
        return reading;
    reading.pageSize = pageSizeIn(layout, header, headerAmount);
    if (reading.pageSize <= 0)
        return reading;
    const Geometry g{layout, reading.pageSize};
    const qint64 chunks = g.chunksIn(reading.size);
    reading.digests.reserve(std::size_t(chunks));
    QByteArray buffer;
    qint64 index = 0;
    while (index < chunks) {
        // As many whole chunks as fit in one block (at least one).
        const qint64 start = g.chunkStart(index);
        qint64 last = index;
        // With pages of 4096 in a store, one block takes 256 chunks.
        while (last + 1 < chunks && g.chunkStart(last + 1) + g.chunkLength(last + 1) - start <= readBlock)
            ++last;
        const qint64 end = std::min(g.chunkStart(last) + g.chunkLength(last), reading.size);
        buffer.resize(end - start);
        if (!readAt(descriptor, buffer.data(), end - start, start))
            return reading;
        for (qint64 i = index; i <= last; ++i) {
            const qint64 from = g.chunkStart(i) - start;
            const qint64 length = std::min(g.chunkLength(i), end - start - from);
            reading.digests.push_back(digestOf(buffer.constData() + from, length));
        }
        index = last + 1;
    }
    reading.read = true;
    return reading;
}

// Must come before the reading starts: a write made before the marks are cleared would not be told
// from one the reading has already seen.
void StoreFileContent::beginLearning()
{
    m_learning = true;
    std::fill(m_writtenWhileLearning.begin(), m_writtenWhileLearning.end(), false);
}

void StoreFileContent::learn(const Reading& reading)
{
    if (!m_learning)
        return;
    m_learning = false;
    if (!reading.read)
        return;
    // The page size is taken over only where both sizes agree; fit then makes the chunks, all
    // unknown, for the loop to fill.
    if (m_pageSize <= 0 && reading.pageSize > 0 && m_size == reading.size) {
        m_pageSize = reading.pageSize;
        fit();
    }
    if (reading.pageSize != m_pageSize || m_pageSize <= 0)
        return;
    const Geometry g = geometry();
    const qint64 chunks = std::min<qint64>(qint64(m_states.size()), qint64(reading.digests.size()));
    for (qint64 index = 0; index < chunks; ++index) {
        if (m_writtenWhileLearning[std::size_t(index)] || m_states[std::size_t(index)] != State::unknown)
            continue;
        // A page the reading found cut short by the file's end is only taken as it was.
        const qint64 end = g.chunkStart(index) + g.chunkLength(index);
        // Read at 6000 bytes and now 8192, chunk 1 was hashed over 1904 bytes only, so it stays
        // unknown.
        if ((end > reading.size || end > m_size) && reading.size != m_size)
            continue;
        m_digests[std::size_t(index)] = reading.digests[std::size_t(index)];
        m_states[std::size_t(index)] = State::known;
    }
}

// An empty file is known, as it has no chunks; one with bytes but no page size is not.
bool StoreFileContent::known() const
{
    if (m_size > 0 && m_pageSize <= 0)
        return false;
    return std::all_of(m_states.begin(), m_states.end(), [](State state) { return state == State::known; });
}

StoreFileContent::Comparison StoreFileContent::compareWith(int descriptor, qint64 size) const
{
    // Size and missing page size are settled first, which spares reading the whole file.
    if (size != m_size)
        return Comparison::differs;
    if (m_size == 0)
        return Comparison::same;
    if (m_pageSize <= 0)
        return Comparison::partlyUnknown;
    return compareWith(readWhole(descriptor, m_layout));
}

StoreFileContent::Comparison StoreFileContent::compareWith(const Reading& now) const
{
    if (!now.read || now.size != m_size)
        return Comparison::differs;
    if (m_size == 0)
        return Comparison::same;
    if (m_pageSize <= 0)
        return Comparison::partlyUnknown;
    // The page size stands in chunk 0, so another one proves a change only if that chunk's content
    // was known.
    if (now.pageSize != m_pageSize)
        return m_states.empty() || m_states.front() != State::known ? Comparison::partlyUnknown : Comparison::differs;
    bool unknown = false;
    // Equal size, page size and layout give equal chunk counts, so `now.digests` can be indexed
    // alike; the reading must therefore be of the same layout. One known chunk that differs
    // decides at once, whatever is unknown elsewhere.
    for (std::size_t index = 0; index < m_states.size(); ++index) {
        switch (m_states[index]) {
        case State::known:
            if (now.digests[index] != m_digests[index])
                return Comparison::differs;
            break;
        case State::inProgress:
            // Being written by the studio right now: the rest of it follows.
            break;
        case State::unknown:
        case State::readBack:
            unknown = true;
            break;
        }
    }
    return unknown ? Comparison::partlyUnknown : Comparison::same;
}

// A digest over the chunk digests in order, not over the file's bytes. It can be compared only
// with one built the same way, as wholeDigestOf does for a store.
std::optional<std::uint64_t> StoreFileContent::wholeDigest() const
{
    if (!known() || m_progress)
        return std::nullopt;
    return digestOf(m_digests.data(), qint64(m_digests.size() * sizeof(std::uint64_t)));
}

std::optional<std::uint64_t> StoreFileContent::wholeDigestOf(const QString& path)
{
    // A link at the path is refused, which gives no digest. Closing this descriptor drops any
    // POSIX locks the process holds on the file, so it must not be called while such locks are
    // needed.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return std::nullopt;
    const Reading reading = readWhole(descriptor, Layout::store);
    ::close(descriptor);
    if (!reading.read || (reading.size > 0 && reading.pageSize <= 0))
        return std::nullopt;
    return digestOf(reading.digests.data(), qint64(reading.digests.size() * sizeof(std::uint64_t)));
}
