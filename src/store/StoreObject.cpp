/*
 * Turns a change to a record's member into a note to its context, and keeps both sides of a
 * relationship in step. Attribute changes are looked up by member address, relationship changes by
 * field name. The two relationship setters edit links and lists through raw calls, which bypass
 * the setters themselves, and then report the result. A record without a context changes in memory
 * only and reports nothing.
 */
#include "store/StoreObject.h"

#include "store/EntityInfo.h"
#include "store/StoreContext.h"

#include <stdexcept>

StoreObject::~StoreObject() = default;

void StoreObject::changed(const void* member)
{
    if (!m_context)
        return;
    // A member that matches no attribute has already been assigned by then, but the context hears
    // nothing of it.
    if (const FieldInfo* field = entityInfo().attributeAt(*this, member))
        m_context->noteChanged(this, field);
}

void StoreObject::changedField(const FieldInfo& field)
{
    if (m_context)
        m_context->noteChanged(this, &field);
}

namespace {
// Throws for an unknown name and for a plain attribute, so both setters fail before they alter
// anything.
const FieldInfo& relationship(const StoreObject& object, const char* name)
{
    const FieldInfo* field = object.entityInfo().field(QString::fromLatin1(name));
    if (!field || field->kind() == FieldInfo::Kind::attribute)
        throw std::logic_error(std::string("no relationship named ") + name);
    return *field;
}
} // namespace

void StoreObject::setLink(const char* name, StoreObject* target)
{
    const FieldInfo& field = relationship(*this, name);
    StoreObject* former = field.link(*this);
    if (former == target)
        return;
    if (!m_context && target && target->m_context) {
        // A stored record's list holds stored records only: the inverse side is
        // completed when this record is inserted.
        if (former && field.inverse())
            field.inverse()->removeRaw(*former, this);
        field.setLinkRaw(*this, target);
        return;
    }
    if (const FieldInfo* inverse = field.inverse()) {
        if (former)
            inverse->removeRaw(*former, this);
        if (target)
            inverse->appendRaw(*target, this);
    }
    field.setLinkRaw(*this, target);
    // A stored record pulls its new target into its own context.
    if (m_context && target && !target->isInserted())
        m_context->insert(target);
    changedField(field);
    // The other side's list changed too (it is kept from this side's link, so nothing
    // of it is written); its screens refresh.
    if (field.inverse()) {
        if (former && former->m_context)
            former->m_context->noteTouched(former);
        if (target && target->m_context)
            target->m_context->noteTouched(target);
    }
}

void StoreObject::setMembers(const char* name, const QList<StoreObject*>& members)
{
    const FieldInfo& field = relationship(*this, name);
    const QList<StoreObject*> former = field.members(*this);
    // The comparison is order-sensitive: the same members rearranged still count as a change.
    if (former == members)
        return;
    // From {A, B} to {B, C}, A's link is cleared, B is skipped, and C is linked here.
    if (const FieldInfo* inverse = field.inverse()) {
        // The list is the other side's links: unlink the ones that leave, link the ones that come.
        for (StoreObject* member : former) {
            if (!members.contains(member)) {
                inverse->setLinkRaw(*member, nullptr);
                member->changedField(*inverse);
            }
        }
        for (StoreObject* member : members) {
            if (former.contains(member))
                continue;
            // Without this, a member taken over from another owner would stay in that owner's list
            // as well.
            if (StoreObject* previousOwner = inverse->link(*member)) {
                field.removeRaw(*previousOwner, member);
                if (previousOwner->m_context)
                    previousOwner->m_context->noteTouched(previousOwner);
            }
            inverse->setLinkRaw(*member, this);
            member->changedField(*inverse);
        }
    }
    field.setMembersRaw(*this, members);
    if (m_context) {
        for (StoreObject* member : members) {
            if (!member->isInserted())
                m_context->insert(member);
        }
    }
    // With an inverse, the members' links were noted above, so this record is only touched;
    // without one, the list itself is the change to note.
    if (field.inverse()) {
        if (m_context)
            m_context->noteTouched(this);
    } else {
        changedField(field);
    }
}
