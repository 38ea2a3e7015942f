/*
 * Connects the starters with the saved AIPromptTemplate records; the records are handled through
 * plain pointers, and a new one is handed to the store, which takes ownership.
 */
#include "services/ai/PromptTemplateLibrary.h"

#include "core/TextComparison.h"
#include "models/AIPromptTemplate.h"
#include "store/StoreContext.h"

#include <QUuid>

#include <algorithm>
#include <memory>

namespace PromptTemplateLibrary {

QList<AIPromptTemplate*> templatesByName(const StoreContext& store)
{
    QList<AIPromptTemplate*> templates = store.fetch<AIPromptTemplate>();
    // The stable sort is what keeps equal names in fetch order. The comparison must stay "< 0",
    // since "<= 0" would not be a valid ordering.
    std::stable_sort(templates.begin(), templates.end(), [](const AIPromptTemplate* a, const AIPromptTemplate* b) {
        return compareByCodePoints(a->name(), b->name()) < 0;
    });
    return templates;
}

QString templateText(const AIPromptTemplate& promptTemplate)
{
    return promptTemplateText(promptTemplate.name(), promptTemplate.purpose(), promptTemplate.requiredInputs(),
                              promptTemplate.optionalInputs(), promptTemplate.baseInstructions(),
                              promptTemplate.outputRequirements());
}

// insertStarter does not call this, so a caller that wants no second copy has to check first.
bool hasTemplateNamed(const QList<AIPromptTemplate*>& templates, const QString& name)
{
    return std::any_of(templates.begin(), templates.end(),
                       [&name](const AIPromptTemplate* promptTemplate) { return promptTemplate->name() == name; });
}

AIPromptTemplate* insertStarter(StoreContext& store, const PromptTemplateSeed& starter, const StudioClock& clock)
{
    // Two statements fix the order of the readings; as constructor arguments they could be
    // evaluated in either order, and modified might come before created.
    const QDateTime created = clock();
    const QDateTime modified = clock();
    return store.insert(std::make_unique<AIPromptTemplate>(
        QUuid::createUuid(), starter.name, starter.category, starter.purpose, starter.baseInstructions,
        starter.outputRequirements, starter.requiredInputs, starter.optionalInputs, starter.mode, starter.isFavorite,
        false, created, modified));
}

} // namespace PromptTemplateLibrary
