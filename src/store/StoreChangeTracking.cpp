// Every change is seen at once, everywhere: an insert, a change or a deletion is visible
// to every query of the context as it happens, moves its record type's change count, is
// kept as pending until a save writes it, and is announced once at the end of the
// event-loop turn, so every open screen in every window refreshes; the autosave then
// writes it.

#include "store/StoreTables.h"

#include <QMetaObject>

void StoreContext::clearPending(StoreObject* object)
{
    if (object->m_pendingInsert) {
        object->m_pendingInsert = false;
        m_pendingInserts.erase(std::find(m_pendingInserts.begin(), m_pendingInserts.end(), object));
    }
    if (object->m_pendingUpdate) {
        object->m_pendingUpdate = false;
        m_pendingUpdates.erase(std::find(m_pendingUpdates.begin(), m_pendingUpdates.end(), object));
    }
    object->m_dirty.clear();
}

void StoreContext::noteChanged(StoreObject* object, const FieldInfo* field)
{
    if (object->m_context != this || object->m_deleted)
        return;
    if (field) {
        if (object->m_dirty.size() != qsizetype(object->entityInfo().fields().size()))
            object->m_dirty.resize(qsizetype(object->entityInfo().fields().size()));
        object->m_dirty.setBit(field->index());
        if (field->isUnique() && field->name() != QLatin1String("id")) {
            // Keep the index of unique values in step with the new value.
            unindexUnique(object);
            indexUnique(object);
        }
    }
    if (!object->m_pendingInsert && !object->m_pendingUpdate) {
        object->m_pendingUpdate = true;
        m_pendingUpdates.push_back(object);
    }
    touch(object);
    scheduleEndOfTurn();
}

void StoreContext::noteTouched(StoreObject* object)
{
    if (object->m_context != this || object->m_deleted)
        return;
    touch(object);
}

std::uint64_t StoreContext::changeCount(const EntityInfo& entity) const
{
    // Asking does not read the records.
    const Table* found = m_tableByEntity.value(&entity);
    return found ? found->changeCount : 0;
}

void StoreContext::touch(const EntityInfo& entity)
{
    if (Table* found = m_tableByEntity.value(&entity))
        ++found->changeCount;
    ++m_changeCount;
    m_touched.insert(entity.name());
    scheduleEndOfTurn();
}

void StoreContext::touch(StoreObject* record)
{
    m_touchedRecords.insert(record);
    touch(record->entityInfo());
}

void StoreContext::scheduleEndOfTurn()
{
    if (m_endOfTurnScheduled)
        return;
    m_endOfTurnScheduled = true;
    QMetaObject::invokeMethod(this, &StoreContext::processPendingChanges, Qt::QueuedConnection);
}

void StoreContext::processPendingChanges()
{
    m_endOfTurnScheduled = false;
    const QSet<QString> touched = std::exchange(m_touched, {});
    const QSet<StoreObject*> touchedRecords = std::exchange(m_touchedRecords, {});
    if (!touchedRecords.isEmpty())
        emit recordsChanged(touchedRecords.values());
    for (const auto& table : m_tables) {
        if (touched.contains(table->entity->name()))
            emit objectsChanged(table->entity->name());
    }
    if (!touched.isEmpty())
        emit objectTypesChanged(touched);
    if (m_autosave && hasChanges())
        save();
}

bool StoreContext::hasChanges() const
{
    return !m_pendingInserts.empty() || !m_pendingUpdates.empty() || !m_pendingDeletes.empty();
}
