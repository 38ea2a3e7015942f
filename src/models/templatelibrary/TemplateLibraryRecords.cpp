/*
 * Builds the two kinds of library row and describes their fields to the store. The constructors
 * turn enum values into raw texts, which the header's category() and status() turn back when a
 * master is read. Each staticEntityInfo() ties a field name to a member through a member pointer,
 * and entityInfo() returns that same description for an instance. A field added to a class
 * therefore also needs its constructor entry and its line in the builder chain.
 */
#include "models/templatelibrary/TemplateLibraryRecords.h"

#include "store/EntityInfo.h"

TemplateCategoryRecord::TemplateCategoryRecord() = default;

// The name and the required count both derive from the category, so they agree at construction;
// the count is a copy, and a later change to the switch does not reach existing rows. For
// homeDecor the row gets "Home Décor" and 70. The leading :: picks the free function, since the
// class has a field of the same name.
TemplateCategoryRecord::TemplateCategoryRecord(const QUuid& id, CraftTemplateCategory category,
                                               std::int64_t displayOrder, const QDateTime& createdAt,
                                               const QDateTime& updatedAt)
    : m_name(rawValue(category))
    , m_requiredTemplateCount(::requiredTemplateCount(category))
    , m_displayOrder(displayOrder)
    , m_createdAt(createdAt)
    , m_updatedAt(updatedAt)
{
    // The id belongs to the StoreObject base, so it cannot be set in the member initialiser list.
    setId(id);
}

const EntityInfo& TemplateCategoryRecord::staticEntityInfo()
{
    // Built on the first call and kept for the rest of the program; C++ makes this initialisation
    // happen once even with several threads. The name is registered as unique, which fits its
    // source: two rows for one category would carry the same text.
    static const std::unique_ptr<EntityInfo> info
        = EntityBuilder<TemplateCategoryRecord>("TemplateCategoryRecord", "template category")
              .unique("name", &TemplateCategoryRecord::m_name, "name")
              .attribute("requiredTemplateCount", &TemplateCategoryRecord::m_requiredTemplateCount)
              .attribute("displayOrder", &TemplateCategoryRecord::m_displayOrder)
              .attribute("createdAt", &TemplateCategoryRecord::m_createdAt)
              .attribute("updatedAt", &TemplateCategoryRecord::m_updatedAt)
              .build();
    return *info;
}

TemplateMasterRecord::TemplateMasterRecord() = default;

// Six plain texts follow each other from subcategory to similarityWarning, and the compiler cannot
// notice when two are swapped in a call, so check their order there. Nothing is validated: numbers
// and texts are stored as given.
TemplateMasterRecord::TemplateMasterRecord(
    const QUuid& id, std::int64_t templateNumber, const QString& templateId, const QString& title,
    CraftTemplateCategory category, const QString& subcategory, const QString& oneSentenceDescription,
    const QString& recommendedMachineOrMethod, const QString& primaryMaterial, const QString& intendedCustomer,
    const QString& similarityWarning, CraftTemplateStatus status, bool isFavorite,
    const std::optional<QDateTime>& lastViewedAt, const QDateTime& createdAt, const QDateTime& updatedAt,
    const QString& createdBy, std::int64_t version, const QString& source,
    const std::optional<QDateTime>& lastValidatedAt)
    : m_templateId(templateId)
    , m_templateNumber(templateNumber)
    , m_title(title)
    , m_categoryRawValue(rawValue(category))
    , m_subcategory(subcategory)
    , m_oneSentenceDescription(oneSentenceDescription)
    , m_recommendedMachineOrMethod(recommendedMachineOrMethod)
    , m_primaryMaterial(primaryMaterial)
    , m_intendedCustomer(intendedCustomer)
    , m_similarityWarning(similarityWarning)
    , m_statusRawValue(rawValue(status))
    , m_isFavorite(isFavorite)
    , m_lastViewedAt(lastViewedAt)
    , m_createdAt(createdAt)
    , m_updatedAt(updatedAt)
    , m_createdBy(createdBy)
    , m_version(version)
    , m_source(source)
    , m_lastValidatedAt(lastValidatedAt)
{
    setId(id);
}

const EntityInfo& TemplateMasterRecord::staticEntityInfo()
{
    // Only templateId is registered as unique; templateNumber is a plain attribute. The two raw
    // texts are described as ordinary strings, so the description holds no link from a master to
    // its category row.
    static const std::unique_ptr<EntityInfo> info
        = EntityBuilder<TemplateMasterRecord>("TemplateMasterRecord", "master template")
              .unique("templateId", &TemplateMasterRecord::m_templateId, "template identifier")
              .attribute("templateNumber", &TemplateMasterRecord::m_templateNumber)
              .attribute("title", &TemplateMasterRecord::m_title)
              .attribute("categoryRawValue", &TemplateMasterRecord::m_categoryRawValue)
              .attribute("subcategory", &TemplateMasterRecord::m_subcategory)
              .attribute("oneSentenceDescription", &TemplateMasterRecord::m_oneSentenceDescription)
              .attribute("recommendedMachineOrMethod", &TemplateMasterRecord::m_recommendedMachineOrMethod)
              .attribute("primaryMaterial", &TemplateMasterRecord::m_primaryMaterial)
              .attribute("intendedCustomer", &TemplateMasterRecord::m_intendedCustomer)
              .attribute("similarityWarning", &TemplateMasterRecord::m_similarityWarning)
              .attribute("statusRawValue", &TemplateMasterRecord::m_statusRawValue)
              .attribute("isFavorite", &TemplateMasterRecord::m_isFavorite)
              .attribute("lastViewedAt", &TemplateMasterRecord::m_lastViewedAt)
              .attribute("createdAt", &TemplateMasterRecord::m_createdAt)
              .attribute("updatedAt", &TemplateMasterRecord::m_updatedAt)
              .attribute("createdBy", &TemplateMasterRecord::m_createdBy)
              .attribute("version", &TemplateMasterRecord::m_version)
              .attribute("source", &TemplateMasterRecord::m_source)
              .attribute("lastValidatedAt", &TemplateMasterRecord::m_lastValidatedAt)
              .build();
    return *info;
}

QString TemplateMasterRecord::displayNumber() const
{
    // Pads with zeros to a width of three and never cuts: 7 gives "007" and 1234 stays "1234". A
    // minus sign counts towards the width, so -5 gives "-05". The cast matches %lld, because
    // std::int64_t is plain long on some platforms.
    return QString::asprintf("%03lld", static_cast<long long>(m_templateNumber));
}
