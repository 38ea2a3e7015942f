#pragma once

#include "core/EnumSupport.h"
#include "core/StudioClock.h"
#include "models/AIProjectInput.h"
#include "store/StoreObject.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class EntityInfo;

enum class AIProjectStatus { idea, needsDetails, promptReady, conceptGenerated, planned, archived };

template <>
struct EnumCases<AIProjectStatus> {
    static constexpr std::array<std::pair<AIProjectStatus, const char*>, 6> table{{
        {AIProjectStatus::idea, "Idea"},
        {AIProjectStatus::needsDetails, "Needs Details"},
        {AIProjectStatus::promptReady, "Prompt Ready"},
        {AIProjectStatus::conceptGenerated, "Concept Generated"},
        {AIProjectStatus::planned, "Planned"},
        {AIProjectStatus::archived, "Archived"},
    }};
};

// A saved plan for one craft project: the owner's details, the prompt, the concepts,
// proof wording, pricing notes, tags and a status. Never deleted; archived by status.
class AIProjectIdea final : public StoreObject {
public:
    AIProjectIdea();
    // Stores the status as its raw text, the concepts as a compact JSON array (the
    // selected one as its own object, or nothing), and the tags joined with "," as
    // given: nothing trimmed, empty tags kept. Dates as given.
    AIProjectIdea(const QUuid& id, const QString& title, const QString& originalDescription,
                  const QString& customerContext, const QString& productContext, const QString& occasion,
                  const QString& dimensionsContext, const QString& materialsContext, const QString& colorContext,
                  const QString& styleContext, const QString& budgetContext, const QString& deadlineContext,
                  AIProjectStatus status, const QList<AIConceptRecommendation>& generatedConcepts,
                  const std::optional<AIConceptRecommendation>& selectedConcept, const QString& finalPrompt,
                  const QString& responseWorkspace, const QString& proofWording, const QString& pricingNotes,
                  const QStringList& tags, const std::optional<QUuid>& associatedOrderID,
                  const QDateTime& dateCreated, const QDateTime& dateModified);

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    STORE_FIELD(QString, title, setTitle)
    STORE_FIELD(QString, originalDescription, setOriginalDescription)
    STORE_FIELD(QString, customerContext, setCustomerContext)
    STORE_FIELD(QString, productContext, setProductContext)
    STORE_FIELD(QString, occasion, setOccasion)
    STORE_FIELD(QString, dimensionsContext, setDimensionsContext)
    STORE_FIELD(QString, materialsContext, setMaterialsContext)
    STORE_FIELD(QString, colorContext, setColorContext)
    STORE_FIELD(QString, styleContext, setStyleContext)
    STORE_FIELD(QString, budgetContext, setBudgetContext)
    STORE_FIELD(QString, deadlineContext, setDeadlineContext)
    STORE_FIELD(QString, statusRawValue, setStatusRawValue)
    STORE_FIELD(QByteArray, generatedConceptsData, setGeneratedConceptsData)
    STORE_FIELD(std::optional<QByteArray>, selectedConceptData, setSelectedConceptData)
    STORE_FIELD(QString, finalPrompt, setFinalPrompt)
    STORE_FIELD(QString, responseWorkspace, setResponseWorkspace)
    STORE_FIELD(QString, proofWording, setProofWording)
    STORE_FIELD(QString, pricingNotes, setPricingNotes)
    STORE_FIELD(QString, tagsRawValue, setTagsRawValue)
    STORE_FIELD(std::optional<QUuid>, associatedOrderID, setAssociatedOrderID)
    STORE_FIELD(QDateTime, dateCreated, setDateCreated)
    STORE_FIELD(QDateTime, dateModified, setDateModified)

public:
    // Exact match; any other text reads as idea and stays stored as it is.
    AIProjectStatus status() const { return enumValueOr(m_statusRawValue, AIProjectStatus::idea); }
    // Stores the status, then stamps dateModified with the clock's time, even when the
    // status is unchanged. The only accessor that sets a date.
    void setStatus(AIProjectStatus status, const StudioClock& clock = systemNow);

    // Decoded on every read; data that does not decode reads as no concepts.
    QList<AIConceptRecommendation> generatedConcepts() const;

    // Split at ",", each piece trimmed, empty pieces dropped; order and duplicates kept.
    QStringList tags() const;
};
