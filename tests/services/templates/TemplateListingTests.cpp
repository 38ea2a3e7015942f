// What the templates screen lists and shows of a template, and the changes it makes.

#include "services/templates/TemplateListing.h"
#include "support/TemplateFixture.h"

#include <gtest/gtest.h>

namespace {

// Checks how a template is found, described, exported and changed from the list. The filter and
// the text functions only read the template, while the toggles and the deletion also take the
// store and save through it.
class TemplateListingTest : public TemplateFixture {};

} // namespace

TEST_F(TemplateListingTest, SearchLooksInTheNameTheCategoryTitleAndTheTagsJoinedWithBlanks)
{
    DesignTemplate* spaced = addTemplate("Welcome Sign");
    DesignTemplate* wedding = addTemplate("Seating", {}, TemplateCategory::weddingSeatingCharts);
    DesignTemplate* tagged = addTemplate("Mug", {"gold", "script"});
    DesignTemplate* plain = addTemplate("Label", {"pantry"});

    struct Case {
        const char* search;
        QList<DesignTemplate*> found;
    };
    // "Seating" is found by one blank through its category title and "Mug" through its joined
    // tags; "Label" has no blank in its name, category or tag. "CHARTS" shows that case is
    // ignored, and "script gold" that the tags are matched as one text in stored order.
    const QList<Case> cases{
        // One blank is not trimmed away: names, multi-word categories and two tags hold one.
        {" ", {spaced, wedding, tagged}},
        {"gold script", {tagged}}, // two tags in their stored order
        {"script gold", {}},
        {"CHARTS", {wedding}},
        {"custom", {spaced, tagged, plain}},
        {"", {spaced, wedding, tagged, plain}},
    };
    for (const Case& c : cases) {
        QList<DesignTemplate*> found;
        for (DesignTemplate* t : {spaced, wedding, tagged, plain}) {
            if (TemplateListing::isListed(*t, false, QString::fromUtf8(c.search)))
                found.append(t);
        }
        EXPECT_EQ(names(found), names(c.found)) << "search \"" << c.search << '"';
    }

    // Archiving hides a template from the normal list even with an empty search. With archived
    // ones shown, the search still has to match.
    plain->setIsArchived(true);
    EXPECT_FALSE(TemplateListing::isListed(*plain, false, ""));
    EXPECT_TRUE(TemplateListing::isListed(*plain, true, "pantry"));
    EXPECT_FALSE(TemplateListing::isListed(*plain, true, "gold"));
}

TEST_F(TemplateListingTest, RowTextsAndTheExportName)
{
    DesignTemplate* sign = addTemplate("Sign: A/B 2", {"b", "a"});
    sign->setFinishedWidth(d("300.50"));
    sign->setFinishedHeight(d("0.125"));
    sign->setMeasurementUnit(MeasurementUnit::millimeters);
    // Trailing zeros are dropped, so 300.50 reads 300.5, while 0.125 keeps its three places.
    EXPECT_EQ(TemplateListing::sizeText(*sign), "300.5 x 0.125 Millimeters");
    EXPECT_EQ(TemplateListing::tagsText(*sign), "b, a");
    EXPECT_EQ(TemplateListing::tagsText(*addTemplate("Bare")), "-");
    EXPECT_EQ(TemplateListing::updatedText(*sign), "March 1, 2026");
    EXPECT_EQ(TemplateListing::statusText(*sign), "Active");
    // The colon, the slash and both blanks each become one hyphen, and neighbours are not merged,
    // hence the double hyphen after "Sign".
    EXPECT_EQ(TemplateListing::exportFilename(*sign), "Sign--A-B-2.svg");
    sign->setName("already.svg");
    // The ending is added without looking for one already present.
    EXPECT_EQ(TemplateListing::exportFilename(*sign), "already.svg.svg");

    // Only the first letter is a capital; the inner one of `uploadedArtwork` is lowered.
    EXPECT_EQ(TemplateListing::kindTitle(DesignElementKind::uploadedArtwork), "Uploadedartwork");
    EXPECT_EQ(TemplateListing::kindTitle(DesignElementKind::text), "Text");
    EXPECT_EQ(TemplateListing::symbol(DesignElementKind::uploadedArtwork), "photo");
    EXPECT_EQ(TemplateListing::symbol(DesignElementKind::ellipse), "oval");
}

TEST_F(TemplateListingTest, FavouriteAndArchiveFlipStampAndSave)
{
    DesignTemplate* sign = addTemplate("Sign");
    // Saved first, so the toggles act on a template already in the store.
    ASSERT_TRUE(store->save());

    TemplateListing::toggleFavorite(*store, *sign, clock);
    EXPECT_TRUE(sign->isFavorite());
    EXPECT_EQ(sign->updatedAt(), moment);
    EXPECT_FALSE(store->hasChanges()) << "saved at once";

    // Moves the clock on by a day. Otherwise the stamp left by the favourite toggle would satisfy
    // the check after archiving.
    moment = moment.addDays(1);
    EXPECT_EQ(TemplateListing::toggleArchive(*store, *sign, clock), "Archived Sign.");
    EXPECT_TRUE(sign->isArchived());
    EXPECT_EQ(sign->updatedAt(), moment);
    EXPECT_FALSE(store->hasChanges());
    EXPECT_EQ(TemplateListing::toggleArchive(*store, *sign, clock), "Restored Sign.");
    EXPECT_FALSE(sign->isArchived());
    // Two archive toggles leave the favourite mark alone.
    EXPECT_TRUE(sign->isFavorite());

    // The message carries the name of the deleted template; do not use `sign` after this call.
    EXPECT_EQ(TemplateListing::deleteTemplate(*store, *sign), "Deleted Sign.");
    EXPECT_TRUE(store->fetch<DesignTemplate>().isEmpty());
}

TEST_F(TemplateListingTest, AnUnreadableElementListExportsAnSvgWithoutLayers)
{
    DesignTemplate* sign = addTemplate("Sign", {}, TemplateCategory::custom,
                                       {element(DesignElementKind::rectangle, "Panel")});
    // Proves that the layer is exported while the data is readable, so its absence below means
    // something.
    EXPECT_TRUE(TemplateListing::svgText(*sign).contains("Panel"));
    // Well-formed JSON, but the entry is not a readable element.
    sign->setDesignData("[{\"id\":1}]");
    const QString svg = TemplateListing::svgText(*sign);
    EXPECT_TRUE(svg.startsWith("<?xml") || svg.startsWith("<svg")) << svg.left(40).toStdString();
    // The canvas comes from the finished size, 12 times 72, so it survives the loss of the layers.
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 864 864\""));
    EXPECT_FALSE(svg.contains("<g "));
}
