#pragma once

#include "core/EnumSupport.h"
#include "models/AIPromptMode.h"
#include "store/StoreObject.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

class EntityInfo;

// What a prompt template is for; the raw text is also the display text.
enum class AIPromptTemplateCategory {
    cricutSVG,
    customerProof,
    pricing,
    productListing,
    socialPost,
    businessWorkflow,
    custom,
};

template <>
struct EnumCases<AIPromptTemplateCategory> {
    static constexpr std::array<std::pair<AIPromptTemplateCategory, const char*>, 7> table{{
        {AIPromptTemplateCategory::cricutSVG, "Cricut SVG"},
        {AIPromptTemplateCategory::customerProof, "Customer Proof"},
        {AIPromptTemplateCategory::pricing, "Pricing"},
        {AIPromptTemplateCategory::productListing, "Product Listing"},
        {AIPromptTemplateCategory::socialPost, "Social Post"},
        {AIPromptTemplateCategory::businessWorkflow, "Business Workflow"},
        {AIPromptTemplateCategory::custom, "Custom"},
    }};
};

// A reusable prompt recipe in the owner's prompt library. Templates are never
// deleted, only archived; no accessor here sets a date.
class AIPromptTemplate final : public StoreObject {
public:
    AIPromptTemplate();
    // Stores the two input lists joined with "," exactly as given (nothing trimmed,
    // empty entries kept: the readers drop them) and the raw texts of the category
    // and the mode; everything else as given.
    AIPromptTemplate(const QUuid& id, const QString& name, AIPromptTemplateCategory category, const QString& purpose,
                     const QString& baseInstructions, const QString& outputRequirements,
                     const QStringList& requiredInputs, const QStringList& optionalInputs, AIPromptMode mode,
                     bool isFavorite, bool isArchived, const QDateTime& dateCreated, const QDateTime& dateModified);

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    STORE_FIELD(QString, name, setName)
    STORE_FIELD(QString, categoryRawValue, setCategoryRawValue)
    STORE_FIELD(QString, purpose, setPurpose)
    STORE_FIELD(QString, baseInstructions, setBaseInstructions)
    STORE_FIELD(QString, outputRequirements, setOutputRequirements)
    STORE_FIELD(QString, requiredInputsRawValue, setRequiredInputsRawValue)
    STORE_FIELD(QString, optionalInputsRawValue, setOptionalInputsRawValue)
    STORE_FIELD(QString, modeRawValue, setModeRawValue)
    STORE_FIELD(bool, isFavorite, setIsFavorite)
    STORE_FIELD(bool, isArchived, setIsArchived)
    STORE_FIELD(QDateTime, dateCreated, setDateCreated)
    STORE_FIELD(QDateTime, dateModified, setDateModified)

public:
    // Exact match; any other text reads as custom (and stays stored as it is).
    AIPromptTemplateCategory category() const
    {
        return enumValueOr(m_categoryRawValue, AIPromptTemplateCategory::custom);
    }

    // Split again on every read: no cache to fall out of step with the stored text.
    QStringList requiredInputs() const { return splitList(m_requiredInputsRawValue); }
    QStringList optionalInputs() const { return splitList(m_optionalInputsRawValue); }

    // Split at ",", each piece trimmed, empty pieces dropped; order and repeats kept.
    static QStringList splitList(const QString& raw);
};
