// Suggested file and folder names fitted to the file system: cut between whole
// characters to 100 characters and 200 bytes, never holding a separator, NUL or "..",
// and the default name when nothing usable is left; the same rule for the designer's
// exports, the hand-off folder, the AI builder's SVG, the templates screen's SVG and
// the proof and production-sheet texts.

#include "models/CompletionModels.h"
#include "models/DesignTemplate.h"
#include "models/Order.h"
#include "services/ai/AIProjectBuilderState.h"
#include "services/ai/PastePromptBuild.h"
#include "services/design/DesignerActions.h"
#include "services/handoff/CricutHandoffPackageService.h"
#include "services/proofs/ProofWorkflow.h"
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

TEST(SuggestedNames, ProofAndProductionSheetNamesFitAndKeepTheirEnds)
{
    struct Case {
        QString orderNumber;
        QString proofBase;      // before "-Rev-2.txt"
        QString productionBase; // before ".txt"
    };
    const QString e = u(U"\u00E9");
    const QString emoji = u(U"\U0001F600");
    const Case cases[] = {
        {"QDV-20250131-001", "Proof-QDV-20250131-001", "Production-QDV-20250131-001"},
        {QString::fromLatin1("A\0B", 3), "Proof-A-B", "Production-A-B"},
        {"A/B:C D", "Proof-A-B-C-D", "Production-A-B-C-D"},
        {"..", "Proof-", "Production-"}, // no ".." and no dot before the extension
        // Cut at 100 characters, or at 200 bytes between whole characters.
        {repeated("a", 300), "Proof-" + repeated("a", 94), "Production-" + repeated("a", 89)},
        {repeated(e, 300), "Proof-" + repeated(e, 94), "Production-" + repeated(e, 89)},
        {repeated(u(U"e\u0301"), 300), "Proof-" + repeated(u(U"e\u0301"), 64),
         "Production-" + repeated(u(U"e\u0301"), 63)},
        {repeated(emoji, 300), "Proof-" + repeated(emoji, 48), "Production-" + repeated(emoji, 47)},
    };
    for (const Case& c : cases) {
        ProofRecord proof;
        proof.setOrderNumber(c.orderNumber);
        proof.setRevisionNumber(2);
        CustomerOrder order;
        order.setOrderNumber(c.orderNumber);
        const QString proofName = ProofExports::proofFilename(proof);
        const QString productionName = ProofExports::productionSheetFilename(order);
        const std::string label = c.orderNumber.left(12).toStdString();
        EXPECT_EQ(proofName, c.proofBase + "-Rev-2.txt") << label;
        EXPECT_EQ(productionName, c.productionBase + ".txt") << label;
        for (const QString& name : {proofName, productionName}) {
            EXPECT_LE(name.toUtf8().size(), 255) << label;
            EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name) << "no broken UTF-8 sequence: " << label;
            EXPECT_FALSE(name.contains(u'\0') || name.contains(u'/')) << label;
        }
    }
}
