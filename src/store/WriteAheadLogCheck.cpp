#include "store/WriteAheadLogCheck.h"

#include "store/InspectionStop.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <optional>

namespace {

// The log's layout: a 32-byte header, then frames of a 24-byte header and one page.
constexpr qint64 logHeaderBytes = 32;
constexpr qint64 frameHeaderBytes = 24;
constexpr std::uint32_t logMagic = 0x377f0682; // the low bit says in which byte order the checksums run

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
    bool commits() const { return bigEndian(bytes.constData() + 4) != 0; }
    QByteArray salts() const { return bytes.mid(8, 8); }
    Checksum stored() const { return {bigEndian(bytes.constData() + 16), bigEndian(bytes.constData() + 20)}; }

    // Whether the frame was written right after a frame whose running checksum was `before`.
    bool follows(const Checksum& before, const QByteArray& logSalts, bool bigEndianWords) const
    {
        if (page() == 0 || salts() != logSalts)
            return false;
        Checksum sum = checksum(before, bytes.constData(), 8, bigEndianWords);
        sum = checksum(sum, bytes.constData() + frameHeaderBytes, bytes.size() - frameHeaderBytes, bigEndianWords);
        return sum == stored();
    }
};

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
    // A log whose layout cannot be told is not one SQLite reads either: nothing to compare.
    if ((magic & ~1u) != logMagic || pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return QString();
    const bool bigEndianWords = (magic & 1u) != 0;
    const QByteArray salts = header.mid(16, 8);
    const Checksum headerSum{bigEndian(header.constData() + 24), bigEndian(header.constData() + 28)};
    const bool headerSound = checksum({}, header.constData(), 24, bigEndianWords) == headerSum;

    const qint64 frameBytes = frameHeaderBytes + pageSize;
    const qint64 frames = (log.size() - logHeaderBytes) / frameBytes;
    const auto readFrame = [&]() -> std::optional<Frame> {
        Frame frame{log.read(frameBytes)};
        if (frame.bytes.size() < frameBytes)
            return std::nullopt;
        return frame;
    };

    // As SQLite reads it: frames up to the first that fails (none, with a damaged header).
    qint64 read = 0;
    Checksum running = headerSum;
    std::optional<Frame> previous;
    std::optional<Frame> firstFailing;
    while (read < frames) {
        std::optional<Frame> frame = readFrame();
        if (!frame)
            break;
        ++read;
        if (!headerSound || !frame->follows(running, salts, bigEndianWords)) {
            firstFailing = std::move(frame);
            break;
        }
        running = frame->stored();
        previous = std::move(frame);
    }
    if (!firstFailing)
        return QString();
    const qint64 failingAt = read; // counted from 1

    // After it: a commit of this log followed by a frame written after that commit.
    previous = std::move(firstFailing);
    while (read < frames) {
        if (stop && stop->isRequested())
            return QString();
        std::optional<Frame> frame = readFrame();
        if (!frame)
            break;
        ++read;
        // A commit frame written again after itself only pads the log to a sector's end.
        const bool padding = frame->commits() && frame->bytes.mid(frameHeaderBytes) == previous->bytes.mid(frameHeaderBytes)
            && frame->page() == previous->page();
        if (previous->commits() && previous->salts() == salts && !padding
            && frame->follows(previous->stored(), salts, bigEndianWords)) {
            return QStringLiteral("its write-ahead log “%1” is damaged at block %2 of %3, and changes saved after "
                                  "that block could not be read")
                .arg(QFileInfo(logPath).fileName())
                .arg(failingAt)
                .arg(frames);
        }
        previous = std::move(frame);
    }
    return QString();
}
