#pragma once

// Advice computed locally from the (privacy-filtered) builder input, with no AI
// request: clarifying questions about missing details and three concept seeds.

#include "models/AIProjectInput.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>

class ProjectRecommendationService {
public:
    using IdSource = std::function<QUuid()>;

    // At most five: one per empty field among idea, product type, exact wording,
    // dimensions, materials, colours and deadline, in that order.
    static QStringList clarifyingQuestions(const AIProjectInput& input);

    // Best overall, simpler and premium, for the trimmed product type (or "Custom Craft
    // Project"), each with a new id and the input's materials.
    static QList<AIConceptRecommendation> conceptSeeds(const AIProjectInput& input,
                                                       const IdSource& newId = &QUuid::createUuid);

    // The comma-separated names trimmed, empty ones dropped, order and duplicates kept;
    // "Confirm material before production" when none remain.
    static QStringList materialList(const QString& text);
};
