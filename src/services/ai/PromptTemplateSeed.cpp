/*
 * Builds the table of starters and defines the text layout of a prompt. makeStarters fills the
 * table, and starters() keeps it for the rest of the run. The layout sits in a free function that
 * takes plain fields, because PromptTemplateSeed::promptText and
 * PromptTemplateLibrary::templateText feed it from two different types; a change there reaches
 * both.
 */
#include "services/ai/PromptTemplateSeed.h"

namespace {

// Supplies the baseInstructions of the second starter, kept apart because it has eight paragraphs
// where the other starters have a single one.
QString largeWallSignInstructions()
{
    // A comma starts a new paragraph, while adjacent literals inside one QStringLiteral run
    // together. A literal that is continued on the next line therefore needs its trailing space,
    // or two words would merge.
    const QStringList paragraphs{
        QStringLiteral("Create a multi-layer Cricut wall sign template based on the authorized customer reference "
                       "design."),
        QStringLiteral("Include the requested finished size in inches and preserve the customer's approved wording "
                       "exactly."),
        QStringLiteral("Overall design: a bold, clean, professional wall display with separate build sections "
                       "stacked or arranged according to the customer brief."),
        QStringLiteral("Define each text, icon, backing, outline, and alignment element as its own Cricut cut layer."),
        QStringLiteral("For each layer, specify color, material, approximate x/y position, width, height, optional "
                       "status, and production notes."),
        QStringLiteral("Use a 1-inch grid layout so the finished sign can be scaled and assembled by hand. Break "
                       "oversized artwork into separate tileable cut files that fit the selected Cricut mat size. "
                       "Include registration marks or alignment squares for wall alignment."),
        QStringLiteral("Design for permanent vinyl wall application or stencil vinyl for painting onto wood, MDF, "
                       "acrylic, or another approved substrate."),
        QStringLiteral("Do not add unauthorized marks, extra graphics, backgrounds, lighting effects, textures, "
                       "photos, or raster elements. Only create the clean cut-template version of the approved "
                       "design."),
    };
    // Eight paragraphs take seven separators and none at the end, so promptTemplateText adds the
    // only gap before the next heading.
    return paragraphs.join(QStringLiteral("\n\n"));
}

// The entries are filled by position, in the order of the struct's fields. Name, purpose,
// instructions and output requirements are all QString, and both input lists have one type, so
// swapping two of them still compiles but puts text under the wrong heading. Reordering the fields
// of PromptTemplateSeed means reordering every entry here.
std::vector<PromptTemplateSeed> makeStarters()
{
    // Names must stay distinct and should change only with care:
    // PromptTemplateLibrary::hasTemplateNamed compares them exactly, so a copy saved under an
    // earlier name would no longer be found. The last value of an entry marks a favorite, which
    // holds for the first two, and insertStarter carries it into the saved copy.
    return {
        {QStringLiteral("Cricut SVG Project Plan"), AIPromptTemplateCategory::cricutSVG,
         QStringLiteral("Create a structured project plan for a Cricut-ready custom product."),
         QStringLiteral("Preserve exact customer wording, recommend dimensions, materials, colors, fonts, layout, "
                        "layers, and Cricut-safe production steps."),
         QStringLiteral("Return a structured plan with SVG guardrails, pricing notes, proof wording, and three "
                        "concept options."),
         {QStringLiteral("product type"), QStringLiteral("exact wording"), QStringLiteral("dimensions"),
          QStringLiteral("materials")},
         {QStringLiteral("colors"), QStringLiteral("occasion"), QStringLiteral("budget"), QStringLiteral("deadline")},
         AIPromptMode::cricutProjectPlan, true},
        {QStringLiteral("Large Layered Cricut Wall Sign"), AIPromptTemplateCategory::cricutSVG,
         QStringLiteral("Create a large layered Cricut wall sign plan for an authorized customer logo or wordmark."),
         largeWallSignInstructions(),
         QStringLiteral("Return a clean SVG-style Cricut build plan with separate labeled layers, tileable cut-panel "
                        "instructions, registration marks, 1-inch grid guidance, material notes, and no raster "
                        "effects or extra graphics."),
         {QStringLiteral("authorized reference design"), QStringLiteral("exact wording"),
          QStringLiteral("finished size"), QStringLiteral("Cricut mat size"), QStringLiteral("material choice")},
         {QStringLiteral("preferred font match"), QStringLiteral("panel substrate"), QStringLiteral("vinyl brand"),
          QStringLiteral("installation wall color")},
         AIPromptMode::masterDesignPrompt, true},
        {QStringLiteral("Customer Proof Message"), AIPromptTemplateCategory::customerProof,
         QStringLiteral("Draft approval wording that asks a customer to check the important details before "
                        "production."),
         QStringLiteral("Use friendly, concise language. Ask the customer to verify spelling, date, dimensions, "
                        "color, layout, and quantity."),
         QStringLiteral("Return proof message, approval line, and revision note."),
         {QStringLiteral("customer-facing description"), QStringLiteral("exact wording"),
          QStringLiteral("dimensions")},
         {QStringLiteral("due date"), QStringLiteral("colors"), QStringLiteral("special instructions")},
         AIPromptMode::customerProof, false},
        {QStringLiteral("Product Listing Copy"), AIPromptTemplateCategory::productListing,
         QStringLiteral("Create listing copy for a finished personalized craft product."),
         QStringLiteral("Describe the item clearly without overpromising production capabilities. Include "
                        "personalization, use cases, and care notes."),
         QStringLiteral("Return title, short description, bullet features, personalization instructions, and SEO "
                        "keywords."),
         {QStringLiteral("product"), QStringLiteral("materials"), QStringLiteral("personalization options")},
         {QStringLiteral("occasion"), QStringLiteral("audience"), QStringLiteral("care notes")},
         AIPromptMode::productListing, false},
        // There is no pricing mode; this starter carries the first one.
        {QStringLiteral("Pricing and Upsell Helper"), AIPromptTemplateCategory::pricing,
         QStringLiteral("Turn project details into pricing notes and upsell ideas."),
         QStringLiteral("Use labor, material, packaging, overhead, and margin assumptions when available. Keep "
                        "estimates explainable."),
         QStringLiteral("Return price range, cost drivers, margin risks, rush-fee suggestion, and premium upgrade "
                        "ideas."),
         {QStringLiteral("product"), QStringLiteral("materials"), QStringLiteral("labor time"),
          QStringLiteral("target margin")},
         {QStringLiteral("deadline"), QStringLiteral("quantity"), QStringLiteral("customer budget")},
         AIPromptMode::cricutProjectPlan, false},
    };
}

} // namespace

// The reference points to one constant table that is not rebuilt, so references to its entries
// stay valid while the program runs.
const std::vector<PromptTemplateSeed>& PromptTemplateSeed::starters()
{
    // Built on the first call, and just once even when several threads arrive together. Being
    // local, it also does not depend on the initialization order of other files' globals.
    static const std::vector<PromptTemplateSeed> table = makeStarters();
    return table;
}

// The arguments do not follow the field order: both input lists come before the instructions.
// Category, mode and the favorite flag do not appear in the text.
QString PromptTemplateSeed::promptText() const
{
    return promptTemplateText(name, purpose, requiredInputs, optionalInputs, baseInstructions, outputRequirements);
}

// Adds the fields as they are, without trimming, and keeps the heading of an empty section. With
// no optional inputs, "Optional inputs:" is followed by two empty lines and then "Instructions:".
// The category and the dates of a saved template cannot appear, since they are not passed in.
QString promptTemplateText(const QString& name, const QString& purpose, const QStringList& requiredInputs,
                           const QStringList& optionalInputs, const QString& instructions,
                           const QString& outputRequirements)
{
    // Three inputs become, for example, "deadline, quantity, customer budget"; a single input has
    // no separator, and an empty list gives an empty string.
    const QString inputSeparator = QStringLiteral(", ");
    // Each literal closes the section before it with a blank line and opens the next with its
    // heading, so a new section needs one literal and its value. The output requirements come last
    // with nothing after them, which keeps the end free of a line break.
    return name + QStringLiteral("\n\nPurpose:\n") + purpose + QStringLiteral("\n\nRequired inputs:\n")
        + requiredInputs.join(inputSeparator) + QStringLiteral("\n\nOptional inputs:\n")
        + optionalInputs.join(inputSeparator) + QStringLiteral("\n\nInstructions:\n") + instructions
        + QStringLiteral("\n\nOutput requirements:\n") + outputRequirements;
}
