/*
 * Fills a fixed list of lines with the input's fields and joins them into one text. Fields pass
 * through value(), which picks the trimmed text or a fallback; the exact wording has its own
 * branch because it is quoted only when present. No state is kept between calls.
 */
#include "services/ai/PromptBuilderService.h"

#include <QStringList>

// The fallback is neither trimmed nor checked, so an empty one would leave a label with nothing
// behind it. With ask as the fallback, "  3 x 5 in " gives "3 x 5 in" and "   " gives the ask
// sentence.
QString PromptBuilderService::value(const QString& text, const QString& fallback)
{
    return BuilderText::isBlank(text) ? fallback : BuilderText::trimmed(text);
}

// Filters nothing itself: apart from outer blanks, the values enter the prompt as given, so
// private details must be gone from the input before the call.
QString PromptBuilderService::buildPrompt(const AIProjectInput& input, AIPromptMode mode,
                                          AIPromptDetailLevel detailLevel, AICreativityLevel creativity,
                                          AIProductionPriority priority, AIOutputType outputType)
{
    // Stands in for the details a design depends on, such as idea, occasion, size and style.
    // Customer context, budget, deadline and notes get a neutral statement instead, so the
    // assistant is not told to ask about them.
    const QString ask = QStringLiteral("Ask one concise clarifying question if this is required.");
    // The quotation marks show the assistant where the wording starts and ends. Only outer blanks
    // are removed; line breaks inside stay, as section 6 demands they be preserved. The ask
    // sentence stays unquoted so that it cannot be taken for text to put on the product.
    const QString wording = BuilderText::isBlank(input.exactWording)
        ? ask
        : QLatin1Char('"') + BuilderText::trimmed(input.exactWording) + QLatin1Char('"');

    // Each element is one output line, and an empty QString makes the blank line between sections.
    // The section numbers are part of the texts, so adding or moving a section means renumbering
    // the later ones by hand. Section 17 names the same three concepts that
    // ProjectRecommendationService::conceptSeeds offers; keep the two in step.
    const QStringList lines{
        QStringLiteral("AI PROJECT BUILDER REQUEST"),
        QString(),
        QStringLiteral("1. Role"),
        QStringLiteral("Act as a practical Cricut product designer and craft business advisor for a local, "
                       "single-owner personalization business."),
        QString(),
        QStringLiteral("2. Mode and Controls"),
        QStringLiteral("Prompt mode: ") + rawValue(mode),
        QStringLiteral("Detail level: ") + rawValue(detailLevel),
        QStringLiteral("Creativity: ") + rawValue(creativity),
        QStringLiteral("Production priority: ") + rawValue(priority),
        QStringLiteral("Output type: ") + rawValue(outputType),
        QString(),
        QStringLiteral("3. Project Idea"),
        value(input.idea, ask),
        QString(),
        QStringLiteral("4. Customer and Occasion"),
        QStringLiteral("Customer context: ")
            + value(input.customerContext, QStringLiteral("Use anonymous buyer context only.")),
        QStringLiteral("Occasion: ") + value(input.occasion, ask),
        QStringLiteral("Audience: ") + value(input.audience, ask),
        QString(),
        QStringLiteral("5. Product"),
        QStringLiteral("Product type: ") + value(input.productType, ask),
        QString(),
        QStringLiteral("6. Exact Wording"),
        QStringLiteral("Preserve this wording exactly, including spelling, capitalization, line breaks, and "
                       "punctuation:"),
        wording,
        QString(),
        QStringLiteral("7. Dimensions"),
        QStringLiteral("Finished size: ") + value(input.dimensions, ask),
        QString(),
        QStringLiteral("8. Materials"),
        QStringLiteral("Available or preferred materials: ") + value(input.materials, ask),
        QString(),
        QStringLiteral("9. Color Palette"),
        QStringLiteral("Preferred colors: ") + value(input.colors, ask),
        QString(),
        QStringLiteral("10. Style Direction"),
        QStringLiteral("Desired style: ") + value(input.style, ask),
        QString(),
        QStringLiteral("11. Layout and Fonts"),
        QStringLiteral("Recommend a readable layout, font pairings, alignment, spacing, and any line breaks that "
                       "would improve cut quality."),
        QString(),
        QStringLiteral("12. Layers"),
        QStringLiteral("Suggest Cricut-friendly layers by color/material and call out anything that should remain "
                       "editable text."),
        QString(),
        QStringLiteral("13. Cricut and SVG Guardrails"),
        QStringLiteral("Avoid scripts, external references, embedded raster images unless specifically requested, "
                       "foreignObject content, filters, tiny weeded details, open paths, and off-canvas elements. "
                       "Recommend clean SVG structure with physical dimensions."),
        QString(),
        QStringLiteral("14. Business and Pricing"),
        QStringLiteral("Budget or price guidance: ")
            + value(input.budget, QStringLiteral("Use product catalog costs and target margin when available.")),
        QStringLiteral("Include pricing range, labor notes, material considerations, and premium upsell options."),
        QString(),
        QStringLiteral("15. Proof Wording"),
        QStringLiteral("Draft a customer proof message that asks the customer to verify spelling, date, dimensions, "
                       "colors, and layout before production."),
        QString(),
        QStringLiteral("16. Product and Social Copy"),
        QStringLiteral("Draft concise product listing copy and a social post caption appropriate for the finished "
                       "item."),
        QString(),
        QStringLiteral("17. Alternative Concepts"),
        QStringLiteral("Provide three concepts: best overall, simpler/lower-cost, and premium."),
        QString(),
        QStringLiteral("18. Deadline and Notes"),
        QStringLiteral("Deadline: ") + value(input.deadline, QStringLiteral("No deadline provided.")),
        QStringLiteral("Notes: ") + value(input.notes, QStringLiteral("None.")),
    };
    // join puts a line feed only between elements: 64 lines take 63 of them, and the text ends
    // with the notes.
    return lines.join(QLatin1Char('\n'));
}
