#pragma once

// Turns the (privacy-filtered) builder input and the five option choices into one
// plain-text request for an outside AI assistant: a heading and 18 numbered sections.
// The owner copies it out by hand; nothing is sent.

#include "models/AIProjectInput.h"

#include <QString>

class PromptBuilderService {
public:
    // 64 lines joined by line feeds, no final line feed; a value that holds line breaks
    // is written as it is, so the text then has more lines. The options appear only in
    // the "Mode and Controls" section.
    static QString buildPrompt(const AIProjectInput& input, AIPromptMode mode, AIPromptDetailLevel detailLevel,
                               AICreativityLevel creativity, AIProductionPriority priority, AIOutputType outputType);

    // The text trimmed when anything is left of it, otherwise the fallback as given.
    static QString value(const QString& text, const QString& fallback);
};
