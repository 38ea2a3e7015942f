/*
 * Builds the template library from word tables and puts it into a store. Each category has one
 * plan of seven lists; generateMasterRecords walks a running index through them at different
 * speeds to combine titles, methods and customers, and numbers the results across all categories.
 * Sample detailed templates are then made from the first master of each category. seedIfNeeded
 * runs these stages in the order categories, masters, samples, because the samples need masters to
 * start from. Identifiers and times come from the two injected functions, so the order in which
 * they are called is part of the result.
 */
#include "services/templatelibrary/TemplateLibrarySeeder.h"

#include "services/templatelibrary/TemplateSeedPlans.h"
#include "store/StoreContext.h"

#include <array>
#include <cstddef>

namespace {

// The word lists of the ten categories, in library order: subcategories, forms,
// methods, materials, customers, occasions, styles.
const std::array<TemplateCategorySeedPlan, 10>& seedPlans()
{
    // Built once and never changed, so references into the lists stay valid. Entry order and list
    // lengths both shape the output: an eighth home decor subcategory would replace "Entryway" at
    // index 7 and shift later picks. A plan left out at the end would leave an entry with empty
    // lists, which pick cannot handle.
    static const std::array<TemplateCategorySeedPlan, 10> plans{{
    // homeDecor
    {
        {"Entryway", "Wall Art", "Kitchen", "Nursery", "Porch", "Shelf Decor", "Family Sign"},
        {"Welcome Sign", "Layered Plaque", "Door Hanger", "Quote Board", "Acrylic Marker", "Shadow Box"},
        {"Cricut adhesive vinyl", "laser engraving", "woodworking stencil", "painted assembly"},
        {"painted wood blank", "permanent vinyl", "acrylic sheet", "cardstock layers"},
        {"homeowners", "housewarming shoppers", "family gift buyers", "interior stylists"},
        {"housewarming", "everyday decor", "seasonal refresh", "family gifting"},
        {"Modern", "Botanical", "Rustic", "Minimal", "Warm Neutral", "Classic", "Coastal"},
    },
    // holidaysSeasonal
    {
        {"Christmas", "Halloween", "Fall", "Spring", "Easter", "Patriotic", "Winter"},
        {"Ornament Set", "Porch Sign", "Gift Tag Kit", "Table Marker", "Window Decal", "Layered Garland"},
        {"Cricut adhesive vinyl", "paper crafting", "laser cutting", "sublimation"},
        {"cardstock", "wood ornament blanks", "permanent vinyl", "sublimation blanks"},
        {"holiday hosts", "gift shoppers", "teachers", "families"},
        {"Christmas", "fall market", "spring party", "holiday gifting"},
        {"Festive", "Classic", "Whimsical", "Elegant", "Farmhouse", "Bright", "Vintage"},
    },
    // weddingsEvents
    {
        {"Welcome", "Seating", "Favors", "Bridal Party", "Table Decor", "Ceremony"},
        {"Welcome Sign", "Seating Chart", "Favor Tag", "Acrylic Place Card", "Table Number", "Keepsake Box"},
        {"Cricut adhesive vinyl", "laser engraving", "print-then-cut", "glass etching"},
        {"clear acrylic", "permanent vinyl", "cardstock", "wood blank"},
        {"wedding couples", "event planners", "bridal parties", "venue coordinators"},
        {"wedding", "rehearsal dinner", "shower", "anniversary"},
        {"Elegant", "Romantic", "Minimal", "Garden", "Formal", "Modern", "Classic"},
    },
    // personalizedGifts
    {
        {"Teacher", "Realtor", "Family", "Friendship", "Pet", "Thank You"},
        {"Gift Box Label", "Keepsake Plaque", "Tumbler Wrap", "Keychain Card", "Desk Sign", "Memory Ornament"},
        {"sublimation", "laser engraving", "Cricut adhesive vinyl", "resin crafts"},
        {"sublimation blank", "wood blank", "acrylic", "premium vinyl"},
        {"gift givers", "realtors", "teachers", "families"},
        {"thank you", "closing gift", "birthday", "appreciation"},
        {"Personal", "Polished", "Warm", "Playful", "Premium", "Simple", "Modern"},
    },
    // apparelWearables
    {
        {"T-Shirts", "Sweatshirts", "Totes", "Hats", "Aprons", "Baby Bodysuits"},
        {"HTV Shirt", "Sublimation Tee", "Canvas Tote", "Patch Hat", "Apron Design", "Team Set"},
        {"heat-transfer vinyl", "sublimation", "embroidery", "sewing"},
        {"cotton shirt", "polyester shirt", "canvas tote", "heat-transfer vinyl"},
        {"teams", "small businesses", "families", "event groups"},
        {"team event", "business merch", "birthday", "family trip"},
        {"Bold", "Minimal", "Retro", "Athletic", "Playful", "Professional", "Seasonal"},
    },
    // kidsBabies
    {
        {"Nursery", "Birthday", "School", "Baby Shower", "Milestone", "Playroom"},
        {"Name Sign", "Milestone Board", "Party Shirt", "Memory Box", "Label Set", "Growth Marker"},
        {"Cricut adhesive vinyl", "paper crafting", "embroidery", "woodworking stencil"},
        {"wood blank", "cardstock", "soft fabric", "permanent vinyl"},
        {"parents", "grandparents", "teachers", "party hosts"},
        {"baby shower", "first birthday", "school year", "nursery setup"},
        {"Soft", "Cheerful", "Storybook", "Modern", "Pastel", "Playful", "Simple"},
    },
    // smallBusinessProducts
    {
        {"Packaging", "Retail Display", "QR Sign", "Staff Gifts", "Window Decal", "Event Booth"},
        {"Sticker Sheet", "Counter Sign", "QR Code Card", "Thank You Insert", "Logo Decal", "Price Tag Set"},
        {"print-then-cut", "label making", "laser engraving", "Cricut adhesive vinyl"},
        {"sticker paper", "acrylic sign blank", "cardstock", "permanent vinyl"},
        {"shop owners", "market vendors", "realtors", "dealerships"},
        {"market launch", "client gift", "retail refresh", "brand event"},
        {"Professional", "Clean", "Luxury", "Bold", "Minimal", "Friendly", "Modern"},
    },
    // partiesCelebrations
    {
        {"Birthday", "Graduation", "Baby Shower", "Retirement", "Anniversary", "Theme Party"},
        {"Cake Topper", "Banner", "Favor Tag", "Cup Label", "Photo Booth Sign", "Invitation Insert"},
        {"cardstock layering", "print-then-cut", "Cricut adhesive vinyl", "paper crafting"},
        {"cardstock", "vinyl", "chipboard", "printable sticker paper"},
        {"party hosts", "parents", "event planners", "families"},
        {"birthday", "graduation", "shower", "anniversary"},
        {"Playful", "Bright", "Elegant", "Minimal", "Retro", "Bold", "Seasonal"},
    },
    // organizationLabels
    {
        {"Pantry", "Laundry", "Office", "Kids Storage", "Garage"},
        {"Label Set", "Bin Decal", "Jar Label", "Drawer Tag", "QR Inventory Label", "Shelf Marker"},
        {"label making", "Cricut adhesive vinyl", "print-then-cut", "laser engraving"},
        {"permanent vinyl", "water-resistant sticker paper", "acrylic tag", "cardstock"},
        {"home organizers", "busy families", "small shops", "teachers"},
        {"home reset", "moving", "classroom setup", "business organization"},
        {"Minimal", "Clean", "Modern", "Classic", "Black and White", "Soft Neutral", "Bold"},
    },
    // specialtyCrafts
    {
        {"Resin", "Leather", "Clay", "Glass", "Fabric"},
        {"Resin Tag", "Leather Patch", "Clay Marker", "Etched Glass", "Fabric Label", "Mixed Media Sign"},
        {"resin crafts", "leather crafting", "clay crafts", "glass etching", "fabric crafts"},
        {"resin", "leather", "polymer clay", "glass blank"},
        {"boutique shoppers", "makers", "gift buyers", "collectors"},
        {"premium gifting", "artisan market", "custom order", "studio sample"},
        {"Artisan", "Premium", "Minimal", "Textured", "Elegant", "Earthy", "Modern"},
    },
    }};
    return plans;
}

// Wraps round the list, so an index may run past its end: index 7 in a list of six gives entry 1.
// The list must not be empty, since the remainder would divide by zero, and the index must not be
// negative. The result refers into the list and copies nothing.
const QString& pick(const QStringList& list, int index)
{
    return list.at(index % list.size());
}

} // namespace

const TemplateCategorySeedPlan& seedPlan(CraftTemplateCategory category)
{
    // The enumerator's value is the array index, without a range check. The plans must therefore
    // stand in the order of the enumerators, and a new category needs its plan at the matching
    // position.
    return seedPlans()[std::size_t(category)];
}

TemplateLibrarySeeder::TemplateLibrarySeeder(StudioClock clock, UuidSource uuids)
    : m_clock(std::move(clock))
    , m_uuids(std::move(uuids))
{
}

std::vector<std::unique_ptr<TemplateMasterRecord>> TemplateLibrarySeeder::generateMasterRecords() const
{
    std::vector<std::unique_ptr<TemplateMasterRecord>> masters;
    // Only reserves room. The real number of masters is the sum of requiredTemplateCount over the
    // categories, so changing one of those counts changes the library's size and moves the numbers
    // of all later categories.
    masters.reserve(500);
    int next = 1;
    for (const CraftTemplateCategory category : allCases<CraftTemplateCategory>()) {
        const TemplateCategorySeedPlan& plan = seedPlan(category);
        const int count = requiredTemplateCount(category);
        for (int m = 0; m < count; ++m) {
            // The divisors make the lists advance at different rates: subcategory and form change
            // with every master, style with every second, occasion with every eleventh. For home
            // decor, m = 7 gives "Entryway" (7 % 7 = 0), style 7 / 2 = 3 "Minimal", form 7 % 6 = 1
            // "Layered Plaque", method 7 / 3 = 2 "woodworking stencil" and material 7 / 5 = 1
            // "permanent vinyl". The title becomes "Minimal Entryway Layered Plaque".
            const QString& subcategory = pick(plan.subcategories, m);
            const QString& style = pick(plan.styles, m / 2);
            const QString& form = pick(plan.forms, m);
            const QString& method = pick(plan.methods, m / 3);
            const QString& material = pick(plan.materials, m / 5);
            const QString& customer = pick(plan.customers, m / 7);
            const QString& occasion = pick(plan.occasions, m / 11);
            // Numbers go on from one category to the next, while m starts again at 0. The
            // identifier pads the number to three digits, so 8 becomes KWLX-008.
            const int number = next + m;
            // Always "A ", also before a vowel; the lower-casing reaches proper nouns too.
            const QString description = "A " + style.toLower() + " " + form.toLower() + " made with "
                + material.toLower() + " for " + customer.toLower() + ", built for " + occasion.toLower()
                + " personalization and small-batch selling.";
            // Marks m = 0, 37, 74 and so on, so the first master of each category carries a note.
            // The validator counts these notes as a warning, which leaves the master list valid.
            const QString warning = m % 37 == 0
                ? "Review against nearby " + subcategory.toLower() + " concepts for wording-only overlap."
                : QString();
            // Separate statements fix the order of these calls. Written as constructor arguments
            // they could run in any order, since C++ leaves that open, and a clock or identifier
            // source that advances could then give different records.
            const QUuid id = m_uuids();
            const QDateTime validatedAt = m_clock();
            const QDateTime createdAt = m_clock();
            const QDateTime updatedAt = m_clock();
            masters.push_back(std::make_unique<TemplateMasterRecord>(
                id, number, QString::asprintf("KWLX-%03d", number), style + " " + subcategory + " " + form, category,
                subcategory, description, method, material, customer, warning, CraftTemplateStatus::approved, false,
                std::nullopt, createdAt, updatedAt, QStringLiteral("system"), 1, QStringLiteral("seed"),
                validatedAt));
        }
        // Has to follow the inner loop, which still numbers its masters from the old value. After
        // a category of 60 that began at 1, the next one would begin at 61.
        next += count;
    }
    return masters;
}

std::vector<std::unique_ptr<CraftTemplate>>
TemplateLibrarySeeder::generateSampleDetailedTemplates(const QList<TemplateMasterRecord*>& masters) const
{
    std::vector<std::unique_ptr<CraftTemplate>> samples;
    for (const CraftTemplateCategory category : allCases<CraftTemplateCategory>()) {
        // The scan starts from the front for each category, so samples come out in category order
        // however the masters are sorted. The break limits each category to one sample; without it
        // every master would get a detailed template.
        for (const TemplateMasterRecord* master : masters) {
            if (master->category() == category) {
                samples.push_back(generateDetailedTemplate(*master));
                break;
            }
        }
    }
    return samples;
}

void TemplateLibrarySeeder::seedIfNeeded(StoreContext& context,
                                         const QList<TemplateCategoryRecord*>& existingCategories,
                                         const QList<TemplateMasterRecord*>& existingMasters,
                                         const QList<CraftTemplate*>& existingDetailedTemplates) const
{
    // One existing category is enough to skip this stage; a partly filled list is not completed.
    // Display order runs upwards from 1 in the order of the enumeration.
    if (existingCategories.isEmpty()) {
        std::int64_t displayOrder = 1;
        for (const CraftTemplateCategory category : allCases<CraftTemplateCategory>()) {
            const QUuid id = m_uuids();
            const QDateTime createdAt = m_clock();
            const QDateTime updatedAt = m_clock();
            context.insert(std::make_unique<TemplateCategoryRecord>(id, category, displayOrder++, createdAt, updatedAt));
        }
    }

    // Generated on every call, also when none of them is inserted.
    std::vector<std::unique_ptr<TemplateMasterRecord>> generated = generateMasterRecords();
    // Holds plain pointers and owns nothing. Existing masters take precedence as the source of the
    // samples; the generated ones are then dropped when the function ends.
    QList<TemplateMasterRecord*> sources = existingMasters;
    if (existingMasters.isEmpty()) {
        // Ownership passes to the context, and the pointer that insert returns is what the samples
        // are made from. The entries of the generated vector are empty afterwards and must not be
        // used again.
        for (std::unique_ptr<TemplateMasterRecord>& master : generated)
            sources.append(context.insert(std::move(master)));
    }

    // A single detailed template that is a master template ends the seeding here. Customized
    // copies do not count, so a store holding only copies still gets its samples. Categories and
    // masters inserted above stay inserted.
    for (const CraftTemplate* existing : existingDetailedTemplates) {
        if (existing->isMasterTemplate())
            return;
    }
    // The temporary vector lives until the loop ends, so each sample can be moved out of it into
    // the context. A category without a master in the sources adds nothing.
    for (std::unique_ptr<CraftTemplate>& sample : generateSampleDetailedTemplates(sources))
        context.insert(std::move(sample));
}
