#pragma once

// Remembers one value worked out from each detailed template's stored document (its
// search words, its margin), until that record's document data changes. Reading the
// documents of a whole library takes a few hundred milliseconds; the library page asks
// again on every keystroke and every change. Use from one thread.

#include "models/templatelibrary/CraftTemplate.h"

#include <QByteArray>
#include <QHash>

template <typename Value>
class TemplateContentMemo {
public:
    // The remembered value for the record, or `make(record)` when there is none yet or
    // the record's document data has changed since. The reference holds until the next call.
    template <typename Make>
    const Value& value(const CraftTemplate& record, Make make)
    {
        const auto found = m_entries.find(&record);
        if (found != m_entries.end() && sameBytes(found->contentData, record.contentData()))
            return found->value;
        // Records that are gone leave entries behind; start afresh now and then.
        if (found == m_entries.end() && m_entries.size() >= maximumEntries)
            m_entries.clear();
        Entry& entry = m_entries[&record];
        entry.contentData = record.contentData();
        entry.value = make(record);
        return entry.value;
    }

private:
    static constexpr qsizetype maximumEntries = 20000;

    // Bytes held here are never changed in place (a change detaches them), so bytes
    // shared with the record are its current bytes; a record at a reused address with
    // other bytes fails the comparison.
    static bool sameBytes(const QByteArray& held, const QByteArray& current)
    {
        return (held.constData() == current.constData() && held.size() == current.size()) || held == current;
    }

    struct Entry {
        QByteArray contentData;
        Value value{};
    };
    QHash<const CraftTemplate*, Entry> m_entries;
};
