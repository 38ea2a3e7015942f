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

StudioToolsFigures& StudioToolsFigures::of(StoreContext& store)
{
    return store.companion<StudioToolsFigures>([&] { return new StudioToolsFigures(store, &store); });
}

StudioToolsFigures::StudioToolsFigures(const StoreContext& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
}

bool StudioToolsFigures::changedSinceSeen(const EntityInfo& entity) const
{
    const auto seen = m_seenAt.constFind(&entity);
    return seen == m_seenAt.cend() || *seen != m_store.changeCount(entity);
}

void StudioToolsFigures::noteSeen(const EntityInfo& entity)
{
    m_seenAt.insert(&entity, m_store.changeCount(entity));
}

void StudioToolsFigures::bringUpToDate()
{
    // Counts need no order: the store's own order is the cheapest.
    const auto recount = [this](const EntityInfo& entity, qsizetype& figure, auto countOf) {
        if (!changedSinceSeen(entity))
            return;
        figure = countOf();
        noteSeen(entity);
    };
    recount(Customer::staticEntityInfo(), customerCount, [this] { return m_store.count<Customer>(); });
    recount(Product::staticEntityInfo(), productCount, [this] { return m_store.count<Product>(); });
    recount(DesignTemplate::staticEntityInfo(), designTemplateCount,
            [this] { return m_store.count<DesignTemplate>(); });
    recount(AIProjectIdea::staticEntityInfo(), aiIdeaCount, [this] { return m_store.count<AIProjectIdea>(); });
    recount(TemplateGenerationJob::staticEntityInfo(), generationJobCount,
            [this] { return m_store.count<TemplateGenerationJob>(); });
    recount(ProofRecord::staticEntityInfo(), proofRecordCount, [this] { return m_store.count<ProofRecord>(); });

    if (changedSinceSeen(CustomerOrder::staticEntityInfo())) {
        const QList<CustomerOrder*> orders = m_store.fetch<CustomerOrder>();
        orderCount = orders.size();
        outstandingBalances = ::outstandingBalances(orders);
        ++m_orderSums;
        noteSeen(CustomerOrder::staticEntityInfo());
    }
    if (changedSinceSeen(InventoryMaterial::staticEntityInfo())) {
        const QList<InventoryMaterial*> inventory = m_store.fetch<InventoryMaterial>();
        inventoryCount = inventory.size();
        inventoryValue = ::inventoryValue(inventory);
        noteSeen(InventoryMaterial::staticEntityInfo());
    }

    const EntityInfo& masterEntity = TemplateMasterRecord::staticEntityInfo();
    const EntityInfo& detailEntity = CraftTemplate::staticEntityInfo();
    const EntityInfo& flagEntity = DuplicateReviewFlag::staticEntityInfo();
    const bool mastersChanged = changedSinceSeen(masterEntity);
    const bool detailsChanged = changedSinceSeen(detailEntity);
    if (mastersChanged || detailsChanged || changedSinceSeen(flagEntity)) {
        const QList<TemplateMasterRecord*> masters = m_store.fetch<TemplateMasterRecord>();
        const QList<CraftTemplate*> details = m_store.fetch<CraftTemplate>();
        libraryMetrics = m_metrics.metrics(masters, details, m_store.fetch<DuplicateReviewFlag>());
        if (mastersChanged)
            masterValidation = TemplateLibraryValidator::validateMasterList(masters);
        if (detailsChanged)
            detailedValidationFailures = ::detailedValidationFailures(details);
        for (const EntityInfo* entity : {&masterEntity, &detailEntity, &flagEntity})
            noteSeen(*entity);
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
