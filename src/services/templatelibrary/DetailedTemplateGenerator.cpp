// The detailed template of one master: fixed texts, eight fields of the master and
// small rules on its number, category and method.

#include "services/templatelibrary/TemplateLibrarySeeder.h"

#include "core/UuidText.h"
#include "services/templatelibrary/TemplatePricingService.h"
#include "services/templatelibrary/TemplateSeedPlans.h"

namespace {

// --- Rules on the master ---

// Remainders keep the sign of the number, as truncating division gives them.
CraftSkillLevel skillLevel(std::int64_t number)
{
    // Number 4 leaves 0 and is beginner, 5 leaves 1, 6 leaves 2, and 7 leaves 3 and is advanced.
    // The default also takes the negative remainders, so -1 is advanced while -4 leaves 0 and is
    // beginner.
    switch (number % 4) {
    case 0: return CraftSkillLevel::beginner;
    case 1: return CraftSkillLevel::confidentBeginner;
    case 2: return CraftSkillLevel::intermediate;
    default: return CraftSkillLevel::advanced;
    }
}

// The first word the lower-cased method contains decides; only the method is looked at.
CraftEquipmentCategory equipment(const QString& method)
{
    // Lower-casing once lets the plain lower-case words below match any spelling of the case. The
    // words match inside longer ones too, so "Wooden" counts as "wood". The order of the tests is
    // part of the rule: moving one changes the machine of a method that names two.
    const QString text = method.toLower();
    if (text.contains(u"laser"))
        return CraftEquipmentCategory::laserCutter;
    // Must come before "heat" and "print": "Sublimation printer with heat press" contains all
    // three words and is to give the sublimation printer, with its own safety flags and settings.
    if (text.contains(u"sublimation"))
        return CraftEquipmentCategory::sublimationPrinter;
    if (text.contains(u"heat"))
        return CraftEquipmentCategory::heatPress;
    // Tested before "sewing", so "Sewing and embroidery machine" counts as embroidery and its
    // pieces are embroidered, not sewn.
    if (text.contains(u"embroidery"))
        return CraftEquipmentCategory::embroideryMachine;
    if (text.contains(u"sewing"))
        return CraftEquipmentCategory::sewingMachine;
    if (text.contains(u"print")) // "printer" included
        return CraftEquipmentCategory::standardPrinter;
    // Wood often names the material and not the machine, so it is asked about only after the
    // machines above: "Laser engraved wood" has already returned the laser cutter, and "Printed
    // wood sign" the standard printer.
    if (text.contains(u"wood"))
        return CraftEquipmentCategory::woodworkingTools;
    // Reached only when "print" is absent: "Label printer" is a standard printer, while "Label
    // cutting" ends here.
    if (text.contains(u"label"))
        return CraftEquipmentCategory::vinylCutter;
    // The fallback for a method with none of these words, an empty one included, so the generator
    // has a machine to work with whatever the master says.
    return CraftEquipmentCategory::cricut;
}

ProductionAction action(CraftEquipmentCategory machine)
{
    // Translates the machine picked by equipment() into the one action that both design components
    // carry.
    switch (machine) {
    case CraftEquipmentCategory::laserCutter: return ProductionAction::engrave;
    case CraftEquipmentCategory::sublimationPrinter:
    case CraftEquipmentCategory::standardPrinter: return ProductionAction::print;
    case CraftEquipmentCategory::sewingMachine: return ProductionAction::sew;
    case CraftEquipmentCategory::embroideryMachine: return ProductionAction::embroider;
    case CraftEquipmentCategory::woodworkingTools: return ProductionAction::paint;
    // Heat presses, vinyl cutters and the cricut fallback of equipment() end here, as would a
    // machine added to the enum without a case of its own.
    default: return ProductionAction::cut;
    }
}

// Three groups of categories share a palette.
TemplateColorPalette palette(CraftTemplateCategory category)
{
    // Each colour is written three ways: name, hex value and decimal red, green, blue. The last
    // two must agree, as nothing here derives one from the other: #7D927D is 125,146,125 because
    // 7D is 125 and 92 is 146. This pair closes all three palettes.
    const QList<TemplateColorValue> blackAndWhite{{"Black", "#000000", "0,0,0"}, {"White", "#FFFFFF", "255,255,255"}};
    switch (category) {
    case CraftTemplateCategory::homeDecor:
    case CraftTemplateCategory::organizationLabels:
        // Colours are handed over by position, so swapping two of them still compiles but changes
        // which one is used as the primary, accent or text colour.
        return {{"Sage", "#7D927D", "125,146,125"},   {"Warm White", "#F7F4EF", "247,244,239"},
                {"Charcoal", "#303236", "48,50,54"},  {"Soft Gray", "#EEF0EE", "238,240,238"},
                {"Charcoal", "#111111", "17,17,17"},  {"Taupe", "#A89F91", "168,159,145"},
                {"Evergreen", "#275342", "39,83,66"}, blackAndWhite};
    case CraftTemplateCategory::holidaysSeasonal:
    case CraftTemplateCategory::partiesCelebrations:
        return {{"Cranberry", "#9B2F3F", "155,47,63"}, {"Cream", "#FFF3D8", "255,243,216"},
                {"Pine", "#1F5A46", "31,90,70"},       {"White", "#FFFFFF", "255,255,255"},
                {"Ink", "#171717", "23,23,23"},        {"Silver", "#C4C7C8", "196,199,200"},
                {"Gold", "#C89B3C", "200,155,60"},     blackAndWhite};
    // Takes each category not named above, so a new category gets a full palette without a change
    // here. The same colour name may stand for different values: this Gold is #C9A24A, the one in
    // the group above is #C89B3C.
    default:
        return {{"Navy", "#1D365C", "29,54,92"},       {"Blush", "#E8B8B0", "232,184,176"},
                {"Gold", "#C9A24A", "201,162,74"},     {"White", "#FFFFFF", "255,255,255"},
                {"Deep Navy", "#10213D", "16,33,61"},  {"Slate", "#6B7280", "107,114,128"},
                {"Rose", "#B75A68", "183,90,104"},     blackAndWhite};
    }
}

// --- Standard content ---

QList<TemplateSafetyFlag> safetyFlags(CraftEquipmentCategory machine)
{
    // Only what the machine itself calls for. The result is used twice: alone for the machine's
    // entry among the tools, and with the common flags added for the template as a whole. The
    // laser and heat cases therefore need no blade warning here; the template's list adds one.
    switch (machine) {
    case CraftEquipmentCategory::laserCutter:
        return {TemplateSafetyFlag::laserSafetyRequired, TemplateSafetyFlag::ventilationRequired,
                TemplateSafetyFlag::protectiveEyewearRequired};
    case CraftEquipmentCategory::sublimationPrinter:
    case CraftEquipmentCategory::heatPress:
        return {TemplateSafetyFlag::heatProtectionRequired, TemplateSafetyFlag::ventilationRequired};
    case CraftEquipmentCategory::sewingMachine:
    case CraftEquipmentCategory::embroideryMachine:
        return {TemplateSafetyFlag::sharpBladeWarning, TemplateSafetyFlag::electricalEquipment};
    // Cutting machines, the standard printer and woodworking tools share this single flag.
    default:
        return {TemplateSafetyFlag::sharpBladeWarning};
    }
}

QStringList commercialWarnings()
{
    return {"Do not use copyrighted quotes.", "Do not use song lyrics.", "Do not use movie quotes.",
            "Do not use brand slogans.", "Do not use sports logos, trademarked characters, or celebrity likenesses."};
}

// The standard pieces every generated template shares; each element with an identity
// draws a new one from the seeder's source.
class StandardTemplateContent {
public:
    // Keeps a reference and copies nothing, so the source must outlive this object. The generator
    // meets that by making it as a local over the seeder's own member.
    explicit StandardTemplateContent(const UuidSource& uuids)
        : m_uuids(uuids)
    {
    }

    // Identities inside the document are kept as text, while the template record itself takes a
    // QUuid straight from the source. The method is const although each call asks the source for a
    // fresh value, so the number and order of calls matter.
    QString newId() const { return UuidText::write(m_uuids()); }

    // Gives seven steps, numbered from 1 in the order they are listed. Braced lists are evaluated
    // from left to right, so the identities are drawn in step order as well. The minutes are fixed
    // and add up to 60 (5 + 5 + 8 + 18 + 8 + 10 + 6); they do not feed the pricing, which takes
    // its labour minutes from the template's number.
    QList<TemplateProductionStep> productionSteps(CraftEquipmentCategory machine, const QString& material) const
    {
        // Steps 3 and 4 are the ones run on the machine, so they name it as their tool; the others
        // name hand or measuring tools, or the checklist.
        const QString machineText = rawValue(machine);
        // Used by step 4 alone. For any other machine it is empty, which leaves that step without
        // a warning.
        const QString laserWarning = machine == CraftEquipmentCategory::laserCutter
            ? QStringLiteral("Use ventilation and laser-safe workflow.")
            : QString();
        // Fills a step by position. The tool becomes a list of one, and the two empty strings
        // before the tip hold the places of text fields that no standard step sets. Taking them
        // out would move the tip into the wrong field.
        const auto step = [&](std::int64_t number, const char* title, std::int64_t minutes, const QString& tool,
                              const QStringList& materials, const char* instruction, const QString& warning,
                              const char* check, const char* tip) {
            return TemplateProductionStep{newId(), number, title, instruction, minutes, {tool}, materials, warning,
                                          check, QString(), QString(), tip};
        };
        return {
            step(1, "Prepare workspace", 5, "measuring tools", {material},
                 "Clear the work surface, gather materials, and confirm the approved personalization.",
                 "Keep sharp tools capped until needed.", "All customer spelling is visible on the work order.",
                 "Print or display the proof beside the workspace."),
            step(2, "Measure and size", 5, "ruler", {material},
                 "Set the canvas to the listed finished dimensions and verify safe margins.", QString(),
                 "Artwork fits within the finished size.", "Use center marks for easier alignment."),
            step(3, "Run scrap test", 8, machineText, {"scrap " + material},
                 "Test the machine settings on scrap material before producing the final piece.",
                 "Machine settings are starting recommendations only.",
                 "Test piece cuts, prints, presses, or engraves cleanly.", "Save successful settings in the order notes."),
            step(4, "Produce design", 18, machineText, {material},
                 "Cut, print, engrave, press, or assemble the approved design using the tested settings.", laserWarning,
                 "Edges are clean and colors match the proof.", "Pause before irreversible steps and compare to proof."),
            step(5, "Weed, trim, or clean", 8, "hand tools", {material},
                 "Remove extra material, trim edges, or clean residue before final assembly.",
                 "Use care with sharp tools.", "No stray marks, bubbles, wrinkles, or loose fibers remain.",
                 "Good lighting catches small flaws early."),
            step(6, "Assemble and align", 10, "measuring tools", {material},
                 "Align layers from the center outward and apply adhesive, heat, or pressure as appropriate.",
                 "Avoid heat or adhesive contact with skin.", "Text is straight and spacing is even.",
                 "Use hinge tape for vinyl layers."),
            step(7, "Final quality inspection", 6, "checklist", {},
                 "Check personalization, dimensions, color, attachment, packaging readiness, and safety notes.",
                 QString(), "All quality checklist items pass before packaging.",
                 "Photograph the finished item for records."),
        };
    }

    // Builds one record in which the general advice is the same for all machines and the rest is
    // filled only where it applies. A laser cutter gets engraving power, engraving speed and laser
    // passes, and leaves the blade, pressing and printer fields empty.
    TemplateMachineSettings machineSettings(CraftEquipmentCategory machine, const QString& material) const
    {
        using K = CraftEquipmentCategory;
        // Gives the text when the setting applies and an empty string when it does not, so each
        // conditional field below stays a single line with its condition in view.
        const auto only = [](bool applies, const char* text) { return applies ? QString::fromUtf8(text) : QString(); };
        const bool laser = machine == K::laserCutter;
        const bool sublimation = machine == K::sublimationPrinter;
        // Sublimation counts as pressing too: it fills time and pressure as a heat press does, and
        // adds a temperature and printer settings of its own. A heat press gets time and pressure
        // only.
        const bool pressing = machine == K::heatPress || sublimation;
        return {
            .id = newId(),
            .machineType = machine,
            .materialType = material,
            .bladeType = only(machine == K::cricut, "fine-point or material-appropriate blade"),
            .cutPressure = "start with manufacturer material setting",
            .cutSpeed = "normal to slow for detailed work",
            .passes = "1 test pass, add passes only after scrap test",
            .materialSetting = "starting recommendation; verify on scrap",
            .engravingPower = only(laser, "manufacturer starting range"),
            .engravingSpeed = only(laser, "manufacturer starting range"),
            .laserPasses = only(laser, "one pass, test first"),
            .sublimationTemperature = only(sublimation, "manufacturer blank guidance"),
            .pressingTime = only(pressing, "manufacturer blank guidance"),
            .pressureLevel = only(pressing, "medium starting pressure"),
            .printerSettings = only(machine == K::standardPrinter || sublimation, "best quality, correct paper profile"),
            .testCutRequired = true,
            .scrapTestInstructions = "Always test on scrap material before producing the final project.",
            .manufacturerDisclaimer = "Machine settings are starting recommendations only. Always test on scrap "
                                      "material before producing the final project.",
        };
    }

    // Ten checks, nine of them required; only "No visible glue" is optional. Each draws its own
    // identity, in the order listed.
    QList<TemplateQualityChecklistItem> qualityChecklist() const
    {
        // Takes the three parts that differ between checks. The closing false is the same for all
        // ten, so it is written here once.
        const auto item = [&](const char* title, const char* details, bool required) {
            return TemplateQualityChecklistItem{newId(), title, details, required, false};
        };
        return {
            item("Correct spelling", "Personalized wording matches the approved proof.", true),
            item("Correct personalization", "Names, dates, colors, and options match the order.", true),
            item("Accurate dimensions", "Finished item is within the approved size.", true),
            item("Straight alignment", "Main text and accents are visibly aligned.", true),
            item("Secure attachment", "Vinyl, adhesive, stitches, or assembled parts are secure.", true),
            item("Clean edges", "No ragged edges or excess material remain.", true),
            item("Correct colors", "Colors match the proof or approved substitutions.", true),
            item("No visible glue", "Adhesive is hidden or cleaned.", false),
            item("No wrinkles or bubbles", "Applied layers are smooth.", true),
            item("Packaging readiness", "Care card and protective packaging are ready.", true),
        };
    }

    QList<TemplateTroubleshootingRecord> troubleshooting() const
    {
        // All four texts have the same type, so swapping two of them compiles without complaint.
        // Keep the order problem, cause, correction, prevention.
        const auto record = [&](const char* problem, const char* cause, const char* correction, const char* prevention) {
            return TemplateTroubleshootingRecord{newId(), problem, cause, correction, prevention};
        };
        return {
            record("Vinyl does not lift cleanly.", "Cut pressure or blade depth is incorrect.",
                   "Adjust setting and recut the affected layer.", "Run a scrap test before final cutting."),
            record("Text looks too small to weed.", "Font is thin or design was scaled down.",
                   "Increase font size or simplify the font.", "Check minimum text size before proofing."),
            record("Layers are misaligned.", "No center marks or hinge method used.",
                   "Lift before full pressure and realign.", "Use center marks and apply from one edge."),
            record("Colors do not match proof.", "Material substitution was not reviewed.",
                   "Confirm replacement color with customer if visible.", "Keep approved color names with the work order."),
            record("Adhesive or finish marks show.", "Too much adhesive or handling before cure.",
                   "Clean if material allows or remake the layer.", "Use thin adhesive and allow curing time."),
        };
    }

    QList<TemplateProductVariation> variations() const
    {
        // Eight of the nine arguments are plain texts and go into the record by position, so a
        // swapped pair is not caught by the compiler. The only list is the fifth from the start of
        // the texts, after the method: it names what changes against the main design.
        const auto variation = [&](const char* title, const char* customer, const char* occasion, const char* material,
                                   const char* method, const QStringList& changed, const char* pricing,
                                   const char* production, const char* description) {
            return TemplateProductVariation{newId(), title,   customer,   occasion,   material,
                                            method,  changed, pricing, production, description};
        };
        return {
            variation("Mini gift version", "gift buyers", "thank you", "smaller blank", "same method with fewer layers",
                      {"size", "packaging"}, "Lower retail price with faster production.",
                      "Shorter cut or assembly time.", "A smaller giftable version for lower-budget orders."),
            variation("Premium layered version", "premium customers", "milestone gift", "acrylic or wood upgrade",
                      "layered assembly", {"material", "accent layer", "packaging"}, "Higher retail price and margin.",
                      "Adds assembly and proof time.", "A more polished version with richer materials."),
            variation("Event set", "event planners", "party or wedding", "batch-friendly blanks", "batch cutting",
                      {"quantity", "layout"}, "Wholesale-style quantity pricing.", "More efficient batch production.",
                      "A coordinated set for multiple tables, gifts, or guests."),
            variation("Business branded version", "small businesses", "market display", "brand-color material",
                      "print-then-cut or vinyl", {"business name", "brand colors", "QR option"},
                      "Add design setup fee.", "Requires brand proof approval.",
                      "A shop-ready version for business buyers."),
            variation("Beginner kit version", "DIY crafters", "craft night", "precut kit pieces", "guided assembly",
                      {"instructions", "tool list", "packaging"}, "Can be sold as a kit.",
                      "More packaging time, less finished assembly.", "A kit format that keeps production flexible."),
        };
    }

    // Static because it draws no identity: the result depends on the master alone, and calling it
    // does not shift the identities given to later elements.
    static TemplateProductListingCopy listingCopy(const TemplateMasterRecord& master)
    {
        // Subcategory and customer are lower-cased because they land in mid-sentence: "Wall Art"
        // and "New Homeowners" give "A customizable wall art project made for new homeowners." The
        // full stop is added here, so the customer text should not end with one. The title keeps
        // its capitals in the heading and loses them in the full description.
        return {
            .productListingTitle = "Personalized " + master.title(),
            .shortDescription = "A customizable " + master.subcategory().toLower() + " project made for "
                + master.intendedCustomer().toLower() + ".",
            .fullDescription = "This original " + master.title().toLower()
                + " is designed for personalization with names, dates, colors, or meaningful details. It is "
                  "production-friendly for small craft businesses and includes proofing, quality checks, and "
                  "commercially safe wording guidance.",
            .featureBullets = {"Personalized with approved customer wording", "Sized in inches for easy production setup",
                               "Includes beginner and premium production options",
                               "Designed with clean, commercially safe wording",
                               "Works with practical small-shop materials"},
            .personalizationInstructions
            = "Enter the exact name, date, color choices, and any optional message before proof approval.",
            .careInstructions = "Handle gently, clean with a dry soft cloth, and avoid dishwasher, microwave, or outdoor "
                                "claims unless your chosen materials explicitly support them.",
            .processingTimeWording = "Typical processing time is based on proof approval and current shop queue.",
            .commercialUseDisclaimer = "Original commercial-safe template; do not add protected logos, characters, "
                                       "sports branding, song lyrics, movie quotes, or celebrity likenesses.",
            .searchKeywords = {"personalized", "custom", "gift", "handmade", "small business", "craft", "vinyl", "laser",
                               "keepsake", "made to order"},
            .marketplaceTags = {"personalized gift", "custom decor", "small shop", "handmade item", "craft business",
                                "custom name", "family gift", "event decor", "ready to gift", "original design"},
        };
    }

    // Like listingCopy(), reads only the master and draws nothing.
    static TemplateSocialMediaContent socialCopy(const TemplateMasterRecord& master)
    {
        // The same casing rule as in the listing: lower case inside the caption and the post, the
        // title as written for the pin's heading.
        return {
            .instagramCaption = "A fresh custom " + master.subcategory().toLower()
                + " project, proofed carefully and made with clean details.",
            .facebookPost = "New personalized " + master.title().toLower()
                + " option available for custom orders. Choose wording, colors, and finish before production.",
            .pinterestTitle = "Personalized " + master.title(),
            .pinterestDescription
            = "Custom craft project idea with practical materials, proofing, and small-shop pricing guidance.",
            .shortVideoHook = "Watch this personalized piece come together from blank to finished gift.",
            .behindTheScenesCaption = "Measuring, aligning, and checking every detail before packaging.",
            .hashtags = {"#customgift", "#fallowmeadows", "#personalized", "#handmade", "#smallshop"},
        };
    }

private:
    // Owned by the caller, not by this class.
    const UuidSource& m_uuids;
};

} // namespace

// Works out a handful of values from the master first, then fills the document section by section,
// and last makes the record around it. The caller owns the result; nothing here adds it to a
// store. One call draws 37 identities: 2 for materials, 2 for tools, 7 steps, 1 for machine
// settings, 10 checks, 5 troubleshooting records, 5 variations, 4 files and 1 for the record. With
// a source that repeats its sequence, adding or moving a section shifts the identities after it.
std::unique_ptr<CraftTemplate> TemplateLibrarySeeder::generateDetailedTemplate(const TemplateMasterRecord& master) const
{
    const StandardTemplateContent standard(m_uuids);
    // The number stands in for real variety between templates. Number 10 gives a material cost of
    // 10, 35 minutes, a price of 52, medium potential and the intermediate level. Because the
    // remainders are by 9, 5, 8, 3 and 4, the whole set of values repeats after 360 numbers.
    const std::int64_t n = master.templateNumber();
    const CraftTemplateCategory category = master.category();
    // For numbers from 0 up this runs from 8 to 24 in steps of 2: number 8 gives 8 * 2 + 8 = 24,
    // and number 9 starts again at 8.
    const Decimal materialCost((n % 9) * 2 + 8);
    // Runs from 35 to 75 in steps of 10 for numbers from 0 up; number 4 gives 75 and number 5 is
    // back at 35. The same expression is written again, as a whole number, where the record is
    // made, so the two must be changed together.
    const Decimal laborMinutes((n % 5) * 10 + 35);
    // Runs from 38 to 87 in steps of 7 for numbers from 0 up, so the price stays above the highest
    // material cost of 24. Number 7 gives 7 * 7 + 38 = 87.
    const Decimal retailPrice((n % 8) * 7 + 38);
    // Numbers 3, 6 and 9 are high, the ones between them medium; no template is given a potential
    // below medium here.
    const CommercialSellingPotential potential
        = n % 3 == 0 ? CommercialSellingPotential::high : CommercialSellingPotential::medium;
    // Decided once from the master's free text and then passed on, so that the action, safety
    // flags, step tools and machine settings all speak of the same machine.
    const CraftEquipmentCategory machine = equipment(master.recommendedMachineOrMethod());
    const ProductionAction productionAction = action(machine);
    const TemplateColorPalette colors = palette(category);
    const QStringList& occasions = seedPlan(category).occasions;
    // Only the first occasion of the category's plan is used, so the order in the plan matters. A
    // plan without occasions falls back to "Everyday", which also keeps first() from being called
    // on an empty list.
    const QString primaryOccasion = occasions.isEmpty() ? QStringLiteral("Everyday") : occasions.first();
    const QString& material = master.primaryMaterial();
    const QString displayNumber = master.displayNumber();
    // The same three names serve as the design's recommended colours, the allowed values of the
    // colour field and the mockup prompt, so a change of palette reaches all of them.
    const QStringList colorNames{colors.primaryColor.name, colors.secondaryColor.name, colors.accentColor.name};

    DetailedCraftTemplateContent document;
    // The added text begins with a space and a new sentence, so the master's sentence has to bring
    // its own full stop.
    document.overview = master.oneSentenceDescription()
        + " The finished item is designed for a customer who wants personal details without a long design "
          "consultation. It can be customized with names, dates, colors, and material choices while keeping "
          "production realistic for a small shop.";
    // Here and below, the named fields must stand in the order the struct declares them, or the
    // code does not compile. The proportions named in the text add up to 100 percent.
    document.finishedDesign = {
        .shape = "Balanced rectangular layout with one main personalization area.",
        .layout = "Primary wording centered, supporting detail below, decorative accent anchored near one corner.",
        .textPlacement = "Main text centered across the widest safe area.",
        .decorativeElements = "Simple border, small icon accent, and one optional seasonal detail.",
        .numberOfLayers = 3,
        .recommendedColors = colorNames,
        .recommendedStyle = "Commercially safe modern craft style.",
        .visualProportions = "70 percent text, 20 percent accent, 10 percent breathing room.",
        .frontAppearance = "Clean finished front with readable personalization.",
        .sideAppearance = "Low-profile side view with no bulky layered edges.",
        .backAppearance = "Plain finished back suitable for label or care card.",
        .mockupNotes = "Show the item in use with neutral props and no branded objects.",
    };
    // These identities are fixed words, not drawn ones, so they are the same in each generated
    // template and use up nothing from the source. The display order follows the order of the
    // list. The name's limit is written twice, as the maximum length of 32 and as {1,32} in the
    // pattern, and both must change together; the lower bound of 1 goes with the field being
    // required. The hyphen stands last in the pattern's brackets so that it means itself and not a
    // range.
    document.personalizationFields = {
        {
            .id = "name",
            .label = "Name or Family Name",
            .fieldType = PersonalizationFieldType::familyName,
            .placeholder = "Customer name",
            .defaultValue = {},
            .required = true,
            .maximumLength = 32,
            .allowedValues = {},
            .validationPattern = "^[A-Za-z0-9 &'.-]{1,32}$",
            .helpText = "Keep spelling exactly as the customer approves it.",
            .displayOrder = 1,
        },
        {
            .id = "date",
            .label = "Date or Year",
            .fieldType = PersonalizationFieldType::date,
            .placeholder = "Month or year",
            .defaultValue = {},
            .required = false,
            .maximumLength = 20,
            .allowedValues = {},
            .validationPattern = {},
            .helpText = "Use only when it supports the occasion.",
            .displayOrder = 2,
        },
        {
            .id = "colors",
            .label = "Color Palette",
            .fieldType = PersonalizationFieldType::colors,
            .placeholder = "primary, secondary, accent",
            .defaultValue = colors.primaryColor.name + ", " + colors.secondaryColor.name,
            .required = true,
            .maximumLength = 48,
            .allowedValues = colorNames,
            .validationPattern = {},
            .helpText = "Choose colors that contrast enough for readability.",
            .displayOrder = 3,
        },
    };
    // Decimal::fromScaled(25, 2) is 0.25 exactly, with no binary fraction in between. The finished
    // 10 by 10 lies between the recommended minimum and maximum, and is repeated as text in the
    // design prompt's canvas size, which must follow any change made here.
    document.dimensions = {
        .finishedWidth = 10,
        .finishedHeight = 10,
        .finishedDepth = Decimal::fromScaled(25, 2),
        .recommendedMinimumWidth = 6,
        .recommendedMinimumHeight = 6,
        .recommendedMaximumWidth = 18,
        .recommendedMaximumHeight = 24,
        .alternateSizeNotes = "Scale artwork proportionally and recheck text size before cutting.",
    };
    // The main material carries the cost worked out from the number, the same value that goes to
    // the pricing and to the record. The tape's 2.25 is fixed and is not added to it. Both stock
    // codes hold the template's display number and differ by their ending: display number "0012"
    // gives LIB-0012-MAT and LIB-0012-TAPE.
    document.materials = {
        {
            .id = standard.newId(),
            .materialName = material,
            .quantity = 1,
            .unit = "piece",
            .recommendedSize = "12 x 12 inches",
            .recommendedThickness = "project dependent",
            .suggestedFinish = "matte or satin",
            .estimatedCost = materialCost,
            .acceptableSubstitutes = {"premium vinyl", "painted wood", "cardstock"},
            .required = true,
            .supplierNotes = "Choose a supplier with consistent color lots.",
            .affiliateProductUrl = {},
            .inventorySku = "LIB-" + displayNumber + "-MAT",
        },
        {
            .id = standard.newId(),
            .materialName = "transfer tape or assembly adhesive",
            .quantity = 1,
            .unit = "sheet",
            .recommendedSize = "project sized",
            .recommendedThickness = "standard",
            .suggestedFinish = "clear",
            .estimatedCost = Decimal::fromScaled(225, 2),
            .acceptableSubstitutes = {"masking transfer tape"},
            .required = true,
            .supplierNotes = "Use low tack for delicate paper or cardstock.",
            .affiliateProductUrl = {},
            .inventorySku = "LIB-" + displayNumber + "-TAPE",
        },
    };
    // The first tool shows the master's method word for word but is filed under the category
    // equipment() chose, so a method without a known word keeps its own name and is filed as a
    // cricut. Its safety list holds the machine's own flags only, without the common ones added
    // further down.
    document.tools = {
        {
            .id = standard.newId(),
            .toolName = master.recommendedMachineOrMethod(),
            .toolCategory = machine,
            .requiredOrOptional = "required",
            .purpose = "Produce the main cut, print, press, engrave, or assembly operation.",
            .recommendedModelType = "Shop-owned compatible machine",
            .safetyEquipmentRequired = safetyFlags(machine),
            .alternativeTools = {"hand tools for small accents"},
            .setupNotes = "Confirm material settings with a scrap test.",
        },
        {
            .id = standard.newId(),
            .toolName = "measuring tools",
            .toolCategory = CraftEquipmentCategory::measuringTools,
            .requiredOrOptional = "required",
            .purpose = "Confirm finished size and alignment.",
            .recommendedModelType = "ruler and grid mat",
            .safetyEquipmentRequired = {},
            .alternativeTools = {"quilting ruler"},
            .setupNotes = "Measure before and after production.",
        },
    };
    // Two layers with fixed identities: the text at 8 by 2 sits inside a border of 9.5 by 9.5. On
    // the 10 by 10 piece the border leaves (10 - 9.5) / 2 = 0.25 on each side, the margin the
    // spacing texts ask for, so these sizes and the finished dimensions belong together. Colours
    // are given here as hex values, not as the names used elsewhere.
    document.designComponents = {
        {
            .id = "component-main",
            .componentName = "Main personalization",
            .shape = "editable text",
            .width = 8,
            .height = 2,
            .depth = 0,
            .material = material,
            .layerNumber = 1,
            .recommendedColor = colors.textColor.hex,
            .placement = "center",
            .alignment = "middle",
            .productionAction = productionAction,
            .cutLineType = "cut",
            .scoreLineType = {},
            .engravingArea = {},
            .printArea = "safe center",
            .assemblyNotes = "Keep text editable until proof approval.",
        },
        {
            .id = "component-border",
            .componentName = "Simple border",
            .shape = "rectangle",
            .width = Decimal::fromScaled(95, 1),
            .height = Decimal::fromScaled(95, 1),
            .depth = 0,
            .material = material,
            .layerNumber = 2,
            .recommendedColor = colors.primaryColor.hex,
            .placement = "outer edge",
            .alignment = "center",
            .productionAction = productionAction,
            .cutLineType = "cut",
            .scoreLineType = {},
            .engravingArea = {},
            .printArea = {},
            .assemblyNotes = "Attach or align after main text.",
        },
    };
    // The 0.25 inch margin in the long-name rule is the one used for the border and the spacing
    // texts; the minimum text size is 0.35.
    document.textGuidance = {
        .sampleWording = "Customer Name",
        .alternativeWordingOne = "Approved Wording",
        .alternativeWordingTwo = "Personalized Detail",
        .primaryFontStyle = "clean serif or rounded sans",
        .secondaryFontStyle = "simple sans serif",
        .suggestedFontPairing = "Readable serif headline with neutral sans detail text",
        .readabilityGuidance = "Avoid overly thin scripts for small sizes.",
        .minimumTextSize = Decimal::fromScaled(35, 2),
        .letterSpacingGuidance = "Use normal or slightly loose letter spacing; avoid negative tracking.",
        .personalizationLayoutRules = "Long names move to two lines and reduce accent size first.",
        .longNameHandling = "Break at natural spaces and keep at least 0.25 inch clear margins.",
        .dateReplacementRules = "Keep dates on a separate line when used.",
        .commercialSafetyWarnings = commercialWarnings(),
    };
    document.colorPalette = colors;
    // Must be given the same machine and material as the settings that follow, or the steps would
    // name a tool the settings do not describe.
    document.productionSteps = standard.productionSteps(machine, material);
    // The field is a list; the outer braces make it a list of this one record.
    document.machineSettings = {standard.machineSettings(machine, material)};
    // The order of assembly and the order of layers are separate lists: the first tells what the
    // maker does in turn, the second how the finished piece is stacked, background first.
    document.assembly = {
        .assemblyOrder = {"Prepare blank", "Apply or produce main design", "Align accent layer", "Inspect", "Package"},
        .layerOrder = {"background", "main personalization", "accent"},
        .alignmentMethod = "Use center marks and a grid ruler.",
        .adhesivePlacement = "Apply only behind solid areas.",
        .spacingRequirements = "Keep at least 0.25 inch from finished edges.",
        .fasteningMethod = "Project appropriate adhesive or heat application.",
        .dryingRequirements = "Allow adhesive or paint to cure before packaging.",
        .curingRequirements = "Follow material manufacturer guidance.",
        .commonAssemblyMistakes = {"Rushing alignment", "Using too much adhesive", "Skipping scrap test"},
        .misalignmentCorrection
        = "Stop before full pressure is applied, lift carefully, and realign from center marks.",
    };
    // The machine's own flags first; a repeated sharp-blade warning stays.
    document.safetyFlags = safetyFlags(machine)
        + QList<TemplateSafetyFlag>{TemplateSafetyFlag::sharpBladeWarning, TemplateSafetyFlag::outdoorUseNotVerified,
                                    TemplateSafetyFlag::dishwasherSafetyNotVerified,
                                    TemplateSafetyFlag::microwaveSafetyNotVerified};
    // These three calls draw their identities as they run, so their order, with the texts set in
    // between drawing none, is part of what a repeated run gives.
    document.qualityChecklist = standard.qualityChecklist();
    document.troubleshooting = standard.troubleshooting();
    document.beginnerVersion = "Simplify by using one material, one color, larger text, and fewer accent details.";
    document.advancedVersion = "Upgrade with premium material, layered depth, gift packaging, batch production "
                               "notes, and optional matching mini products.";
    document.variations = standard.variations();
    // Takes the same material cost, labour minutes and retail price as the record, so the
    // breakdown and the headline figures start from the same numbers. For number 10 these are 10,
    // 35 and 52. The other arguments are the same for all templates; the two scaled ones are 1.35
    // and 2.5.
    document.pricing = TemplatePricingService::calculate(materialCost, 3, laborMinutes, 28, 2,
                                                         Decimal::fromScaled(135, 2), Decimal::fromScaled(25, 1), 4,
                                                         retailPrice);
    // The package measures 12 by 12 by 1, which leaves room around the finished piece of 10 by 10
    // by 0.25. A larger finished size needs larger figures here.
    document.packaging = {
        .packagingMaterials = {"clear sleeve", "care card", "rigid mailer"},
        .productProtection = "Protect corners and finished surfaces.",
        .presentationRecommendations = "Add a branded thank-you card and proof approval note.",
        .shippingContainer = "rigid mailer or box sized to project",
        .fragileItemPrecautions = "Pad rigid or breakable blanks.",
        .moistureProtection = "Use a clear sleeve for paper or vinyl projects.",
        .careInstructionCard = "Include dry cloth cleaning and no dishwasher/microwave claims unless verified.",
        .estimatedPackageWidth = 12,
        .estimatedPackageHeight = 12,
        .estimatedPackageDepth = 1,
        .estimatedPackageWeight = 12,
        .shippingDifficulty = ShippingDifficulty::moderate,
    };
    // Called on the class, since both texts come from the master alone and need no identity
    // source.
    document.productListing = StandardTemplateContent::listingCopy(master);
    document.socialMedia = StandardTemplateContent::socialCopy(master);
    // The colour names are joined into one phrase because this field is text, unlike the lists
    // filled from the same names above. The material is the master's own wording.
    document.mockupPrompt = {
        .craftType = master.title(),
        .materials = material,
        .colors = colorNames.join(", "),
        .personalization = "family name and optional date",
        .setting = "bright craft studio or styled home setting",
        .lighting = "soft natural light",
        .cameraAngle = "three-quarter front view",
        .styling = "simple props that match the occasion",
        .background = "neutral uncluttered background",
        .scaleReference = "include hands or standard tabletop object for scale",
        .photographyInstructions = "realistic product photo, sharp focus, no logos",
        .negativePrompt
        = "No copyrighted characters, protected logos, celebrity likenesses, watermarks, or branded artwork.",
        .aspectRatio = "4:3",
    };
    // One list feeds both the prompt's recommended outputs and the file records made below, so the
    // two always name the same types.
    const QList<TemplateDigitalFileType> fileTypes{TemplateDigitalFileType::svg, TemplateDigitalFileType::png,
                                                   TemplateDigitalFileType::pdf, TemplateDigitalFileType::cutReady};
    // The canvas size and the 0.25 inch spacing are plain text that repeats the finished
    // dimensions and the border's margin; nothing keeps them in step but the editor.
    document.editableDesignPrompt = {
        .canvasDimensions = "10 x 10 inches",
        .shapes = {"outer rectangle border", "center text area", "small corner accent"},
        .textHierarchy = "Large family name, smaller date or occasion detail.",
        .layers = {"background", "text", "accent"},
        .borders = "simple border with generous weeding space",
        .icons = {"simple generic accent only"},
        .spacing = "minimum 0.25 inch from edges",
        .cutLines = "clean closed paths",
        .scoreLines = "omit unless project requires folding",
        .engravingAreas = "only for laser-compatible materials",
        .printSafeAreas = "centered with bleed avoided",
        .bleedArea = "none for cut vinyl; 0.125 inch for print",
        .transparentBackground = true,
        .fileOutputRecommendations = fileTypes,
        .editableTextRequirements = "Keep customer text editable until approval.",
        .groupedLayerRequirements = "Group by material and color.",
    };
    // Makes one file record per type, in the order of the list, each with an identity of its own.
    // Adding a type to the list adds a record and one more draw before the template's own
    // identity.
    for (const TemplateDigitalFileType type : fileTypes) {
        document.digitalFiles.append(
            {standard.newId(), type, true, QString(), QStringLiteral("Generated or exported from local Designer workflow.")});
    }

    // The record's identity is drawn after all those in the document. Drawing it in a statement of
    // its own fixes its place in the sequence, which it would not have among the arguments of the
    // call below.
    const QUuid id = m_uuids();
    // The clock is read three times, in the order created, updated, validated. Separate statements
    // guarantee that order, as C++ leaves the order in which call arguments are evaluated open; a
    // clock that steps on each reading therefore gives times that rise in this order.
    const QDateTime createdAt = m_clock();
    const QDateTime updatedAt = m_clock();
    const QDateTime validatedAt = m_clock();
    // Arguments go in by position, and several neighbours share a type, so check the constructor
    // before moving one. The template identity and the subcategory are each passed twice because
    // the record has two places for them. The minutes repeat the laborMinutes formula as an
    // integer: number 10 gives 35 in both.
    return std::make_unique<CraftTemplate>(
        id, master.templateId(), n, master.templateId(), master.title(), category, master.subcategory(),
        master.subcategory(), primaryOccasion, skillLevel(n), (n % 5) * 10 + 35, materialCost, retailPrice, potential,
        CraftTemplateStatus::approved, true, false, false, document, createdAt, updatedAt, QStringLiteral("system"), 1,
        QStringLiteral("seed"), validatedAt);
}
