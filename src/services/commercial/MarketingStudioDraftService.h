#pragma once

// The fixed set of marketing texts for one product: a listing title and description,
// five search keywords, a social caption, an outreach message to a prospect and a
// reorder reminder. The product name is used exactly as typed (spaces and all); the
// channel appears only among the keywords. A pure text builder.

#include "services/commercial/CommercialCategories.h"

#include <QString>
#include <QStringList>

struct MarketingAssetDraft {
    QString title;
    QString description;
    QStringList keywords;
    QString socialCaption;
    QString outreachMessage;
    QString reorderReminder;

    bool operator==(const MarketingAssetDraft&) const = default;
};

class MarketingStudioDraftService {
public:
    MarketingAssetDraft draft(const QString& productName, CommercialBusinessCategory category,
                              SalesChannel channel) const;
};
