/*
 * Builds the template library's JSON, CSV and packet texts and reads pasted JSON back into a
 * record. An import passes through stages: encoding check, parse, top-level form, then the fields
 * one after another; the first failure leaves as a TemplateLibraryImportError whose kind selects
 * the message. The exports read their records without changing them and sort copies of the lists
 * they are given. No state is kept between calls.
 */
#include "services/templatelibrary/TemplateLibraryImportExportService.h"

#include "core/CsvText.h"
#include "core/Json.h"

#include <algorithm>
#include <tuple>

// m_what is filled by errorDescription(), which reads m_kind, so m_kind has to stay declared
// before m_what in the class: members are initialised in declaration order. Keeping the bytes in
// the object lets what() return a pointer that stays valid as long as the error does.
TemplateLibraryImportError::TemplateLibraryImportError(Kind kind)
    : m_kind(kind)
    , m_what(errorDescription().toUtf8())
{
}

QString TemplateLibraryImportError::errorDescription() const
{
    // incorrectFormat breaks out to the final return, which gives the function a result on every
    // path.
    switch (m_kind) {
    case Kind::invalidEncoding:
        return QStringLiteral("The text could not be encoded as UTF-8.");
    case Kind::missingValue:
        return QStringLiteral("The data couldn\u2019t be read because it is missing.");
    case Kind::incorrectFormat:
        break;
    }
    return QStringLiteral("The data couldn\u2019t be read because it isn\u2019t in the correct format.");
}

namespace {

using ImportKind = TemplateLibraryImportError::Kind;

// Whether every surrogate of the text is half of a pair, so the text has a UTF-8 form.
bool isEncodable(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A proper pair is consumed in one go, so its low half is not met again as a lone
        // surrogate. With "A", D83D, DE00 the pair at index 1 moves i past index 2 and the text
        // passes; with D83D as the last unit the bounds test fails and the next branch refuses it.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

// Reads the fields in their declared order; the first one that fails decides the error.
void readField(const JsonValue& object, const char* key, auto& out)
{
    const JsonValue* value = object.member(QString::fromLatin1(key));
    if (!value || value->isNull())
        throw TemplateLibraryImportError(ImportKind::missingValue);
    // A successful decode has filled the record's field. Below this line the value is present and
    // not null, but did not fit.
    if (JsonFields::decode(*value, out))
        return;
    // This looks for a null item after the decode has failed, and a null outranks other misfits: a
    // refused [3, null] reports missingValue, a refused list without nulls incorrectFormat. Only
    // direct items are examined.
    if (value->isArray() && std::any_of(value->items().cbegin(), value->items().cend(),
                                        [](const JsonValue& item) { return item.isNull(); }))
        throw TemplateLibraryImportError(ImportKind::missingValue);
    throw TemplateLibraryImportError(ImportKind::incorrectFormat);
}

} // namespace

QString TemplateLibraryImportExportService::exportCompactJSON(const CraftTemplate& templateRecord)
{
    return QString::fromUtf8(Json::writePrettySorted(JsonFields::encode(templateRecord.compactRecord())));
}

CompactTemplateRecord TemplateLibraryImportExportService::importCompactJSON(const QString& text)
{
    // This must come before toUtf8(), which substitutes a replacement character for a lone
    // surrogate; the damaged text could then parse as if nothing were wrong.
    if (!isEncodable(text))
        throw TemplateLibraryImportError(ImportKind::invalidEncoding);
    const std::optional<JsonValue> json = Json::parse(text.toUtf8());
    // A bare null is a record that is missing; any other value but an object is of the wrong form.
    if (json && json->isNull())
        throw TemplateLibraryImportError(ImportKind::missingValue);
    // An empty optional means the text did not parse. Testing it first keeps isObject() from being
    // called on nothing.
    if (!json || !json->isObject())
        throw TemplateLibraryImportError(ImportKind::incorrectFormat);
    CompactTemplateRecord record;
    // The fold over the comma operator runs left to right, so fields are read in the order of the
    // Shape table and a throw stops the rest. The record is local, so a half-filled one never
    // reaches the caller. Keys outside the table are not looked up, which is why extra ones do no
    // harm.
    std::apply([&](const auto&... fields) { (readField(*json, fields.key, record.*(fields.member)), ...); },
               JsonFields::Shape<CompactTemplateRecord>::fields);
    return record;
}

QString TemplateLibraryImportExportService::exportMasterCSV(const QList<TemplateMasterRecord*>& records)
{
    // The copy holds the same record pointers, so sorting it leaves the caller's order alone.
    QList<TemplateMasterRecord*> sorted = records;
    std::stable_sort(sorted.begin(), sorted.end(), [](const TemplateMasterRecord* a, const TemplateMasterRecord* b) {
        return a->templateNumber() < b->templateNumber();
    });
    // The ten names must keep the order of the ten values appended below. An empty list yields
    // this header alone.
    QStringList lines{QStringLiteral("template_number,template_id,title,category,subcategory,description,"
                                     "machine_or_method,primary_material,intended_customer,status")};
    lines.reserve(sorted.size() + 1);
    for (const TemplateMasterRecord* record : sorted) {
        lines.append(CsvText::quotedLine({record->displayNumber(), record->templateId(), record->title(),
                                          rawValue(record->category()), record->subcategory(),
                                          record->oneSentenceDescription(), record->recommendedMachineOrMethod(),
                                          record->primaryMaterial(), record->intendedCustomer(),
                                          rawValue(record->status())}));
    }
    return lines.join(QLatin1Char('\n'));
}

QString TemplateLibraryImportExportService::projectPacketText(const CraftTemplate& templateRecord)
{
    // The title, identifier and suggested price come from the record itself; the other values come
    // from this document, fetched once.
    const DetailedCraftTemplateContent document = templateRecord.content();

    QStringList materialLines;
    for (const TemplateMaterialItem& material : document.materials) {
        // One arg() call with all four texts substitutes in a single pass, so a material name that
        // contains "%2" is printed as it is. Chained calls would replace it with the quantity.
        materialLines.append(QStringLiteral("- %1: %2 %3, est. %4")
                                 .arg(material.materialName, material.quantity.svgNumber(), material.unit,
                                      material.estimatedCost.currencyString()));
    }

    QList<TemplateProductionStep> steps = document.productionSteps;
    std::stable_sort(steps.begin(), steps.end(), [](const TemplateProductionStep& a, const TemplateProductionStep& b) {
        return a.stepNumber < b.stepNumber;
    });
    QStringList stepLines;
    // The stored number is printed, not the position: steps numbered 5 and 2 come out as "2." and
    // "5.", with the gap kept.
    for (const TemplateProductionStep& step : steps)
        stepLines.append(QString::number(step.stepNumber) + QStringLiteral(". ") + step.title + QStringLiteral(": ")
                         + step.instruction);

    QStringList flags;
    for (TemplateSafetyFlag flag : document.safetyFlags)
        flags.append(rawValue(flag));

    // Each empty QString becomes a blank line between sections. A list without entries joins to an
    // empty text but still takes its own line, so the headings keep their order whatever is
    // missing.
    return QStringList{templateRecord.title(),
                       QStringLiteral("Template ID: ") + templateRecord.templateId(),
                       QString(),
                       QStringLiteral("Overview"),
                       document.overview,
                       QString(),
                       QStringLiteral("Materials"),
                       materialLines.join(QLatin1Char('\n')),
                       QString(),
                       QStringLiteral("Production Instructions"),
                       stepLines.join(QLatin1Char('\n')),
                       QString(),
                       QStringLiteral("Pricing"),
                       QStringLiteral("Suggested price: ") + templateRecord.suggestedRetailPrice().currencyString(),
                       QStringLiteral("Estimated cost: ") + document.pricing.totalProductionCost.currencyString(),
                       QStringLiteral("Estimated gross profit: ")
                           + document.pricing.estimatedGrossProfit.currencyString(),
                       QString(),
                       QStringLiteral("Safety"),
                       flags.join(QStringLiteral(", "))}
        .join(QLatin1Char('\n'));
}
