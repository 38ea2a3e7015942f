#pragma once

// What the studio tools page shows of the store: how many records of each kind it
// holds, the health of the template library, the stock's value and the money still
// owed on orders; and the record lists a backup is made from, in the order the backup
// writes them. Read from the store's records as they are now, saved or not. No widgets.
//
// The figures are kept with the store from one opening of the page to the next: they
// are worked out again only when a record has changed since (the store's change count
// moved), so opening the page on an unchanged store counts nothing.

#include "core/Decimal.h"
#include "services/templatelibrary/TemplateLibraryMetricsService.h"
#include "services/templatelibrary/TemplateLibraryValidator.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

class AIProjectIdea;
class CraftTemplate;
class Customer;
class CustomerOrder;
class DesignTemplate;
class InventoryMaterial;
class Product;
class ProofRecord;
class StoreContext;
class TemplateMasterRecord;

// The sum of each material's on-hand quantity times its average unit cost, unrounded.
Decimal inventoryValue(const QList<InventoryMaterial*>& inventory);
// The sum of each order's remaining balance (never below 0), whatever its status.
Decimal outstandingBalances(const QList<CustomerOrder*>& orders);
// How many of the detailed templates have at least one validation error.
qsizetype detailedValidationFailures(const QList<CraftTemplate*>& detailedTemplates);

class StudioToolsFigures : public QObject {
public:
    // The figures kept for `store`, made on first use; they live as long as the store.
    // Up to date only after bringUpToDate().
    static StudioToolsFigures& of(StoreContext& store);
    explicit StudioToolsFigures(const StoreContext& store, QObject* parent = nullptr);

    // Works the figures out again when any record has changed since they were last
    // worked out (or they never were).
    void bringUpToDate();
    // How many times the orders were summed (the dearest figure), for tests.
    int orderSums() const { return m_orderSums; }

    qsizetype customerCount = 0;
    qsizetype productCount = 0;
    qsizetype orderCount = 0;
    qsizetype inventoryCount = 0;
    qsizetype designTemplateCount = 0;
    qsizetype aiIdeaCount = 0;
    qsizetype generationJobCount = 0;
    qsizetype proofRecordCount = 0;
    TemplateLibraryMetrics libraryMetrics;
    TemplateValidationReport masterValidation;
    qsizetype detailedValidationFailures = 0;
    Decimal inventoryValue;
    Decimal outstandingBalances;

private:
    const StoreContext& m_store;
    TemplateLibraryMetricsService m_metrics;
    std::optional<std::uint64_t> m_workedOutAt; // the store's change count then
    int m_orderSums = 0;
};

// The nine lists a backup is made from, each in its page's order: customers, products
// and materials by name, orders oldest first; the other five (of which the backup only
// counts the records) in the store's order.
struct StudioBackupLists {
    QList<Customer*> customers;
    QList<Product*> products;
    QList<CustomerOrder*> orders;
    QList<InventoryMaterial*> inventory;
    QList<DesignTemplate*> designTemplates;
    QList<AIProjectIdea*> aiIdeas;
    QList<TemplateMasterRecord*> templateMasters;
    QList<CraftTemplate*> detailedTemplates;
    QList<ProofRecord*> proofRecords;

    static StudioBackupLists read(const StoreContext& store);
};
