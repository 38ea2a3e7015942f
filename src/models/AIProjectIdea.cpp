/*
 * Keeps a project idea in plain stored forms and turns them back into richer values on request.
 * The constructor writes the status as text, the concepts as encoded bytes and the tags as one
 * joined text; the getters decode from those members at each call and cache nothing. The entity
 * description names the stored forms, not the decoded ones, so the store sees only texts, bytes,
 * dates and an id. Changing the status through setStatus also moves the modification date.
 */
#include "models/AIProjectIdea.h"

#include "core/StoredTextList.h"
#include "store/EntityInfo.h"

namespace {

// Shared by the constructor, which joins with it, and tags(), which splits with it; the two must
// agree, or saved tags would read back as a single one. A comma inside a tag counts as a separator
// on reading.
const QChar tagSeparator = u',';

} // namespace

AIProjectIdea::AIProjectIdea() = default;

// The tags "oak", " gift " and an empty one are stored as "oak, gift ,", which tags() reads as
// "oak" and "gift". The selected concept is encoded separately from the list, and nothing here
// requires it to be in that list. Its optional is spelled out because the two branches of the
// conditional need a common type.
AIProjectIdea::AIProjectIdea(const QUuid& id, const QString& title, const QString& originalDescription,
                             const QString& customerContext, const QString& productContext, const QString& occasion,
                             const QString& dimensionsContext, const QString& materialsContext,
                             const QString& colorContext, const QString& styleContext, const QString& budgetContext,
                             const QString& deadlineContext, AIProjectStatus status,
                             const QList<AIConceptRecommendation>& generatedConcepts,
                             const std::optional<AIConceptRecommendation>& selectedConcept,
                             const QString& finalPrompt, const QString& responseWorkspace,
                             const QString& proofWording, const QString& pricingNotes, const QStringList& tags,
                             const std::optional<QUuid>& associatedOrderID, const QDateTime& dateCreated,
                             const QDateTime& dateModified)
    : m_title(title)
    , m_originalDescription(originalDescription)
    , m_customerContext(customerContext)
    , m_productContext(productContext)
    , m_occasion(occasion)
    , m_dimensionsContext(dimensionsContext)
    , m_materialsContext(materialsContext)
    , m_colorContext(colorContext)
    , m_styleContext(styleContext)
    , m_budgetContext(budgetContext)
    , m_deadlineContext(deadlineContext)
    , m_statusRawValue(rawValue(status))
    , m_generatedConceptsData(AIConceptRecommendation::encodeList(generatedConcepts))
    , m_selectedConceptData(selectedConcept ? std::optional<QByteArray>(selectedConcept->encode()) : std::nullopt)
    , m_finalPrompt(finalPrompt)
    , m_responseWorkspace(responseWorkspace)
    , m_proofWording(proofWording)
    , m_pricingNotes(pricingNotes)
    , m_tagsRawValue(tags.join(tagSeparator))
    , m_associatedOrderID(associatedOrderID)
    , m_dateCreated(dateCreated)
    , m_dateModified(dateModified)
{
    setId(id);
}

const EntityInfo& AIProjectIdea::staticEntityInfo()
{
    // One description for all ideas, made on first use. A member left out of this chain is not
    // described to the store, even if it has its accessors.
    static const std::unique_ptr<EntityInfo> info = EntityBuilder<AIProjectIdea>("AIProjectIdea", "project idea")
        .attribute("title", &AIProjectIdea::m_title)
        .attribute("originalDescription", &AIProjectIdea::m_originalDescription)
        .attribute("customerContext", &AIProjectIdea::m_customerContext)
        .attribute("productContext", &AIProjectIdea::m_productContext)
        .attribute("occasion", &AIProjectIdea::m_occasion)
        .attribute("dimensionsContext", &AIProjectIdea::m_dimensionsContext)
        .attribute("materialsContext", &AIProjectIdea::m_materialsContext)
        .attribute("colorContext", &AIProjectIdea::m_colorContext)
        .attribute("styleContext", &AIProjectIdea::m_styleContext)
        .attribute("budgetContext", &AIProjectIdea::m_budgetContext)
        .attribute("deadlineContext", &AIProjectIdea::m_deadlineContext)
        .attribute("statusRawValue", &AIProjectIdea::m_statusRawValue)
        .attribute("generatedConceptsData", &AIProjectIdea::m_generatedConceptsData)
        .attribute("selectedConceptData", &AIProjectIdea::m_selectedConceptData)
        .attribute("finalPrompt", &AIProjectIdea::m_finalPrompt)
        .attribute("responseWorkspace", &AIProjectIdea::m_responseWorkspace)
        .attribute("proofWording", &AIProjectIdea::m_proofWording)
        .attribute("pricingNotes", &AIProjectIdea::m_pricingNotes)
        .attribute("tagsRawValue", &AIProjectIdea::m_tagsRawValue)
        .attribute("associatedOrderID", &AIProjectIdea::m_associatedOrderID)
        .attribute("dateCreated", &AIProjectIdea::m_dateCreated)
        .attribute("dateModified", &AIProjectIdea::m_dateModified)
        .build();
    return *info;
}

void AIProjectIdea::setStatus(AIProjectStatus status, const StudioClock& clock)
{
    // Code that calls this raw setter directly has to set dateModified itself. The clock is a
    // parameter, so a caller can supply a fixed time.
    setStatusRawValue(rawValue(status));
    setDateModified(clock());
}

QList<AIConceptRecommendation> AIProjectIdea::generatedConcepts() const
{
    // An empty list can mean no concepts or bytes that failed to decode; generatedConceptsData()
    // still holds the bytes as they were. Encoding this result and storing it again would replace
    // unreadable bytes with an empty list.
    return AIConceptRecommendation::decodeList(m_generatedConceptsData).value_or(QList<AIConceptRecommendation>());
}

QStringList AIProjectIdea::tags() const
{
    // A stored " oak,,oak " gives "oak" twice, and an empty text gives an empty list. The stored
    // text itself is left untidied.
    return StoredTextList::read(m_tagsRawValue, tagSeparator);
}
