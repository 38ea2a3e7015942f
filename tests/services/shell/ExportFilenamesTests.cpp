// Suggested file and folder names fitted to the file system: cut between whole
// characters to 100 characters and 200 bytes, never holding a separator, NUL or "..",
// and the default name when nothing usable is left; the same rule for the designer's
// exports, the hand-off folder, the AI builder's SVG and the templates screen's SVG.

#include "models/DesignTemplate.h"
#include "services/ai/AIProjectBuilderState.h"
#include "services/ai/PastePromptBuild.h"
#include "services/design/DesignerActions.h"
#include "services/handoff/CricutHandoffPackageService.h"
#include "services/shell/ExportFilenames.h"
#include "services/templates/TemplateListing.h"

#include <gtest/gtest.h>

namespace {

QString repeated(const QString& piece, int count)
{
    return piece.repeated(count);
}

QString u(const char32_t* text)
{
    return QString::fromUcs4(text);
}

} // namespace

TEST(FittedFilenameBase, CutsBetweenWholeCharactersAndKeepsSeparatorsOut)
{
    const QString a99 = repeated("a", 99);
    const std::pair<QString, QString> cases[] = {
        {"Welcome-Sign", "Welcome-Sign"},
        {repeated("a", 300), repeated("a", 100)},
        {a99 + "-bc", a99},                                        // no hyphen left at the cut
        {a99 + u(U"e\u0301x"), a99 + u(U"e\u0301")},               // a letter keeps its accent
        {repeated(u(U"\U0001F600"), 60), repeated(u(U"\U0001F600"), 50)}, // 200 bytes, no half pair
        {repeated(u(U"\u5B57"), 300), repeated(u(U"\u5B57"), 66)},  // three bytes each
        {"a/b", "a-b"},
        {"a\\b", "a-b"},
        {QString::fromLatin1("a\0b", 3), "a-b"},
        {"..", "Fallback"},
        {"...", "Fallback"},
        {"a..b", "a.b"},
        {"Sign.", "Sign"}, // would meet the extension's dot
        {"", "Fallback"},
        {" - . -", "Fallback"},
        {u(U"\U0001F389\U0001F389"), u(U"\U0001F389\U0001F389")}, // a usable name where emoji are kept
    };
    for (const auto& [base, expected] : cases) {
        const QString fitted = fittedFilenameBase(base, "Fallback");
        EXPECT_EQ(fitted, expected) << base.left(20).toStdString();
        EXPECT_LE(fitted.toUtf8().size(), filenameBaseByteLimit);
        EXPECT_EQ(QString::fromUtf8(fitted.toUtf8()), fitted) << "no broken UTF-8 sequence";
    }
}

TEST(SuggestedNames, EveryBuilderPassesTheOneRule)
{
    struct Case {
        QString title;
        QString designer;  // the designer's SVG export (its proofs share the base)
        QString handoff;   // the hand-off folder
        QString builder;   // the AI project builder's SVG export
        QString templates; // the templates screen's SVG export
    };
    const QString a100 = repeated("a", 100);
    const QString party = u(U"\U0001F389\U0001F389");
    const Case cases[] = {
        {repeated("a", 300), a100 + ".svg", a100 + "-Cricut-Handoff", a100 + ".svg", a100 + ".svg"},
        {party, "Thistlemarch-Pro-Design.svg", "Cricut-Project-Cricut-Handoff", party + ".svg", party + ".svg"},
        {"a/b", "a-b.svg", "a-b-Cricut-Handoff", "a-b.svg", "a-b.svg"},
        {"..", "Thistlemarch-Pro-Design.svg", "Cricut-Project-Cricut-Handoff", "cricut-project.svg",
         "design-template.svg"},
        {QString::fromLatin1("a\0b", 3), "a-b.svg", "a-b-Cricut-Handoff", "a-b.svg", "a-b.svg"},
        {"?!", "Thistlemarch-Pro-Design.svg", "Cricut-Project-Cricut-Handoff", "?!.svg", "?!.svg"},
    };
    for (const Case& c : cases) {
        const std::string label = c.title.left(12).toStdString();
        EXPECT_EQ(DesignerActions::exportFilename(c.title, DesignerExportKind::svg), c.designer) << label;
        EXPECT_EQ(DesignerActions::exportFilename(c.title, DesignerExportKind::jpeg).chopped(4),
                  c.designer.chopped(4))
            << label;
        EXPECT_EQ(CricutHandoffPackageService::package(c.title, "<svg/>", DesignSize{1, 1, MeasurementUnit::inches},
                                                       {}, "")
                      .folderName,
                  c.handoff)
            << label;
        PastePromptBuildResult build;
        build.title = c.title;
        EXPECT_EQ(AIProjectBuilderState::svgFilename(build), c.builder) << label;
        const DesignTemplate saved(QUuid::createUuid(), c.title, TemplateCategory::custom, {}, false, false, 1, 1,
                                   MeasurementUnit::inches, {}, QDateTime(), QDateTime());
        EXPECT_EQ(TemplateListing::exportFilename(saved), c.templates) << label;
    }
}
