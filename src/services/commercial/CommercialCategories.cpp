/*
 * Answers lookups about a business category from constant tables: its starter products, its
 * customer questions and the words that hint at it in free text. The first two tables hold one row
 * of five UTF-8 literals per category, and a shared scan turns the matching row into a new list.
 * The keyword table is handed out whole, because its reader walks all categories to find a match.
 * Nothing here changes after construction, so calls can come in any order. Row order matters in
 * the product and keyword tables, since other code picks by position.
 */
#include "services/commercial/CommercialCategories.h"

namespace {

// The first three names of a row become the priced offers in ProductOpportunityService, paired
// with the tiers by position. For realtorGifts the cutting board is Essential, the tumbler Premium
// and the key holder Signature, so reordering a row changes prices as well as the listing.
constexpr std::array<std::pair<CommercialBusinessCategory, std::array<const char*, 5>>, 10> productTable{{
    {CommercialBusinessCategory::weddingsEvents,
     {"Welcome sign", "Seating chart", "Table numbers", "Bar menu", "Favor labels"}},
    {CommercialBusinessCategory::realtorGifts,
     {"Personalized cutting board", "Tumbler", "Key holder", "Welcome-home sign", "Gift box"}},
    {CommercialBusinessCategory::corporateGifts,
     {"New-hire kit", "Recognition plaque", "Branded drinkware", "Event merchandise", "Holiday gift"}},
    {CommercialBusinessCategory::childrensApparel,
     {"Birthday shirt", "Baby bodysuit", "Sibling set", "School-event shirt", "Holiday apparel"}},
    {CommercialBusinessCategory::homeOrganization,
     {"Pantry labels", "Spice labels", "Laundry labels", "Closet labels", "Storage-bin labels"}},
    {CommercialBusinessCategory::smallBusinessBranding,
     {"Window graphic", "Logo decal", "QR-code sign", "Product label", "Business-hour sign"}},
    {CommercialBusinessCategory::teacherClassroom,
     {"Door sign", "Classroom labels", "Desk sign", "Reading-corner sign", "Teacher tumbler"}},
    {CommercialBusinessCategory::holidaySeasonal,
     {"Ornament", "Porch sign", "Layered sign", "Gift tag", "Seasonal gift box"}},
    {CommercialBusinessCategory::subscriptionBoxes,
     {"Teacher box", "Realtor box", "Employee box", "Seasonal box", "Customer-appreciation box"}},
    {CommercialBusinessCategory::dealershipPromotional,
     {"Employee award", "Customer delivery gift", "Sales-event sign", "Desk nameplate", "Promotional decal"}},
}};

// Both array sizes are fixed: a sixth question in a row fails to compile, but a missing one leaves
// a null pointer that would turn into an empty text. A new category needs a row here and in the
// product table, and the outer count raised in both.
constexpr std::array<std::pair<CommercialBusinessCategory, std::array<const char*, 5>>, 10> questionTable{{
    {CommercialBusinessCategory::weddingsEvents,
     {"What is the event date?",
      "What venue or installation setting should this fit?",
      "What color palette and theme should be used?",
      "How many guests or pieces are needed?",
      "Is delivery or installation required?"}},
    {CommercialBusinessCategory::realtorGifts,
     {"Which realtor or brokerage is this for?",
      "What are the buyer names and closing date?",
      "What is the gift budget?",
      "Should brokerage branding be included?",
      "Is pickup, delivery, or shipping needed?"}},
    {CommercialBusinessCategory::corporateGifts,
     {"How many recipients are included?",
      "Do you have logo authorization?",
      "What brand colors and packaging rules apply?",
      "What event or recognition date drives the deadline?",
      "Are purchase-order details required?"}},
    {CommercialBusinessCategory::childrensApparel,
     {"What child name, age, and garment size are needed?",
      "What garment color should be used?",
      "What theme is requested?",
      "What quantity is needed?",
      "Has guardian approval been confirmed?"}},
    {CommercialBusinessCategory::homeOrganization,
     {"Which room or area is being organized?",
      "What container surfaces and label sizes are needed?",
      "How many labels are in the set?",
      "What exact wording should be generated?",
      "Is waterproof material or installation service required?"}},
    {CommercialBusinessCategory::smallBusinessBranding,
     {"What business name and logo authorization are confirmed?",
      "What brand colors and fonts should be followed?",
      "Where will the design be installed?",
      "What surface and finished dimensions are needed?",
      "Is repeat ordering expected?"}},
    {CommercialBusinessCategory::teacherClassroom,
     {"What teacher name and grade level should be used?",
      "What school colors or classroom theme apply?",
      "How many students or labels are needed?",
      "What school-year deadline matters?",
      "Is installation required?"}},
    {CommercialBusinessCategory::holidaySeasonal,
     {"Which holiday and year is this for?",
      "What family names or personalization are needed?",
      "What finished dimensions are expected?",
      "Is it indoor or outdoor?",
      "What delivery cutoff should be used?"}},
    {CommercialBusinessCategory::subscriptionBoxes,
     {"What is the box theme and frequency?",
      "How many subscribers are included?",
      "What product mix should go in the box?",
      "What personalization level is promised?",
      "What fulfillment and renewal dates apply?"}},
    {CommercialBusinessCategory::dealershipPromotional,
     {"Which business, dealership, or department is this for?",
      "Who is the employee or customer recipient?",
      "Do you have logo authorization and brand standards?",
      "What quantity and deadline are required?",
      "Are purchase-order or delivery instructions needed?"}},
}};

// Scans linearly by key rather than indexing with the enum value, so rows need not follow the
// order in which the enum is declared. The table must yield pairs of a category and a range of C
// strings.
template <typename Table>
QStringList textsFor(const Table& table, CommercialBusinessCategory category)
{
    QStringList texts;
    for (const auto& [key, row] : table) {
        // The scan goes on after a match, so a category entered twice would return both rows
        // joined together.
        if (key != category)
            continue;
        // The literals are decoded as UTF-8, so non-ASCII text may be added as long as the source
        // is saved in that encoding.
        for (const char* text : row)
            texts.append(QString::fromUtf8(text));
    }
    // A category without a row gives an empty list, not an error; callers that index into the
    // result must check its size.
    return texts;
}

} // namespace

QStringList defaultProducts(CommercialBusinessCategory category)
{
    return textsFor(productTable, category);
}

QStringList clarifyingQuestions(CommercialBusinessCategory category)
{
    return textsFor(questionTable, category);
}

// Readers try rows from the top and stop at the first hit, so an earlier row wins when several
// match. "Teacher box" contains both "teacher" and "box", and gives teacherClassroom because that
// row stands before subscriptionBoxes.
const std::vector<CategoryKeywords>& categoryDetectionKeywords()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. Keywords must be lower case, because the search lowers only the text it looks
    // in. They match inside longer words too, so a very short keyword catches more than it seems
    // to.
    static const std::vector<CategoryKeywords> table{
        {CommercialBusinessCategory::weddingsEvents,
         {"wedding", "bride", "groom", "event", "seating chart", "venue"}},
        {CommercialBusinessCategory::realtorGifts,
         {"realtor", "closing", "home buyer", "first home", "brokerage", "property"}},
        {CommercialBusinessCategory::corporateGifts,
         {"corporate", "employee", "company", "new hire", "retirement", "award"}},
        {CommercialBusinessCategory::childrensApparel,
         {"child", "kids", "birthday shirt", "bodysuit", "school shirt", "sibling"}},
        {CommercialBusinessCategory::homeOrganization,
         {"pantry", "label", "organization", "spice", "laundry", "storage"}},
        {CommercialBusinessCategory::smallBusinessBranding,
         {"small business", "storefront", "window", "qr", "logo decal", "packaging"}},
        {CommercialBusinessCategory::teacherClassroom,
         {"teacher", "classroom", "school", "grade", "student"}},
        {CommercialBusinessCategory::holidaySeasonal,
         {"holiday", "christmas", "ornament", "seasonal", "stocking", "porch sign"}},
        {CommercialBusinessCategory::subscriptionBoxes,
         {"subscription", "box", "subscriber", "renewal", "curated"}},
        {CommercialBusinessCategory::dealershipPromotional,
         {"dealership", "automotive", "sales event", "desk nameplate", "promotional"}},
    };
    return table;
}
