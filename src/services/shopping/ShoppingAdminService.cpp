/*
 * Filters each list in one pass and returns the same pointers, not copies, so the records must
 * outlive the returned lists, and no entry passed in may be null.
 */
#include "services/shopping/ShoppingAdminService.h"

namespace ShoppingAdminService {

QList<RetailProduct*> staleProducts(const QList<RetailProduct*>& products, const QDateTime& now)
{
    QList<RetailProduct*> result;
    for (RetailProduct* product : products) {
        if (product->priceIsStale(now))
            result.append(product);
    }
    return result;
}

QList<UserSubmittedPrice*> pendingSubmissions(const QList<UserSubmittedPrice*>& submissions)
{
    QList<UserSubmittedPrice*> result;
    for (UserSubmittedPrice* submission : submissions) {
        if (!submission->isApproved() && !submission->isArchived())
            result.append(submission);
    }
    return result;
}

} // namespace ShoppingAdminService
