#pragma once

// The JSON backup summary: selected fields of every customer, product, order and
// inventory material, and how many design templates, project ideas, master templates,
// detailed templates and proof records the store holds. It is a summary for the
// owner's records: nothing reads it back. The service only reads the records it is
// given and never writes to the store.

#include "core/StudioClock.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class AIProjectIdea;
class CraftTemplate;
class Customer;
class CustomerOrder;
class DesignTemplate;
class InventoryMaterial;
class Product;
class ProofRecord;
class TemplateMasterRecord;

// The backup text, or why it could not be made.
struct StudioBackupDocument {
    std::optional<QString> json;
    QString errorDescription; // set only when there is no text

    bool succeeded() const { return json.has_value(); }
};

// Called after each record group (customers, products, orders, inventory) and after the
// encoding: `done` of `total` steps.
using StudioBackupProgress = std::function<void(int done, int total)>;

class StudioBackupService {
public:
    // The four row groups and the encoding.
    static constexpr int progressSteps = 5;

    // The clock gives the document's creation time.
    explicit StudioBackupService(StudioClock clock = systemNow);

    // The pretty-printed document with its keys sorted; the rows follow the order of the
    // given lists. Fails, with no text, when a text of a record cannot be written as UTF-8
    // (a lone UTF-16 surrogate): replacing it would quietly lose a character.
    StudioBackupDocument backupJSON(const QList<Customer*>& customers, const QList<Product*>& products,
                                    const QList<CustomerOrder*>& orders, const QList<InventoryMaterial*>& inventory,
                                    const QList<DesignTemplate*>& designTemplates,
                                    const QList<AIProjectIdea*>& aiIdeas,
                                    const QList<TemplateMasterRecord*>& templateMasters,
                                    const QList<CraftTemplate*>& detailedTemplates,
                                    const QList<ProofRecord*>& proofRecords,
                                    const StudioBackupProgress& progress = {}) const;

private:
    StudioClock m_clock;
};
