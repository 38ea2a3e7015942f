/*
 * Looks up the fields of a record type and links its relationships to the types they point at. The
 * lookups return pointers to fields this object owns, or null when nothing fits. Relationships
 * start out as names, and resolve() turns these into pointers once the list of types is available.
 */
#include "store/EntityInfo.h"

#include <stdexcept>

const FieldInfo* EntityInfo::field(const QString& name) const
{
    for (const auto& f : m_fields) {
        if (f->name() == name)
            return f.get();
    }
    return nullptr;
}

const FieldInfo* EntityInfo::attributeAt(const StoreObject& record, const void* address) const
{
    // Finds the field from the address of a member inside the record; relationships are passed
    // over.
    for (const auto& f : m_fields) {
        if (f->kind() == FieldInfo::Kind::attribute && f->isMemberOf(record, address))
            return f.get();
    }
    return nullptr;
}

const FieldInfo* EntityInfo::titleField() const
{
    const FieldInfo* named = nullptr;
    for (const auto& f : m_fields) {
        if (f->kind() != FieldInfo::Kind::attribute || f->name() == QLatin1String("id"))
            continue;
        // A unique text attribute wins at once, while "name" is just remembered, as a unique one
        // may still follow. With id, name and a unique text "code", the result is "code".
        if (f->isUnique() && f->sqlType().startsWith(QLatin1String("TEXT")))
            return f.get();
        if (f->name() == QLatin1String("name"))
            named = f.get();
    }
    return named;
}

void EntityInfo::resolve(const std::vector<const EntityInfo*>& all)
{
    for (const auto& f : m_fields) {
        if (f->kind() == FieldInfo::Kind::attribute)
            continue;
        const EntityInfo* target = nullptr;
        for (const EntityInfo* e : all) {
            if (e->name() == f->m_targetName)
                target = e;
        }
        if (!target)
            throw std::logic_error("record type " + m_name.toStdString() + ": unknown target "
                                   + f->m_targetName.toStdString());
        f->m_target = target;
        if (!f->m_inverseName.isEmpty()) {
            const FieldInfo* inverse = target->field(f->m_inverseName);
            // The inverse must itself be a relationship, so an attribute of the right name is
            // refused too. The target need not be resolved yet, because its fields are found by
            // name.
            if (!inverse || inverse->kind() == FieldInfo::Kind::attribute)
                throw std::logic_error("record type " + m_name.toStdString() + ": unknown inverse "
                                       + f->m_inverseName.toStdString());
            f->m_inverse = inverse;
        }
    }
}
