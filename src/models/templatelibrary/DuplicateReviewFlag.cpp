/*
 * Fills a flag from given values and describes its seven fields by attribute name, so that code
 * holding only the EntityInfo can work with them.
 */
#include "models/templatelibrary/DuplicateReviewFlag.h"

#include "store/EntityInfo.h"

DuplicateReviewFlag::DuplicateReviewFlag() = default;

// The two template identifiers are kept in the order given, so the caller must pass the
// lower-numbered one first.
DuplicateReviewFlag::DuplicateReviewFlag(const QUuid& id, const QString& templateId,
                                         const QString& comparedTemplateId, std::int64_t similarityScore,
                                         const QString& reviewLevel, const QString& reason, bool isResolved,
                                         const QDateTime& createdAt)
    : m_templateId(templateId)
    , m_comparedTemplateId(comparedTemplateId)
    , m_similarityScore(similarityScore)
    , m_reviewLevel(reviewLevel)
    , m_reason(reason)
    , m_isResolved(isResolved)
    , m_createdAt(createdAt)
{
    // The id belongs to the StoreObject base, so the initialiser list cannot set it.
    setId(id);
}

const EntityInfo& DuplicateReviewFlag::staticEntityInfo()
{
    // Built on the first call and then shared; the static owner keeps the returned reference valid
    // between calls.
    static const std::unique_ptr<EntityInfo> info
        = EntityBuilder<DuplicateReviewFlag>("DuplicateReviewFlag", "duplicate review flag")
              .attribute("templateId", &DuplicateReviewFlag::m_templateId)
              .attribute("comparedTemplateId", &DuplicateReviewFlag::m_comparedTemplateId)
              .attribute("similarityScore", &DuplicateReviewFlag::m_similarityScore)
              .attribute("reviewLevel", &DuplicateReviewFlag::m_reviewLevel)
              .attribute("reason", &DuplicateReviewFlag::m_reason)
              .attribute("isResolved", &DuplicateReviewFlag::m_isResolved)
              .attribute("createdAt", &DuplicateReviewFlag::m_createdAt)
              .build();
    return *info;
}
