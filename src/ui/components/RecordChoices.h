#pragma once

// Pickers of other records (an order's customer, a line's product, a catalogue product's
// retailer) offer the records as the store holds them now, not a list taken when their
// sheet opened: one way to fill them and one way to hear that those records changed.

#include "store/StoreContext.h"

#include <QComboBox>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

// An entry of a picker of records: what it shows and the record's id.
struct RecordChoice {
    QString text;
    QUuid id;

    bool operator==(const RecordChoice&) const = default;
};

// One choice per record, its name, in the order given; only those `offered` passes.
template <typename Record>
QList<RecordChoice> recordChoices(const QList<Record*>& records,
                                  const std::function<bool(const Record&)>& offered = {})
{
    QList<RecordChoice> choices;
    choices.reserve(records.size());
    for (const Record* record : records) {
        if (!offered || offered(*record))
            choices.append({record->name(), record->id()});
    }
    return choices;
}

// Fills `picker` with `none` (entries that stand for no record) and then `choices`, and
// shows `shown`, without announcing a pick (the owner's picks alone do): none shows the
// first of `none`, or nothing; an id no choice has shows `unlisted` as an entry of its own
// right after `none`, or nothing when that is empty. A picker that already offers these
// entries only shows `shown`.
void offerRecordChoices(QComboBox* picker, const QStringList& none, const QList<RecordChoice>& choices,
                        const std::optional<QUuid>& shown, const QString& unlisted = QString());
// The id of the record `picker` shows, or none (an entry of `none`, or nothing shown).
std::optional<QUuid> shownRecord(const QComboBox* picker);

// Calls `changed` whenever records of type Record were inserted, changed or deleted (at
// the end of that turn), for as long as `context` lives.
template <typename Record>
QMetaObject::Connection whenRecordsChange(StoreContext& store, QObject* context, std::function<void()> changed)
{
    return QObject::connect(&store, &StoreContext::objectsChanged, context,
                            [changed = std::move(changed)](const QString& entityName) {
                                if (entityName == Record::staticEntityInfo().name())
                                    changed();
                            });
}
