#pragma once

// A finding of the duplicate review: two master concepts that read nearly alike, kept
// for the owner to look at. It names the two masters by their template identifiers,
// the lower-numbered one first, and links to neither.

#include "store/StoreObject.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <cstdint>

class EntityInfo;

class DuplicateReviewFlag final : public StoreObject {
public:
    DuplicateReviewFlag();
    DuplicateReviewFlag(const QUuid& id, const QString& templateId, const QString& comparedTemplateId,
                        std::int64_t similarityScore, const QString& reviewLevel, const QString& reason,
                        bool isResolved, const QDateTime& createdAt);

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    STORE_FIELD(QString, templateId, setTemplateId)
    STORE_FIELD(QString, comparedTemplateId, setComparedTemplateId)
    STORE_FIELD(std::int64_t, similarityScore, setSimilarityScore)
    STORE_FIELD(QString, reviewLevel, setReviewLevel)
    STORE_FIELD(QString, reason, setReason)
    STORE_FIELD(bool, isResolved, setIsResolved)
    STORE_FIELD(QDateTime, createdAt, setCreatedAt)
};
