/*
 * Turns a design's element list into compact JSON bytes and back, and builds and describes the
 * stored template that carries those bytes. Encoding writes one object per element; decoding
 * passes each array item through one strict reader and gives up on the whole list at the first
 * item that fails. The template keeps its category, unit and tags as text and its elements as the
 * encoded bytes, so each typed read converts again and hands back a fresh value. Storing elements
 * replaces the bytes first and the update time second.
 */
#include "models/DesignTemplate.h"

#include "core/Json.h"
#include "core/StoredTextList.h"
#include "store/EntityInfo.h"

namespace {

// The constructor, the reader and the writer must all use the same mark, since the tags share one
// stored text. A comma inside a tag therefore acts as a split: "red,blue" passed to the
// constructor reads back as two tags.
const QChar tagSeparator = u',';

// Spelled out as ASCII ranges because QChar's own digit test also accepts digits of other scripts,
// which have no place in an id.
bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The 8-4-4-4-12 form only, either letter case (no braces, no other spelling).
std::optional<QUuid> uuidFromCanonicalText(const QString& text)
{
    // 32 hex digits and 4 dashes make 36 characters. Passing this test also keeps the index loop
    // below on the fixed layout.
    if (text.size() != 36)
        return std::nullopt;
    // The layout is checked by hand because QUuid::fromString also takes a braced spelling and
    // reports bad text as a null id rather than as a failure.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The dashes follow from the group lengths: 8, then 8+1+4 = 13, then 18, then 23.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text.at(i) != u'-' : !isHexDigit(text.at(i)))
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

// Braces would make the text 38 characters long and uuidFromCanonicalText would refuse it on
// reading. QUuid prints lower case letters, hence the conversion to upper case.
QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Looks up each member by name, so the order of members in the object does not matter, and members
// it does not ask for are ignored.
std::optional<DesignElementDTO> decodeElement(const JsonValue& object)
{
    if (!object.isObject())
        return std::nullopt;
    const std::optional<QString> idText = object.stringMember(u"id");
    const std::optional<QString> kindText = object.stringMember(u"kind");
    const std::optional<QString> name = object.stringMember(u"name");
    const std::optional<Decimal> x = object.decimalMember(u"x");
    const std::optional<Decimal> y = object.decimalMember(u"y");
    const std::optional<Decimal> width = object.decimalMember(u"width");
    const std::optional<Decimal> height = object.decimalMember(u"height");
    const std::optional<Decimal> rotation = object.decimalMember(u"rotationDegrees");
    const std::optional<bool> isLocked = object.boolMember(u"isLocked");
    const std::optional<bool> isHidden = object.boolMember(u"isHidden");
    const std::optional<QString> text = object.stringMember(u"text");
    const std::optional<QString> fontName = object.stringMember(u"fontName");
    const std::optional<QString> fill = object.stringMember(u"fillColorHex");
    // Tests whether each value is present, not what it holds: isLocked = false and an empty text
    // both pass, while a missing isLocked does not.
    if (!idText || !kindText || !name || !x || !y || !width || !height || !rotation || !isLocked || !isHidden || !text
        || !fontName || !fill)
        return std::nullopt;
    // The dereferences here rely on the presence check above. A well-formed string can still fail
    // at this point, for example a kind of "circle", which is not in the kind table.
    const std::optional<QUuid> id = uuidFromCanonicalText(*idText);
    const std::optional<DesignElementKind> kind = fromRawValue<DesignElementKind>(*kindText);
    if (!id || !kind)
        return std::nullopt;
    // Filled by position, so this order must follow the fields of the struct. The five decimals
    // share one type, and swapping two of them would still compile.
    return DesignElementDTO{*id, *kind, *name, *x, *y, *width, *height, *rotation, *isLocked, *isHidden, *text,
                            *fontName, *fill};
}

} // namespace

// Elements are written in list order, and decodeList appends in array order, so the sequence
// survives a round trip.
QByteArray DesignElementDTO::encodeList(const QList<DesignElementDTO>& elements)
{
    JsonValue list = JsonValue::array();
    for (const DesignElementDTO& e : elements) {
        JsonValue object = JsonValue::object();
        // These names must equal the ones decodeElement asks for. Renaming one on both sides would
        // still make lists saved under the old name unreadable.
        object.insert("id", JsonValue::fromString(uuidText(e.id)))
            .insert("kind", JsonValue::fromString(rawValue(e.kind)))
            .insert("name", JsonValue::fromString(e.name))
            .insert("x", JsonValue::fromDecimal(e.x))
            .insert("y", JsonValue::fromDecimal(e.y))
            .insert("width", JsonValue::fromDecimal(e.width))
            .insert("height", JsonValue::fromDecimal(e.height))
            .insert("rotationDegrees", JsonValue::fromDecimal(e.rotationDegrees))
            .insert("isLocked", JsonValue::fromBool(e.isLocked))
            .insert("isHidden", JsonValue::fromBool(e.isHidden))
            .insert("text", JsonValue::fromString(e.text))
            .insert("fontName", JsonValue::fromString(e.fontName))
            .insert("fillColorHex", JsonValue::fromString(e.fillColorHex));
        list.append(std::move(object));
    }
    return Json::writeCompact(list);
}

std::optional<QList<DesignElementDTO>> DesignElementDTO::decodeList(const QByteArray& data)
{
    // Empty bytes are not valid JSON, so they are answered before parsing; an encoded empty array
    // gives the same empty list by the normal path.
    if (data.isEmpty())
        return QList<DesignElementDTO>();
    const std::optional<JsonValue> list = Json::parse(data);
    // Covers both text that does not parse and valid JSON of another shape, such as a single
    // object.
    if (!list || !list->isArray())
        return std::nullopt;
    QList<DesignElementDTO> elements;
    elements.reserve(list->size());
    for (const JsonValue& item : list->items()) {
        std::optional<DesignElementDTO> element = decodeElement(item);
        // Returning here drops the elements read so far: one bad item among ten yields no list at
        // all, not nine elements.
        if (!element)
            return std::nullopt;
        elements.append(std::move(*element));
    }
    return elements;
}

DesignTemplate::DesignTemplate() = default;

// Tags skip the trimming that setTags does. Given "red", an empty tag and " blue", the stored text
// is "red,, blue", and tags() then returns "red" and "blue".
DesignTemplate::DesignTemplate(const QUuid& id, const QString& name, TemplateCategory category,
                               const QStringList& tags, bool isFavorite, bool isArchived,
                               const Decimal& finishedWidth, const Decimal& finishedHeight,
                               MeasurementUnit measurementUnit, const QList<DesignElementDTO>& designElements,
                               const QDateTime& createdAt, const QDateTime& updatedAt)
    : m_name(name)
    , m_categoryRawValue(rawValue(category))
    , m_tagsRawValue(tags.join(tagSeparator))
    , m_isFavorite(isFavorite)
    , m_isArchived(isArchived)
    , m_finishedWidth(finishedWidth)
    , m_finishedHeight(finishedHeight)
    , m_measurementUnitRawValue(rawValue(measurementUnit))
    , m_designData(DesignElementDTO::encodeList(designElements))
    , m_createdAt(createdAt)
    , m_updatedAt(updatedAt)
{
    // The id belongs to the base class, so it cannot appear in the initializer list above.
    setId(id);
}

const EntityInfo& DesignTemplate::staticEntityInfo()
{
    // Built on the first call and kept for the life of the program, so later calls return the same
    // object. Enums, tags and elements are listed in their stored form, as text or bytes, not as
    // the typed values.
    static const std::unique_ptr<EntityInfo> info = EntityBuilder<DesignTemplate>("DesignTemplate", "design template")
        .attribute("name", &DesignTemplate::m_name)
        .attribute("categoryRawValue", &DesignTemplate::m_categoryRawValue)
        .attribute("tagsRawValue", &DesignTemplate::m_tagsRawValue)
        .attribute("isFavorite", &DesignTemplate::m_isFavorite)
        .attribute("isArchived", &DesignTemplate::m_isArchived)
        .attribute("finishedWidth", &DesignTemplate::m_finishedWidth)
        .attribute("finishedHeight", &DesignTemplate::m_finishedHeight)
        .attribute("measurementUnitRawValue", &DesignTemplate::m_measurementUnitRawValue)
        .attribute("designData", &DesignTemplate::m_designData)
        .attribute("createdAt", &DesignTemplate::m_createdAt)
        .attribute("updatedAt", &DesignTemplate::m_updatedAt)
        .build();
    return *info;
}

QStringList DesignTemplate::tags() const
{
    return StoredTextList::read(m_tagsRawValue, tagSeparator);
}

void DesignTemplate::setTags(const QStringList& tags)
{
    setTagsRawValue(StoredTextList::write(tags, tagSeparator));
}

QList<DesignElementDTO> DesignTemplate::designElements() const
{
    // An unreadable list and an empty one look the same here. Code that needs the difference
    // should call decodeList on designData, and should do so before storing a new list over the
    // old bytes.
    return DesignElementDTO::decodeList(m_designData).value_or(QList<DesignElementDTO>());
}

void DesignTemplate::setDesignElements(const QList<DesignElementDTO>& elements, const StudioClock& clock)
{
    setDesignData(DesignElementDTO::encodeList(elements));
    setUpdatedAt(clock());
}
