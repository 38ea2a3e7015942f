// The designer screen: its start page, the canvas fields, the artboard, the layer
// list, the header's save, exports and hand-off, and the element inspector.

#include "support/DesktopInput.h"
#include "support/LocaleSwitch.h"
#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include "models/BusinessSettings.h"
#include "models/DesignTemplate.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/components/DecimalField.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/GrowingTextEdit.h"
#include "ui/components/InfoRow.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/designer/DesignArtboard.h"
#include "ui/screens/designer/DesignerView.h"
#include "ui/screens/designer/ElementInspector.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <functional>

// Drives a real DesignerView through its widgets, then reads the outcome back from the view's
// state, its labels and the files or records it produced. SetUp builds the environment from the
// base fixture's store and a TestPlatform, and the view from that environment. Tests script the
// platform's answers (file dialogs, clipboard, design application) before they trigger an action.
// Adding an element selects it and gives it an inspector, so most tests add one first and then
// edit the selected element through the inspector's fields. Typing goes through typeInto, which
// shows and focuses the view, because the number fields take or refuse text while it is being
// typed.
class DesignerScreenTest : public StoreFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the next line dereferences store.
        StoreFixture::SetUp();
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
        view = std::make_unique<DesignerView>(*environment);
        // A fixed size keeps the layout steady for the tests that click list rows or read pixels
        // from the artboard.
        view->resize(1300, 900);
    }

    // The parse result is dereferenced unchecked, so pass only literals in canonical form, with a
    // point for decimals, such as "172.8".
    static Decimal d(const char* text) { return *Decimal::fromCanonicalText(text); }

    // Collects the values in row order. Tests depend on that order: the fifth value, index 4, is
    // the one that turns to "1" when an element falls outside the canvas.
    QStringList checkValues() const
    {
        QStringList values;
        for (const InfoRow* row : view->checkRows())
            values << row->value();
        return values;
    }

    // Types into a field the owner has focused, key by key.
    void typeInto(QWidget* field, const QString& text)
    {
        // A failed ASSERT returns from this helper alone; the calling test runs on. The window
        // must be active, or setFocus would not give the field the keyboard focus.
        ASSERT_TRUE(showActive(view.get()));
        field->setFocus();
        // Selecting the old text makes the first key replace it. With an empty text nothing is
        // typed and the selection stays, so a Backspace sent afterwards clears the field. Widgets
        // that are not line edits get the keys at their cursor.
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->selectAll();
        QTest::keyClicks(field, text);
    }

    // Looks the selection up anew on each call, so it follows edits and reselection. Something
    // must be selected, since the result is dereferenced without a check.
    const DesignElementDTO& selected() const { return *view->state().selectedElement(); }

    // Members are destroyed in reverse order, so the view goes before the environment it was built
    // on, and the environment before the platform it was given. Keep this order when adding
    // members.
    TestPlatform platform;
    std::unique_ptr<StudioEnvironment> environment;
    std::unique_ptr<DesignerView> view;
};

TEST_F(DesignerScreenTest, StartsWithAnEmptyUntitledTwelveInchDesignThatIsExportReady)
{
    // isVisible() is true only once the whole chain of parents is shown, so without this the
    // placeholder check below would fail and the status label check would prove nothing.
    view->show();
    EXPECT_EQ(view->header()->title(), "Designer");
    EXPECT_EQ(view->header()->subtitle(),
              "Create exact-size Cricut-ready SVG designs with layers, validation, and proof exports.");
    EXPECT_EQ(view->designNameField()->text(), "Untitled Design");
    EXPECT_EQ(view->canvasTitle()->text(), "Untitled Design");
    EXPECT_EQ(view->widthField()->text(), "12");
    EXPECT_EQ(view->heightField()->text(), "12");
    EXPECT_EQ(view->unitPicker()->currentText(), "Inches");
    // The view box is in points, 72 to the inch: 12 x 72 = 864.
    EXPECT_EQ(view->viewBoxRow()->value(), "0 0 864 864");
    EXPECT_EQ(view->finishedSizeLabel()->text(), "Finished size: 12 x 12 in");
    EXPECT_EQ(view->layerModel()->rowCount(), 0);
    // With nothing selected there is no inspector at all, and the "Select a layer" placeholder
    // stands in its place.
    EXPECT_EQ(view->inspector(), nullptr);
    EXPECT_TRUE(view->selectLayerState()->isVisible());
    EXPECT_EQ(view->selectLayerState()->title(), "Select a layer");
    EXPECT_EQ(view->readinessBadge()->text(), "Export Ready");
    EXPECT_EQ(checkValues(), QStringList({"1", "0", "0", "0", "0"}));
    EXPECT_EQ(view->weedingBadge()->text(), "Easy");
    EXPECT_EQ(view->contentLines(), QStringList({"No unsupported SVG content found."}));
    EXPECT_FALSE(view->statusLabel()->isVisible());
    QStringList menu;
    for (const QAction* action : view->exportMenu()->actions())
        menu << action->text();
    EXPECT_EQ(menu, QStringList({"SVG", "PNG Proof", "JPEG Proof", "PDF Proof"}));
}

TEST_F(DesignerScreenTest, SizeFieldsKeepTheTypedTextWhileTheDrawingUsesAtLeastOneUnit)
{
    typeInto(view->widthField(), "0.5");
    // The state keeps 0.5 as typed, while the drawing raises it to one unit: 1 in x 72 = 72 points
    // wide, and the finished size says 1.
    EXPECT_EQ(view->state().width, d("0.5"));
    EXPECT_EQ(view->widthField()->text(), "0.5");
    EXPECT_EQ(view->viewBoxRow()->value(), "0 0 72 864");
    EXPECT_EQ(view->finishedSizeLabel()->text(), "Finished size: 1 x 12 in");

    typeInto(view->heightField(), "1.");
    EXPECT_EQ(view->heightField()->text(), "1."); // not turned back into "1" under the cursor
    // An unfinished "1." already counts as the number 1, so the state follows before the owner
    // types any decimals.
    EXPECT_EQ(view->state().height, Decimal(1));
    typeInto(view->heightField(), "abc");
    // Text that is no number leaves the last accepted height, 1, in the state.
    EXPECT_EQ(view->state().height, Decimal(1));
    view->widthField()->setFocus(); // the refused text stays, with its message, to be mended
    EXPECT_EQ(view->heightField()->text(), "abc");
    EXPECT_FALSE(view->heightField()->message().isEmpty());
    EXPECT_EQ(view->state().height, Decimal(1));

    view->unitPicker()->setCurrentIndex(1);
    // Choosing the index that is already current changes nothing in the combo box; the unit stays
    // millimeters.
    view->unitPicker()->setCurrentIndex(1);
    typeInto(view->widthField(), "300");
    typeInto(view->heightField(), "200");
    // The finished size is given in inches whatever the canvas unit: 300 / 25.4 = 11.811 and 200 /
    // 25.4 = 7.874.
    EXPECT_EQ(view->finishedSizeLabel()->text(), "Finished size: 11.811 x 7.874 in");
}

TEST_F(DesignerScreenTest, SwitchingTheUnitConvertsNothingSoElementsMayFallOutsideTheCanvas)
{
    view->addElement(DesignElementKind::rectangle);
    EXPECT_EQ(view->readinessBadge()->text(), "Export Ready");
    view->unitPicker()->setCurrentIndex(1); // Millimeters
    EXPECT_EQ(view->state().unit, MeasurementUnit::millimeters);
    EXPECT_EQ(view->state().width, Decimal(12));
    // The number 12 stays and only its meaning changes: 12 mm / 25.4 x 72 = 34.0157 points.
    EXPECT_EQ(view->viewBoxRow()->value(), "0 0 34.0157 34.0157");
    // The rectangle keeps the place it got on the 864-point canvas, 20 % of 864 = 172.8, which now
    // lies far beyond the 34-point edge. That one element is what the fifth check row counts.
    EXPECT_EQ(selected().x, d("172.8"));
    EXPECT_EQ(view->checkRows().at(4)->value(), "1");
    EXPECT_EQ(view->readinessBadge()->text(), "Needs Review");
    EXPECT_EQ(view->readinessBadge()->color(), studioColor(StudioColor::orange));
}

TEST_F(DesignerScreenTest, TheArtboardPaintsColoursDimsLockedElementsAndSkipsHiddenAndClearOnes)
{
    struct Case {
        const char* hex;
        QColor expected;
    };
    const QPalette palette = view->palette();
    // Hash signs at either end and letter case do not matter, and "none" is recognised with spaces
    // around it. Anything other than six hex digits, including the short form "#abc" and colour
    // names, falls back to the palette's text colour.
    const Case colors[] = {
        {"#DCE7F7", QColor(0xDC, 0xE7, 0xF7)},     {"dce7f7", QColor(0xDC, 0xE7, 0xF7)},
        {"##DCE7F7#", QColor(0xDC, 0xE7, 0xF7)},   {" NoNe ", QColor(Qt::transparent)},
        {"#abc", palette.color(QPalette::WindowText)}, {"red", palette.color(QPalette::WindowText)},
        {"", palette.color(QPalette::WindowText)},
    };
    for (const Case& c : colors)
        EXPECT_EQ(designColor(QString::fromLatin1(c.hex), palette), c.expected) << c.hex;

    view->addElement(DesignElementKind::rectangle);
    // Shown before the box is measured, so that the artboard has its final layout when the middle
    // point is worked out.
    view->show();
    DesignArtboard* artboard = view->artboard();
    // Worked out once and used for each sample below, which holds because the test changes the
    // element's look but not its place or size.
    const QPoint middle = artboard->elementBox(selected()).center().toPoint();
    // elementBox is in widget coordinates while the grabbed image is in device pixels, so the
    // point is scaled by the pixel ratio. On a display with ratio 2, the point (100, 80) is read
    // at (200, 160).
    const auto pixel = [&] { return artboard->grab().toImage().pixelColor(middle * artboard->devicePixelRatioF()); };
    const QColor board = artboard->palette().color(QPalette::Base);

    // Clearing first makes the typed keys the whole text; they would otherwise be added to the
    // colour already there.
    view->inspector()->colorField()->setText(QString());
    QTest::keyClicks(view->inspector()->colorField(), "#FF0000");
    EXPECT_EQ(pixel(), QColor(255, 0, 0));
    view->inspector()->lockedToggle()->click();
    const QColor dimmed = pixel();
    // A locked element is drawn at 70 % over the board. Pure red has no green, so the green left
    // is the board's own share: on a white board 255 x 0.3, about 77. Red stays at 255 because the
    // board's red is 255 too. The tolerance of 2 covers rounding in the blend.
    EXPECT_EQ(dimmed.red(), 255);
    EXPECT_NEAR(dimmed.green(), qRound(board.green() * 0.3), 2);
    view->inspector()->lockedToggle()->click();
    view->inspector()->visibleToggle()->click();
    EXPECT_TRUE(selected().isHidden);
    // A hidden element leaves the bare board showing, with no dimmed trace as for a locked one.
    EXPECT_EQ(pixel(), board);
    view->inspector()->visibleToggle()->click();
    view->inspector()->colorField()->setText(QString());
    QTest::keyClicks(view->inspector()->colorField(), "none");
    // The element is visible again here, so the bare board comes from the colour "none" alone.
    EXPECT_EQ(pixel(), board);
    EXPECT_EQ(view->inspector()->swatch()->color(), QColor(Qt::transparent));
}

TEST_F(DesignerScreenTest, TheLayerListFollowsEveryChangeInPlaceAndKeepsTheSelection)
{
    // Checks the model's signals and indexes at every change and aborts the run at the first
    // breach, so a wrong begin or end call in the model shows up even where no expectation below
    // looks for it.
    QAbstractItemModelTester tester(view->layerModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    view->show();
    view->addElement(DesignElementKind::rectangle);
    view->addElement(DesignElementKind::ellipse);
    view->addElement(DesignElementKind::line);
    DesignerLayerModel* model = view->layerModel();
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->index(1).data(DesignerLayerModel::KindTextRole), "Ellipse");
    // Only the first letter is raised and the rest is lower case, so a kind of two words reads as
    // one.
    EXPECT_EQ(DesignerLayerModel::kindText(DesignElementKind::uploadedArtwork), "Uploadedartwork");
    EXPECT_EQ(model->index(2).data(DesignerLayerModel::SymbolRole), "line.diagonal");
    // Remembered by id, because the row of the line changes several times below.
    const QUuid line = view->state().elements.at(2).id;
    EXPECT_EQ(view->layerList()->currentIndex().row(), 2);

    // A drop: the line moves to the bottom of the drawing and stays selected.
    int moves = 0;
    // Counts real row moves. A model reset, or a removal followed by an insertion, would leave the
    // count alone and could cost the list its selection.
    QObject::connect(model, &QAbstractItemModel::rowsMoved, [&moves] { ++moves; });
    // The last argument is the row to insert before, so 0 puts the line ahead of every other
    // element.
    ASSERT_TRUE(model->moveRow({}, 2, {}, 0));
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(view->state().elements.first().id, line);
    EXPECT_EQ(model->index(0).data(DesignerLayerModel::IdRole).toUuid(), line);
    EXPECT_EQ(view->state().selectedElementID, line);
    EXPECT_EQ(view->layerList()->selectionModel()->selectedIndexes().first().row(), 0);

    view->downButton()->click();
    EXPECT_EQ(moves, 2);
    // The order is now Rectangle, Line, Ellipse.
    EXPECT_EQ(view->state().elements.at(1).id, line);
    view->duplicateButton()->click();
    // The copy goes directly after its original at row 1, not to the end, which would be row 3,
    // and it becomes the selected layer.
    EXPECT_EQ(model->index(2).data().toString(), "Line Copy");
    EXPECT_EQ(view->layerList()->currentIndex().row(), 2);

    // Clicking a row selects its element; the inspector follows.
    view->layerList()->setCurrentIndex(model->index(0));
    EXPECT_EQ(view->state().selectedElementID, view->state().elements.first().id);
    EXPECT_EQ(view->inspector()->nameField()->text(), "Rectangle");

    view->inspector()->lockedToggle()->click();
    EXPECT_TRUE(model->index(0).data(DesignerLayerModel::LockedRole).toBool());
    // The button is pressed while the element is locked, so all four layers must remain.
    view->deleteButton()->click(); // locked: kept
    EXPECT_EQ(model->rowCount(), 4);
    view->inspector()->lockedToggle()->click();
    view->deleteButton()->click();
    EXPECT_EQ(model->rowCount(), 3);
    // After the deletion the selection passes to the element that is now first, so the list and
    // the inspector are not left pointing at a removed one.
    EXPECT_EQ(view->state().selectedElementID, view->state().elements.first().id);
    EXPECT_EQ(view->layerList()->currentIndex().row(), 0);
}

TEST_F(DesignerScreenTest, ShowingThePageSelectsTheFirstElementWhenNoneIsSelected)
{
    view->addElement(DesignElementKind::rectangle);
    view->addElement(DesignElementKind::ellipse);
    // Each add selects the new element, so the selection has to be cleared by hand to reach the
    // state under test.
    view->selectElement(std::nullopt);
    EXPECT_EQ(view->inspector(), nullptr);
    view->show();
    // The first element is chosen, not the ellipse that was selected last.
    EXPECT_EQ(view->state().selectedElementID, view->state().elements.first().id);
    EXPECT_NE(view->inspector(), nullptr);
}

TEST_F(DesignerScreenTest, SaveTemplateInsertsARecordAndSaysSo)
{
    view->setDesignName(" Sign ");
    view->addElement(DesignElementKind::text);
    view->saveTemplateButton()->click();
    // The name is used as typed, which is why its own spaces double those of the sentence.
    EXPECT_EQ(view->statusMessage(), "Saved  Sign  to Templates.");
    // The view is not shown in this test, so isVisible() would be false in any case; isVisibleTo
    // asks whether the label would appear once the view does.
    EXPECT_TRUE(view->statusLabel()->isVisibleTo(view.get()));
    const QList<DesignTemplate*> saved = store->fetch<DesignTemplate>();
    ASSERT_EQ(saved.size(), 1);
    // Whole elements are compared, ids included, so the record must give back exactly what the
    // canvas holds.
    EXPECT_EQ(saved.first()->designElements(), view->state().elements);
}

TEST_F(DesignerScreenTest, ExportsWriteThroughTheDialogAndReportTheFileName)
{
    QTemporaryDir folder;
    view->addElement(DesignElementKind::rectangle);
    // Chosen for its awkward characters: the colon, percent sign and exclamation mark are dropped
    // and the spaces become hyphens in the suggested file name.
    view->setDesignName("Spring Sale: 20% Off!");

    const QString svgPath = folder.filePath("Chosen.svg");
    // The dialog's answer is set before the export is started, since the export asks for it while
    // it runs.
    platform.fileDialogs().setNextFileName(svgPath);
    view->prepareExport(DesignerExportKind::svg);
    EXPECT_EQ(platform.fileDialogs().lastSuggestedName, "Spring-Sale-20-Off.svg");
    EXPECT_EQ(platform.fileDialogs().lastNameFilter, "SVG Image (*.svg)");
    EXPECT_EQ(view->exportContentType(), DataContentType::svg);
    QFile written(svgPath);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Opened without text mode, so the bytes are compared exactly, with no line endings
    // translated.
    EXPECT_EQ(written.readAll(), view->svgString().toUtf8());
    // The message carries the name the owner chose, not the one suggested.
    EXPECT_EQ(view->statusMessage(), "Exported Chosen.svg.");
    EXPECT_FALSE(view->isExporting());

    // Cancelled: the status line keeps its text.
    view->setDesignName("Untitled Design");
    // An empty answer stands for a cancelled dialog. The suggested name is still worked out and
    // kept in exportFilename, but nothing is reported.
    platform.fileDialogs().setNextFileName(std::nullopt);
    view->prepareExport(DesignerExportKind::jpeg);
    EXPECT_EQ(platform.fileDialogs().lastSuggestedName, "Untitled-Design.jpg");
    EXPECT_EQ(view->exportFilename(), "Untitled-Design.jpg");
    EXPECT_EQ(view->statusMessage(), "Exported Chosen.svg.");

    // A folder that does not exist: the file system's reason.
    platform.fileDialogs().setNextFileName(folder.filePath("missing/Proof.png"));
    view->prepareExport(DesignerExportKind::png);
    // Only the start is compared, because the reason after it comes from the file system and its
    // wording varies.
    EXPECT_TRUE(view->statusMessage().startsWith("Export failed: ")) << view->statusMessage().toStdString();
}

TEST_F(DesignerScreenTest, AProofThatCannotBeEncodedOpensNoDialogAndWritesNothing)
{
    QTemporaryDir folder;
    platform.fileDialogs().setNextFileName(folder.filePath("Proof.pdf"));
    // An empty byte array is how the contents function reports failure; replacing it here brings
    // that about without needing a broken image encoder.
    view->setExportContents([](const DesignerState&, DesignerExportKind) { return QByteArray(); });
    view->prepareExport(DesignerExportKind::pdf);
    // No dialog having opened shows that the bytes are made before the owner is asked for a place,
    // so nobody picks a file name for a proof that cannot be written.
    EXPECT_EQ(platform.fileDialogs().saveDialogCount, 0);
    EXPECT_FALSE(QFile::exists(folder.filePath("Proof.pdf")));
    EXPECT_EQ(view->statusMessage(), "Export failed: The proof image could not be created.");
}

TEST_F(DesignerScreenTest, TheHandoffReportsEachOutcome)
{
    view->setDesignName("Welcome");
    view->addElement(DesignElementKind::rectangle);

    // No folder has been set on the scripted dialog yet, which counts as the owner cancelling it.
    view->handoffButton()->click(); // no folder chosen
    EXPECT_EQ(view->statusMessage(), "Cricut handoff canceled.");

    QTemporaryDir folder;
    platform.fileDialogs().setNextFolder(folder.path());
    platform.designApplication().setFound(false);
    view->createCricutHandoff();
    // A missing application does not fail the hand-off: the folder is written and the instructions
    // are copied all the same, and only the last sentence differs.
    EXPECT_EQ(view->statusMessage(), "Created Cricut handoff at Welcome-Cricut-Handoff. Instructions copied. "
                                     "Cricut Design Space was not found.");
    EXPECT_TRUE(QFile::exists(folder.filePath("Welcome-Cricut-Handoff/02-Layers/01-Rectangle.svg")));
    EXPECT_TRUE(platform.clipboard().text().contains("Welcome"));

    platform.designApplication().setFound(true);
    view->createCricutHandoff();
    // The first hand-off folder is still there, so the second gets the suffix -2 and leaves the
    // earlier one untouched.
    EXPECT_EQ(view->statusMessage(), "Created Cricut handoff at Welcome-Cricut-Handoff-2. Instructions copied. "
                                     "Opened Cricut Design Space.");

    QFile blocker(folder.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should go
    blocker.close();
    // A folder cannot be created beneath a plain file, so this makes the hand-off fail on disk
    // without relying on permissions.
    platform.fileDialogs().setNextFolder(folder.filePath("blocked"));
    view->createCricutHandoff();
    EXPECT_TRUE(view->statusMessage().startsWith("Cricut handoff failed: ")) << view->statusMessage().toStdString();
}

// ---------------------------------------------------------------------------
// The element inspector

TEST_F(DesignerScreenTest, GeometryFieldsStoreWhatIsTypedAndShowItInPointForm)
{
    view->addElement(DesignElementKind::rectangle);
    ElementInspector* inspector = view->inspector();
    typeInto(inspector->xField(), "10.125");
    EXPECT_EQ(selected().x, d("10.125"));
    EXPECT_EQ(inspector->xField()->text(), "10.125");
    typeInto(inspector->yField(), " 1.23456 ");
    // Spaces around the number are ignored, and all five decimals are stored even though the field
    // later shows four.
    EXPECT_EQ(selected().y, d("1.23456"));
    typeInto(inspector->widthField(), "-5");
    // Negative sizes are accepted and stored as typed; it is the drawing that keeps to a minimum,
    // as the last line of this test shows.
    EXPECT_EQ(selected().width, Decimal(-5));
    typeInto(inspector->rotationField(), "1,5"); // a comma is no decimal point: nothing is taken
    EXPECT_EQ(selected().rotationDegrees, Decimal(0));
    EXPECT_EQ(inspector->rotationField()->message(), "Use a point for decimals: 1.5");
    // Typing nothing just focuses the field and selects its text; the Backspace then deletes that
    // selection.
    typeInto(inspector->heightField(), "");
    QTest::keyClick(inspector->heightField(), Qt::Key_Backspace); // cleared: the value stays
    EXPECT_EQ(selected().height, d("172.8"));
    inspector->xField()->setFocus();
    // With the focus elsewhere the field shows the number trimmed and rounded to four decimals:
    // 1.23456 reads 1.2346.
    EXPECT_EQ(inspector->yField()->text(), "1.2346");
    // The cleared field says so until a number is typed; the height stays as it was.
    EXPECT_EQ(inspector->heightField()->text(), "");
    EXPECT_FALSE(inspector->heightField()->message().isEmpty());
    EXPECT_EQ(selected().height, d("172.8"));
    // The stored width is -5 here, and the box is still 1.0 wide.
    EXPECT_EQ(view->artboard()->elementBox(selected()).width(), 1.0); // drawn at least one point wide
}

TEST_F(DesignerScreenTest, GeometryFieldsSayPointsAndShowLengthsInTheBusinessUnit)
{
    // The start rectangle of a 12-inch canvas: at 172.8, 172.8, 518.4 by 172.8 points.
    struct Case {
        std::optional<MeasurementUnit> business; // none: no settings record yet
        QStringList measures;                    // X, Y, Width, Height
    };
    // Points / 72 gives inches, and x 25.4 gives millimeters: 172.8 / 72 = 2.4 in = 60.96 mm, and
    // 518.4 / 72 = 7.2 in = 182.88 mm. The case without a record must stay first, because the
    // record inserted by the next case remains for the rest of the loop.
    const Case cases[] = {
        {std::nullopt, {"2.4 in", "2.4 in", "7.2 in", "2.4 in"}},
        {MeasurementUnit::millimeters, {"60.96 mm", "60.96 mm", "182.88 mm", "60.96 mm"}},
        {MeasurementUnit::centimeters, {"6.096 cm", "6.096 cm", "18.288 cm", "6.096 cm"}},
        {MeasurementUnit::inches, {"2.4 in", "2.4 in", "7.2 in", "2.4 in"}},
    };
    view->addElement(DesignElementKind::rectangle);
    ElementInspector* inspector = view->inspector();
    const QList<DecimalField*> lengths{inspector->xField(), inspector->yField(), inspector->widthField(),
                                       inspector->heightField()};
    BusinessSettings* settings = nullptr;
    for (const Case& c : cases) {
        if (c.business && !settings) {
            // The store takes ownership of the record; the plain pointer it returns is kept so
            // that later cases can change the same record rather than add a second one.
            settings = store->insert(std::make_unique<BusinessSettings>(
                QUuid::createUuid(), "Studio", "", std::nullopt, "", "", "", "", Decimal(), Decimal(25), Decimal(10),
                Decimal(60), Decimal(50), Decimal(12000), Decimal(6000), "QDV", *c.business, std::nullopt, false,
                std::nullopt, QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc()));
        } else if (c.business) {
            settings->setMeasurementUnitRawValue(rawValue(*c.business));
        }
        store->processPendingChanges(); // the turn's announcement reaches the open screen
        QStringList measures;
        for (DecimalField* field : lengths) {
            EXPECT_EQ(inspector->unitLabel(field)->text(), "pt");
            measures << inspector->measureLabel(field)->text();
        }
        // The case without a unit is labelled as inches in a failure message, which is also the
        // unit the screen falls back to.
        EXPECT_EQ(measures, c.measures) << rawValue(c.business.value_or(MeasurementUnit::inches)).toStdString();
    }
    EXPECT_EQ(inspector->unitLabel(inspector->rotationField())->text(), "°");
    // Rotation is an angle, so it has no length to convert and no measure label; code that walks
    // the fields must expect null here.
    EXPECT_EQ(inspector->measureLabel(inspector->rotationField()), nullptr);

    // The measure follows the typing; the stored value stays in points.
    typeInto(inspector->widthField(), "72");
    EXPECT_EQ(selected().width, Decimal(72));
    // The last case of the loop left the business unit at inches, so 72 points read as 1 in, and
    // 10 points below as 10 / 72 = 0.1389 in.
    EXPECT_EQ(inspector->measureLabel(inspector->widthField())->text(), "1 in");
    typeInto(inspector->xField(), "10");
    EXPECT_EQ(inspector->measureLabel(inspector->xField())->text(), "0.1389 in");
}

TEST_F(DesignerScreenTest, LockingFreezesTheEightGeometryAndAppearanceFields)
{
    // A text element is needed: a rectangle has no text or font field, and the loops below would
    // then dereference null.
    view->addElement(DesignElementKind::text);
    ElementInspector* inspector = view->inspector();
    const QList<QWidget*> frozen{inspector->xField(),      inspector->yField(),      inspector->widthField(),
                                 inspector->heightField(), inspector->rotationField(), inspector->textField(),
                                 inspector->fontField(),   inspector->colorField()};
    inspector->lockedToggle()->click();
    EXPECT_TRUE(selected().isLocked);
    for (QWidget* field : frozen)
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    // Name and visibility stay open on a locked layer, as does the lock toggle itself, without
    // which the layer could not be freed.
    EXPECT_TRUE(inspector->nameField()->isEnabled());
    EXPECT_TRUE(inspector->visibleToggle()->isEnabled());
    inspector->lockedToggle()->click();
    for (QWidget* field : frozen)
        EXPECT_TRUE(field->isEnabled()) << field->objectName().toStdString();
}

TEST_F(DesignerScreenTest, OnlyTextAndArtworkLayersShowTextAndFont)
{
    for (DesignElementKind kind : {DesignElementKind::rectangle, DesignElementKind::ellipse, DesignElementKind::line}) {
        view->addElement(kind);
        EXPECT_EQ(view->inspector()->textField(), nullptr);
        EXPECT_EQ(view->inspector()->fontField(), nullptr);
    }
    view->addElement(DesignElementKind::text);
    // An ASSERT, because the lines that follow use the pointer.
    ASSERT_NE(view->inspector()->textField(), nullptr);
    // Typed keys go in at the cursor, so it is moved to the end to add to the text instead of
    // putting the mark in front.
    view->inspector()->textField()->moveCursor(QTextCursor::End);
    QTest::keyClicks(view->inspector()->textField(), "!");
    EXPECT_EQ(selected().text, "Custom Text!");
    view->inspector()->fontField()->setText(QString());
    QTest::keyClicks(view->inspector()->fontField(), " Georgia ");
    EXPECT_EQ(selected().fontName, " Georgia "); // as typed
}

TEST_F(DesignerScreenTest, AnInspectorEditsOnlyTheElementHoldingTheSelectedId)
{
    view->addElement(DesignElementKind::rectangle);
    view->addElement(DesignElementKind::ellipse);
    ElementInspector* inspector = view->inspector();
    const QUuid oval = selected().id;
    // Reordering must not rebuild the inspector, or a field being edited would lose its text and
    // focus.
    view->upButton()->click(); // the oval is now first; the same inspector stays
    EXPECT_EQ(view->inspector(), inspector);
    inspector->nameField()->setText(QString());
    QTest::keyClicks(inspector->nameField(), "Badge");
    EXPECT_EQ(view->state().elements.at(0).id, oval);
    EXPECT_EQ(view->state().elements.at(0).name, "Badge");
    // An inspector that remembered a row instead of an id would have renamed the rectangle, which
    // now sits where the oval was.
    EXPECT_EQ(view->state().elements.at(1).name, "Rectangle");
}

// ---------------------------------------------------------------------------
// A refused text in the inspector

TEST_F(DesignerScreenTest, ARefusedTextKeepsItsLayerChosenUntilItIsMended)
{
    // Each replaces the inspector, or changes the layers that are placed and checked by
    // the values typed: none goes on while X holds a refused text.
    struct Case {
        // Names the case in the trace, since all seven share the same expectations.
        const char* change;
        std::function<void(DesignerView&)> act;
    };
    // visualRect is in viewport coordinates, so the click is sent to the viewport and not to the
    // list widget itself.
    const auto clickRow = [](DesignerView& v, int row, Qt::KeyboardModifiers keys = {}) {
        QListView* list = v.layerList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, list->visualRect(v.layerModel()->index(row)).center());
    };
    const Case cases[] = {
        {"another layer clicked in the list", [&](DesignerView& v) { clickRow(v, 1); }},
        {"the chosen layer ctrl-clicked, so none is chosen",
         [&](DesignerView& v) { clickRow(v, 0, Qt::ControlModifier); }},
        {"another layer chosen with the keyboard",
         [](DesignerView& v) {
             v.layerList()->setFocus();
             QTest::keyClick(v.layerList(), Qt::Key_Down);
         }},
        {"Add Text pressed", [](DesignerView& v) { v.addButton(DesignElementKind::text)->click(); }},
        {"Duplicate pressed", [](DesignerView& v) { v.duplicateButton()->click(); }},
        {"Delete pressed", [](DesignerView& v) { v.deleteButton()->click(); }},
        {"Down pressed", [](DesignerView& v) { v.downButton()->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Each case starts from a fresh view, so neither a refused text nor a changed layer
        // carries over from the case before.
        view = std::make_unique<DesignerView>(*environment);
        view->resize(1300, 900);
        view->addElement(DesignElementKind::rectangle);
        view->addElement(DesignElementKind::text);
        // Adding the text left it selected. The rectangle at row 0 is chosen instead, so that the
        // Down key, the Down button and a click on row 1 each have somewhere to go.
        view->selectElement(view->state().elements.first().id);
        ElementInspector* inspector = view->inspector();
        typeInto(inspector->xField(), "1,5");
        // A copy, not a reference, so that it still shows the old state after the action.
        const DesignerState before = view->state();

        c.act(*view);
        // Lets events posted by the action run, so that a change or a focus move that comes late
        // is seen too.
        QApplication::processEvents();
        // Must be an ASSERT: if the inspector had been replaced, the lines below would use a dead
        // pointer.
        ASSERT_EQ(view->inspector(), inspector);
        EXPECT_EQ(inspector->xField()->text(), "1,5");
        EXPECT_EQ(inspector->xField()->message(), "Use a point for decimals: 1.5");
        EXPECT_EQ(view->state().selectedElementID, before.selectedElementID);
        EXPECT_EQ(selected().x, d("172.8"));
        EXPECT_EQ(view->state().elements, before.elements);
        EXPECT_EQ(QApplication::focusWidget(), inspector->xField());
        EXPECT_EQ(view->statusMessage(), "Not changed: X");
        // The list changes its own selection on a click or key press, so it has to be brought back
        // to the rectangle. Otherwise it would highlight one layer while the inspector edits
        // another.
        const QModelIndexList shown = view->layerList()->selectionModel()->selectedIndexes();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.first().row(), 0);
        EXPECT_EQ(view->layerList()->currentIndex().row(), 0);

        // Mended, the word goes and the change goes on.
        typeInto(inspector->xField(), "1.5");
        EXPECT_EQ(selected().x, d("1.5"));
        EXPECT_EQ(view->statusMessage(), "");
        const DesignerState mended = view->state();
        c.act(*view);
        QApplication::processEvents();
        // The actions end differently: choosing another layer replaces the inspector, while Down
        // keeps it and reorders the elements, so either sign will do. The old inspector is only
        // compared by address here, since it may no longer exist.
        EXPECT_TRUE(view->inspector() != inspector || view->state().elements != mended.elements);
    }
}

// A new layer is placed at the design's size: while the size holds a refused text no
// layer is added (it would be placed at the size the field kept), and none is changed.
TEST_F(DesignerScreenTest, NoLayerIsAddedAtASizeItsFieldRefused)
{
    typeInto(view->widthField(), "10");
    // The 10 typed before is the size the field keeps; without the stop, a layer would be placed
    // for a 10-inch canvas while the field reads 10,5.
    typeInto(view->widthField(), "10,5");
    ASSERT_EQ(view->widthField()->message(), "Use a point for decimals: 10.5");
    view->addButton(DesignElementKind::rectangle)->click();
    QApplication::processEvents();
    EXPECT_TRUE(view->state().elements.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), view->widthField());
    EXPECT_EQ(view->statusMessage(), "Not changed: Width");

    typeInto(view->widthField(), "10.5");
    view->addButton(DesignElementKind::rectangle)->click();
    ASSERT_EQ(view->state().elements.size(), 1);
    // fromScaled(60, 2) is 0.60, the share of the canvas width a new rectangle takes: 10.5 x 72 =
    // 756, and 756 x 0.6 = 453.6.
    EXPECT_EQ(selected().width, view->state().designSize().viewBox().width * Decimal::fromScaled(60, 2));
    EXPECT_EQ(selected().width, d("453.6")); // 60 % of 10.5 in at 72 points
}

TEST_F(DesignerScreenTest, NumbersTheDesignCannotKeepExactlyAreRefusedAndSayWhatIsTaken)
{
    struct Case {
        const char* typed;
        const char* message; // none: taken
    };
    // The range is judged before the digits: the first text breaks both rules and gets the range
    // message. The third has 16 significant digits, one too many, while the last has 6 + 9 = 15
    // and is taken. 1000000 shows that the limit itself is allowed.
    const Case cases[] = {
        {"123456789012345678901234567890123", "Enter a number from -1,000,000 to 1,000,000"},
        {"-1000000.5", "Enter a number from -1,000,000 to 1,000,000"},
        {"0.1234567890123456", "Use at most 15 significant digits: more cannot be kept exactly"},
        {"1000000", nullptr},
        {"-999999.123456789", nullptr},
    };
    view->addElement(DesignElementKind::rectangle);
    ElementInspector* inspector = view->inspector();
    // The canvas size fields are held to the same limits as the element's five, so all seven run
    // through one table.
    const QList<DecimalField*> fields{inspector->xField(),      inspector->yField(),        inspector->widthField(),
                                      inspector->heightField(), inspector->rotationField(), view->widthField(),
                                      view->heightField()};
    for (DecimalField* field : fields) {
        for (const Case& c : cases) {
            SCOPED_TRACE(field->accessibleName().toStdString() + " " + c.typed);
            // Taken anew for each case, because accepted numbers change the design between cases.
            const DesignerState before = view->state();
            const QString svg = view->svgString();
            typeInto(field, QString::fromLatin1(c.typed));
            EXPECT_EQ(field->text(), QString::fromLatin1(c.typed));
            if (c.message) {
                EXPECT_EQ(field->message(), c.message);
                EXPECT_EQ(view->state().elements, before.elements);
                EXPECT_EQ(view->state().designSize(), before.designSize());
                // The SVG is compared as well, so a refused number cannot slip into the output by
                // a path that the state does not show.
                EXPECT_EQ(view->svgString(), svg);
            } else {
                EXPECT_EQ(field->message(), "");
                EXPECT_EQ(field->value(), d(c.typed));
            }
        }
        // Puts an ordinary number back, so the extreme value of the last case does not stay in the
        // design while the next field is tried.
        typeInto(field, "100");
    }
}

// A layer the designer places itself is held to what the inspector's fields take: on a
// canvas so large that a new layer's place would pass 1,000,000 points, or for a copy
// pushed past it, nothing is added and the status line says which measure would pass.
TEST_F(DesignerScreenTest, ALayerPlacedPastWhatTheInspectorTakesIsNotAdded)
{
    // The field itself takes 999999, but a new rectangle starts at 20 % of the canvas: 999999 x 72
    // x 0.2 is over 14 million points.
    typeInto(view->widthField(), "999999");
    view->addButton(DesignElementKind::rectangle)->click();
    EXPECT_TRUE(view->state().elements.isEmpty());
    EXPECT_EQ(view->statusMessage(), "Not changed: the layer's X would pass 1,000,000");

    // On a canvas of 13,888 inches (999,936 points) every start place is within it.
    typeInto(view->widthField(), "13888");
    typeInto(view->heightField(), "13888");
    view->addButton(DesignElementKind::rectangle)->click();
    ASSERT_EQ(view->state().elements.size(), 1);
    // 60 % of 999,936 points; its X, at 20 %, is 199,987.2, well within the limit.
    EXPECT_EQ(selected().width, d("599961.6"));
    EXPECT_EQ(view->statusMessage(), "") << "the word of the stop goes once a change goes on";

    // A copy 18 points on from a layer at the edge would pass it.
    typeInto(view->inspector()->xField(), "999990");
    // 999990 + 18 = 1000008, just past the limit, so the copy is refused and the original stays as
    // the single layer.
    view->duplicateButton()->click();
    EXPECT_EQ(view->state().elements.size(), 1);
    EXPECT_EQ(view->statusMessage(), "Not changed: the layer's X would pass 1,000,000");
    typeInto(view->inspector()->xField(), "999982");
    view->duplicateButton()->click();
    EXPECT_EQ(view->state().elements.size(), 2);
    // 999982 + 18 lands exactly on 1,000,000, which is still allowed.
    EXPECT_EQ(selected().x, d("1000000"));
}

TEST_F(DesignerScreenTest, TheMeasuresBesideTheFieldsAreInTheLocalesForm)
{
    // Declared before the locale is changed, so that the former one comes back when the test ends,
    // even if an expectation fails.
    const LocaleSwitch restore;
    LocaleSwitch::set("de_DE");
    // Rebuilt because the view from SetUp was made under the former locale.
    view = std::make_unique<DesignerView>(*environment);
    view->resize(1300, 900);
    view->addElement(DesignElementKind::rectangle);
    ElementInspector* inspector = view->inspector();
    EXPECT_EQ(inspector->measureLabel(inspector->xField())->text(), "2,4 in");
    typeInto(inspector->xField(), "1,5");
    // The comma that other tests see refused is the decimal sign here. The state holds the same
    // 1.5 either way, so the locale affects reading and showing, not what is stored.
    EXPECT_EQ(selected().x, d("1.5"));
    EXPECT_EQ(inspector->measureLabel(inspector->xField())->text(), "0,0208 in");
    // The spoken description repeats the number and its measure in the locale's form: 1.5 / 72 =
    // 0.0208.
    EXPECT_EQ(inspector->xField()->accessibleDescription(), "1,5 points, 0,0208 in");
    typeInto(inspector->widthField(), "1000000");
    // 1000000 / 72 = 13888.8889, written with a decimal comma but without a separator between the
    // thousands.
    EXPECT_EQ(inspector->measureLabel(inspector->widthField())->text(), "13888,8889 in");
}
