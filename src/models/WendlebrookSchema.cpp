#include "models/WendlebrookSchema.h"

#include "models/AIConfiguration.h"
#include "models/AIProjectIdea.h"
#include "models/AIPromptTemplate.h"
#include "models/BusinessSettings.h"
#include "models/CompletionModels.h"
#include "models/Customer.h"
#include "models/DesignTemplate.h"
#include "models/InventoryMaterial.h"
#include "models/Order.h"
#include "models/OrderTaxRates.h"
#include "models/Product.h"
#include "models/ShoppingModels.h"
#include "models/templatelibrary/CraftTemplate.h"
#include "models/templatelibrary/DuplicateReviewFlag.h"
#include "models/templatelibrary/TemplateGenerationJob.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"
#include "store/EntityInfo.h"

#include <algorithm>
#include <utility>

namespace WendlebrookSchema {

namespace {

struct Position {
    const char* name;
    const EntityInfo* (*info)(); // none until the record type is built
};

template <typename Record>
const EntityInfo* infoOf()
{
    return &Record::staticEntityInfo();
}

const std::vector<Position>& positions()
{
    static const std::vector<Position> list{
        {"Customer", &infoOf<Customer>},
        {"CustomerOrder", &infoOf<CustomerOrder>},
        {"OrderLineItem", &infoOf<OrderLineItem>},
        {"InventoryReservation", &infoOf<InventoryReservation>},
        {"Product", &infoOf<Product>},
        {"InventoryMaterial", &infoOf<InventoryMaterial>},
        {"DesignTemplate", &infoOf<DesignTemplate>},
        {"AIConfiguration", &infoOf<AIConfiguration>},
        {"AIProjectIdea", &infoOf<AIProjectIdea>},
        {"AIPromptTemplate", &infoOf<AIPromptTemplate>},
        {"Retailer", &infoOf<Retailer>},
        {"RetailProduct", &infoOf<RetailProduct>},
        {"ProjectMaterialRecommendation", &infoOf<ProjectMaterialRecommendation>},
        {"RetailPriceSnapshot", &infoOf<RetailPriceSnapshot>},
        {"ShoppingUserPreference", &infoOf<ShoppingUserPreference>},
        {"UserSubmittedPrice", &infoOf<UserSubmittedPrice>},
        {"TemplateCategoryRecord", &infoOf<TemplateCategoryRecord>},
        {"TemplateMasterRecord", &infoOf<TemplateMasterRecord>},
        {"CraftTemplate", &infoOf<CraftTemplate>},
        {"TemplateGenerationJob", &infoOf<TemplateGenerationJob>},
        {"DuplicateReviewFlag", &infoOf<DuplicateReviewFlag>},
        {"ProofRecord", &infoOf<ProofRecord>},
        {"BusinessSettings", &infoOf<BusinessSettings>},
    };
    return list;
}

// The record types a version-1 store holds. Later record types are added by their
// own upgrade steps, never by the step that finishes an unversioned store.
const QStringList& versionOneRecordTypes()
{
    static const QStringList names{"Customer", "CustomerOrder", "OrderLineItem", "InventoryReservation",
                                   "Product", "InventoryMaterial", "AIConfiguration", "BusinessSettings"};
    return names;
}

std::vector<const EntityInfo*> entitiesNamed(const std::vector<const EntityInfo*>& entities, const QStringList& names)
{
    std::vector<const EntityInfo*> result;
    for (const EntityInfo* entity : entities) {
        if (names.contains(entity->name()))
            result.push_back(entity);
    }
    return result;
}

// Gives each stored order the sales-tax rate it was priced at, found from its lines,
// discount and tax (the business's rate now where that gives the stored tax). No money
// field of any order changes. The rate lives with the order ever since, so that a
// change of the business's rate re-prices no order by itself.
void giveOrdersTheirTaxRates(SchemaEditor& editor)
{
    using StoreSql::quoted;
    const EntityInfo& orders = CustomerOrder::staticEntityInfo();
    const QString orderTable = quoted(orders.name());
    if (!editor.columns(orders.name()).contains(QStringLiteral("salesTaxRate")))
        editor.addColumn(orders, QStringLiteral("salesTaxRate"));

    Decimal currentRate;
    const QString settingsQuery = QStringLiteral("SELECT salesTaxRate FROM %1 ORDER BY _pk LIMIT 1")
                                      .arg(quoted(BusinessSettings::staticEntityInfo().name()));
    editor.forEachRow(settingsQuery,
                      [&](const ColumnSource& row) { currentRate = ColumnCodec<Decimal>::read(row, 0); });

    // The orders in the order of their keys, and their lines in the same order: each
    // line adds to the order the reading has reached.
    std::vector<std::int64_t> keys;
    std::vector<StoredOrderPricing> pricing;
    const QString orderQuery =
        QStringLiteral("SELECT _pk, discount, salesTaxAmount FROM %1 ORDER BY _pk").arg(orderTable);
    editor.forEachRow(orderQuery, [&](const ColumnSource& row) {
        keys.push_back(row.integer(0));
        pricing.push_back({Decimal(), ColumnCodec<Decimal>::read(row, 1), ColumnCodec<Decimal>::read(row, 2)});
    });
    const QString lineQuery = QStringLiteral("SELECT list.owner, line.quantity, line.unitRetailPrice "
                                             "FROM %1 list JOIN %2 line ON line._pk = list.member "
                                             "ORDER BY list.owner, list.position")
                                  .arg(quoted(StoreSql::listTableName(orders, QStringLiteral("lineItems"))),
                                       quoted(OrderLineItem::staticEntityInfo().name()));
    std::size_t reached = 0;
    editor.forEachRow(lineQuery, [&](const ColumnSource& row) {
        const std::int64_t owner = row.integer(0);
        while (reached < keys.size() && keys[reached] < owner)
            ++reached;
        if (reached < keys.size() && keys[reached] == owner)
            pricing[reached].linesTotal += ColumnCodec<Decimal>::read(row, 2) * Decimal(row.integer(1));
    });

    const std::vector<Decimal> rates = OrderTaxRates::ratesPricedAt(pricing, currentRate);
    // Written in one plain pass over the orders, each given its rate by its key.
    editor.executeWithValues(QStringLiteral("UPDATE %1 SET salesTaxRate = valueFor(_pk)").arg(orderTable),
                             [&](std::int64_t key, ColumnSink& value) {
                                 const auto at = std::lower_bound(keys.cbegin(), keys.cend(), key);
                                 const Decimal& rate = at != keys.cend() && *at == key
                                     ? rates[std::size_t(at - keys.cbegin())]
                                     : currentRate;
                                 ColumnCodec<Decimal>::write(rate, value, 1);
                             });
}

} // namespace

const StoreSchema& models()
{
    static const StoreSchema schema = [] {
        StoreSchema result;
        for (const Position& position : positions()) {
            if (position.info)
                result.entities.push_back(position.info());
        }
        result.version = 9;
        // Version 0: the stores written before the file recorded its version. Their
        // tables were made, and their later fields added with empty values, for the
        // record types of that time; this finishes that for every one of them.
        const std::vector<const EntityInfo*> unversioned = entitiesNamed(result.entities, versionOneRecordTypes());
        result.upgrades.push_back({0, [unversioned](SchemaEditor& editor) {
                                       for (const EntityInfo* entity : unversioned) {
                                           if (!editor.hasTable(entity->name())) {
                                               editor.createTable(*entity);
                                               continue;
                                           }
                                           const QStringList present = editor.columns(entity->name());
                                           for (const auto& field : entity->fields()) {
                                               if (field->kind() != FieldInfo::Kind::toMany
                                                   && !present.contains(field->name()))
                                                   editor.addColumn(*entity, field->name());
                                           }
                                       }
                                   }});
        // Version 2 adds the design templates.
        result.upgrades.push_back({1, [](SchemaEditor& editor) {
                                       if (!editor.hasTable(DesignTemplate::staticEntityInfo().name()))
                                           editor.createTable(DesignTemplate::staticEntityInfo());
                                   }});
        // Version 3 adds the project ideas.
        result.upgrades.push_back({2, [](SchemaEditor& editor) {
                                       if (!editor.hasTable(AIProjectIdea::staticEntityInfo().name()))
                                           editor.createTable(AIProjectIdea::staticEntityInfo());
                                   }});
        // Version 4 adds the template library: categories, masters and detailed templates.
        result.upgrades.push_back({3, [](SchemaEditor& editor) {
                                       for (const EntityInfo* entity :
                                            {&TemplateCategoryRecord::staticEntityInfo(),
                                             &TemplateMasterRecord::staticEntityInfo(),
                                             &CraftTemplate::staticEntityInfo()}) {
                                           if (!editor.hasTable(entity->name()))
                                               editor.createTable(*entity);
                                       }
                                   }});
        // Version 5 adds the shopping catalogue and its companions.
        result.upgrades.push_back({4, [](SchemaEditor& editor) {
                                       for (const EntityInfo* entity :
                                            {&Retailer::staticEntityInfo(), &RetailProduct::staticEntityInfo(),
                                             &ProjectMaterialRecommendation::staticEntityInfo(),
                                             &RetailPriceSnapshot::staticEntityInfo(),
                                             &ShoppingUserPreference::staticEntityInfo(),
                                             &UserSubmittedPrice::staticEntityInfo()}) {
                                           if (!editor.hasTable(entity->name()))
                                               editor.createTable(*entity);
                                       }
                                   }});
        // Version 6 adds the prompt templates.
        result.upgrades.push_back({5, [](SchemaEditor& editor) {
                                       if (!editor.hasTable(AIPromptTemplate::staticEntityInfo().name()))
                                           editor.createTable(AIPromptTemplate::staticEntityInfo());
                                   }});
        // Version 7 adds the library's generation jobs and duplicate review flags.
        result.upgrades.push_back({6, [](SchemaEditor& editor) {
                                       for (const EntityInfo* entity : {&TemplateGenerationJob::staticEntityInfo(),
                                                                        &DuplicateReviewFlag::staticEntityInfo()}) {
                                           if (!editor.hasTable(entity->name()))
                                               editor.createTable(*entity);
                                       }
                                   }});
        // Version 8 adds the proof records.
        result.upgrades.push_back({7, [](SchemaEditor& editor) {
                                       if (!editor.hasTable(ProofRecord::staticEntityInfo().name()))
                                           editor.createTable(ProofRecord::staticEntityInfo());
                                   }});
        // Version 9: each order keeps the sales-tax rate it was priced at.
        result.upgrades.push_back({8, &giveOrdersTheirTaxRates});
        return result;
    }();
    return schema;
}

const std::vector<QString>& recordTypeNames()
{
    static const std::vector<QString> names = [] {
        std::vector<QString> result;
        for (const Position& position : positions())
            result.push_back(QString::fromLatin1(position.name));
        return result;
    }();
    return names;
}

} // namespace WendlebrookSchema
