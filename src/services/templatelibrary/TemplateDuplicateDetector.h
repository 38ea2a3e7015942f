#pragma once

// How alike two master concepts read, as a score from 0 to 100, and the review flag
// for a pair that scores 60 or more. The caller decides which pairs to compare and
// whether to store a flag; nothing here touches the store.

#include "core/StudioClock.h"
#include "core/UuidSource.h"
#include "models/templatelibrary/DuplicateReviewFlag.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"

#include <QSet>
#include <QString>

#include <memory>

class TemplateDuplicateDetector {
public:
    explicit TemplateDuplicateDetector(StudioClock clock = systemNow, UuidSource uuids = newUuid);

    // A new flag naming `first` then `second`, or none when they are the same master
    // (equal identifiers) or score below 60. Not inserted anywhere.
    std::unique_ptr<DuplicateReviewFlag> compare(const TemplateMasterRecord& first,
                                                 const TemplateMasterRecord& second) const;

    // The shared words of the two concept texts (title, description, material, method,
    // customer) in percent of all their words, rounded half away from zero. Equal
    // titles (letter case aside) lift it to at least 95; otherwise an equal subcategory
    // and primary material add 18, up to 100. No words on either side: 0.
    static int similarityScore(const TemplateMasterRecord& lhs, const TemplateMasterRecord& rhs);

    // "Low similarity" below 60, then "Review recommended", "High duplicate risk" from
    // 75 and "Probable duplicate" from 90 (and for negative numbers).
    static QString reviewLevel(int score);

    // The distinct words of at least three characters that are no stop word.
    static QSet<QString> tokens(const QString& text);

private:
    StudioClock m_clock;
    UuidSource m_uuids;
};
