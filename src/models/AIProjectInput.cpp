/*
 * Converts project input and concept recommendations to and from JSON values. The input side is
 * driven by one table of keys and member pointers, so writing and reading walk the same keys. The
 * concept side spells its keys out once in each direction, and the two sets must be kept in step.
 * Lists are built from the single-concept conversions, with Json turning values into bytes and
 * back. One failed member makes a read give nullopt instead of a partly filled value.
 */
#include "models/AIProjectInput.h"

#include "core/Json.h"

#include <array>

namespace {

using InputField = QString AIProjectInput::*;

// Ties a JSON key to the member it fills, so one loop can serve fields that differ only in name.
struct NamedField {
    const char16_t* name;
    InputField field;
};

// In declared order: the order of the keys written.
const std::array<NamedField, 13> inputFields{{
    {u"idea", &AIProjectInput::idea},
    {u"productType", &AIProjectInput::productType},
    {u"customerContext", &AIProjectInput::customerContext},
    {u"occasion", &AIProjectInput::occasion},
    {u"audience", &AIProjectInput::audience},
    {u"exactWording", &AIProjectInput::exactWording},
    {u"dimensions", &AIProjectInput::dimensions},
    {u"materials", &AIProjectInput::materials},
    {u"colors", &AIProjectInput::colors},
    {u"style", &AIProjectInput::style},
    {u"budget", &AIProjectInput::budget},
    {u"deadline", &AIProjectInput::deadline},
    {u"notes", &AIProjectInput::notes},
}};

} // namespace

JsonValue AIProjectInput::toJson() const
{
    JsonValue object = JsonValue::object();
    // An empty text is still written, as an empty string, because fromJson refuses an object that
    // lacks the key.
    for (const NamedField& f : inputFields)
        object.insert(QString::fromUtf16(f.name), JsonValue::fromString(this->*f.field));
    return object;
}

std::optional<AIProjectInput> AIProjectInput::fromJson(const JsonValue& object)
{
    AIProjectInput input;
    for (const NamedField& f : inputFields) {
        // The test below is on the optional, not on its text, so a member read as an empty string
        // is accepted.
        std::optional<QString> value = object.stringMember(QStringView(f.name));
        if (!value)
            return std::nullopt;
        input.*f.field = std::move(*value);
    }
    return input;
}

JsonValue AIConceptRecommendation::toJson() const
{
    // With no materials this stays an empty array and its key is still written, which fromJson
    // needs.
    JsonValue materials = JsonValue::array();
    for (const QString& material : recommendedMaterials)
        materials.append(JsonValue::fromString(material));
    JsonValue object = JsonValue::object();
    object.insert("id", JsonValue::fromUuid(id))
        .insert("name", JsonValue::fromString(name))
        .insert("tier", JsonValue::fromString(tier))
        .insert("summary", JsonValue::fromString(summary))
        .insert("recommendedMaterials", std::move(materials))
        .insert("estimatedComplexity", JsonValue::fromString(estimatedComplexity))
        .insert("pricingNote", JsonValue::fromString(pricingNote));
    return object;
}

std::optional<AIConceptRecommendation> AIConceptRecommendation::fromJson(const JsonValue& object)
{
    std::optional<QUuid> id = object.uuidMember(u"id");
    std::optional<QString> name = object.stringMember(u"name");
    std::optional<QString> tier = object.stringMember(u"tier");
    std::optional<QString> summary = object.stringMember(u"summary");
    std::optional<QStringList> materials = object.stringListMember(u"recommendedMaterials");
    std::optional<QString> complexity = object.stringMember(u"estimatedComplexity");
    std::optional<QString> pricingNote = object.stringMember(u"pricingNote");
    if (!id || !name || !tier || !summary || !materials || !complexity || !pricingNote)
        return std::nullopt;
    // Aggregate initialisation goes by position, so these values must follow the order in which
    // the struct declares its fields. Swapping two QString fields there would still compile and
    // would mix up their values.
    return AIConceptRecommendation{*id, *name, *tier, *summary, *materials, *complexity, *pricingNote};
}

QByteArray AIConceptRecommendation::encode() const
{
    return Json::writeCompact(toJson());
}

QByteArray AIConceptRecommendation::encodeList(const QList<AIConceptRecommendation>& concepts)
{
    JsonValue list = JsonValue::array();
    for (const AIConceptRecommendation& concept_ : concepts)
        list.append(concept_.toJson());
    return Json::writeCompact(list);
}

std::optional<QList<AIConceptRecommendation>> AIConceptRecommendation::decodeList(const QByteArray& data)
{
    const std::optional<JsonValue> list = Json::parse(data);
    // Valid JSON with another top level, such as the single object that encode() writes, is
    // refused here too. An empty array passes and gives an empty list, which differs from nullopt.
    if (!list || !list->isArray())
        return std::nullopt;
    QList<AIConceptRecommendation> concepts;
    concepts.reserve(list->size());
    for (const JsonValue& item : list->items()) {
        // One bad element discards the concepts already gathered: with three items and the second
        // incomplete, the result is nullopt, not a list of one.
        std::optional<AIConceptRecommendation> concept_ = fromJson(item);
        if (!concept_)
            return std::nullopt;
        concepts.append(std::move(*concept_));
    }
    return concepts;
}
