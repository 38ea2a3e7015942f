/*
 * Fills a combo box and reads its shown record back by id. An entry without item data stands for
 * no record, and both functions rest on that.
 */
#include "ui/components/RecordChoices.h"

#include <QSignalBlocker>

void offerRecordChoices(QComboBox* picker, const QStringList& none, const QList<RecordChoice>& choices,
                        const std::optional<QUuid>& shown, const QString& unlisted)
{
    // Held to the end of the function, so that neither the refill nor the new index is announced.
    const QSignalBlocker quiet(picker);
    const bool listed = !shown || std::any_of(choices.cbegin(), choices.cend(),
                                              [&](const RecordChoice& choice) { return choice.id == *shown; });
    QList<RecordChoice> entries;
    for (const QString& text : none)
        entries.append({text, QUuid()});
    if (!listed && !unlisted.isEmpty())
        entries.append({unlisted, *shown});
    entries.append(choices);

    bool same = picker->count() == entries.size();
    // An entry without data reads back as a null id, which matches the null id of the `none`
    // entries.
    for (qsizetype i = 0; same && i < entries.size(); ++i)
        same = picker->itemText(int(i)) == entries[i].text && picker->itemData(int(i)).toUuid() == entries[i].id;
    if (!same) {
        picker->clear();
        for (const RecordChoice& entry : entries) {
            if (entry.id.isNull())
                picker->addItem(entry.text);
            else
                picker->addItem(entry.text, entry.id);
        }
    }
    // findData gives -1 for an id without an entry, which leaves nothing shown.
    picker->setCurrentIndex(shown ? picker->findData(*shown) : (none.isEmpty() ? -1 : 0));
}

std::optional<QUuid> shownRecord(const QComboBox* picker)
{
    const QVariant id = picker->currentData();
    return id.isValid() ? std::optional<QUuid>(id.toUuid()) : std::nullopt;
}
