/*
 * Checks the library against fixed rules and collects one sentence per broken rule.
 * validateMasterList looks at the list as a whole, by count, numbering, identifiers and
 * categories, while validateDetailedTemplate reads one template's document once and tests it
 * together with the record's own fields. No failed check ends either method early, so one cause
 * can produce several messages. Errors decide whether a report is valid; warnings do not. The
 * helpers for wording search lower-cased text for fixed phrases.
 */
#include "services/templatelibrary/TemplateLibraryValidator.h"

#include "core/Json.h"

#include <QSet>

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace {

constexpr qsizetype libraryMasterCount = 500;

Decimal absDecimal(const Decimal& value)
{
    return value.isNegative() ? -value : value;
}

bool containsAny(const QString& lowerText, std::initializer_list<const char*> parts)
{
    return std::any_of(parts.begin(), parts.end(),
                       [&lowerText](const char* part) { return lowerText.contains(QLatin1String(part)); });
}

bool containsPlaceholderText(const CraftTemplate& templateRecord, const DetailedCraftTemplateContent& content)
{
    // Only these four texts are searched; a placeholder in a variation title or a material name is
    // not reported here.
    const QString text = QStringList{templateRecord.title(), content.overview, content.productListing.fullDescription,
                                     content.mockupPrompt.photographyInstructions}
                             .join(QLatin1Char(' '))
                             .toLower();
    return containsAny(text, {"placeholder", "lorem ipsum", "todo", "filler"});
}

// Looks for safety wording the library cannot back up; a negation ("not
// dishwasher-safe") is no defence, the claim still reads as one.
bool containsUnsupportedSafetyClaim(const DetailedCraftTemplateContent& content)
{
    const TemplateProductListingCopy& listing = content.productListing;
    // Matching is on the hyphenated form: "Food-Safe" is found after lower-casing, "food safe" is
    // not.
    const QString text = QStringList{listing.shortDescription, listing.fullDescription, listing.careInstructions,
                                     listing.featureBullets.join(QLatin1Char(' '))}
                             .join(QLatin1Char(' '))
                             .toLower();
    return containsAny(text, {"food-safe", "child-safe", "dishwasher-safe", "microwave-safe", "outdoor-safe"});
}

} // namespace

bool TemplateLibraryValidator::validHex(const QString& text)
{
    // The length is tested first, so front() is never called on an empty text. "#1a2B3c" passes,
    // while the short form "#fff" has four characters and fails.
    if (text.size() != 7 || text.front() != u'#')
        return false;
    // The ranges are written out so that only ASCII digits and letters pass; a general Unicode
    // digit test would also accept digits of other scripts.
    return std::all_of(text.cbegin() + 1, text.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
}

TemplateValidationReport TemplateLibraryValidator::validateMasterList(const QList<TemplateMasterRecord*>& masters)
{
    TemplateValidationReport report;
    const qsizetype n = masters.size();
    if (n != libraryMasterCount)
        report.errors.append(QStringLiteral("Expected exactly 500 master templates; found %1.").arg(n));

    QList<std::int64_t> numbers;
    numbers.reserve(n);
    for (const TemplateMasterRecord* master : masters)
        numbers.append(master->templateNumber());
    // Sorting a copy of the numbers makes the list's own order irrelevant. Position i must then
    // hold i + 1, which exposes gaps and repeats alike: 1, 2, 2, 4 fails at i = 2, where 3 is due.
    // With a wrong count the loop does not run, so 499 masters report both the count and the
    // numbering.
    std::sort(numbers.begin(), numbers.end());
    bool continuous = numbers.size() == libraryMasterCount;
    for (qsizetype i = 0; continuous && i < numbers.size(); ++i)
        continuous = numbers.at(i) == i + 1;
    if (!continuous)
        report.errors.append(QStringLiteral("Template numbers must run continuously from 001 through 500."));

    QSet<QString> identifiers;
    QSet<QString> categoryTexts;
    for (const TemplateMasterRecord* master : masters) {
        identifiers.insert(master->templateId());
        categoryTexts.insert(master->categoryRawValue());
    }
    // A repeated identifier enters the set once, leaving it smaller than the list.
    if (identifiers.size() != n)
        report.errors.append(QStringLiteral("Template IDs must be unique."));

    for (CraftTemplateCategory category : allCases<CraftTemplateCategory>()) {
        const auto count = std::count_if(masters.cbegin(), masters.cend(), [category](const TemplateMasterRecord* m) {
            return m->category() == category;
        });
        if (count != requiredTemplateCount(category)) {
            report.errors.append(QStringLiteral("%1 requires %2 templates; found %3.")
                                     .arg(rawValue(category))
                                     .arg(requiredTemplateCount(category))
                                     .arg(count));
        }
    }

    // Compares the stored texts, not the parsed categories. An unknown text beside the ten makes
    // eleven and fails as well, whereas the counts above take it for Specialty Crafts.
    if (categoryTexts.size() != qsizetype(allCases<CraftTemplateCategory>().size()))
        report.errors.append(QStringLiteral("One or more required categories are missing."));

    const auto noted = std::count_if(masters.cbegin(), masters.cend(), [](const TemplateMasterRecord* m) {
        return !m->similarityWarning().isEmpty();
    });
    if (noted > 0)
        report.warnings.append(QStringLiteral("%1 master concepts include similarity review notes.").arg(noted));
    return report;
}

TemplateValidationReport TemplateLibraryValidator::validateDetailedTemplate(const CraftTemplate& templateRecord)
{
    // An unreadable document arrives here as an empty one, so it shows up as a series of errors
    // about missing content, not as a single read error.
    const DetailedCraftTemplateContent content = templateRecord.content();
    TemplateValidationReport report;
    QStringList& errors = report.errors;

    if (templateRecord.templateId().trimmed().isEmpty())
        errors.append(QStringLiteral("Template ID is required."));
    if (templateRecord.title().trimmed().isEmpty())
        errors.append(QStringLiteral("Title is required."));
    // Counts the pieces between full stops, not real sentences: "Cut. Weed." gives two and "Cut."
    // gives one, but a decimal point such as in "3.5 mm" also separates two pieces.
    if (content.overview.split(QLatin1Char('.'), Qt::SkipEmptyParts).size() < 2)
        errors.append(QStringLiteral("Overview must contain at least two sentences."));
    // A cost of zero is accepted, a price of zero is not. These are the record's own fields; the
    // next check uses the document's pricing.
    if (templateRecord.estimatedMaterialCost().isNegative() || templateRecord.suggestedRetailPrice() <= Decimal(0))
        errors.append(QStringLiteral("Material cost and suggested price must be valid."));

    const TemplatePricingRecord& pricing = content.pricing;
    // Allows a rounding difference of up to 0.01. With a price of 20.00 and a cost of 12.00, a
    // profit of 8.01 passes and 8.02 fails. A document price of zero or less skips the comparison.
    if (pricing.suggestedRetailPrice > Decimal(0)
        && absDecimal(pricing.suggestedRetailPrice - pricing.totalProductionCost - pricing.estimatedGrossProfit)
            > Decimal::fromScaled(1, 2))
        errors.append(QStringLiteral("Gross profit does not match suggested price minus total production cost."));

    const TemplateColorPalette& palette = content.colorPalette;
    // One message covers all four colours, however many of them are malformed.
    if (!validHex(palette.primaryColor.hex) || !validHex(palette.secondaryColor.hex)
        || !validHex(palette.accentColor.hex) || !validHex(palette.textColor.hex))
        errors.append(QStringLiteral("Color palette contains invalid HEX values."));

    if (content.troubleshooting.size() < 5)
        errors.append(QStringLiteral("At least five troubleshooting records are required."));
    // Variations, bullets, keywords and tags need an exact number, so one too many fails like one
    // too few. The checks written with "less than" set only a minimum.
    if (content.variations.size() != 5)
        errors.append(QStringLiteral("Exactly five meaningful product variations are required."));
    if (content.productListing.featureBullets.size() != 5)
        errors.append(QStringLiteral("Exactly five feature bullets are required."));
    if (content.productListing.searchKeywords.size() != 10)
        errors.append(QStringLiteral("Exactly ten search keywords are required."));
    if (content.productListing.marketplaceTags.size() != 10)
        errors.append(QStringLiteral("Exactly ten marketplace tags are required."));
    if (content.socialMedia.hashtags.size() < 5)
        errors.append(QStringLiteral("At least five social hashtags are required."));
    if (content.safetyFlags.isEmpty())
        errors.append(QStringLiteral("At least one safety flag is required."));
    if (content.productionSteps.size() < 5)
        errors.append(QStringLiteral("Production instructions must include required steps."));
    if (content.qualityChecklist.size() < 8)
        errors.append(QStringLiteral("Quality checklist is missing required checks."));
    if (containsPlaceholderText(templateRecord, content))
        errors.append(QStringLiteral("Template contains obvious placeholder text."));
    if (containsUnsupportedSafetyClaim(content))
        errors.append(QStringLiteral("Unsupported safety or durability claim found."));
    // The writer has no failing case for a compact record (its decimals are always
    // finite), so this holds; it stays so a record the writer ever refuses is reported.
    if (Json::writeCompact(JsonFields::encode(templateRecord.compactRecord())).isEmpty())
        errors.append(QStringLiteral("Compact software JSON record is invalid."));

    // A template without machine settings gets no warning, since any_of is false for an empty
    // list.
    if (std::any_of(content.machineSettings.cbegin(), content.machineSettings.cend(),
                    [](const TemplateMachineSettings& settings) { return !settings.testCutRequired; }))
        report.warnings.append(QStringLiteral("One or more machine settings do not require a scrap test."));
    return report;
}
