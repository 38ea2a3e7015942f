#pragma once

// The AI project builder's workspace: the form, the choices, and what the owner made
// of them (questions, concept seeds, the prompt, the local build), with the actions
// that turn one into the other. It lives only as long as the screen that shows it;
// it writes to the store only when the owner saves an idea or a build as a template.

#include "core/EnumSupport.h"
#include "core/StudioClock.h"
#include "core/UuidSource.h"
#include "models/AIProjectInput.h"
#include "services/ai/PastePromptBuild.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class AIProjectIdea;
class Customer;
class DesignTemplate;
class Product;
class StoreContext;

// The five outputs of a local build the built-project panel switches among; the raw
// text is the segment's title.
enum class PastePromptBuildOutputTab { projectPlan, layers, svg, tiledPanels, assemblyGuide };

template <>
struct EnumCases<PastePromptBuildOutputTab> {
    static constexpr std::array<std::pair<PastePromptBuildOutputTab, const char*>, 5> table{{
        {PastePromptBuildOutputTab::projectPlan, "Project Plan"},
        {PastePromptBuildOutputTab::layers, "Cricut Layers"},
        {PastePromptBuildOutputTab::svg, "SVG Export"},
        {PastePromptBuildOutputTab::tiledPanels, "Tiled Panels"},
        {PastePromptBuildOutputTab::assemblyGuide, "Assembly Guide"},
    }};
};

// The build's text a tab shows, copies and prints (the layers tab: the layer plan).
QString buildOutputText(const PastePromptBuildResult& build, PastePromptBuildOutputTab tab);

// What the output column shows while a build exists: the built project or the prompt
// workspace, each one click from the other. Without a build it shows the workspace.
enum class BuilderOutputView { builtProject, promptWorkspace };

template <>
struct EnumCases<BuilderOutputView> {
    static constexpr std::array<std::pair<BuilderOutputView, const char*>, 2> table{{
        {BuilderOutputView::builtProject, "Built Project"},
        {BuilderOutputView::promptWorkspace, "Prompt Workspace"},
    }};
};

struct AIProjectBuilderState {
    // The form, as typed.
    QString ideaTitle;
    QString ideaText;
    QString productContext;
    QString customerContext;
    QString occasion;
    QString audience;
    QString exactWording;
    QString dimensions;
    QString materials;
    QString colors;
    QString style;
    QString budget;
    QString deadline;
    QString notes;
    AIPromptMode promptMode = AIPromptMode::cricutProjectPlan;
    AIPromptDetailLevel detailLevel = AIPromptDetailLevel::balanced;
    AICreativityLevel creativity = AICreativityLevel::balanced;
    AIProductionPriority productionPriority = AIProductionPriority::easiestToMake;
    AIOutputType outputType = AIOutputType::structuredPlan;

    // What the actions made.
    QStringList clarifyingQuestions;
    QList<AIConceptRecommendation> conceptSeeds;
    QString promptPreview;
    QString pastedPrompt;
    std::optional<PastePromptBuildResult> buildResult;
    PastePromptBuildOutputTab selectedBuildTab = PastePromptBuildOutputTab::projectPlan;
    // A new build shows itself; a new prompt shows the workspace.
    BuilderOutputView outputView = BuilderOutputView::builtProject;
    // The status line; every action sets or clears it.
    QString saveMessage;

    // Where new concept seeds, ideas and templates take their ids and dates.
    UuidSource newId = newUuid;
    StudioClock now = systemNow;

    // The thirteen form fields as typed (the working title is not among them).
    AIProjectInput builtInput() const;
    // The pasted prompt trimmed, or when that is empty the trimmed description.
    QString activePromptText() const;
    bool canBuildProject() const { return !activePromptText().isEmpty(); }
    // A build, a working title or a description gives the idea its title.
    bool canSaveIdea() const
    {
        return buildResult.has_value() || !BuilderText::isBlank(ideaTitle) || !BuilderText::isBlank(ideaText);
    }
    // Why Save Idea cannot run yet; empty when it can.
    QString saveIdeaMissing() const;
    // The output column shows the build (there is one and it was not switched away).
    bool showsBuiltProject() const { return buildResult && outputView == BuilderOutputView::builtProject; }

    // Questions and seeds for the privacy-filtered form, with a readiness message.
    void analyzeDetails();
    // The same, and the filtered form's prompt with the form's choices, shown in the
    // workspace (a build stays one click away); clears the message.
    void buildPrompt();
    // The local build of the active prompt text, its master design prompt and seeds.
    // The pasted text is not filtered: it is the owner's own production prompt. A size
    // the local build refuses leaves the build, prompt, questions and seeds as they were
    // and shows why.
    void buildPastedProject();
    // Inserts a new idea of the current work (building the prompt first when there is
    // neither a prompt nor a build); none when no title can be found. Its title is the
    // working title, else the build's whole title, else the description's first 56
    // characters.
    AIProjectIdea* saveIdea(StoreContext& store);

    // The product's name, category and retail price as the product context, and its
    // description as the materials when those are still exactly empty.
    void pickProduct(const Product& product);
    // The customer's type, never the name.
    void pickCustomer(const Customer& customer);

    // Replaces the pasted text with the clipboard's plain text; none: nothing happens.
    void pastePrompt(const std::optional<QString>& clipboardText);
    // Empties the paste editor, drops the build and the message.
    void clearPastedPrompt();

    // The shown output of the build; empty without a build.
    QString currentBuildOutputText() const;
    // Inserts a favourite design template of the build; none without a build.
    DesignTemplate* saveBuiltTemplate(StoreContext& store);

    // "/", ":" and spaces become "-"; nothing else changes.
    static QString safeFilename(const QString& title);
    // The SVG's suggested file name: the safe title fitted to the file system
    // (fittedFilenameBase; "cricut-project" when nothing usable is left) and ".svg".
    static QString svgFilename(const PastePromptBuildResult& build);
    // "24 x 18 inches".
    static QString dimensionsText(const PastePromptBuildResult& build);
    // The layers' materials, and their colour names, joined with ", ".
    static QString layerMaterials(const PastePromptBuildResult& build);
    static QString layerColors(const PastePromptBuildResult& build);
};
