/*
 * Weighs what is known of a store file, cheapest evidence first, and gives one verdict on whether
 * it is still as the studio left it. judge works on its Evidence alone and opens no file, so it
 * can be asked again once more is known. judgeAtStart does that: it first asks with a look at the
 * name, and only when told that the bytes decide does it digest the file and ask again. logAsLeft
 * puts a smaller question to the same rule by filling in less.
 */
#include "store/StoreFileAsLeft.h"

namespace StoreFileAsLeft {

Verdict judge(const Evidence& evidence)
{
    const Told& told = evidence.told;
    const Left& left = evidence.left;
    if (told.written)
        return Verdict::written;
    if (evidence.looked) {
        if (!evidence.now)
            return Verdict::gone;
        if (left.identity && !evidence.now->identity.sameFileAs(*left.identity))
            return Verdict::otherFile;
    }
    bool bytesDecide = told.toCompare;
    if (evidence.now) {
        const Now& now = *evidence.now;
        // With size 4096 and sizeUpTo 8192, a file of 6000 bytes passes and one of 8193 is
        // written; without sizeUpTo only 4096 passes.
        if (left.size && (now.size < *left.size || now.size > left.sizeUpTo.value_or(*left.size)))
            return Verdict::written;
        if (left.header && now.header != *left.header)
            return Verdict::written;
        if (left.modified && !sameTime(now.modified, *left.modified)) {
            // Left at 100 s and found at 90 s at a start, the file goes on to the byte comparison;
            // the same step while the store is open is written, unless a setting of times was
            // told.
            const bool setBack = evidence.when == When::atStart && laterTime(*left.modified, now.modified);
            if (!told.timesSet && !setBack)
                return Verdict::written;
            bytesDecide = true;
        } else if (left.changed && !sameTime(now.changed, *left.changed) && !told.timesSet) {
            bytesDecide = true;
        }
    }
    // Bytes that were compared settle it even where nothing above asked for them: a differing page
    // is written although size, header and times all agree.
    if (!evidence.bytes)
        return bytesDecide ? Verdict::bytesDecide : Verdict::asLeft;
    switch (*evidence.bytes) {
    case StoreFileContent::Comparison::same:
        return Verdict::asLeft;
    case StoreFileContent::Comparison::differs:
        return Verdict::written;
    case StoreFileContent::Comparison::partlyUnknown:
        break;
    }
    return Verdict::unknown;
}

Now nowOf(const StoreFileStatus& status, const QByteArray& header)
{
    return {status.identity(), status.file.st_size, status.file.st_mtim, status.file.st_ctim, header};
}

std::optional<Now> lookAt(const QString& path)
{
    const std::optional<StoreFileStatus> status = statusOf(path);
    if (!status)
        return std::nullopt;
    return nowOf(*status, headerOf(path, storeHeaderBytes));
}

Left asFound(const Now& look)
{
    return {.identity = look.identity,
            .size = look.size,
            .header = look.header,
            .modified = look.modified,
            .changed = look.changed};
}

bool sameFile(const StoreFileIdentity& identity, const StoreFileIdentity& left)
{
    return identity.sameFileAs(left);
}

bool logAsLeft(const StoreFileIdentity& identity, const QByteArray& header, const StoreFileIdentity& leftIdentity,
               const QByteArray& leftHeader)
{
    // Size and times stay empty in Left, which makes judge pass over them.
    return judge({.looked = true,
                  .now = Now{.identity = identity, .header = header},
                  .left = {.identity = leftIdentity, .header = leftHeader}})
        == Verdict::asLeft;
}

AtStart judgeAtStart(const QString& path, const StoreFileIdentity& identity,
                     const std::optional<StoreFileNote::FileState>& left)
{
    // Without `left` only the identity is filled in, so the verdict can only be gone, otherFile or
    // asLeft.
    Evidence evidence{.when = When::atStart, .looked = true, .now = lookAt(path), .left = {.identity = identity}};
    if (evidence.now && left) {
        // The header as the description holds it: a digest.
        evidence.now->header = StoreFileNote::headerDigest(evidence.now->header);
        evidence.left.size = left->size;
        evidence.left.header = left->headerDigest;
        evidence.left.modified = left->modified;
        evidence.left.changed = left->changed;
    }
    AtStart judged{judge(evidence)};
    // Nothing is told here, so only a moved time leads to this verdict, and times are filled in
    // only from `left`: that is why it can be dereferenced below.
    if (judged.verdict == Verdict::bytesDecide) {
        // Read whole, once, and only now.
        const std::optional<std::uint64_t> digest = left->contentDigest.isEmpty()
            ? std::nullopt
            : StoreFileContent::wholeDigestOf(path);
        evidence.bytes = !digest ? StoreFileContent::Comparison::partlyUnknown
            : StoreFileNote::contentDigestText(*digest) == left->contentDigest ? StoreFileContent::Comparison::same
                                                                                : StoreFileContent::Comparison::differs;
        judged.verdict = judge(evidence);
    }
    // Size, header and modification time as left, with bytes that could not tell.
    judged.changeTimeAlone = judged.verdict == Verdict::unknown && sameTime(evidence.now->modified, left->modified);
    return judged;
}

} // namespace StoreFileAsLeft
