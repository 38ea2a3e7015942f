#pragma once

// The description of one persistent record type: its table, its stored fields
// and its relationships. A record type declares it once, with EntityBuilder,
// from pointers to its members; the store reads, writes and links records
// through it alone.

#include "store/ColumnCodec.h"
#include "store/StoreObject.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

class EntityInfo;

enum class DeleteRule { nullify, cascade };

class FieldInfo {
public:
    enum class Kind { attribute, toOne, toMany };

    FieldInfo(QString name, Kind kind)
        : m_name(std::move(name))
        , m_kind(kind)
    {
    }
    virtual ~FieldInfo() = default;

    const QString& name() const { return m_name; }
    Kind kind() const { return m_kind; }
    int index() const { return m_index; } // position among the record type's fields

    // Attributes.
    bool isUnique() const { return m_unique; }
    const QString& label() const { return m_label; } // for messages, e.g. "order number"
    virtual QString sqlType() const { return QString(); }
    virtual QString emptyLiteral() const { return QStringLiteral("NULL"); }
    virtual void write(const StoreObject&, ColumnSink&, int) const { }
    virtual void read(StoreObject&, const ColumnSource&, int) const { }
    virtual bool sameValue(const StoreObject&, const StoreObject&) const { return false; }
    virtual QString valueText(const StoreObject&) const { return QString(); }
    // Whether `address` is this attribute's member in the record.
    virtual bool isMemberOf(const StoreObject&, const void*) const { return false; }
    // The value as it is written to its column, for finding equal values.
    virtual QByteArray storedBytes(const StoreObject&) const { return QByteArray(); }

    // Relationships.
    const QString& targetName() const { return m_targetName; }
    const EntityInfo* target() const { return m_target; }
    const FieldInfo* inverse() const { return m_inverse; }
    DeleteRule deleteRule() const { return m_deleteRule; }
    // To-one: the linked record or none. To-many: the members in list order.
    virtual StoreObject* link(const StoreObject&) const { return nullptr; }
    virtual void setLinkRaw(StoreObject&, StoreObject*) const { }
    virtual QList<StoreObject*> members(const StoreObject&) const { return {}; }
    virtual bool holds(const StoreObject&, const StoreObject*) const { return false; }
    virtual void appendRaw(StoreObject&, StoreObject*) const { }
    // Room for `more` members beyond those there, ahead of appending them one by one.
    virtual void reserveRaw(StoreObject&, qsizetype /*more*/) const { }
    virtual void removeRaw(StoreObject&, StoreObject*) const { }
    virtual void setMembersRaw(StoreObject&, const QList<StoreObject*>&) const { }

protected:
    friend class EntityInfo;
    template <typename>
    friend class EntityBuilder;

    QString m_name;
    Kind m_kind;
    int m_index = 0;
    bool m_unique = false;
    QString m_label;
    QString m_targetName;
    const EntityInfo* m_target = nullptr;
    const FieldInfo* m_inverse = nullptr;
    QString m_inverseName;
    DeleteRule m_deleteRule = DeleteRule::nullify;
};

class EntityInfo {
public:
    // How a record of the type is made: the store reads many records at once into
    // memory of its own, so it needs their size and a way to build one in place.
    struct Construction {
        std::size_t size = 0;
        std::size_t alignment = 0;
        StoreObject* (*constructAt)(void* place) = nullptr; // placement-constructs a default record
    };

    EntityInfo(QString name, QString label, const Construction& construction)
        : m_name(std::move(name))
        , m_label(std::move(label))
        , m_construction(construction)
    {
    }

    const QString& name() const { return m_name; }   // also the table's name
    const QString& label() const { return m_label; } // for messages, e.g. "order"
    const Construction& construction() const { return m_construction; }

    const std::vector<std::unique_ptr<FieldInfo>>& fields() const { return m_fields; }
    const FieldInfo* field(const QString& name) const;
    // The attribute whose member lies at `address` in the record, if any.
    const FieldInfo* attributeAt(const StoreObject& record, const void* address) const;
    // The text field that names a record in messages (its first unique text, else
    // "name"), if it has one.
    const FieldInfo* titleField() const;

    // Links each relationship to its target record type and its inverse. Called once,
    // when the schema is assembled; throws std::logic_error on a broken description.
    void resolve(const std::vector<const EntityInfo*>& all);

private:
    template <typename>
    friend class EntityBuilder;

    QString m_name;
    QString m_label;
    Construction m_construction;
    std::vector<std::unique_ptr<FieldInfo>> m_fields;
};

// Captures the one value a field writes, as bytes with a type tag.
struct BytesSink final : ColumnSink {
    QByteArray bytes;
    void bindNull(int) override { bytes = QByteArrayLiteral("n"); }
    void bindText(int, const QByteArray& utf8) override { bytes = 't' + utf8; }
    void bindInteger(int, std::int64_t value) override { bytes = 'i' + QByteArray::number(qlonglong(value)); }
    void bindReal(int, double value) override { bytes = 'r' + QByteArray::number(value, 'g', 17); }
    void bindBlob(int, const QByteArray& data) override { bytes = 'b' + data; }
};

template <typename Record, typename Value>
class AttributeField final : public FieldInfo {
public:
    AttributeField(QString name, Value Record::*member)
        : FieldInfo(std::move(name), Kind::attribute)
        , m_member(member)
    {
    }

    QString sqlType() const override
    {
        QString type = QString::fromLatin1(ColumnCodec<Value>::sqlType);
        if (isOptionalColumn<Value>)
            type.remove(QStringLiteral(" NOT NULL"));
        return type;
    }
    QString emptyLiteral() const override { return QString::fromLatin1(ColumnCodec<Value>::emptyLiteral); }
    void write(const StoreObject& o, ColumnSink& sink, int p) const override
    {
        ColumnCodec<Value>::write(static_cast<const Record&>(o).*m_member, sink, p);
    }
    void read(StoreObject& o, const ColumnSource& src, int c) const override
    {
        static_cast<Record&>(o).*m_member = ColumnCodec<Value>::read(src, c);
    }
    bool sameValue(const StoreObject& a, const StoreObject& b) const override
    {
        return static_cast<const Record&>(a).*m_member == static_cast<const Record&>(b).*m_member;
    }
    QString valueText(const StoreObject& o) const override
    {
        if constexpr (std::is_same_v<Value, QString>)
            return static_cast<const Record&>(o).*m_member;
        else
            return QString();
    }
    bool isMemberOf(const StoreObject& o, const void* address) const override
    {
        return &(static_cast<const Record&>(o).*m_member) == address;
    }
    QByteArray storedBytes(const StoreObject& o) const override
    {
        BytesSink sink;
        ColumnCodec<Value>::write(static_cast<const Record&>(o).*m_member, sink, 1);
        return sink.bytes;
    }

private:
    Value Record::*m_member;
};

template <typename Record, typename Target>
class ToOneField final : public FieldInfo {
public:
    ToOneField(QString name, Target* Record::*member)
        : FieldInfo(std::move(name), Kind::toOne)
        , m_member(member)
    {
    }
    StoreObject* link(const StoreObject& o) const override { return static_cast<const Record&>(o).*m_member; }
    void setLinkRaw(StoreObject& o, StoreObject* target) const override
    {
        static_cast<Record&>(o).*m_member = static_cast<Target*>(target);
    }

private:
    Target* Record::*m_member;
};

template <typename Record, typename Target>
class ToManyField final : public FieldInfo {
public:
    ToManyField(QString name, QList<Target*> Record::*member)
        : FieldInfo(std::move(name), Kind::toMany)
        , m_member(member)
    {
    }
    QList<StoreObject*> members(const StoreObject& o) const override
    {
        const QList<Target*>& list = static_cast<const Record&>(o).*m_member;
        QList<StoreObject*> result;
        result.reserve(list.size());
        for (Target* t : list)
            result.append(t);
        return result;
    }
    bool holds(const StoreObject& o, const StoreObject* t) const override
    {
        return (static_cast<const Record&>(o).*m_member).contains(static_cast<const Target*>(t));
    }
    void appendRaw(StoreObject& o, StoreObject* t) const override
    {
        (static_cast<Record&>(o).*m_member).append(static_cast<Target*>(t));
    }
    void reserveRaw(StoreObject& o, qsizetype more) const override
    {
        QList<Target*>& list = static_cast<Record&>(o).*m_member;
        list.reserve(list.size() + more);
    }
    void removeRaw(StoreObject& o, StoreObject* t) const override
    {
        (static_cast<Record&>(o).*m_member).removeAll(static_cast<Target*>(t));
    }
    void setMembersRaw(StoreObject& o, const QList<StoreObject*>& list) const override
    {
        QList<Target*>& own = static_cast<Record&>(o).*m_member;
        own.clear();
        own.reserve(list.size());
        for (StoreObject* t : list)
            own.append(static_cast<Target*>(t));
    }

private:
    QList<Target*> Record::*m_member;
};

// Declares a record type field by field, in the order of its table's columns.
template <typename Record>
class EntityBuilder {
public:
    EntityBuilder(const QString& name, const QString& label)
        : m_info(std::make_unique<EntityInfo>(
              name, label,
              EntityInfo::Construction{sizeof(Record), alignof(Record),
                                       [](void* place) -> StoreObject* { return new (place) Record(); }}))
    {
        // Every record's identity comes first and is unique in the store.
        auto id = std::make_unique<AttributeField<StoreObject, QUuid>>(QStringLiteral("id"), &StoreObject::m_id);
        id->m_unique = true;
        id->m_label = QStringLiteral("identifier");
        add(std::move(id));
    }

    template <typename Value>
    EntityBuilder& attribute(const QString& name, Value Record::*member)
    {
        add(std::make_unique<AttributeField<Record, Value>>(name, member));
        return *this;
    }

    // A unique attribute: a second record with the same value is refused.
    template <typename Value>
    EntityBuilder& unique(const QString& name, Value Record::*member, const QString& label)
    {
        auto field = std::make_unique<AttributeField<Record, Value>>(name, member);
        field->m_unique = true;
        field->m_label = label;
        add(std::move(field));
        return *this;
    }

    // An optional link to one record; `inverse` names the to-many list on the other side, if any.
    template <typename Target>
    EntityBuilder& toOne(const QString& name, Target* Record::*member, const QString& target,
                         const QString& inverse = QString(), DeleteRule rule = DeleteRule::nullify)
    {
        auto field = std::make_unique<ToOneField<Record, Target>>(name, member);
        field->m_targetName = target;
        field->m_inverseName = inverse;
        field->m_deleteRule = rule;
        add(std::move(field));
        return *this;
    }

    // A list of records; with an inverse, the list is kept from the other side's link.
    template <typename Target>
    EntityBuilder& toMany(const QString& name, QList<Target*> Record::*member, const QString& target,
                          DeleteRule rule, const QString& inverse = QString())
    {
        auto field = std::make_unique<ToManyField<Record, Target>>(name, member);
        field->m_targetName = target;
        field->m_inverseName = inverse;
        field->m_deleteRule = rule;
        add(std::move(field));
        return *this;
    }

    std::unique_ptr<EntityInfo> build() { return std::move(m_info); }

private:
    void add(std::unique_ptr<FieldInfo> field)
    {
        field->m_index = int(m_info->m_fields.size());
        m_info->m_fields.push_back(std::move(field));
    }

    std::unique_ptr<EntityInfo> m_info;
};
