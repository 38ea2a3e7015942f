#include "store/WriteAheadLogCheck.h"

#include "store/InspectionStop.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

namespace {

// After the log's header, frames of a 24-byte header and one page.
constexpr qint64 frameHeaderBytes = 24;
constexpr std::uint32_t logMagic = 0x377f0682; // the low bit says in which byte order the checksums run
constexpr std::uint32_t smallestPage = 512;
constexpr std::uint32_t largestPage = 65536;
constexpr qint64 framesBetweenStopLooks = 256;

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

// The whole frames of a log read into memory, for one page size.
class Frames {
public:
    Frames(const QByteArray& log, qint64 pageSize)
        : m_log(log)
        , m_pageSize(pageSize)
        , m_count(std::max<qint64>(0, (log.size() - logHeaderBytes) / (frameHeaderBytes + pageSize)))
    {
    }

    qint64 count() const { return m_count; }
    qint64 pageSize() const { return m_pageSize; }
    Frame at(qint64 index) const
    {
        return Frame(m_log.constData() + logHeaderBytes + index * (frameHeaderBytes + m_pageSize), m_pageSize);
    }

private:
    const QByteArray& m_log;
    qint64 m_pageSize;
    qint64 m_count;
};

// Goes through the frames from `first` on, telling of each whether it was written right
// after the frame before it: it holds a page and the log's salts, and continues the
// running sum that frame stored, or the one that frame's content gives (where what is
// damaged there is its stored sum). `before` is the sum the first frame continues, where
// it is known; without it the first frame is not taken as linked.
class Chain {
public:
    Chain(const Frames& frames, const Layout& layout, qint64 first, std::optional<Checksum> before)
        : m_frames(frames)
        , m_layout(layout)
        , m_next(first)
        , m_stored(before)
        , m_trusted(before)
    {
    }

    bool next()
    {
        if (m_next >= m_frames.count())
            return false;
        m_previous = m_index >= 0 ? std::optional(m_frames.at(m_index)) : std::nullopt;
        m_index = m_next++;
        const Frame frame = m_frames.at(m_index);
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
    Frame frame() const { return m_frames.at(m_index); }
    bool linked() const { return m_linked; }

    // This frame began after the frame before it had ended a transaction: the transaction
    // that frame ended was on the disk before this one was written.
    bool followsCommit() const
    {
        return m_linked && m_previous && m_previous->commits() && !frame().repeats(*m_previous);
    }

private:
    const Frames& m_frames;
    const Layout& m_layout;
    qint64 m_next;
    qint64 m_index = -1;
    bool m_linked = false;
    std::optional<Frame> m_previous;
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
QString damageAfterSoundHeader(const QByteArray& log, const Layout& layout, const Checksum& headerSum,
                               const QString& logPath, const InspectionStop* stop)
{
    const Frames frames(log, layout.pageSize);
    Chain chain(frames, layout, 0, headerSum);
    std::optional<qint64> firstFailing; // where SQLite stops reading
    while (chain.next()) {
        if (chain.index() % framesBetweenStopLooks == 0 && stopped(stop))
            return QString();
        if (!firstFailing) {
            if (!chain.linked())
                firstFailing = chain.index();
        } else if (chain.followsCommit()) {
            return damagedAtBlock(logPath, *firstFailing + 1, frames.count());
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
// it (one of the two may be intact).
std::optional<Placement> placedByHeader(const QByteArray& log)
{
    const Checksum storedHeaderSum{bigEndian(log.constData() + 24), bigEndian(log.constData() + 28)};
    for (qint64 pageSize = smallestPage; pageSize <= largestPage; pageSize *= 2) {
        const Frames frames(log, pageSize);
        if (frames.count() == 0)
            break;
        const Frame first = frames.at(0);
        if (first.page() == 0)
            continue;
        for (const bool bigEndianWords : byteOrdersToTry(log)) {
            const Checksum headerSum = checksum({}, log.constData(), 24, bigEndianWords);
            for (const Checksum& before : {storedHeaderSum, headerSum}) {
                if (first.sumAfter(before, bigEndianWords) == first.stored())
                    return Placement{{pageSize, bigEndianWords, QByteArray(first.salts(), 8)}, 0, before};
            }
        }
    }
    return std::nullopt;
}

// The first two frames in a row of which the second continues the first's stored sum,
// for any page size and byte order. A pair found by chance would need a 64-bit sum to
// match.
std::optional<Placement> placedByPair(const QByteArray& log, const InspectionStop* stop)
{
    const QList<bool> byteOrders = byteOrdersToTry(log);
    for (qint64 pageSize = smallestPage; pageSize <= largestPage; pageSize *= 2) {
        const Frames frames(log, pageSize);
        for (qint64 i = 0; i + 1 < frames.count(); ++i) {
            if (i % framesBetweenStopLooks == 0 && stopped(stop))
                return std::nullopt;
            const Frame first = frames.at(i);
            const Frame second = frames.at(i + 1);
            if (first.page() == 0 || second.page() == 0 || !second.hasSalts(first.salts()))
                continue;
            for (const bool bigEndianWords : byteOrders) {
                if (second.sumAfter(first.stored(), bigEndianWords) == second.stored())
                    return Placement{{pageSize, bigEndianWords, QByteArray(first.salts(), 8)}, i, std::nullopt};
            }
        }
    }
    return std::nullopt;
}

// The store file beside the log, read a page at a time.
class StoreFile {
public:
    StoreFile(const QString& logPath, qint64 pageSize)
        : m_file(logPath.endsWith(QStringLiteral("-wal")) ? logPath.chopped(4) : QString())
        , m_pageSize(pageSize)
    {
        m_readable = m_file.open(QIODevice::ReadOnly);
    }

    // Whether the file holds the frame's page as the frame has it.
    bool holds(const Frame& frame)
    {
        if (!m_readable || frame.page() == 0 || !m_file.seek(qint64(frame.page() - 1) * m_pageSize))
            return false;
        const QByteArray page = m_file.read(m_pageSize);
        return page.size() == m_pageSize && frame.hasContent(page.constData());
    }

private:
    QFile m_file;
    qint64 m_pageSize;
    bool m_readable = false;
};

// A log SQLite ignores whole, its header being damaged: its committed transactions are
// lost where the store file does not already hold their pages as they last left them.
QString damageAfterDamagedHeader(const QByteArray& log, const QString& logPath, const InspectionStop* stop)
{
    std::optional<Placement> placement = placedByHeader(log);
    if (!placement)
        placement = placedByPair(log, stop);
    if (stopped(stop))
        return QString();
    if (!placement) {
        const bool written = std::any_of(log.cbegin() + logHeaderBytes, log.cend(), [](char byte) { return byte != 0; });
        if (!written)
            return QString(); // never written past its header: it holds nothing
        return QStringLiteral("its write-ahead log “%1” is damaged in its header and none of its blocks can be read, "
                              "so the changes saved in it could not be read")
            .arg(logName(logPath));
    }

    const Frames frames(log, placement->layout.pageSize);
    StoreFile store(logPath, frames.pageSize());
    const auto unreadBlock = [&](qint64 index) {
        return QStringLiteral("its write-ahead log “%1” is damaged in its header and at block %2 of %3, so changes "
                              "saved in it could not be read")
            .arg(logName(logPath))
            .arg(index + 1)
            .arg(frames.count());
    };

    // The frames before the first that can be placed began the log, and what they held
    // cannot be read: each must be a page the file holds as it is.
    for (qint64 i = 0; i < placement->first; ++i) {
        if (!store.holds(frames.at(i)))
            return unreadBlock(i);
    }

    // Where each page stands last in a committed transaction, the frames of committed
    // transactions that cannot be read, and the store's size after the last commit (when
    // a sound frame tells it).
    QHash<std::uint32_t, qint64> committed;
    QList<qint64> unread;
    std::optional<std::uint32_t> storePages;
    QList<std::pair<qint64, bool>> pending; // frames since the last commit, and whether each is linked
    const auto commitPending = [&] {
        for (const auto& [index, linked] : pending) {
            if (linked)
                committed.insert(frames.at(index).page(), index);
            else
                unread.append(index);
        }
        pending.clear();
    };
    Chain chain(frames, placement->layout, placement->first, placement->before);
    while (chain.next()) {
        if (chain.index() % framesBetweenStopLooks == 0 && stopped(stop))
            return QString();
        // A commit that does not check out itself, but after which the log goes on: the
        // transaction it ended was written in full before the next began. (A commit that
        // checks out has taken its transaction already.)
        if (chain.followsCommit() && !pending.isEmpty()) {
            commitPending();
            storePages.reset();
        }
        pending.append({chain.index(), chain.linked()});
        if (chain.linked() && chain.frame().commits()) {
            commitPending();
            storePages = chain.frame().pagesAfterCommit();
        }
    }

    for (const qint64 index : std::as_const(unread)) {
        if (stopped(stop))
            return QString();
        if (!store.holds(frames.at(index)))
            return unreadBlock(index);
    }
    for (auto it = committed.cbegin(); it != committed.cend(); ++it) {
        if (stopped(stop))
            return QString();
        if (storePages && it.key() > *storePages)
            continue; // cut off the store by a later transaction
        if (!store.holds(frames.at(it.value()))) {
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
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Read whole once: a log with a damaged header is looked through at every page size.
    const QByteArray log = file.readAll();
    if (log.size() <= logHeaderBytes || stopped(stop))
        return QString();
    const std::uint32_t magic = bigEndian(log.constData());
    const std::uint32_t pageSize = bigEndian(log.constData() + 8);
    const bool bigEndianWords = (magic & 1u) != 0;
    const Checksum headerSum{bigEndian(log.constData() + 24), bigEndian(log.constData() + 28)};
    const bool headerSound = (magic & ~1u) == logMagic && isPageSize(pageSize)
        && checksum({}, log.constData(), 24, bigEndianWords) == headerSum;
    if (!headerSound)
        return damageAfterDamagedHeader(log, logPath, stop);
    const Layout layout{pageSize, bigEndianWords, log.mid(16, 8)};
    return damageAfterSoundHeader(log, layout, headerSum, logPath, stop);
}
