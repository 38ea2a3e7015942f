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
        if (!TemplateLibraryValidator::validateDetailedTemplate(*record).isValid())
            ++failures;
    }
    return failures;
}

const QSet<QString>& StudioToolsFigures::shownTypes()
{
    static const QSet<QString> types{
        Customer::staticEntityInfo().name(),         Product::staticEntityInfo().name(),
        CustomerOrder::staticEntityInfo().name(),    InventoryMaterial::staticEntityInfo().name(),
        DesignTemplate::staticEntityInfo().name(),   AIProjectIdea::staticEntityInfo().name(),
        TemplateMasterRecord::staticEntityInfo().name(), CraftTemplate::staticEntityInfo().name(),
        TemplateGenerationJob::staticEntityInfo().name(), DuplicateReviewFlag::staticEntityInfo().name(),
        ProofRecord::staticEntityInfo().name()};
    return types;
}

StudioToolsFigures::StudioToolsFigures(const StoreContext& store)
    : m_store(store)
{
    update(shownTypes());
}

void StudioToolsFigures::update(const QSet<QString>& changedTypes)
{
    const auto changed = [&](const EntityInfo& entity) { return changedTypes.contains(entity.name()); };
    // Counts need no order: the store's own order is the cheapest.
    if (changed(Customer::staticEntityInfo()))
        customerCount = m_store.count<Customer>();
    if (changed(Product::staticEntityInfo()))
        productCount = m_store.count<Product>();
    if (changed(CustomerOrder::staticEntityInfo())) {
        const QList<CustomerOrder*> orders = m_store.fetch<CustomerOrder>();
        orderCount = orders.size();
        outstandingBalances = ::outstandingBalances(orders);
    }
    if (changed(InventoryMaterial::staticEntityInfo())) {
        const QList<InventoryMaterial*> inventory = m_store.fetch<InventoryMaterial>();
        inventoryCount = inventory.size();
        inventoryValue = ::inventoryValue(inventory);
    }
    if (changed(DesignTemplate::staticEntityInfo()))
        designTemplateCount = m_store.count<DesignTemplate>();
    if (changed(AIProjectIdea::staticEntityInfo()))
        aiIdeaCount = m_store.count<AIProjectIdea>();
    if (changed(TemplateGenerationJob::staticEntityInfo()))
        generationJobCount = m_store.count<TemplateGenerationJob>();
    if (changed(ProofRecord::staticEntityInfo()))
        proofRecordCount = m_store.count<ProofRecord>();

    const bool mastersChanged = changed(TemplateMasterRecord::staticEntityInfo());
    const bool detailsChanged = changed(CraftTemplate::staticEntityInfo());
    if (mastersChanged || detailsChanged || changed(DuplicateReviewFlag::staticEntityInfo())) {
        const QList<TemplateMasterRecord*> masters = m_store.fetch<TemplateMasterRecord>();
        const QList<CraftTemplate*> details = m_store.fetch<CraftTemplate>();
        libraryMetrics = m_metrics.metrics(masters, details, m_store.fetch<DuplicateReviewFlag>());
        if (mastersChanged)
            masterValidation = TemplateLibraryValidator::validateMasterList(masters);
        if (detailsChanged)
            detailedValidationFailures = ::detailedValidationFailures(details);
    }
}

StudioBackupLists StudioBackupLists::read(const StoreContext& store)
{
    StudioBackupLists lists;
    lists.customers = inStoreTextOrder(store.fetch<Customer>(), [](const Customer& c) { return c.name(); });
    lists.products = inStoreTextOrder(store.fetch<Product>(), [](const Product& p) { return p.name(); });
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
