#pragma once

// What the studio's own writes left in the store file or in its write-ahead log, as one
// digest (XXH3, 64 bits) per page of the file, or per frame of the log (and one for the
// log's header). Kept up to date from every own write as it passes the file layer (only
// what is written is hashed), and learned once for the rest by reading the file after it
// opened. Comparing the file with it says whether the bytes are still as the studio left
// them, whatever the kernel's reports, sizes and times said.
//
// A part of a page written (a frame's header rewritten, a write cut short) cannot be
// hashed from what was written alone: that page is read back from the file once the
// write is made. A page neither written by the studio nor learned yet is unknown: a
// comparison then says so rather than guess.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class StoreFileContent {
public:
    enum class Layout {
        store, // pages of the page size from offset 0
        log    // a 32-byte header, then frames of a 24-byte header and a page
    };

    explicit StoreFileContent(Layout layout);
    ~StoreFileContent();
    StoreFileContent(const StoreFileContent&) = delete;
    StoreFileContent& operator=(const StoreFileContent&) = delete;

    // Nothing known of a file of `size` bytes, whose first bytes are `header` (the page
    // size is read from it).
    void reset(qint64 size, const QByteArray& header);
    qint64 size() const { return m_size; }
    int pageSize() const { return m_pageSize; }

    // One of the studio's own writes, made.
    void wrote(const void* data, qint64 amount, qint64 offset);
    // The studio set the file's size (a truncate), or found it so after a size hint.
    void truncated(qint64 size);
    void resized(qint64 size);
    // Bytes of the studio's that may or may not have reached the file, which is `sizeNow`
    // bytes long now (a write that failed on a full disk may have made any part of
    // itself): every page of [offset, end) the file holds is read back, and the size is
    // the file's, never the end the write would have reached.
    void unsure(qint64 offset, qint64 end, qint64 sizeNow);
    // Pages part of which was written: read back from the file through `descriptor`.
    bool hasPagesToReadBack() const { return !m_toReadBack.empty(); }
    void readBack(int descriptor);

    // Learning the rest: the file read whole (on any thread), then taken in where the
    // studio has not written since beginLearning().
    struct Reading {
        int pageSize = 0;
        qint64 size = 0;
        std::vector<std::uint64_t> digests;
        bool read = false; // the whole file could be read
    };
    static Reading readWhole(int descriptor, Layout layout);
    void beginLearning();
    void learn(const Reading& reading);
    // Whether every page is known.
    bool known() const;

    enum class Comparison { same, differs, partlyUnknown };
    // Reads the file through `descriptor` and compares every page known with it (`size`:
    // the file's size now; another size than the studio left differs).
    Comparison compareWith(int descriptor, qint64 size) const;
    // The same, with the file read beforehand (readWhole, on any thread).
    Comparison compareWith(const Reading& now) const;

    // A digest of the whole file (over the pages' digests: nothing is read), when every
    // page is known.
    std::optional<std::uint64_t> wholeDigest() const;
    // The same digest, of the store file at `path` as it is now (read whole); none when it
    // cannot be read.
    static std::optional<std::uint64_t> wholeDigestOf(const QString& path);

private:
    enum class State : std::uint8_t { unknown, known, readBack, inProgress };
    struct Geometry {
        Layout layout;
        int pageSize;
        qint64 chunkStart(qint64 index) const;
        qint64 chunkLength(qint64 index) const;
        qint64 chunkAt(qint64 offset) const;
        qint64 chunksIn(qint64 size) const;
    };
    struct Progress;

    Geometry geometry() const { return {m_layout, m_pageSize}; }
    void fit();
    void setState(qint64 index, State state);

    Layout m_layout;
    int m_pageSize = 0;
    qint64 m_size = 0;
    std::vector<std::uint64_t> m_digests;
    std::vector<State> m_states;
    std::vector<bool> m_writtenWhileLearning;
    bool m_learning = false;
    std::vector<qint64> m_toReadBack;
    std::unique_ptr<Progress> m_progress; // a page whose write came in parts, hashed as they come
};
