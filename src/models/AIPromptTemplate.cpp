/*
 * Builds prompt templates from typed values and describes their attributes to the store. The
 * constructor flattens the lists and enum cases into raw texts, and splitList turns a joined text
 * back into a list for the readers in the header. Both directions share one separator constant, so
 * changing it would make texts joined earlier split differently.
 */
#include "models/AIPromptTemplate.h"

#include "core/StoredTextList.h"
#include "store/EntityInfo.h"

namespace {

// Joining adds no escape, so an entry must not hold a comma itself: "Name, date" reads back as the
// two entries "Name" and "date".
const QChar inputSeparator = u',';

} // namespace

AIPromptTemplate::AIPromptTemplate() = default;

AIPromptTemplate::AIPromptTemplate(const QUuid& id, const QString& name, AIPromptTemplateCategory category,
                                   const QString& purpose, const QString& baseInstructions,
                                   const QString& outputRequirements, const QStringList& requiredInputs,
                                   const QStringList& optionalInputs, AIPromptMode mode, bool isFavorite,
                                   bool isArchived, const QDateTime& dateCreated, const QDateTime& dateModified)
    : m_name(name)
    , m_categoryRawValue(rawValue(category))
    , m_purpose(purpose)
    , m_baseInstructions(baseInstructions)
    , m_outputRequirements(outputRequirements)
    , m_requiredInputsRawValue(requiredInputs.join(inputSeparator))
    , m_optionalInputsRawValue(optionalInputs.join(inputSeparator))
    , m_modeRawValue(rawValue(mode))
    , m_isFavorite(isFavorite)
    , m_isArchived(isArchived)
    , m_dateCreated(dateCreated)
    , m_dateModified(dateModified)
{
    // The id is kept by the base class, not by a member of this one, so it cannot go in the
    // initialiser list.
    setId(id);
}

const EntityInfo& AIPromptTemplate::staticEntityInfo()
{
    // Built on the first call only; later calls return the same object.
    static const std::unique_ptr<EntityInfo> info
        = EntityBuilder<AIPromptTemplate>("AIPromptTemplate", "prompt template")
              .attribute("name", &AIPromptTemplate::m_name)
              .attribute("categoryRawValue", &AIPromptTemplate::m_categoryRawValue)
              .attribute("purpose", &AIPromptTemplate::m_purpose)
              .attribute("baseInstructions", &AIPromptTemplate::m_baseInstructions)
              .attribute("outputRequirements", &AIPromptTemplate::m_outputRequirements)
              .attribute("requiredInputsRawValue", &AIPromptTemplate::m_requiredInputsRawValue)
              .attribute("optionalInputsRawValue", &AIPromptTemplate::m_optionalInputsRawValue)
              .attribute("modeRawValue", &AIPromptTemplate::m_modeRawValue)
              .attribute("isFavorite", &AIPromptTemplate::m_isFavorite)
              .attribute("isArchived", &AIPromptTemplate::m_isArchived)
              .attribute("dateCreated", &AIPromptTemplate::m_dateCreated)
              .attribute("dateModified", &AIPromptTemplate::m_dateModified)
              .build();
    return *info;
}

QStringList AIPromptTemplate::splitList(const QString& raw)
{
    return StoredTextList::read(raw, inputSeparator);
}
