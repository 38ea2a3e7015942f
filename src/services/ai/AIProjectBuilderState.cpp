/*
 * Turns what the owner types or pastes into questions, concept seeds, a prompt or a local build,
 * and saves the outcome to the store. Two paths fill the same members: the form goes through the
 * privacy filter into analyzeDetails and buildPrompt, while buildPastedProject runs the local
 * builder and derives a prompt from the build. The save methods work from what those paths left: a
 * build's size, materials and colors replace the form's in a saved idea, and a template needs a
 * build first.
 */
#include "services/ai/AIProjectBuilderState.h"

#include "core/CharacterCount.h"
#include "models/AIProjectIdea.h"
#include "models/Customer.h"
#include "models/DesignTemplate.h"
#include "models/Product.h"
#include "services/ai/AIPrivacyService.h"
#include "services/ai/PastePromptProjectBuilderService.h"
#include "services/ai/ProjectRecommendationService.h"
#include "services/ai/PromptBuilderService.h"
#include "services/shell/ExportFilenames.h"
#include "store/StoreContext.h"

#include <memory>

namespace {

// Nothing the owner typed about a customer leaves the screen: the filter keeps no
// name, contact, address or note, and the screen offers no way to share them.
const AIPrivacyPreferences shareNothing{};

// The longest title a saved idea takes from the description.
constexpr int ideaTitleCharacters = 56;

// Goes into a saved idea in place of the form's customer context, which is not copied there.
const char* const savedIdeaCustomerContext = "Redacted before AI send";
const char* const proofWordingReminder =
    "Please confirm spelling, dimensions, colors, and layout before production begins.";

// The field is a pointer to a member of the layer, so one loop serves materials and colors. Layer
// order and repeats are kept: two vinyl layers give "vinyl, vinyl", and no layers give an empty
// string.
template <typename Field>
QString joinedLayerField(const PastePromptBuildResult& build, Field field)
{
    QStringList values;
    values.reserve(build.layers.size());
    for (const PastePromptBuildLayer& layer : build.layers)
        values.append(layer.*field);
    return values.join(QStringLiteral(", "));
}

} // namespace

QString buildOutputText(const PastePromptBuildResult& build, PastePromptBuildOutputTab tab)
{
    switch (tab) {
    case PastePromptBuildOutputTab::projectPlan:
        return build.projectPlan;
    case PastePromptBuildOutputTab::layers:
        return build.layerPlan;
    case PastePromptBuildOutputTab::svg:
        return build.svgString;
    case PastePromptBuildOutputTab::tiledPanels:
        return build.tiledPanelGuide;
    case PastePromptBuildOutputTab::assemblyGuide:
        return build.assemblyGuide;
    }
    return QString();
}

AIProjectInput AIProjectBuilderState::builtInput() const
{
    // Filled by position, so the order must follow the declaration of AIProjectInput: two swapped
    // strings would still compile and land in the wrong fields.
    return AIProjectInput{ideaText, productContext, customerContext, occasion, audience, exactWording,
                          dimensions, materials, colors,          style,    budget,   deadline,
                          notes};
}

QString AIProjectBuilderState::activePromptText() const
{
    const QString pasted = BuilderText::trimmed(pastedPrompt);
    return pasted.isEmpty() ? BuilderText::trimmed(ideaText) : pasted;
}

void AIProjectBuilderState::analyzeDetails()
{
    const AIProjectInput filtered = AIPrivacyService::sanitizedInput(builtInput(), shareNothing);
    clarifyingQuestions = ProjectRecommendationService::clarifyingQuestions(filtered);
    conceptSeeds = ProjectRecommendationService::conceptSeeds(filtered, newId);
    saveMessage = clarifyingQuestions.isEmpty()
        ? QStringLiteral("Prompt inputs look ready.")
        : QStringLiteral("Review the open questions before sending a final AI request.");
}

void AIProjectBuilderState::buildPrompt()
{
    const AIProjectInput filtered = AIPrivacyService::sanitizedInput(builtInput(), shareNothing);
    // Worked out again from the same filtered input as the prompt, so questions and seeds match it
    // even when the form was edited after the last analyzeDetails.
    clarifyingQuestions = ProjectRecommendationService::clarifyingQuestions(filtered);
    conceptSeeds = ProjectRecommendationService::conceptSeeds(filtered, newId);
    promptPreview = PromptBuilderService::buildPrompt(filtered, promptMode, detailLevel, creativity,
                                                      productionPriority, outputType);
    // The owner asked for the prompt: it shows, even over a build.
    outputView = BuilderOutputView::promptWorkspace;
    saveMessage.clear();
}

void AIProjectBuilderState::buildPastedProject()
{
    const QString prompt = activePromptText();
    if (prompt.isEmpty())
        return;
    // Built into a local first: the builder may throw, and buildResult is replaced only once it
    // has returned.
    PastePromptBuildResult build;
    try {
        build = PastePromptProjectBuilderService().build(prompt);
    } catch (const PastePromptBuildError& error) {
        // The earlier build, prompt, questions and seeds stay: the owner corrects the
        // size and builds again.
        saveMessage = error.errorDescription();
        return;
    }

    // Describes the build, not the form: its title stands in as the product type, and size,
    // materials and colors are read from it. Occasion, audience, budget and deadline stay empty.
    AIProjectInput promptInput;
    promptInput.idea = prompt;
    promptInput.productType = build.title;
    promptInput.dimensions = dimensionsText(build);
    promptInput.materials = layerMaterials(build);
    promptInput.colors = layerColors(build);
    promptInput.style = QStringLiteral("Clean Cricut cut-template project");

    AIProjectInput seedInput;
    seedInput.idea = promptInput.idea;
    seedInput.productType = promptInput.productType;
    seedInput.dimensions = promptInput.dimensions;
    seedInput.materials = promptInput.materials;

    promptPreview = PromptBuilderService::buildPrompt(promptInput, AIPromptMode::masterDesignPrompt,
                                                      AIPromptDetailLevel::exhaustive, AICreativityLevel::precise,
                                                      AIProductionPriority::easiestToMake,
                                                      AIOutputType::editablePrompt);
    // saveIdea reads an empty list as promptReady, so a build saved right after this is not marked
    // needsDetails.
    clarifyingQuestions.clear();
    conceptSeeds = ProjectRecommendationService::conceptSeeds(seedInput, newId);
    saveMessage = QStringLiteral("Built ") + build.title + QStringLiteral(" locally. No AI request was sent.");
    // Moved only now: the lines above still read build, whose title is unspecified after the move.
    buildResult = std::move(build);
    selectedBuildTab = PastePromptBuildOutputTab::projectPlan;
    outputView = BuilderOutputView::builtProject;
}

QString AIProjectBuilderState::saveIdeaMissing() const
{
    return canSaveIdea() ? QString()
                         : QStringLiteral("Type a working title or describe the project, or build a project, "
                                          "to save an idea.");
}

AIProjectIdea* AIProjectBuilderState::saveIdea(StoreContext& store)
{
    // buildPrompt also sets the questions and seeds saved below and switches the view to the
    // prompt. A prompt or build that is already there is saved as it stands, even if the form has
    // been edited since.
    if (promptPreview.isEmpty() && !buildResult)
        buildPrompt();

    // A build's title is already cut to whole words; cutting it again would split one.
    const QString typedTitle = BuilderText::trimmed(ideaTitle);
    const QString title = !typedTitle.isEmpty() ? typedTitle
        : buildResult                           ? buildResult->title
                                                : leadingCharacters(BuilderText::trimmed(ideaText), ideaTitleCharacters);
    if (title.isEmpty())
        return nullptr;

    const AIProjectInput input = builtInput();
    const QString description = BuilderText::isBlank(pastedPrompt) ? input.idea : pastedPrompt;
    const bool built = buildResult.has_value();
    // Read here and not in the argument list below: C++ leaves the order of evaluating arguments
    // open, so modifiedAt could otherwise be read before createdAt.
    const QDateTime createdAt = now();
    const QDateTime modifiedAt = now();
    // A build supplies product, size, materials, colors and the plan; occasion, style, budget and
    // deadline come from the form either way. The budget fills two arguments.
    AIProjectIdea* idea = store.insert(std::make_unique<AIProjectIdea>(
        newId(), title, description, QString::fromLatin1(savedIdeaCustomerContext),
        built ? buildResult->title : input.productType, input.occasion,
        built ? dimensionsText(*buildResult) : input.dimensions,
        built ? layerMaterials(*buildResult) : input.materials, built ? layerColors(*buildResult) : input.colors,
        input.style, input.budget, input.deadline,
        clarifyingQuestions.isEmpty() ? AIProjectStatus::promptReady : AIProjectStatus::needsDetails, conceptSeeds,
        std::nullopt, built ? buildResult->projectPlan : promptPreview, QString(),
        QString::fromLatin1(proofWordingReminder), input.budget, QStringList{QStringLiteral("ai"), QStringLiteral("project")},
        std::nullopt, createdAt, modifiedAt));
    saveMessage = QStringLiteral("Saved to Ideas.");
    return idea;
}

void AIProjectBuilderState::pickProduct(const Product& product)
{
    productContext = product.name() + QStringLiteral(" - ") + rawValue(product.category())
        + QStringLiteral(", retail ") + product.suggestedRetailPrice().currencyString();
    // Only an empty field is filled, so materials already typed survive picking a product.
    if (materials.isEmpty())
        materials = product.productDescription();
}

// Only the type of customer enters the form, not the name, and it replaces whatever context was
// there.
void AIProjectBuilderState::pickCustomer(const Customer& customer)
{
    customerContext = rawValue(customer.customerType()) + QStringLiteral(" customer");
}

// No clipboard text changes nothing; a text that is present but empty empties the prompt and still
// reports a paste. An earlier build stays until the next build or clearPastedPrompt.
void AIProjectBuilderState::pastePrompt(const std::optional<QString>& clipboardText)
{
    if (!clipboardText)
        return;
    pastedPrompt = *clipboardText;
    saveMessage = QStringLiteral("Prompt pasted.");
}

// The prompt preview, questions, seeds and view stay. With buildResult gone, saveIdea takes the
// form's values again and saveBuiltTemplate returns null.
void AIProjectBuilderState::clearPastedPrompt()
{
    pastedPrompt.clear();
    buildResult.reset();
    saveMessage.clear();
}

QString AIProjectBuilderState::currentBuildOutputText() const
{
    return buildResult ? buildOutputText(*buildResult, selectedBuildTab) : QString();
}

// Copies from the build and leaves it in place, so each call hands the store another template.
DesignTemplate* AIProjectBuilderState::saveBuiltTemplate(StoreContext& store)
{
    if (!buildResult)
        return nullptr;
    const QDateTime createdAt = now();
    const QDateTime updatedAt = now();
    DesignTemplate* saved = store.insert(std::make_unique<DesignTemplate>(
        newId(), buildResult->title, TemplateCategory::businessWindowSigns,
        QStringList{QStringLiteral("paste-build"), QStringLiteral("cricut"), QStringLiteral("svg")}, true, false,
        buildResult->finishedWidthInches, buildResult->finishedHeightInches, MeasurementUnit::inches,
        buildResult->designElements, createdAt, updatedAt));
    saveMessage = QStringLiteral("Saved ") + buildResult->title + QStringLiteral(" to Templates.");
    return saved;
}

QString AIProjectBuilderState::safeFilename(const QString& title)
{
    return hyphenatedFilename(title);
}

QString AIProjectBuilderState::svgFilename(const PastePromptBuildResult& build)
{
    return fittedFilenameBase(safeFilename(build.title), QStringLiteral("cricut-project")) + QStringLiteral(".svg");
}

// Serves both the derived prompt and the saved idea, so they state the size alike: "24" and "12"
// give "24 x 12 inches".
QString AIProjectBuilderState::dimensionsText(const PastePromptBuildResult& build)
{
    return build.finishedWidthInches.svgNumber() + QStringLiteral(" x ") + build.finishedHeightInches.svgNumber()
        + QStringLiteral(" inches");
}

QString AIProjectBuilderState::layerMaterials(const PastePromptBuildResult& build)
{
    return joinedLayerField(build, &PastePromptBuildLayer::material);
}

QString AIProjectBuilderState::layerColors(const PastePromptBuildResult& build)
{
    return joinedLayerField(build, &PastePromptBuildLayer::colorName);
}
