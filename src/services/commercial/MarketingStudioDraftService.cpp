/*
 * Fills fixed sentence templates with the product name and the titles of the category and channel.
 * The title and keywords keep the original capitals, while the category is lowered wherever it
 * falls inside a sentence. Nothing is trimmed or checked, so an empty product name leaves gaps in
 * the texts.
 */
#include "services/commercial/MarketingStudioDraftService.h"

MarketingAssetDraft MarketingStudioDraftService::draft(const QString& productName, CommercialBusinessCategory category,
                                                       SalesChannel channel) const
{
    const QString categoryTitle = rawValue(category);
    const QString lowerProduct = productName.toLower();
    const QString lowerCategory = categoryTitle.toLower();

    MarketingAssetDraft result;
    // "Tumbler" for realtorGifts gives "Realtor Closing Gifts Tumbler".
    result.title = categoryTitle + QStringLiteral(" ") + productName;
    result.description = QStringLiteral("A personalized ") + lowerProduct + QStringLiteral(" designed for ")
        + lowerCategory + QStringLiteral(" customers, priced and prepared through Thistlemarch Pro.");
    result.keywords = {categoryTitle, productName, QStringLiteral("personalized gift"), QStringLiteral("custom craft"),
                       rawValue(channel)};
    // The caption keeps the product name as typed, unlike the description, outreach message and
    // reminder, which use the lowered form.
    result.socialCaption = QStringLiteral("New in the studio: ") + productName + QStringLiteral(" for ") + lowerCategory
        + QStringLiteral(". Built for clean personalization, clear pricing, and a polished customer experience.");
    result.outreachMessage = QStringLiteral("Hi, I create production-ready personalized ") + lowerProduct
        + QStringLiteral(" projects for ") + lowerCategory
        + QStringLiteral(". I can prepare a quote, proof, and timeline for your next order.");
    result.reorderReminder = QStringLiteral("It may be time to reorder or refresh your ") + lowerProduct
        + QStringLiteral(". Reply with quantity, deadline, and any personalization changes.");
    return result;
}
