#pragma once

// The catalogue administration's two questions: which prices need checking again and
// which submitted prices still wait for a decision.

#include "models/ShoppingModels.h"

#include <QDateTime>
#include <QList>

namespace ShoppingAdminService {

// The products whose price check is 7 or more whole local days old at `now`, in order.
QList<RetailProduct*> staleProducts(const QList<RetailProduct*>& products, const QDateTime& now);

// The submissions neither approved nor archived, in order.
QList<UserSubmittedPrice*> pendingSubmissions(const QList<UserSubmittedPrice*>& submissions);

} // namespace ShoppingAdminService
