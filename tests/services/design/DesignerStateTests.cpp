// The designer's element operations, its template save, export names and contents,
// and the hand-off it builds.

#include "services/design/DesignerActions.h"
#include "services/design/DesignerState.h"
#include "services/design/DesignExportService.h"
#include "support/StoreFixture.h"

#include <QImage>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Builds small designer states by hand, runs the editing, saving, export and hand-off functions on
// them, and compares the whole outcome. The editing functions change the state they are given and
// find their target through the selected id, so most editing tests check both the order of names
// and the selection afterwards. The save test reads its records back from the store after a
// reopen. The export and hand-off tests pass the same kind of state to DesignerActions and inspect
// the resulting text, decoded images or file paths.
Decimal dec(const char* text)
{
    // The result is dereferenced unchecked, so the text must be one the parser accepts.
    return *Decimal::fromCanonicalText(text);
}

// Pads n with zeros to the twelve digits of the last group, so uuid(42) ends in 000000000042.
// Equal numbers give equal ids, which lets a test name an element by its number alone.
QUuid uuid(int n)
{
    return QUuid::fromString(QStringLiteral("{0d5e0000-0000-4000-8000-%1}").arg(n, 12, 10, QChar(u'0')));
}

// Every element gets the same box, x 10, y 20, width 30, height 40, unturned, with both flags off.
// Tests rely on these numbers: the duplicate expected at 28, 38 and the untouched x of 10 both
// come from here.
DesignElementDTO element(int n, const char* name, DesignElementKind kind = DesignElementKind::rectangle)
{
    return DesignElementDTO{uuid(n), kind, QString::fromUtf8(name), dec("10"), dec("20"), dec("30"), dec("40"),
                            dec("0"), false, false, QString(), QStringLiteral("Helvetica Neue"),
                            QStringLiteral("#DCE7F7")};
}

// Ids follow the list position counted from 1, so in {"A", "B", "C"} the element B is uuid(2).
// Nothing is selected here; a test that needs a selection sets it itself.
DesignerState stateWith(const QStringList& names)
{
    DesignerState state;
    for (qsizetype i = 0; i < names.size(); ++i)
        state.elements.append(element(int(i + 1), names.at(i).toUtf8().constData()));
    return state;
}

// Gives the names in list order, hidden and locked elements included, so one comparison shows both
// order and membership.
QStringList names(const DesignerState& state)
{
    QStringList result;
    for (const DesignElementDTO& e : state.elements)
        result << e.name;
    return result;
}

} // namespace

TEST(DesignerEditing, NewElementsTakeTheirStartBoxesFromTheCanvasAndAreSelected)
{
    struct Case {
        DesignElementKind kind;
        const char* name;
        const char* x;
        const char* y;
        const char* width;
        const char* height;
        const char* text;
        const char* color;
    };
    // The default canvas is 12 inches, or 864 points, and boxes are fractions of it. The text
    // starts at 0.25 and 0.42 of it (216 and 362.88) and is half as wide (432); the rectangle
    // starts at 0.2 (172.8) and is 0.6 wide (518.4). The line's height of 1 is not such a
    // fraction.
    const Case cases[] = {
        {DesignElementKind::text, "Text Layer", "216", "362.88", "432", "72", "Custom Text", "#111111"},
        {DesignElementKind::rectangle, "Rectangle", "172.8", "172.8", "518.4", "172.8", "", "#DCE7F7"},
        {DesignElementKind::ellipse, "Oval", "259.2", "259.2", "345.6", "216", "", "#E8D7B9"},
        {DesignElementKind::line, "Line", "216", "475.2", "432", "1", "", "#111111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignerState state;
        DesignerEditing::addElement(state, c.kind, uuid(9));
        ASSERT_EQ(state.elements.size(), 1);
        const DesignElementDTO& added = state.elements.first();
        // Comparing the whole element also pins the fields not in the table: no rotation, both
        // flags off and the default font.
        EXPECT_EQ(added, (DesignElementDTO{uuid(9), c.kind, c.name, dec(c.x), dec(c.y), dec(c.width), dec(c.height),
                                           dec("0"), false, false, c.text, "Helvetica Neue", c.color}));
        EXPECT_EQ(state.selectedElementID, uuid(9));
    }

    // Names are not numbered; a text is one inch high whatever the canvas.
    DesignerState small;
    small.width = 100;
    small.height = 50;
    small.unit = MeasurementUnit::millimeters;
    DesignerEditing::addElement(small, DesignElementKind::text, uuid(1));
    DesignerEditing::addElement(small, DesignElementKind::text, uuid(2));
    EXPECT_EQ(names(small), QStringList({"Text Layer", "Text Layer"}));
    EXPECT_EQ(small.elements[1].height, Decimal(72));
    // 100 mm is 100 / 25.4 * 72 points, which has no finite decimal form, so the comparison uses
    // the four-place written number.
    EXPECT_EQ(small.elements[1].width.svgNumber(), "141.7323"); // half of 283.46
    EXPECT_EQ(small.elements[1].y.svgNumber(), "59.5276");       // 0.42 of 141.73
}

// True moves towards the start of the list and false towards its end. The selection is held by id,
// not by position, so it stays on the element that moved.
TEST(DesignerEditing, UpAndDownSwapWithTheNeighbourButNotPastEitherEnd)
{
    DesignerState state = stateWith({"A", "B", "C"});
    state.selectedElementID = uuid(1);
    DesignerEditing::moveSelected(state, true);
    EXPECT_EQ(names(state), QStringList({"A", "B", "C"}));
    state.selectedElementID = uuid(3);
    DesignerEditing::moveSelected(state, false);
    EXPECT_EQ(names(state), QStringList({"A", "B", "C"}));
    state.selectedElementID = uuid(2);
    DesignerEditing::moveSelected(state, true);
    EXPECT_EQ(names(state), QStringList({"B", "A", "C"}));
    EXPECT_EQ(state.selectedElementID, uuid(2));
    // An id that matches no element makes both calls do nothing: no swap happens and no element
    // with uuid(43) is added.
    state.selectedElementID = uuid(42); // held by nothing
    DesignerEditing::moveSelected(state, false);
    DesignerEditing::duplicateSelected(state, uuid(43));
    EXPECT_EQ(names(state), QStringList({"B", "A", "C"}));
}

TEST(DesignerEditing, DuplicatingPlacesAShiftedCopyDirectlyAfterAndSelectsIt)
{
    DesignerState state = stateWith({"Logo", "Other"});
    // A lock does not prevent duplication.
    state.elements[0].isLocked = true;
    state.selectedElementID = uuid(1);
    DesignerEditing::duplicateSelected(state, uuid(7));
    EXPECT_EQ(names(state), QStringList({"Logo", "Logo Copy", "Other"}));
    // Starting from a copy of the original means every field not changed below must be carried
    // over. The position moves by 18 on each axis: 10 + 18 = 28 and 20 + 18 = 38.
    DesignElementDTO expected = state.elements[0];
    expected.id = uuid(7);
    expected.name = "Logo Copy";
    expected.x = 28;
    expected.y = 38;
    EXPECT_EQ(state.elements[1], expected); // locked too
    EXPECT_EQ(state.selectedElementID, uuid(7));
    // The first copy is now selected, so it is the source here. The suffix is added again rather
    // than counted, and the new element lands at index 2, still ahead of "Other".
    DesignerEditing::duplicateSelected(state, uuid(8));
    EXPECT_EQ(state.elements[2].name, "Logo Copy Copy");
}

TEST(DesignerEditing, DeletingRemovesOnlyAnUnlockedSelectionAndThenSelectsTheFirst)
{
    DesignerState three = stateWith({"A", "B", "C"});
    three.selectedElementID = uuid(2);
    DesignerEditing::deleteSelected(three);
    EXPECT_EQ(names(three), QStringList({"A", "C"}));
    // The selection goes to the first remaining element, not to the neighbour of the deleted one,
    // which would be C as much as A.
    EXPECT_EQ(three.selectedElementID, uuid(1));

    DesignerState only = stateWith({"A"});
    only.selectedElementID = uuid(1);
    DesignerEditing::deleteSelected(only);
    EXPECT_TRUE(only.elements.isEmpty());
    // With no element left the selection is cleared, so it does not keep the deleted id.
    EXPECT_EQ(only.selectedElementID, std::nullopt);

    DesignerState locked = stateWith({"A", "B"});
    locked.elements[1].isLocked = true;
    locked.selectedElementID = uuid(2);
    DesignerEditing::deleteSelected(locked);
    EXPECT_EQ(names(locked), QStringList({"A", "B"}));
    // The lock keeps the element in the list, yet the selection still moves to the first one, so a
    // refused delete changes the state too.
    EXPECT_EQ(locked.selectedElementID, uuid(1));
}

TEST(DesignerEditing, DroppedRowsMoveBeforeTheDropPositionCountedBeforeTheMove)
{
    struct Case {
        QList<qsizetype> rows;
        qsizetype destination;
        QStringList expected;
    };
    // The destination is an index into the list before anything is taken out, from 0 to the
    // element count. Moving row 0 to 2 means before C: once A is out, C sits at 1, giving B, A, C,
    // D. Several rows land together in their list order, whatever order they are given in, so {3,
    // 1} to 0 puts B before D.
    const Case cases[] = {
        {{0}, 4, {"B", "C", "D", "A"}},
        {{3}, 0, {"D", "A", "B", "C"}},
        {{0}, 2, {"B", "A", "C", "D"}},
        {{1}, 1, {"A", "B", "C", "D"}}, // onto itself
        {{1}, 2, {"A", "B", "C", "D"}}, // just after itself
        {{0, 2}, 4, {"B", "D", "A", "C"}},
        {{3, 1}, 0, {"B", "D", "A", "C"}},
    };
    for (const Case& c : cases) {
        DesignerState state = stateWith({"A", "B", "C", "D"});
        state.selectedElementID = uuid(2);
        DesignerEditing::moveElements(state, c.rows, c.destination);
        EXPECT_EQ(names(state), c.expected) << c.destination;
        // B is selected in every case and stays selected whether or not it is among the moved
        // rows.
        EXPECT_EQ(state.selectedElementID, uuid(2));
    }
}

TEST(DesignerEditing, TheBindingEditsWhateverElementHoldsTheSelectedIdAtThatMoment)
{
    DesignerState state = stateWith({"A", "B", "C"});
    state.selectedElementID = uuid(2);
    // The binding works on this state itself, not on a copy, so changes made to the list
    // afterwards are seen by its later calls.
    SelectedElementBinding binding(state);
    ASSERT_EQ(binding.element()->name, "B");

    // The list changes under an editor made for B: its edits still reach B.
    DesignerEditing::moveElements(state, {1}, 0);
    EXPECT_TRUE(binding.modify([](DesignElementDTO& e) {
        e.x = 99;
        e.id = uuid(1); // an edit never re-identifies an element
    }));
    EXPECT_EQ(state.elements[0].name, "B");
    EXPECT_EQ(state.elements[0].x, Decimal(99));
    EXPECT_EQ(state.elements[0].id, uuid(2));
    // A now sits at index 1, where B was when the binding was made. An edit that remembered the
    // position would have changed A.
    EXPECT_EQ(state.elements[1].x, Decimal(10));

    // B is gone: the edit is dropped and nothing else changes.
    state.elements.removeAt(0);
    // Taken after the removal, so it is the list that the dropped edit must leave alone.
    const QList<DesignElementDTO> before = state.elements;
    // B was removed straight from the list, not through deleteSelected, which would have moved the
    // selection to the first element. The selected id therefore still names B and matches nothing,
    // and modify reports this by returning false.
    EXPECT_FALSE(binding.modify([](DesignElementDTO& e) { e.x = 5; }));
    EXPECT_EQ(state.elements, before);
    EXPECT_EQ(binding.element(), std::nullopt);
}

// Its own name keeps the save test in a separate suite while StoreFixture supplies what it needs.
class DesignerTemplateSave : public StoreFixture {};

TEST_F(DesignerTemplateSave, StoresTheDesignAsEnteredUnderANewRecordEachTime)
{
    DesignerState state = stateWith({"Panel", "Hidden"});
    state.elements[1].isHidden = true;
    // The spaces around the name are part of the test: they must survive both in the record and in
    // the message, which is why the expected message has double spaces.
    state.designName = " Sign ";
    state.width = dec("0.5");
    state.height = 9;
    state.unit = MeasurementUnit::centimeters;
    const QDateTime now = at("2026-03-01T09:30:00.000Z");

    DesignTemplate& first = DesignerActions::saveTemplate(*store, state, uuid(100), now);
    EXPECT_EQ(DesignerActions::savedMessage(first), "Saved  Sign  to Templates.");
    // The same design saved again under another id must give a second record, not overwrite the
    // first.
    DesignTemplate& second = DesignerActions::saveTemplate(*store, state, uuid(101), now);
    reopen();

    // From here on the checks use freshly fetched records rather than the references saveTemplate
    // returned, so they show what was really stored.
    const QList<DesignTemplate*> saved = store->fetch<DesignTemplate>();
    ASSERT_EQ(saved.size(), 2);
    const DesignTemplate& record = *saved.first();
    EXPECT_EQ(record.id(), uuid(100));
    EXPECT_EQ(saved.last()->id(), uuid(101));
    EXPECT_EQ(record.name(), " Sign ");
    EXPECT_EQ(record.categoryRawValue(), "Custom");
    EXPECT_EQ(record.tagsRawValue(), "designer");
    EXPECT_FALSE(record.isFavorite());
    EXPECT_FALSE(record.isArchived());
    EXPECT_EQ(record.finishedWidth(), dec("0.5")); // not raised to 1 as drawn
    EXPECT_EQ(record.finishedHeight(), Decimal(9));
    EXPECT_EQ(record.measurementUnit(), MeasurementUnit::centimeters);
    // The hidden element is saved as well; hiding matters only to drawing, export and hand-off.
    EXPECT_EQ(record.designElements(), state.elements);
    // Both times equal the moment passed in, so saving does not read the clock for them.
    EXPECT_EQ(record.createdAt(), now);
    EXPECT_EQ(record.updatedAt(), now);
    (void)second;

    // A name of nothing but white space counts as empty and gets the fallback. Trimming serves
    // only that decision, since " Sign " above was stored with its spaces.
    state.designName = " \n ";
    EXPECT_EQ(DesignerActions::saveTemplate(*store, state, uuid(102), now).name(), "Untitled Design");
}

TEST(DesignerExports, SuggestedNamesComeFromTheDesignName)
{
    struct Case {
        const char* name;
        DesignerExportKind kind;
        const char* expected;
    };
    // Each run of characters other than letters and digits becomes one hyphen, with none left at
    // the end: "Sale: 20% Off!" gives "Sale-20-Off". Accented letters are kept. If nothing
    // remains, a fixed name is used instead.
    const Case cases[] = {
        {"Untitled Design", DesignerExportKind::jpeg, "Untitled-Design.jpg"},
        {"Untitled Design", DesignerExportKind::pdf, "Untitled-Design.pdf"},
        {"Spring Sale: 20% Off!", DesignerExportKind::svg, "Spring-Sale-20-Off.svg"},
        {"Café Niño 2", DesignerExportKind::png, "Café-Niño-2.png"},
        {"?!", DesignerExportKind::png, "Thistlemarch-Pro-Design.png"}, // never just the extension
        {"  ", DesignerExportKind::svg, "Thistlemarch-Pro-Design.svg"},
        {"", DesignerExportKind::pdf, "Thistlemarch-Pro-Design.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesignerActions::exportFilename(QString::fromUtf8(c.name), c.kind), QString::fromUtf8(c.expected));
    // Pins the labels as well as the order in which allCases lists the kinds.
    QStringList menu;
    for (DesignerExportKind kind : allCases<DesignerExportKind>())
        menu << displayName(kind);
    EXPECT_EQ(menu, QStringList({"SVG", "PNG Proof", "JPEG Proof", "PDF Proof"}));
}

TEST(DesignerExports, ContentsAreTheDocumentOrAProofOfTheDrawnSize)
{
    DesignerState state = stateWith({"Shown", "Hidden"});
    state.elements[1].isHidden = true;
    state.width = 0; // drawn and exported as 1 inch
    const QByteArray svg = DesignerActions::exportContents(state, DesignerExportKind::svg);
    EXPECT_EQ(svg, DesignExportService::svgString(state.designSize(), state.elements).toUtf8());
    // The width of 0 becomes 1 inch, or 72 points, while the untouched height of 12 inches gives
    // 864.
    EXPECT_TRUE(svg.contains(R"(viewBox="0 0 72 864")"));
    // One group is written per visible layer, so the hidden element must not add a second.
    EXPECT_EQ(svg.count("<g "), 1);

    QImage png;
    ASSERT_TRUE(png.loadFromData(DesignerActions::exportContents(state, DesignerExportKind::png), "PNG"));
    // The proof has a fixed pixel size even for this tall, narrow canvas; the design is fitted
    // inside it.
    EXPECT_EQ(png.size(), QSize(1600, 1200));
    QImage jpeg;
    ASSERT_TRUE(jpeg.loadFromData(DesignerActions::exportContents(state, DesignerExportKind::jpeg), "JPEG"));
    EXPECT_EQ(jpeg.size(), QSize(1600, 1200));
    EXPECT_TRUE(DesignerActions::exportContents(state, DesignerExportKind::pdf).startsWith("%PDF"));
}

// A rectangle or ellipse turned in the designer is turned alike in the exported SVG,
// the proof and the hand-off's master and layer files: about its box centre, here
// (432, 432) on the 12-inch canvas; unturned it carries no transform.
TEST(DesignerExports, ATurnedRectangleOrEllipseIsExportedAndHandedOffAsDrawn)
{
    for (const char* degrees : {"30", "-15", "0"}) {
        for (const DesignElementKind kind : {DesignElementKind::rectangle, DesignElementKind::ellipse}) {
            SCOPED_TRACE(rawValue(kind).toStdString() + " " + degrees);
            DesignerState state;
            state.designName = "Turned";
            DesignElementDTO shape = element(1, "Shape", kind);
            // The box is chosen so that its centre falls on the canvas centre: 282 + 300 / 2 = 432
            // and 417 + 30 / 2 = 432.
            shape.x = 282;
            shape.y = 417;
            shape.width = 300;
            shape.height = 30;
            // Black ink lets the grey threshold further down tell the shape from the background.
            shape.fillColorHex = "#000000";
            shape.rotationDegrees = dec(degrees);
            state.elements.append(shape);

            // The closing " />" belongs to the pattern, so the transform must be the last
            // attribute of the shape's own tag.
            const QString transform = QStringLiteral(R"x( transform="rotate(%1 432 432)" />)x").arg(degrees);
            const QString svg = QString::fromUtf8(DesignerActions::exportContents(state, DesignerExportKind::svg));
            const CricutHandoffPackage package = DesignerActions::handoffPackage(state);
            QStringList svgFiles{svg};
            for (const CricutHandoffFile& file : package.files) {
                if (file.relativePath.endsWith(".svg"))
                    svgFiles << file.contents;
            }
            ASSERT_EQ(svgFiles.size(), 3) << "the export, the master and one layer file";
            for (const QString& file : svgFiles) {
                EXPECT_EQ(file.contains(transform), dec(degrees) != Decimal(0)) << file.toStdString();
                // Exactly one transform per file: a second one, say on the surrounding group,
                // would turn the shape twice.
                EXPECT_EQ(file.count("transform="), dec(degrees) == Decimal(0) ? 0 : 1);
            }

            // The proof: 864 units in 1200 pixels from x 200. Ink 120 units from the centre
            // along the turned axis; where the unturned shape lies only when unturned.
            QImage proof;
            ASSERT_TRUE(proof.loadFromData(DesignerActions::exportContents(state, DesignerExportKind::png), "PNG"));
            // The square canvas fills the 1200 pixel height and is centred across 1600, leaving
            // (1600 - 1200) / 2 = 200 pixels on each side.
            const double scale = 1200.0 / 864;
            const double radians = dec(degrees).doubleValue() * M_PI / 180;
            const auto inked = [&](double x, double y) {
                return qGray(proof.pixel(int(200 + x * scale), int(y * scale))) < 128;
            };
            // At 30 degrees the point is about (536, 492). Y grows downwards, so a positive angle
            // turns clockwise, as in SVG. For the ellipse 120 is still well inside its half width
            // of 150.
            EXPECT_TRUE(inked(432 + 120 * std::cos(radians), 432 + 120 * std::sin(radians)));
            // The point 120 to the right of the centre is off the turned axis by 120 * sin(30) =
            // 60 units, or about 31 at 15 degrees. Both exceed the half height of 15, so it is
            // inked only when unturned.
            EXPECT_EQ(inked(552, 432), radians == 0);
        }
    }
}

TEST(DesignerHandoff, PacksTheVisibleElementsWithTheDesignersNotes)
{
    // Two visible elements share a name, with a hidden one between them, to test the numbering of
    // the layer files.
    DesignerState state = stateWith({"Panel", "Secret", "Panel"});
    state.elements[1].isHidden = true;
    state.designName = "Welcome";
    EXPECT_EQ(DesignerActions::handoffNotes(state),
              "Designer Cricut Handoff\nProject: Welcome\nFinished size: 12 inches wide x 12 inches tall\n\n"
              "Use the master SVG for a normal Design Space upload. Use the layer SVG files when you want to cut one "
              "visible layer at a time.");

    const CricutHandoffPackage package = DesignerActions::handoffPackage(state);
    QStringList paths;
    for (const CricutHandoffFile& file : package.files)
        paths << file.relativePath;
    EXPECT_TRUE(paths.contains("00-Project-Packet.txt"));
    // The number counts visible layers only, so the second Panel is 02 and not 03. It also keeps
    // the two equal names from becoming the same path.
    EXPECT_EQ(paths.filter("02-Layers/"), QStringList({"02-Layers/01-Panel.svg", "02-Layers/02-Panel.svg"}));

    // With everything hidden the package can still be built; it just has no layer files.
    for (DesignElementDTO& e : state.elements)
        e.isHidden = true;
    QStringList hiddenPaths;
    for (const CricutHandoffFile& file : DesignerActions::handoffPackage(state).files)
        hiddenPaths << file.relativePath;
    EXPECT_TRUE(hiddenPaths.filter("02-Layers/").isEmpty());

    EXPECT_EQ(DesignerActions::handoffCreatedMessage("Welcome-Cricut-Handoff-2", DesignSpaceOpening::notFound),
              "Created Cricut handoff at Welcome-Cricut-Handoff-2. Instructions copied. Cricut Design Space was not "
              "found.");
    EXPECT_EQ(DesignerActions::handoffCreatedMessage("W", DesignSpaceOpening::opened),
              "Created Cricut handoff at W. Instructions copied. Opened Cricut Design Space.");
    // Found, but its program would not start: not said to be missing.
    EXPECT_EQ(DesignerActions::handoffCreatedMessage("W", DesignSpaceOpening::notStarted),
              "Created Cricut handoff at W. Instructions copied. Cricut Design Space could not be started.");
}
