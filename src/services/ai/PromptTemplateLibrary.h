#pragma once

// The owner's prompt library over the store: the saved templates in name order,
// their copyable text, and saving a starter as a new template.

#include "core/StudioClock.h"
#include "services/ai/PromptTemplateSeed.h"

#include <QList>
#include <QString>

class AIPromptTemplate;
class StoreContext;

namespace PromptTemplateLibrary {

// Every saved template, archived ones included, by name in plain code-point order
// (letter case counts); equal names keep the store's order.
QList<AIPromptTemplate*> templatesByName(const StoreContext& store);

// A saved template as one copyable prompt, in the starters' layout. Its category,
// mode, flags and dates are not part of it.
QString templateText(const AIPromptTemplate& promptTemplate);

// Whether one of `templates` (archived ones count) bears exactly this name: letter
// case and blanks count.
bool hasTemplateNamed(const QList<AIPromptTemplate*>& templates, const QString& name);

// Inserts a new template copied from the starter, not archived, with a fresh id and
// both dates read from the clock one after the other. Nothing is saved here: the
// store's autosave writes it.
AIPromptTemplate* insertStarter(StoreContext& store, const PromptTemplateSeed& starter, const StudioClock& clock);

} // namespace PromptTemplateLibrary
