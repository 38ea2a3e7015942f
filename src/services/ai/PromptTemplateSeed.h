#pragma once

// The five prompt templates that ship with the studio. They are constants of the
// program: shown and copied as they are, and saved as records only when the owner
// asks.

#include "models/AIPromptMode.h"
#include "models/AIPromptTemplate.h"

#include <QString>
#include <QStringList>

#include <vector>

struct PromptTemplateSeed {
    QString name; // also how the library recognises a saved copy
    AIPromptTemplateCategory category = AIPromptTemplateCategory::custom;
    QString purpose;
    QString baseInstructions;
    QString outputRequirements;
    QStringList requiredInputs;
    QStringList optionalInputs;
    AIPromptMode mode = AIPromptMode::cricutProjectPlan;
    bool isFavorite = false;

    // The five starters, in their fixed order.
    static const std::vector<PromptTemplateSeed>& starters();

    // The starter as one copyable prompt.
    QString promptText() const;
};

// The one layout of a copyable prompt, for starters and saved templates alike: the
// name, then "Purpose:", "Required inputs:", "Optional inputs:", "Instructions:" and
// "Output requirements:" sections after a blank line each, the inputs joined with
// ", "; no line break at the end.
QString promptTemplateText(const QString& name, const QString& purpose, const QStringList& requiredInputs,
                           const QStringList& optionalInputs, const QString& instructions,
                           const QString& outputRequirements);
