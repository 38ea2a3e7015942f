/*
 * Adds up the studio page's figures from the store's records and gathers the lists for a backup.
 * Three free functions work on plain lists; bringUpToDate() fetches the records, passes them to
 * these and to the template library's metrics and validator, and keeps the results in public
 * members. Callers take the object from of(), call bringUpToDate(), then read the members.
 * StudioBackupLists::read() shares none of that state and fetches afresh on each call.
 */
#include "services/studiotools/StudioToolsFigures.h"

#include "models/AIProjectIdea.h"
#include "models/CompletionModels.h"
#include "models/Customer.h"
#include "models/DesignTemplate.h"
#include "models/InventoryMaterial.h"
#include "models/Order.h"
#include "models/Product.h"
#include "models/templatelibrary/CraftTemplate.h"
#include "models/templatelibrary/DuplicateReviewFlag.h"
#include "models/templatelibrary/TemplateGenerationJob.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"
#include "services/shell/RecordListing.h"
#include "store/StoreContext.h"

Decimal inventoryValue(const QList<InventoryMaterial*>& inventory)
{
    Decimal total;
    for (const InventoryMaterial* material : inventory)
        total += material->inventoryValue();
    return total;
}

Decimal outstandingBalances(const QList<CustomerOrder*>& orders)
{
    Decimal total;
    for (const CustomerOrder* order : orders)
        total += order->remainingBalance();
    return total;
}

qsizetype detailedValidationFailures(const QList<CraftTemplate*>& detailedTemplates)
{
    qsizetype failures = 0;
    for (const CraftTemplate* record : detailedTemplates) {
        // A template adds one however many errors its report holds, so the result never exceeds
        // the length of the list.
        if (!TemplateLibraryValidator::validateDetailedTemplate(*record).isValid())
            ++failures;
    }
    return failures;
}

StudioToolsFigures& StudioToolsFigures::of(StoreContext& store)
{
    // The store goes in twice: as the source to read from and as the QObject parent, which deletes
    // the figures along with itself.
    return store.companion<StudioToolsFigures>([&] { return new StudioToolsFigures(store, &store); });
}

StudioToolsFigures::StudioToolsFigures(const StoreContext& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
}

void StudioToolsFigures::bringUpToDate()
{
    // Records read on first use below are handed over without moving the count.
    const std::uint64_t changes = m_store.changeCount();
    // Before the first run the optional is empty and equals no number, not even 0, so the first
    // call gets past this test.
    if (m_workedOutAt == changes)
        return;
    // Counts need no order: the store's own order is the cheapest.
    customerCount = m_store.count<Customer>();
    productCount = m_store.count<Product>();
    designTemplateCount = m_store.count<DesignTemplate>();
    aiIdeaCount = m_store.count<AIProjectIdea>();
    generationJobCount = m_store.count<TemplateGenerationJob>();
    proofRecordCount = m_store.count<ProofRecord>();

    const QList<CustomerOrder*> orders = m_store.fetch<CustomerOrder>();
    orderCount = orders.size();
    // The leading :: is needed: inside the class the plain name means the Decimal member, which
    // hides the free function.
    outstandingBalances = ::outstandingBalances(orders);
    // Sits after the early return, so calls that find the store unchanged do not raise it.
    ++m_orderSums;
    const QList<InventoryMaterial*> inventory = m_store.fetch<InventoryMaterial>();
    inventoryCount = inventory.size();
    inventoryValue = ::inventoryValue(inventory);

    // Masters and details are fetched once and used for both the metrics and the validation, so
    // these figures describe the same records.
    const QList<TemplateMasterRecord*> masters = m_store.fetch<TemplateMasterRecord>();
    const QList<CraftTemplate*> details = m_store.fetch<CraftTemplate>();
    libraryMetrics = m_metrics.metrics(masters, details, m_store.fetch<DuplicateReviewFlag>());
    masterValidation = TemplateLibraryValidator::validateMasterList(masters);
    detailedValidationFailures = ::detailedValidationFailures(details);
    // Set last, and to the count read at the start: a change made during the work leaves the two
    // unequal, and the next call works the figures out again.
    m_workedOutAt = changes;
}

StudioBackupLists StudioBackupLists::read(const StoreContext& store)
{
    StudioBackupLists lists;
    lists.customers = inStoreTextOrder(store.fetch<Customer>(), [](const Customer& c) { return c.name(); });
    lists.products = inStoreTextOrder(store.fetch<Product>(), [](const Product& p) { return p.name(); });
    // Orders are sorted by the fetch itself, on their date; the three lists sorted by name are put
    // in order after fetching.
    lists.orders = store.fetch<CustomerOrder>({{}, {SortDescriptor<CustomerOrder>::by(&CustomerOrder::orderDate)}});
    lists.inventory
        = inStoreTextOrder(store.fetch<InventoryMaterial>(), [](const InventoryMaterial& m) { return m.name(); });
    lists.designTemplates = store.fetch<DesignTemplate>();
    lists.aiIdeas = store.fetch<AIProjectIdea>();
    lists.templateMasters = store.fetch<TemplateMasterRecord>();
    lists.detailedTemplates = store.fetch<CraftTemplate>();
    lists.proofRecords = store.fetch<ProofRecord>();
    return lists;
}
