// Texts the owner sees, or finds in files the studio writes, say what is true on this
// Linux desktop: no other platform's computer, keyring, settings store, object store
// or build tools, and no development labels.

#include "models/AIConfiguration.h"
#include "services/design/DesignExportService.h"
#include "services/handoff/CricutHandoffPackageService.h"
#include "services/proofs/ProofProductionService.h"
#include "ui/AppSection.h"
#include "ui/RootView.h"
#include "ui/StudioEnvironment.h"
#include "ui/screens/settings/SettingsView.h"

#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

// The pattern is compiled on the first call and then shared. It is case-sensitive and matches
// whole words only: "Mac" is found in "on your Mac", but not in "Machine" or "Macro". The
// backslashes are doubled because this is an ordinary string literal.
const QRegularExpression& otherPlatformWords()
{
    static const QRegularExpression words(QStringLiteral(
        "\\b(Mac|macOS|OS X|Keychain|UserDefaults|SwiftData|SwiftUI|AppKit|Xcode|XCTest|My Mac|the Finder|iCloud|"
        "Apple credentials|Phase \\d Architecture|phase-\\d)\\b"));
    return words;
}

// Every text a screen shows: labels, buttons, fields' texts and prompts, pickers'
// options, tooltips and the names read out to assistive technology.
QStringList shownTexts(const QWidget* screen)
{
    QStringList texts;
    // The search goes through all descendants, hidden ones included, but not the screen widget
    // itself, so a tooltip set directly on the screen is not collected. The screen must not be
    // null.
    for (const QWidget* widget : screen->findChildren<QWidget*>()) {
        texts << widget->toolTip() << widget->accessibleName() << widget->accessibleDescription();
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
        else if (const auto* field = qobject_cast<const QLineEdit*>(widget))
            texts << field->text() << field->placeholderText();
        else if (const auto* picker = qobject_cast<const QComboBox*>(widget)) {
            for (int i = 0; i < picker->count(); ++i)
                texts << picker->itemText(i);
        } else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
            // A view may have no model yet. Only top-level rows are read, and at most 200 of them:
            // a list of 500 contributes rows 0 to 199, which keeps long lists from slowing the
            // test.
            if (const QAbstractItemModel* model = view->model()) {
                for (int row = 0; row < std::min(model->rowCount(), 200); ++row) {
                    for (int column = 0; column < model->columnCount(); ++column) {
                        texts << model->index(row, column).data(Qt::DisplayRole).toString()
                              << model->index(row, column).data(Qt::ToolTipRole).toString();
                    }
                }
            }
        }
    }
    return texts;
}

// A hit does not end the loop, so one run reports every offending text, each with the word that
// matched and the place given in `where`.
void expectNoOtherPlatform(const QStringList& texts, const std::string& where)
{
    for (const QString& text : texts) {
        const QRegularExpressionMatch match = otherPlatformWords().match(text);
        EXPECT_FALSE(match.hasMatch()) << where << ": \"" << match.captured().toStdString() << "\" in \""
                                       << text.toStdString() << "\"";
    }
}

class DesktopWordsTest : public StoreFixture {
protected:
    TestPlatform platform;
};

} // namespace

TEST_F(DesktopWordsTest, NoSectionNamesAnotherPlatform)
{
    // Declared before the root view, which is built on it, so that it is destroyed after the view.
    StudioEnvironment environment{*store, platform};
    RootView root(environment);
    // Every screen itself, not the stand-in a busy machine may show while orders are sorted.
    root.setPreparationMilliseconds(60'000);
    root.resize(1280, 800);
    // Settings is opened ahead of the loop because createDefaults() is called on the screen
    // itself; the cast gives null if another screen is current, and the assertion stops the test
    // before that is used.
    root.selectSection(AppSection::settings);
    auto* settings = qobject_cast<SettingsView*>(root.currentScreen());
    ASSERT_NE(settings, nullptr);
    settings->createDefaults(); // the settings and AI panels with every text they show
    // The records are added before the loop, so the store already holds a customer and a product
    // when the sections are visited.
    addCustomer("Ava");
    addProduct("Mug");

    for (AppSection section : allCases<AppSection>()) {
        root.selectSection(section);
        // Events queued by the selection are handled first, so that texts set by them are on the
        // screen when it is read.
        QCoreApplication::processEvents();
        expectNoOtherPlatform(shownTexts(root.currentScreen()), rawValue(section).toStdString());
    }
}

TEST_F(DesktopWordsTest, NoWrittenFileNamesAnotherPlatform)
{
    // Nothing is read back from disk here: the texts come straight from the checklist and from the
    // package the service returns.
    QStringList written;
    for (const ProductionChecklistItem& item : ReleaseReadinessService::checklist())
        written << item.title << item.detail;

    const DesignSize size{Decimal(12), Decimal(8), MeasurementUnit::inches};
    // The same canvas supplies both the SVG and the layer list, and the same size goes to canvas
    // and package, so the package describes one consistent design with a single text element.
    const SVGCanvas canvas = DesignExportService::canvas(
        size, {DesignElementDTO{QUuid::createUuid(), DesignElementKind::text, QStringLiteral("Title"), Decimal(36),
                                Decimal(72), Decimal(400), Decimal(60), Decimal(0), false, false,
                                QStringLiteral("Welcome"), QStringLiteral("Georgia"), QStringLiteral("#222222")}});
    const CricutHandoffPackage package = CricutHandoffPackageService::package(
        QStringLiteral("Welcome Sign"), SVGDocumentBuilder::buildSVG(canvas), size,
        CricutHandoffPackageService::visibleLayers(canvas), QStringLiteral("Matte black vinyl"));
    written << package.uploadInstructions << package.warnings;
    // Instructions and warnings are fields of the package apart from its files, so the contents of
    // each file are added separately.
    for (const CricutHandoffFile& file : package.files)
        written << file.contents;

    expectNoOtherPlatform(written, "written files");
}
