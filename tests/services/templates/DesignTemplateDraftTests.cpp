// The design template editor's form: what it starts with, what Save refuses, the
// starter layer, and what it writes to an existing template.

#include "services/templates/DesignTemplateDraft.h"
#include "support/TemplateFixture.h"

#include <gtest/gtest.h>

namespace {

// Drives the form through its whole path: a draft starts with defaults or is filled from a
// template by `of`, is edited, and then either makes a new template or writes to the existing one.
// New layer IDs and the clock are passed in by the caller, so the tests can compare identifiers
// and time stamps exactly.
class DesignTemplateDraftTest : public TemplateFixture {};

} // namespace

TEST_F(DesignTemplateDraftTest, AnUntouchedNewTemplateHasOneStarterLayerAcrossTheMiddle)
{
    const DesignTemplateDraft draft;
    ASSERT_EQ(draft.fault(), std::nullopt);
    const QUuid elementID = QUuid::createUuid();
    const std::unique_ptr<DesignTemplate> made = draft.makeTemplate(QUuid::createUuid(), elementID, clock);
    EXPECT_EQ(made->name(), "New Craft Template");
    EXPECT_EQ(made->categoryRawValue(), "Custom");
    EXPECT_EQ(made->tagsRawValue(), "");
    EXPECT_EQ(made->measurementUnitRawValue(), "Inches");
    EXPECT_FALSE(made->isFavorite() || made->isArchived());
    EXPECT_EQ(made->createdAt(), moment);
    EXPECT_EQ(made->updatedAt(), moment);
    const QList<DesignElementDTO> elements = made->designElements();
    ASSERT_EQ(elements.size(), 1);
    // A reference into the named list above, which keeps the element alive for the checks that
    // follow.
    const DesignElementDTO& layer = elements.first();
    EXPECT_EQ(layer.id, elementID);
    EXPECT_EQ(layer.kind, DesignElementKind::text);
    EXPECT_EQ(layer.name, "Your Text");
    EXPECT_EQ(layer.text, "Your Text");
    // The layer is centred on an 864 by 864 canvas, 12 inches at 72 units each. Across, 103.68
    // plus half of 656.64 is 432; down, 362.88 plus half of 138.24 is also 432.
    EXPECT_EQ(layer.x, d("103.68"));
    EXPECT_EQ(layer.y, d("362.88"));
    EXPECT_EQ(layer.width, d("656.64"));
    EXPECT_EQ(layer.height, d("138.24"));
    EXPECT_EQ(layer.fontName, "Helvetica Neue");
    EXPECT_EQ(layer.fillColorHex, "#111111");

    // One inch square: the height stops at 18; a blank starter text still reads "Your Text".
    DesignTemplateDraft small;
    small.finishedWidth = 1;
    small.finishedHeight = 1;
    small.starterText = "  \n";
    // Needs only the draft, not a template. The usual share of the height, 138.24 of 864 or 16
    // percent, would give 11.52 on a 72 unit canvas, so the minimum applies.
    const DesignElementDTO smallLayer = small.starterElement(QUuid::createUuid());
    EXPECT_EQ(smallLayer.height, d("18"));
    EXPECT_EQ(smallLayer.text, "Your Text");
}

TEST_F(DesignTemplateDraftTest, SaveRefusesABlankNameFirstThenASizeNotAboveZero)
{
    struct Case {
        const char* name;
        const char* width;
        const char* height;
        std::optional<DesignTemplateDraft::Fault> fault;
    };
    using Fault = DesignTemplateDraft::Fault;
    // The second case has three bad values and still reports the name, which fixes the order of
    // the checks. The last one shows that there is no lower limit other than zero itself.
    const QList<Case> cases{
        {" \n ", "12", "12", Fault::name},
        {" ", "0", "-1", Fault::name},
        {"Sign", "0", "12", Fault::width},
        {"Sign", "12", "-1", Fault::height},
        {"Sign", "0.001", "0.001", std::nullopt},
    };
    for (const Case& c : cases) {
        DesignTemplateDraft draft;
        draft.name = c.name;
        draft.finishedWidth = d(c.width);
        draft.finishedHeight = d(c.height);
        EXPECT_EQ(draft.fault(), c.fault) << c.name << ' ' << c.width << ' ' << c.height;
    }
    EXPECT_EQ(DesignTemplateDraft::message(Fault::name), "Enter a template name.");
    EXPECT_EQ(DesignTemplateDraft::message(Fault::height), "Finished size must be greater than zero.");
}

TEST_F(DesignTemplateDraftTest, TagsAreTrimmedWithoutEmptyPiecesAndShownJoinedNextTime)
{
    DesignTemplate* sign = addTemplate("Sign");
    DesignTemplateDraft draft = DesignTemplateDraft::of(*sign);
    // Splitting at the commas gives seven pieces, two of them empty once trimmed. The remaining a,
    // b, c, a keep their order and the repeat; they are stored with a bare comma and shown with a
    // comma and a blank.
    draft.tagsText = " a , ,b,\tc ,, a";
    draft.writeTo(*sign, QUuid::createUuid(), clock);
    EXPECT_EQ(sign->tagsRawValue(), "a,b,c,a");
    EXPECT_EQ(DesignTemplateDraft::of(*sign).tagsText, "a, b, c, a");
}

TEST_F(DesignTemplateDraftTest, TheStarterTextChangesOnlyTheFirstTextLayer)
{
    const DesignElementDTO panel = element(DesignElementKind::rectangle, "Panel");
    DesignElementDTO title = element(DesignElementKind::text, "Title", "Happy Birthday");
    const DesignElementDTO second = element(DesignElementKind::text, "Second", "Other");
    // The blanks around the name are there to be trimmed on writing, whereas the starter text
    // below keeps its leading blanks.
    DesignTemplate* sign = addTemplate(" Sign ", {}, TemplateCategory::custom, {panel, title, second});

    DesignTemplateDraft draft = DesignTemplateDraft::of(*sign);
    EXPECT_EQ(draft.starterText, "Happy Birthday");
    draft.starterText = "  Hello";
    draft.measurementUnit = MeasurementUnit::millimeters; // no element moves or scales
    // The new ID goes unused here, because a text layer exists and is changed in place under its
    // own ID.
    draft.writeTo(*sign, QUuid::createUuid(), clock);

    // The expected layer takes the new text as its name too, so "Title" is replaced; the second
    // text layer and the panel stay equal to what was stored.
    title.text = "  Hello";
    title.name = "  Hello";
    EXPECT_EQ(sign->designElements(), QList({panel, title, second}));
    EXPECT_EQ(sign->name(), "Sign");
    EXPECT_EQ(sign->measurementUnitRawValue(), "Millimeters");
    // Changing the unit relabels the size without converting it: 12 inches becomes 12 millimeters.
    EXPECT_EQ(sign->finishedWidth(), d("12"));
    EXPECT_EQ(sign->updatedAt(), moment);
    EXPECT_EQ(sign->createdAt(), created);
}

TEST_F(DesignTemplateDraftTest, AClearedStarterTextLeavesTheLayersAsTheyAre)
{
    const DesignElementDTO panel = element(DesignElementKind::rectangle, "Panel");
    const DesignElementDTO title = element(DesignElementKind::text, "Title", "Hi");
    for (const QList<DesignElementDTO>& layers : {QList{panel, title}, QList{panel}}) {
        DesignTemplate* sign = addTemplate("Sign", {}, TemplateCategory::custom, layers);
        // Comparing the stored bytes is stricter than comparing decoded layers, since it also
        // catches a rewrite that alters only the encoding.
        const QByteArray stored = sign->designData();
        DesignTemplateDraft draft = DesignTemplateDraft::of(*sign);
        // For the panel-only template this must be set by hand: `of` fills in "Your Text" when
        // there is no text layer, and a text that is not blank would add one.
        draft.starterText = " ";
        draft.name = "Renamed";
        draft.writeTo(*sign, QUuid::createUuid(), clock);
        EXPECT_EQ(sign->designData(), stored);
        EXPECT_EQ(sign->name(), "Renamed");
        EXPECT_EQ(sign->updatedAt(), moment);
    }
}

TEST_F(DesignTemplateDraftTest, WithoutATextLayerTheStarterTextBecomesANewTopLayerAtTheFormsSize)
{
    const DesignElementDTO panel = element(DesignElementKind::rectangle, "Panel");
    DesignTemplate* sign = addTemplate("Sign", {}, TemplateCategory::custom, {panel});
    DesignTemplateDraft draft = DesignTemplateDraft::of(*sign);
    EXPECT_EQ(draft.starterText, "Your Text");
    draft.starterText = "Welcome";
    // Set before writing, because the new layer is laid out from the form's values and not from
    // the size the template had.
    draft.finishedWidth = 100;
    draft.finishedHeight = 50;
    draft.measurementUnit = MeasurementUnit::millimeters;
    const QUuid newID = QUuid::createUuid();
    draft.writeTo(*sign, newID, clock);

    const QList<DesignElementDTO> elements = sign->designElements();
    ASSERT_EQ(elements.size(), 2);
    EXPECT_EQ(elements.at(0), panel);
    // The draft still holds the written values, so with the same ID it builds the identical layer.
    // Its place after the panel puts it on top.
    EXPECT_EQ(elements.at(1), draft.starterElement(newID));
    EXPECT_EQ(elements.at(1).text, "Welcome");
}

TEST_F(DesignTemplateDraftTest, AnEmptyFirstTextLayerIsTheStarterTextAsStored)
{
    DesignTemplate* sign = addTemplate("Sign", {}, TemplateCategory::custom,
                                       {element(DesignElementKind::text, "Blank", ""),
                                        element(DesignElementKind::text, "Later", "Later")});
    // An empty text is a real value: the form neither moves on to "Later" nor falls back to "Your
    // Text", which is kept for templates without a text layer.
    EXPECT_EQ(DesignTemplateDraft::of(*sign).starterText, "");
}
