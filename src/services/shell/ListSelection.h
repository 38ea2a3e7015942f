#pragma once

// The record a list-and-detail screen shows in its detail pane. The selected record
// is looked up among all records, so a search that hides it from the list leaves it
// in the pane; with nothing selected, or the selected record gone, the pane follows
// the first visible record. Nothing here changes the list's selection.

#include <QList>
#include <QUuid>

#include <optional>

template <typename T>
T* detailRecord(const std::optional<QUuid>& selectedID, const QList<T*>& allRecords, const QList<T*>& visibleRecords)
{
    if (selectedID) {
        for (T* record : allRecords) {
            if (record->id() == *selectedID)
                return record;
        }
    }
    return visibleRecords.isEmpty() ? nullptr : visibleRecords.front();
}
