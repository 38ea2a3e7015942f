/*
 * Answers from the builder input alone, with blank checks and fixed English texts. The functions
 * share no state and can be called in any order. conceptSeeds takes its materials from
 * materialList, so a concept shows the same placeholder that a direct caller of materialList would
 * get.
 */
#include "services/ai/ProjectRecommendationService.h"

#include "core/StoredTextList.h"

#include <utility>

QStringList ProjectRecommendationService::clarifyingQuestions(const AIProjectInput& input)
{
    // The row order is also the priority, since the cap below cuts off the last rows first. The
    // pointers refer to members of input, so no text is copied. Keep the questions in plain ASCII,
    // because they are read with fromLatin1.
    const std::pair<const QString*, const char*> checks[] = {
        {&input.idea, "What product or finished item do you want to create?"},
        {&input.productType, "Which blank or product category should this be designed for?"},
        {&input.exactWording, "What exact wording should appear on the design?"},
        {&input.dimensions, "What finished size should the design or product be?"},
        {&input.materials, "Which material, blank, vinyl, sublimation, acrylic, wood, or paper should be used?"},
        {&input.colors, "Are there required colors, brand colors, or colors to avoid?"},
        {&input.deadline, "When does the customer need the finished item?"},
    };
    QStringList questions;
    for (const auto& [field, question] : checks) {
        // Seven rows can match, but five questions are the limit. With an empty input, colors and
        // deadline are not asked about; once only the idea is filled in, colors moves up to fifth
        // place.
        if (questions.size() == 5)
            break;
        if (BuilderText::isBlank(*field))
            questions.append(QString::fromLatin1(question));
    }
    return questions;
}

QStringList ProjectRecommendationService::materialList(const QString& text)
{
    QStringList materials = StoredTextList::read(text, u',');
    // Callers can rely on at least one entry: "vinyl, , wood" gives two names, while " , " gives
    // just the placeholder.
    if (materials.isEmpty())
        materials.append(QStringLiteral("Confirm material before production"));
    return materials;
}

QList<AIConceptRecommendation> ProjectRecommendationService::conceptSeeds(const AIProjectInput& input,
                                                                          const IdSource& newId)
{
    // A product type of blanks alone also takes the default; "  Mug " leads to "Best Overall Mug".
    const QString product = BuilderText::isBlank(input.productType) ? QStringLiteral("Custom Craft Project")
                                                                    : BuilderText::trimmed(input.productType);
    const QStringList materials = materialList(input.materials);
    // A braced list is evaluated left to right, so newId is called three times in the order best,
    // simpler, premium. It must hold a callable, as an empty std::function throws.
    return {
        AIConceptRecommendation{
            newId(), QStringLiteral("Best Overall ") + product, QStringLiteral("Best"),
            QStringLiteral("Balanced design with strong personalization, clean layering, and room for a profitable "
                           "retail price."),
            materials, QStringLiteral("Moderate"),
            QStringLiteral("Use the normal target margin and include design time in labor.")},
        AIConceptRecommendation{
            newId(), QStringLiteral("Simpler ") + product, QStringLiteral("Simpler"),
            QStringLiteral("Reduced colors and fewer small details for faster production and easier weeding."),
            materials, QStringLiteral("Easy"),
            QStringLiteral("Good for a lower-cost option while protecting labor time.")},
        AIConceptRecommendation{
            newId(), QStringLiteral("Premium ") + product, QStringLiteral("Premium"),
            QStringLiteral("Higher-end finish with richer materials, layered details, and an upsell-ready proof."),
            materials, QStringLiteral("Advanced"),
            QStringLiteral("Add a premium labor and materials allowance before discounting.")},
    };
}
