#pragma once

// The owner's own editable copy of a detailed template: a new draft record with the
// source's values and document, marked as the owner's. Not inserted anywhere.

#include "core/StudioClock.h"
#include "core/UuidSource.h"
#include "models/templatelibrary/CraftTemplate.h"

#include <QSet>
#include <QString>

#include <memory>

class TemplateCustomizationService {
public:
    explicit TemplateCustomizationService(StudioClock clock = systemNow, UuidSource uuids = newUuid);

    // The copy's identifier is the source's, "-USER-" and the whole seconds since 1970;
    // when that is among `templateIdsInUse` (a second copy within the same second),
    // "-2", "-3", … is appended, the first that is free, so the store takes the copy.
    // The title gains one space and the suffix; the version goes up by one; the
    // enumerations are the source's typed values; the gross profit is worked out
    // afresh from the price and the cost.
    std::unique_ptr<CraftTemplate> makeUserCopy(const CraftTemplate& source, const QString& titleSuffix,
                                                const QSet<QString>& templateIdsInUse = {}) const;

private:
    StudioClock m_clock;
    UuidSource m_uuids;
};
