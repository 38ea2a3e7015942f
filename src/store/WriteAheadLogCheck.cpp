#include "store/WriteAheadLogCheck.h"

#include "store/InspectionStop.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

// After the log's header, frames of a 24-byte header and one page.
constexpr qint64 frameHeaderBytes = 24;
constexpr std::uint32_t logMagic = 0x377f0682; // the low bit says in which byte order the checksums run
constexpr std::uint32_t smallestPage = 512;
constexpr std::uint32_t largestPage = 65536;
constexpr qint64 largestFrameBytes = frameHeaderBytes + largestPage;
constexpr qint64 framesBetweenStopLooks = 256;
// The log is read in runs of this size, so a log of any size is checked in about the
// memory of one run (and of the small facts kept of each frame where its header is damaged).
constexpr qint64 readRunBytes = 1 << 20;

std::uint32_t bigEndian(const char* bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | std::uint32_t(b[3]);
}

std::uint32_t littleEndian(const char* bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return std::uint32_t(b[3]) << 24 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[1]) << 8 | std::uint32_t(b[0]);
}

struct Checksum {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    bool operator==(const Checksum&) const = default;
};

// SQLite's running checksum over pairs of 32-bit words.
template <bool bigEndianWords>
Checksum checksumOf(Checksum sum, const char* bytes, qint64 size)
{
    for (qint64 i = 0; i + 8 <= size; i += 8) {
        const std::uint32_t x0 = bigEndianWords ? bigEndian(bytes + i) : littleEndian(bytes + i);
        const std::uint32_t x1 = bigEndianWords ? bigEndian(bytes + i + 4) : littleEndian(bytes + i + 4);
        sum.first += x0 + sum.second;
        sum.second += x1 + sum.first;
    }
    return sum;
}

Checksum checksum(Checksum sum, const char* bytes, qint64 size, bool bigEndianWords)
{
    return bigEndianWords ? checksumOf<true>(sum, bytes, size) : checksumOf<false>(sum, bytes, size);
}

bool isPageSize(std::uint32_t size)
{
    return size >= smallestPage && size <= largestPage && (size & (size - 1)) == 0;
}

bool stopped(const InspectionStop* stop)
{
    return stop && stop->isRequested();
}

// A file read at the places asked for, with no buffer of its own.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path)
        : m_file(path)
    {
        m_open = !path.isEmpty() && m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        m_size = m_open ? m_file.size() : 0;
    }

    bool isOpen() const { return m_open; }
    // The size when opened: what is checked is the file as it was then.
    qint64 size() const { return m_size; }

    // Reads up to `size` bytes from `offset`; returns how many there were (fewer where the
    // file ends, none where it cannot be read).
    qint64 readSome(qint64 offset, char* into, qint64 size) const
    {
        qint64 done = 0;
        while (m_open && done < size) {
            const ssize_t read = ::pread(m_file.handle(), into + done, size_t(size - done), off_t(offset + done));
            if (read < 0 && errno == EINTR)
                continue;
            if (read <= 0)
                break;
            done += read;
        }
        return done;
    }

    bool read(qint64 offset, char* into, qint64 size) const { return readSome(offset, into, size) == size; }

private:
    QFile m_file;
    bool m_open = false;
    qint64 m_size = 0;
};

// A stretch of the log in memory that moves forward through it: what is asked for comes
// from memory where it is there, and is read with a run of what follows where it is not.
// What lies before the place given to keepFrom is let go, so the memory stays at about a
// run however long the log is.
class LogWindow {
public:
    explicit LogWindow(const ReadOnlyFile& log)
        : m_log(log)
    {
    }

    // The log's `size` bytes from `offset`, which is not before the place kept from; null
    // where the log ends before them. Valid until the next call.
    const char* at(qint64 offset, qint64 size)
    {
        if (offset < m_begin || offset + size > m_begin + m_filled) {
            const qint64 begin = std::min(offset, m_kept);
            const qint64 kept = begin >= m_begin && begin < m_begin + m_filled ? m_begin + m_filled - begin : 0;
            if (kept > 0 && begin > m_begin)
                std::memmove(m_bytes.data(), m_bytes.data() + (begin - m_begin), size_t(kept));
            const qint64 wanted = std::max(offset + size - begin, readRunBytes + 2 * largestFrameBytes);
            if (qint64(m_bytes.size()) < wanted)
                m_bytes.resize(size_t(wanted));
            m_begin = begin;
            m_filled = kept + m_log.readSome(begin + kept, m_bytes.data() + kept, qint64(m_bytes.size()) - kept);
            if (offset + size > m_begin + m_filled)
                return nullptr;
        }
        return m_bytes.data() + (offset - m_begin);
    }

    // Nothing before `offset` is asked for again.
    void keepFrom(qint64 offset) { m_kept = offset; }

private:
    const ReadOnlyFile& m_log;
    std::vector<char> m_bytes;
    qint64 m_begin = 0;  // where in the log the memory begins
    qint64 m_filled = 0; // how much of it holds the log
    qint64 m_kept = 0;
};

qint64 frameCount(qint64 logSize, qint64 pageSize)
{
    return std::max<qint64>(0, (logSize - logHeaderBytes) / (frameHeaderBytes + pageSize));
}

qint64 frameOffset(qint64 index, qint64 pageSize)
{
    return logHeaderBytes + index * (frameHeaderBytes + pageSize);
}

// How a log's frames are read: their page size, the byte order of their checksums, and
// the salts every frame of the log carries.
struct Layout {
    qint64 pageSize = 0;
    bool bigEndianWords = false;
    QByteArray salts;
};

// One frame, read in place in the log's bytes.
class Frame {
public:
    Frame(const char* bytes, qint64 pageSize)
        : m_bytes(bytes)
        , m_pageSize(pageSize)
    {
    }

    std::uint32_t page() const { return bigEndian(m_bytes); }
    // The store's size in pages after the transaction this frame ends; 0 inside a transaction.
    std::uint32_t pagesAfterCommit() const { return bigEndian(m_bytes + 4); }
    bool commits() const { return pagesAfterCommit() != 0; }
    const char* salts() const { return m_bytes + 8; }
    bool hasSalts(const char* salts) const { return std::memcmp(m_bytes + 8, salts, 8) == 0; }
    const char* content() const { return m_bytes + frameHeaderBytes; }
    bool hasContent(const char* page) const { return std::memcmp(content(), page, m_pageSize) == 0; }
    Checksum stored() const { return {bigEndian(m_bytes + 16), bigEndian(m_bytes + 20)}; }

    // A frame of the log laid out as `layout` can be: it holds a page and the log's salts.
    bool mayBelongTo(const Layout& layout) const { return page() != 0 && hasSalts(layout.salts.constData()); }

    // The running checksum this frame's own content gives after a frame whose sum was `before`.
    Checksum sumAfter(const Checksum& before, bool bigEndianWords) const
    {
        const Checksum sum = checksum(before, m_bytes, 8, bigEndianWords);
        return checksum(sum, m_bytes + frameHeaderBytes, m_pageSize, bigEndianWords);
    }

    // A commit frame written again right after itself, which only pads the log to a sector's end.
    bool repeats(const Frame& before) const
    {
        return commits() && page() == before.page() && pagesAfterCommit() == before.pagesAfterCommit()
            && hasContent(before.content());
    }

private:
    const char* m_bytes;
    qint64 m_pageSize;
};

// Single frames read where they lie, for the frames looked at again after the log has
// been gone through.
class FrameReads {
public:
    FrameReads(const ReadOnlyFile& log, qint64 pageSize)
        : m_log(log)
        , m_pageSize(pageSize)
        , m_bytes(frameHeaderBytes + pageSize, Qt::Uninitialized)
    {
    }

    // Valid until the next call; none where it cannot be read.
    std::optional<Frame> at(qint64 index)
    {
        if (!m_log.read(frameOffset(index, m_pageSize), m_bytes.data(), m_bytes.size()))
            return std::nullopt;
        return Frame(m_bytes.constData(), m_pageSize);
    }

private:
    const ReadOnlyFile& m_log;
    qint64 m_pageSize;
    QByteArray m_bytes;
};

// Goes through the frames from `first` on, telling of each whether it was written right
// after the frame before it: it holds a page and the log's salts, and continues the
// running sum that frame stored, or the one that frame's content gives (where what is
// damaged there is its stored sum). `before` is the sum the first frame continues, where
// it is known; without it the first frame is not taken as linked. Only the frame and the
// one before it are in memory.
class Chain {
public:
    Chain(const ReadOnlyFile& log, const Layout& layout, qint64 first, std::optional<Checksum> before)
        : m_window(log)
        , m_layout(layout)
        , m_frameBytes(frameHeaderBytes + layout.pageSize)
        , m_count(frameCount(log.size(), layout.pageSize))
        , m_first(first)
        , m_next(first)
        , m_stored(before)
        , m_trusted(before)
    {
    }

    // The frames of the log at its page size, read or not.
    qint64 count() const { return m_count; }

    bool next()
    {
        if (m_next >= m_count)
            return false;
        const qint64 index = m_next++;
        const bool hasPrevious = index > m_first;
        m_window.keepFrom(frameOffset(hasPrevious ? index - 1 : index, m_layout.pageSize));
        m_current = m_window.at(frameOffset(index, m_layout.pageSize), m_frameBytes);
        if (!m_current) {
            m_next = m_count; // the log is shorter than it was when opened
            return false;
        }
        m_previous = hasPrevious ? m_window.at(frameOffset(index - 1, m_layout.pageSize), m_frameBytes) : nullptr;
        m_index = index;
        const Frame frame = this->frame();
        const bool bigEndianWords = m_layout.bigEndianWords;
        std::optional<Checksum> afterTrusted;
        m_linked = false;
        if (frame.mayBelongTo(m_layout)) {
            if (m_trusted)
                afterTrusted = frame.sumAfter(*m_trusted, bigEndianWords);
            m_linked = afterTrusted == frame.stored();
            if (!m_linked && m_stored && m_stored != m_trusted)
                m_linked = frame.sumAfter(*m_stored, bigEndianWords) == frame.stored();
        }
        m_trusted = m_linked ? std::optional(frame.stored()) : afterTrusted;
        m_stored = frame.stored();
        return true;
    }

    qint64 index() const { return m_index; }
    Frame frame() const { return Frame(m_current, m_layout.pageSize); }
    bool linked() const { return m_linked; }

    // This frame began after the frame before it had ended a transaction: the transaction
    // that frame ended was on the disk before this one was written.
    bool followsCommit() const
    {
        if (!m_linked || !m_previous)
            return false;
        const Frame previous(m_previous, m_layout.pageSize);
        return previous.commits() && !frame().repeats(previous);
    }

private:
    LogWindow m_window;
    const Layout& m_layout;
    qint64 m_frameBytes;
    qint64 m_count;
    qint64 m_first;
    qint64 m_next;
    qint64 m_index = -1;
    const char* m_current = nullptr;
    const char* m_previous = nullptr;
    bool m_linked = false;
    std::optional<Checksum> m_stored;  // the previous frame's stored sum
    std::optional<Checksum> m_trusted; // the running sum the log's content gives up to the previous frame, where known
};

QString logName(const QString& logPath)
{
    return QFileInfo(logPath).fileName();
}

QString damagedAtBlock(const QString& logPath, qint64 block, qint64 blocks)
{
    return QStringLiteral("its write-ahead log “%1” is damaged at block %2 of %3, and changes saved after that block "
                          "could not be read")
        .arg(logName(logPath))
        .arg(block)
        .arg(blocks);
}

// A log whose header SQLite reads: the frames up to the first that fails are its saves.
// Damage is what fails before a commit that a later frame follows.
QString damageAfterSoundHeader(const ReadOnlyFile& log, const Layout& layout, const Checksum& headerSum,
                               const QString& logPath, const InspectionStop* stop)
{
    Chain chain(log, layout, 0, headerSum);
    std::optional<qint64> firstFailing; // where SQLite stops reading
    while (chain.next()) {
        if (chain.index() % framesBetweenStopLooks == 0 && stopped(stop))
            return QString();
        if (!firstFailing) {
            if (!chain.linked())
                firstFailing = chain.index();
        } else if (chain.followsCommit()) {
            return damagedAtBlock(logPath, *firstFailing + 1, chain.count());
        }
    }
    return QString();
}

// Where a log with a damaged header is read from: its layout, the first frame that can be
// placed, and the sum that frame continues where the header still tells it.
struct Placement {
    Layout layout;
    qint64 first = 0;
    std::optional<Checksum> before;
};

QList<bool> byteOrdersToTry(const QByteArray& header)
{
    const bool stated = (bigEndian(header.constData()) & 1u) != 0;
    return {stated, !stated};
}

// The first frame chained to the header's sum, as stored or as the header's bytes give
// it (one of the two may be intact). `start` is the log's beginning: its header and a
// frame of the largest page size, or all of the log where it is shorter.
std::optional<Placement> placedByHeader(const QByteArray& start)
{
    const Checksum storedHeaderSum{bigEndian(start.constData() + 24), bigEndian(start.constData() + 28)};
    for (qint64 pageSize = smallestPage; pageSize <= largestPage; pageSize *= 2) {
        if (frameCount(start.size(), pageSize) == 0)
            break;
        const Frame first(start.constData() + logHeaderBytes, pageSize);
        if (first.page() == 0)
            continue;
        for (const bool bigEndianWords : byteOrdersToTry(start)) {
            const Checksum headerSum = checksum({}, start.constData(), 24, bigEndianWords);
            for (const Checksum& before : {storedHeaderSum, headerSum}) {
                if (first.sumAfter(before, bigEndianWords) == first.stored())
                    return Placement{{pageSize, bigEndianWords, QByteArray(first.salts(), 8)}, 0, before};
            }
        }
    }
    return std::nullopt;
}

// The first two frames in a row of which the second continues the first's stored sum,
// at the smallest page size that has such a pair, in either byte order. A pair found by
// chance would need a 64-bit sum to match. Every page size is looked for in one pass
// along the log, each at its own place in it, a run of the log at a time.
std::optional<Placement> placedByPair(const ReadOnlyFile& log, const QList<bool>& byteOrders,
                                      const InspectionStop* stop)
{
    struct Search {
        qint64 pageSize;
        qint64 count;
        qint64 next = 0; // the first frame of the next pair to look at
        bool done = false;
        std::optional<Placement> found;
    };
    std::vector<Search> searches;
    for (qint64 pageSize = smallestPage; pageSize <= largestPage; pageSize *= 2)
        searches.push_back(Search{pageSize, frameCount(log.size(), pageSize), 0, false, std::nullopt});

    LogWindow window(log);
    qint64 looked = 0;
    for (qint64 reach = logHeaderBytes + readRunBytes;; reach += readRunBytes) {
        qint64 keepFrom = reach;
        for (auto search = searches.begin(); search != searches.end(); ++search) {
            const qint64 pageSize = search->pageSize;
            const qint64 frameBytes = frameHeaderBytes + pageSize;
            while (!search->done) {
                if (search->next + 1 >= search->count) {
                    search->done = true;
                    break;
                }
                if (frameOffset(search->next + 2, pageSize) > reach)
                    break;
                if (++looked % framesBetweenStopLooks == 0 && stopped(stop))
                    return std::nullopt;
                const char* bytes = window.at(frameOffset(search->next, pageSize), 2 * frameBytes);
                if (!bytes) {
                    search->done = true; // the log is shorter than it was when opened
                    break;
                }
                const Frame first(bytes, pageSize);
                const Frame second(bytes + frameBytes, pageSize);
                if (first.page() != 0 && second.page() != 0 && second.hasSalts(first.salts())) {
                    for (const bool bigEndianWords : byteOrders) {
                        if (second.sumAfter(first.stored(), bigEndianWords) == second.stored()) {
                            search->found = Placement{
                                {pageSize, bigEndianWords, QByteArray(first.salts(), 8)}, search->next, std::nullopt};
                            break;
                        }
                    }
                }
                if (search->found) {
                    // A larger page size can no longer be the one taken.
                    for (auto larger = search; larger != searches.end(); ++larger)
                        larger->done = true;
                    break;
                }
                ++search->next;
            }
            if (!search->done)
                keepFrom = std::min(keepFrom, frameOffset(search->next, pageSize));
        }
        if (std::all_of(searches.cbegin(), searches.cend(), [](const Search& search) { return search.done; }))
            break;
        window.keepFrom(keepFrom);
    }
    for (const Search& search : searches) {
        if (search.found)
            return search.found;
    }
    return std::nullopt;
}

// Whether anything but zeros follows the log's header; none where the check was stopped.
std::optional<bool> writtenPastHeader(const ReadOnlyFile& log, const InspectionStop* stop)
{
    QByteArray run(readRunBytes, Qt::Uninitialized);
    for (qint64 offset = logHeaderBytes; offset < log.size(); offset += readRunBytes) {
        if (stopped(stop))
            return std::nullopt;
        const qint64 read = log.readSome(offset, run.data(), std::min(readRunBytes, log.size() - offset));
        if (std::any_of(run.cbegin(), run.cbegin() + read, [](char byte) { return byte != 0; }))
            return true;
        if (read < std::min(readRunBytes, log.size() - offset))
            break; // the log is shorter than it was when opened
    }
    return false;
}

// The store file beside the log, read a page at a time.
class StoreFile {
public:
    StoreFile(const QString& logPath, qint64 pageSize)
        : m_file(logPath.endsWith(QStringLiteral("-wal")) ? logPath.chopped(4) : QString())
        , m_pageSize(pageSize)
        , m_page(pageSize, Qt::Uninitialized)
    {
    }

    // Whether the file holds the frame's page as the frame has it.
    bool holds(const std::optional<Frame>& frame)
    {
        return frame && frame->page() != 0
            && m_file.read(qint64(frame->page() - 1) * m_pageSize, m_page.data(), m_pageSize)
            && frame->hasContent(m_page.constData());
    }

private:
    ReadOnlyFile m_file;
    qint64 m_pageSize;
    QByteArray m_page;
};

// A log SQLite ignores whole, its header being damaged: its committed transactions are
// lost where the store file does not already hold their pages as they last left them.
QString damageAfterDamagedHeader(const ReadOnlyFile& log, const QByteArray& start, const QString& logPath,
                                 const InspectionStop* stop)
{
    std::optional<Placement> placement = placedByHeader(start);
    if (!placement)
        placement = placedByPair(log, byteOrdersToTry(start), stop);
    if (stopped(stop))
        return QString();
    if (!placement) {
        const std::optional<bool> written = writtenPastHeader(log, stop);
        if (!written || !*written)
            return QString(); // stopped, or never written past its header: it holds nothing
        return QStringLiteral("its write-ahead log “%1” is damaged in its header and none of its blocks can be read, "
                              "so the changes saved in it could not be read")
            .arg(logName(logPath));
    }

    const qint64 pageSize = placement->layout.pageSize;
    const qint64 frames = frameCount(log.size(), pageSize);
    FrameReads reads(log, pageSize);
    StoreFile store(logPath, pageSize);
    const auto unreadBlock = [&](qint64 index) {
        return QStringLiteral("its write-ahead log “%1” is damaged in its header and at block %2 of %3, so changes "
                              "saved in it could not be read")
            .arg(logName(logPath))
            .arg(index + 1)
            .arg(frames);
    };

    // The frames before the first that can be placed began the log, and what they held
    // cannot be read: each must be a page the file holds as it is.
    for (qint64 i = 0; i < placement->first; ++i) {
        if (i % framesBetweenStopLooks == 0 && stopped(stop))
            return QString();
        if (!store.holds(reads.at(i)))
            return unreadBlock(i);
    }

    // Where each page stands last in a committed transaction, the frames of committed
    // transactions that cannot be read, and the store's size after the last commit (when
    // a sound frame tells it): small facts of each frame, looked at again once the log has
    // been gone through.
    struct Pending {
        qint64 index;
        std::uint32_t page;
        bool linked;
    };
    QHash<std::uint32_t, qint64> committed;
    std::vector<qint64> unread;
    std::optional<std::uint32_t> storePages;
    std::vector<Pending> pending; // frames since the last commit
    const auto commitPending = [&] {
        for (const Pending& frame : pending) {
            if (frame.linked)
                committed.insert(frame.page, frame.index);
            else
                unread.push_back(frame.index);
        }
        pending.clear();
    };
    Chain chain(log, placement->layout, placement->first, placement->before);
    while (chain.next()) {
        if (chain.index() % framesBetweenStopLooks == 0 && stopped(stop))
            return QString();
        // A commit that does not check out itself, but after which the log goes on: the
        // transaction it ended was written in full before the next began. (A commit that
        // checks out has taken its transaction already.)
        if (chain.followsCommit() && !pending.empty()) {
            commitPending();
            storePages.reset();
        }
        pending.push_back({chain.index(), chain.frame().page(), chain.linked()});
        if (chain.linked() && chain.frame().commits()) {
            commitPending();
            storePages = chain.frame().pagesAfterCommit();
        }
    }

    for (const qint64 index : unread) {
        if (stopped(stop))
            return QString();
        if (!store.holds(reads.at(index)))
            return unreadBlock(index);
    }
    // Looked at in the order they lie in the log.
    const std::uint32_t lastPage = storePages.value_or(std::numeric_limits<std::uint32_t>::max());
    std::vector<qint64> lastOfEachPage;
    lastOfEachPage.reserve(size_t(committed.size()));
    for (auto it = committed.cbegin(); it != committed.cend(); ++it) {
        if (it.key() <= lastPage) // else cut off the store by a later transaction
            lastOfEachPage.push_back(it.value());
    }
    committed = {};
    std::sort(lastOfEachPage.begin(), lastOfEachPage.end());
    for (const qint64 index : lastOfEachPage) {
        if (stopped(stop))
            return QString();
        if (!store.holds(reads.at(index))) {
            return QStringLiteral("its write-ahead log “%1” is damaged in its header, so changes saved in it that the "
                                  "store file does not hold yet could not be read")
                .arg(logName(logPath));
        }
    }
    return QString();
}

} // namespace

QString writeAheadLogDamage(const QString& logPath, const InspectionStop* stop)
{
    const ReadOnlyFile log(logPath);
    if (!log.isOpen() || log.size() <= logHeaderBytes || stopped(stop))
        return QString();
    // The header, and the first frame at any page size for placing it by the header.
    QByteArray start(std::min(log.size(), logHeaderBytes + largestFrameBytes), Qt::Uninitialized);
    start.resize(log.readSome(0, start.data(), start.size()));
    if (start.size() <= logHeaderBytes)
        return QString();
    const std::uint32_t magic = bigEndian(start.constData());
    const std::uint32_t pageSize = bigEndian(start.constData() + 8);
    const bool bigEndianWords = (magic & 1u) != 0;
    const Checksum headerSum{bigEndian(start.constData() + 24), bigEndian(start.constData() + 28)};
    const bool headerSound = (magic & ~1u) == logMagic && isPageSize(pageSize)
        && checksum({}, start.constData(), 24, bigEndianWords) == headerSum;
    if (!headerSound)
        return damageAfterDamagedHeader(log, start, logPath, stop);
    const Layout layout{pageSize, bigEndianWords, start.mid(16, 8)};
    return damageAfterSoundHeader(log, layout, headerSum, logPath, stop);
}
