#include "store/WriteAheadLogCheck.h"

#include "store/InspectionStop.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cstdint>
#include <optional>

namespace {

// The log's layout: a 32-byte header, then frames of a 24-byte header and one page.
constexpr qint64 logHeaderBytes = 32;
constexpr qint64 frameHeaderBytes = 24;
constexpr std::uint32_t logMagic = 0x377f0682; // the low bit says in which byte order the checksums run
constexpr std::uint32_t smallestPage = 512;
constexpr std::uint32_t largestPage = 65536;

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
Checksum checksum(Checksum sum, const char* bytes, qint64 size, bool bigEndianWords)
{
    for (qint64 i = 0; i + 8 <= size; i += 8) {
        const std::uint32_t x0 = bigEndianWords ? bigEndian(bytes + i) : littleEndian(bytes + i);
        const std::uint32_t x1 = bigEndianWords ? bigEndian(bytes + i + 4) : littleEndian(bytes + i + 4);
        sum.first += x0 + sum.second;
        sum.second += x1 + sum.first;
    }
    return sum;
}

struct Frame {
    QByteArray bytes; // its header, then its page

    std::uint32_t page() const { return bigEndian(bytes.constData()); }
    // The store's size in pages after the transaction this frame ends; 0 inside a transaction.
    std::uint32_t pagesAfterCommit() const { return bigEndian(bytes.constData() + 4); }
    bool commits() const { return pagesAfterCommit() != 0; }
    QByteArray salts() const { return bytes.mid(8, 8); }
    QByteArray content() const { return bytes.mid(frameHeaderBytes); }
    Checksum stored() const { return {bigEndian(bytes.constData() + 16), bigEndian(bytes.constData() + 20)}; }

    // The running checksum this frame's own content gives after a frame whose sum was `before`.
    Checksum sumAfter(const Checksum& before, bool bigEndianWords) const
    {
        const Checksum sum = checksum(before, bytes.constData(), 8, bigEndianWords);
        return checksum(sum, bytes.constData() + frameHeaderBytes, bytes.size() - frameHeaderBytes, bigEndianWords);
    }

    // Whether the frame was written right after a frame whose running checksum was `before`.
    bool follows(const Checksum& before, const QByteArray& logSalts, bool bigEndianWords) const
    {
        return page() != 0 && salts() == logSalts && sumAfter(before, bigEndianWords) == stored();
    }
};

// Reads the log's frames of one size, one after another.
class FrameReader {
public:
    FrameReader(QFile& log, qint64 pageSize)
        : m_log(log)
        , m_frameBytes(frameHeaderBytes + pageSize)
        , m_frames((log.size() - logHeaderBytes) / m_frameBytes)
    {
        m_log.seek(logHeaderBytes);
    }

    qint64 frames() const { return m_frames; }
    qint64 read() const { return m_read; } // counted from 1
    qint64 offsetOfLast() const { return logHeaderBytes + (m_read - 1) * m_frameBytes; }

    std::optional<Frame> next()
    {
        if (m_read >= m_frames)
            return std::nullopt;
        Frame frame{m_log.read(m_frameBytes)};
        if (frame.bytes.size() < m_frameBytes)
            return std::nullopt;
        ++m_read;
        return frame;
    }

private:
    QFile& m_log;
    qint64 m_frameBytes;
    qint64 m_frames;
    qint64 m_read = 0;
};

bool isPageSize(std::uint32_t size)
{
    return size >= smallestPage && size <= largestPage && (size & (size - 1)) == 0;
}

QString logName(const QString& logPath)
{
    return QFileInfo(logPath).fileName();
}

// A log whose header SQLite reads: the frames up to the first that fails are its saves.
// Damage is what fails before a commit that a later frame follows.
QString damageAfterSoundHeader(QFile& log, const QByteArray& header, std::uint32_t pageSize, bool bigEndianWords,
                               const Checksum& headerSum, const QString& logPath, const InspectionStop* stop)
{
    const QByteArray salts = header.mid(16, 8);
    FrameReader reader(log, pageSize);

    // As SQLite reads it: frames up to the first that fails.
    Checksum running = headerSum;
    std::optional<Frame> failing;
    while (std::optional<Frame> frame = reader.next()) {
        if (!frame->follows(running, salts, bigEndianWords)) {
            failing = std::move(frame);
            break;
        }
        running = frame->stored();
    }
    if (!failing)
        return QString();
    const qint64 failingAt = reader.read();

    // After it: a commit of this log followed by a frame written after that commit. A
    // frame follows the one before by that frame's stored sum, or by the sum its content
    // gives (its stored sum may be what is damaged).
    Frame previous = std::move(*failing);
    std::optional<Checksum> previousContentSum = previous.sumAfter(running, bigEndianWords);
    while (std::optional<Frame> frame = reader.next()) {
        if (stop && stop->isRequested())
            return QString();
        std::optional<Checksum> base;
        if (frame->follows(previous.stored(), salts, bigEndianWords))
            base = previous.stored();
        else if (previousContentSum && frame->follows(*previousContentSum, salts, bigEndianWords))
            base = previousContentSum;
        // A commit frame written again after itself only pads the log to a sector's end.
        const bool padding = frame->commits() && frame->page() == previous.page() && frame->content() == previous.content();
        if (base && previous.commits() && !padding) {
            return QStringLiteral("its write-ahead log “%1” is damaged at block %2 of %3, and changes saved after "
                                  "that block could not be read")
                .arg(logName(logPath))
                .arg(failingAt)
                .arg(reader.frames());
        }
        previousContentSum = base ? std::optional(frame->sumAfter(*base, bigEndianWords)) : std::nullopt;
        previous = std::move(*frame);
    }
    return QString();
}

struct Layout {
    qint64 pageSize = 0;
    bool bigEndianWords = false;
    QByteArray salts;
};

// The layout of a log whose header is damaged, told by its first frame: chained to the
// header's sum as stored, or as the header's bytes give it (one of the two is intact),
// for one page size and byte order. None when the first frame is not whole.
std::optional<Layout> layoutFromFirstFrame(QFile& log, const QByteArray& header)
{
    const Checksum storedHeaderSum{bigEndian(header.constData() + 24), bigEndian(header.constData() + 28)};
    const std::uint32_t magic = bigEndian(header.constData());
    for (std::uint32_t pageSize = smallestPage; pageSize <= largestPage; pageSize *= 2) {
        FrameReader reader(log, pageSize);
        const std::optional<Frame> first = reader.next();
        if (!first)
            break;
        for (const bool bigEndianWords : {(magic & 1u) != 0, (magic & 1u) == 0}) {
            const Checksum headerSum = checksum({}, header.constData(), 24, bigEndianWords);
            if (first->follows(storedHeaderSum, first->salts(), bigEndianWords)
                || first->follows(headerSum, first->salts(), bigEndianWords))
                return Layout{pageSize, bigEndianWords, first->salts()};
        }
    }
    return std::nullopt;
}

// A log SQLite ignores whole, its header being damaged: its committed transactions are
// lost where the store file does not already hold their pages as they last left them.
QString damageAfterDamagedHeader(QFile& log, const QByteArray& header, const QString& logPath,
                                 const InspectionStop* stop)
{
    const std::optional<Layout> layout = layoutFromFirstFrame(log, header);
    if (!layout)
        return QString();

    // Where each page stands last in a committed transaction, and the store's size after it.
    QHash<std::uint32_t, qint64> committed;
    QHash<std::uint32_t, qint64> pending;
    std::uint32_t storePages = 0;
    FrameReader reader(log, layout->pageSize);
    Checksum running{};
    bool first = true;
    while (std::optional<Frame> frame = reader.next()) {
        if (stop && stop->isRequested())
            return QString();
        if (!first && !frame->follows(running, layout->salts, layout->bigEndianWords))
            break;
        running = frame->stored();
        first = false;
        pending.insert(frame->page(), reader.offsetOfLast());
        if (frame->commits()) {
            for (auto it = pending.cbegin(); it != pending.cend(); ++it)
                committed.insert(it.key(), it.value());
            pending.clear();
            storePages = frame->pagesAfterCommit();
        }
    }

    QFile store(logPath.endsWith(QStringLiteral("-wal")) ? logPath.chopped(4) : QString());
    const bool storeReadable = store.open(QIODevice::ReadOnly);
    for (auto it = committed.cbegin(); it != committed.cend(); ++it) {
        if (stop && stop->isRequested())
            return QString();
        if (it.key() > storePages)
            continue; // cut off the store by a later transaction
        bool held = false;
        if (storeReadable && store.seek(qint64(it.key() - 1) * layout->pageSize) && log.seek(it.value() + frameHeaderBytes))
            held = store.read(layout->pageSize) == log.read(layout->pageSize);
        if (!held) {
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
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray header = log.read(logHeaderBytes);
    if (header.size() < logHeaderBytes)
        return QString();
    const std::uint32_t magic = bigEndian(header.constData());
    const std::uint32_t pageSize = bigEndian(header.constData() + 8);
    const bool bigEndianWords = (magic & 1u) != 0;
    const Checksum headerSum{bigEndian(header.constData() + 24), bigEndian(header.constData() + 28)};
    const bool headerSound = (magic & ~1u) == logMagic && isPageSize(pageSize)
        && checksum({}, header.constData(), 24, bigEndianWords) == headerSum;
    return headerSound ? damageAfterSoundHeader(log, header, pageSize, bigEndianWords, headerSum, logPath, stop)
                       : damageAfterDamagedHeader(log, header, logPath, stop);
}
