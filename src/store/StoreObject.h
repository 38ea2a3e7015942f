#pragma once

// Base of every persistent record. A record is a reference object: one object
// per stored row, equal only to itself. A record may live on its own (for
// calculations and tests) until it is inserted into a StoreContext, which then
// owns it for the rest of the context's life, deleted or not.

#include <QBitArray>
#include <QList>
#include <QUuid>

#include <cstdint>

class EntityInfo;
class FieldInfo;
class StoreContext;

// Declares one stored field of a record: the member m_<name>, its getter and its
// setter, which tells the store about the change. Use it in a public section.
#define STORE_FIELD(Type, name, setter)                                                                          \
public:                                                                                                          \
    const Type& name() const { return m_##name; }                                                                \
    void setter(const Type& value) { set(m_##name, value); }                                                     \
                                                                                                                 \
private:                                                                                                         \
    Type m_##name{};                                                                                             \
                                                                                                                 \
public:

class StoreObject {
public:
    virtual ~StoreObject();
    StoreObject(const StoreObject&) = delete;
    StoreObject& operator=(const StoreObject&) = delete;

    virtual const EntityInfo& entityInfo() const = 0;

    const QUuid& id() const { return m_id; }
    void setId(const QUuid& id) { set(m_id, id); }

    StoreContext* context() const { return m_context; }
    bool isInserted() const { return m_context != nullptr; }
    bool isDeleted() const { return m_deleted; }
    // The record's place among the records of its type: the store lists them in this
    // order (the order they were first stored in). Lets a screen break ties the way
    // the store's queries do without fetching every record of the type.
    std::int64_t storeOrder() const { return m_rowKey; }

protected:
    StoreObject() = default;

    // Assigns a stored field and tells the context, which notifies observers
    // and schedules the autosave. An unchanged value is no change.
    template <typename T>
    void set(T& member, const T& value)
    {
        if (member == value)
            return;
        member = value;
        changed(&member);
    }

    // Sets a to-one link by its field name, keeping the inverse list in step.
    void setLink(const char* field, StoreObject* target);
    // Replaces a to-many list by its field name, keeping every inverse link in step.
    void setMembers(const char* field, const QList<StoreObject*>& members);

    template <typename T>
    static QList<StoreObject*> asObjects(const QList<T*>& list)
    {
        QList<StoreObject*> result;
        result.reserve(list.size());
        for (T* item : list)
            result.append(item);
        return result;
    }

    // Tells the context that the attribute at `member` changed.
    void changed(const void* member);
    // Tells the context that a relationship of this record changed.
    void changedField(const FieldInfo& field);

private:
    friend class StoreContext;
    template <typename>
    friend class EntityBuilder;

    QUuid m_id;
    StoreContext* m_context = nullptr;
    std::int64_t m_rowKey = 0; // the row's key in its table; 0 until first inserted
    bool m_deleted = false;
    bool m_pendingInsert = false;
    bool m_pendingUpdate = false;
    QBitArray m_dirty; // by field index: what changed since the last save
};
