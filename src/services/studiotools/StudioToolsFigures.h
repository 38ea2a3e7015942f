#pragma once

// What the studio tools page shows of the store: how many records of each kind it
// holds, the health of the template library, the stock's value and the money still
// owed on orders; and the record lists a backup is made from, in the order the backup
// writes them. Read from the store's records as they are now, saved or not. No widgets.

#include "core/Decimal.h"
#include "services/templatelibrary/TemplateLibraryMetricsService.h"
#include "services/templatelibrary/TemplateLibraryValidator.h"

#include <QList>
#include <QSet>
#include <QString>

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

class StudioToolsFigures {
public:
    // The record types whose changes alter a figure.
    static const QSet<QString>& shownTypes();

    // Every figure, from the store as it is now.
    explicit StudioToolsFigures(const StoreContext& store);

    // Works out again only the figures that depend on the record types named (the
    // names of their entities); the others keep their values.
    void update(const QSet<QString>& changedTypes);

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
