#pragma once

// What the AI project builder works on: the owner's project details, the five option
// choices that steer the wording of the prompt, and a concept recommendation (the
// unit of advice the local recommendations give and a saved idea keeps as JSON).

#include "core/EnumSupport.h"
#include "models/AIPromptMode.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class JsonValue;

// The builder services' one trimming rule: white space and line breaks (the Unicode
// sets) removed from both ends, the inside left as typed.
namespace BuilderText {

inline QString trimmed(const QString& text)
{
    return text.trimmed();
}

// Nothing left after trimming.
inline bool isBlank(const QString& text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

} // namespace BuilderText

// Thirteen free texts describing a project; an empty text means the owner gave nothing.
struct AIProjectInput {
    QString idea;
    QString productType;
    QString customerContext;
    QString occasion;
    QString audience;
    QString exactWording;
    QString dimensions;
    QString materials; // separated by commas
    QString colors;
    QString style;
    QString budget;
    QString deadline;
    QString notes;

    bool operator==(const AIProjectInput&) const = default;

    // An object of the thirteen field names, each a string.
    JsonValue toJson() const;
    // Every key required with a string value; other keys ignored.
    static std::optional<AIProjectInput> fromJson(const JsonValue& object);
};

enum class AIPromptDetailLevel { concise, balanced, exhaustive };
enum class AICreativityLevel { precise, balanced, expressive };
enum class AIProductionPriority { easiestToMake, bestMargin, premiumFinish };
enum class AIOutputType { structuredPlan, editablePrompt, json };

template <>
struct EnumCases<AIPromptDetailLevel> {
    static constexpr std::array<std::pair<AIPromptDetailLevel, const char*>, 3> table{{
        {AIPromptDetailLevel::concise, "Concise"},
        {AIPromptDetailLevel::balanced, "Balanced"},
        {AIPromptDetailLevel::exhaustive, "Exhaustive"},
    }};
};

template <>
struct EnumCases<AICreativityLevel> {
    static constexpr std::array<std::pair<AICreativityLevel, const char*>, 3> table{{
        {AICreativityLevel::precise, "Precise"},
        {AICreativityLevel::balanced, "Balanced"},
        {AICreativityLevel::expressive, "Expressive"},
    }};
};

template <>
struct EnumCases<AIProductionPriority> {
    static constexpr std::array<std::pair<AIProductionPriority, const char*>, 3> table{{
        {AIProductionPriority::easiestToMake, "Easiest to Make"},
        {AIProductionPriority::bestMargin, "Best Margin"},
        {AIProductionPriority::premiumFinish, "Premium Finish"},
    }};
};

template <>
struct EnumCases<AIOutputType> {
    static constexpr std::array<std::pair<AIOutputType, const char*>, 3> table{{
        {AIOutputType::structuredPlan, "Structured Plan"},
        {AIOutputType::editablePrompt, "Editable Prompt"},
        {AIOutputType::json, "JSON"},
    }};
};

// One concept for a project. Its JSON form is an object of the seven fields, the id
// upper case; readers find keys by name and need all seven with their types.
struct AIConceptRecommendation {
    QUuid id;
    QString name;
    QString tier;
    QString summary;
    QStringList recommendedMaterials;
    QString estimatedComplexity;
    QString pricingNote;

    bool operator==(const AIConceptRecommendation&) const = default;

    JsonValue toJson() const;
    static std::optional<AIConceptRecommendation> fromJson(const JsonValue& object);

    // Compact JSON of one concept, and of a list as an array.
    QByteArray encode() const;
    static QByteArray encodeList(const QList<AIConceptRecommendation>& concepts);
    // All or nothing: data that is not a JSON array of complete concepts (empty data
    // included) reads as none.
    static std::optional<QList<AIConceptRecommendation>> decodeList(const QByteArray& data);
};
