#pragma once

// How an editor sheet follows the record it edits while it is open, field by field:
// each field of the sheet's working copy (a Draft) is tied to the widget the owner edits
// it in, which names it (its row's label), shows a value the record took elsewhere, and
// tells what the owner reads of a value when two windows changed it differently.
// EditorSheet::followRecord runs the merge (DraftMerge) over these.

#include "core/Decimal.h"
#include "core/DraftMerge.h"
#include "core/EnumSupport.h"
#include "ui/components/DateField.h"
#include "ui/components/DecimalField.h"
#include "ui/components/FormControls.h"
#include "ui/components/QuantityStepper.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A multi-line field's text: the text editor turns non-breaking spaces into spaces and
// drops carriage returns, so a field still showing the value it was given reads as that
// value, not as the editor's rewriting of it, and saving another field never rewrites it.
void showPlainTextValue(QPlainTextEdit* field, const QString& value);
QString plainTextValue(const QPlainTextEdit* field);

// What the owner reads of a value in a message: the text, or "(empty)".
QString describedText(const QString& text);

// The text the owner typed into `field` that it has not taken as its value (one it
// refused, or a date not finished), or none. Such a field was changed here whatever value
// it kept: a change elsewhere asks the owner rather than replacing the text, and "Here"
// names what they typed.
std::optional<QString> typedText(const QWidget* field);

// A field changed both in the sheet and in another window, as the owner is asked about it.
struct RecordConflict {
    // One field of a part (a line) changed in both, as the owner reads it.
    struct Difference {
        QString name;   // "unit retail"
        QString mine;   // the value here
        QString stored; // the value saved there
    };

    // How a part is asked about as a whole rather than field by field.
    enum class WholePart {
        none,
        removedThere, // removed there, changed here: keep it, or remove it
        leftOutHere,  // left out here, changed there: leave it out, or take it as it is there
        versions,     // another thing on one side, changed on the other: one version or the other
    };

    qsizetype field = 0;
    QUuid part;     // for a list merged part by part, the part; null for a whole field
    QString name;   // as the owner knows the field, or the part ("Mug", "Line 2")
    QString mine;   // the value here, as the field shows it now: what "Keep" keeps
    QString stored; // the value saved elsewhere: what "Use" takes
    QList<Difference> differences; // for a part asked field by field: its fields changed in both
    WholePart whole = WholePart::none;
};

template <typename Draft>
struct SheetField {
    DraftField<Draft> value;
    QWidget* widget = nullptr;                     // where the owner edits it
    std::function<QString(const Draft&)> describe; // the value as the field shows it
    std::function<void(const Draft&)> show;        // puts the value into the widget
    QString label;                                 // empty: the widget's row names it
    // For a list merged part by part: what the owner reads of a part in conflict (its
    // name, values and differences), given what the sheet holds now ("here" names what
    // the owner typed where a field holds a text it refused);
    std::function<RecordConflict(const Draft& mine, const QUuid& part)> describePart = {};
    // whether a field of a part (by its index in the part) holds such a text;
    std::function<bool(const QUuid& part, qsizetype partField)> typedInPart = {};
    // and, once the owner took the stored values of these fields of a part, shows the
    // list with them in place of any text typed there.
    std::function<void(const Draft&, const QUuid& part, const QList<qsizetype>& partFields)> showStoredPart = {};
};

// The name of a field as the owner knows it: its row's label, or a toggle's title.
QString sheetFieldName(const QWidget* widget);

template <typename Draft>
SheetField<Draft> sheetField(QString Draft::*member, QLineEdit* widget)
{
    return {memberField(member), widget, [member](const Draft& d) { return describedText(d.*member); },
            [member, widget](const Draft& d) { widget->setText(d.*member); widget->setCursorPosition(0); },
            QString()};
}

template <typename Draft>
SheetField<Draft> sheetField(QString Draft::*member, QPlainTextEdit* widget)
{
    return {memberField(member), widget, [member](const Draft& d) { return describedText(d.*member); },
            [member, widget](const Draft& d) { showPlainTextValue(widget, d.*member); }, QString()};
}

template <typename Draft>
SheetField<Draft> sheetField(Decimal Draft::*member, DecimalField* widget)
{
    return {memberField(member), widget,
            [member, widget](const Draft& d) { return DecimalField::formatted(d.*member, widget->format()); },
            [member, widget](const Draft& d) { widget->setValue(d.*member); }, QString()};
}

template <typename Draft>
SheetField<Draft> sheetField(bool Draft::*member, QAbstractButton* widget)
{
    return {memberField(member), widget,
            [member](const Draft& d) { return d.*member ? QStringLiteral("on") : QStringLiteral("off"); },
            [member, widget](const Draft& d) { widget->setChecked(d.*member); }, QString()};
}

template <typename Draft>
SheetField<Draft> sheetField(std::int64_t Draft::*member, QuantityStepper* widget)
{
    return {memberField(member), widget, [member](const Draft& d) { return QString::number(qint64(d.*member)); },
            [member, widget](const Draft& d) { widget->setQuantity(d.*member); }, QString()};
}

// A picker over an enumeration's raw texts (rawValuePicker).
template <typename Draft, typename Enum>
SheetField<Draft> sheetField(Enum Draft::*member, QComboBox* widget)
{
    return {memberField(member), widget, [member](const Draft& d) { return rawValue(d.*member); },
            [member, widget](const Draft& d) { pickCase(widget, d.*member); }, QString()};
}

// What the sheet does with its record's changes elsewhere, without knowing its Draft.
class RecordFollowing {
public:
    virtual ~RecordFollowing() = default;

    using Conflict = RecordConflict;

    // Takes the record as it stands into the sheet; the names of the fields it showed anew.
    virtual QStringList takeIn() = 0;
    // What waits for the owner's choice, each described as the sheet holds it now.
    virtual QList<Conflict> conflicts() const = 0;
    // The owner's choice for a field (and part) in conflict.
    virtual void keepMine(qsizetype field, const QUuid& part) = 0;
    virtual void takeStored(qsizetype field, const QUuid& part) = 0;
    // The widgets of the fields followed, to hear of every change of their values.
    virtual QList<QWidget*> widgets() const = 0;
    // The fields the owner changed here and has not saved (a text refused included), by
    // their names, in the form's order.
    virtual QStringList changedHere() const = 0;
};

template <typename Draft>
class DraftFollowing : public RecordFollowing {
public:
    // `stored`: the record as it stands, as a Draft. `mine`: what the sheet holds now.
    // `adopt` (may be empty): hands the sheet its working copy after a field changed in
    // it, for a sheet that keeps one of its own besides its widgets.
    DraftFollowing(std::vector<SheetField<Draft>> fields, std::function<Draft()> stored, std::function<Draft()> mine,
                   std::function<void(const Draft&)> adopt)
        : m_fields(std::move(fields))
        , m_stored(std::move(stored))
        , m_mine(std::move(mine))
        , m_adopt(std::move(adopt))
        , m_merge(valueFields(m_fields), m_stored())
    {
        // What the owner typed and a field refused is a change of theirs.
        m_merge.setTyped([this](qsizetype field) { return typedText(at(field).widget).has_value(); });
        for (const SheetField<Draft>& field : m_fields) {
            if (field.value.parts && field.typedInPart)
                field.value.parts->setTyped(field.typedInPart);
        }
    }

    QStringList takeIn() override
    {
        Draft mine = m_mine();
        const auto outcome = m_merge.takeIn(mine, m_stored());
        QStringList names;
        for (qsizetype field : outcome.taken) {
            at(field).show(mine);
            names.append(nameOf(field));
        }
        if (!outcome.taken.isEmpty() && m_adopt)
            m_adopt(mine);
        return names;
    }

    QList<Conflict> conflicts() const override
    {
        QList<Conflict> result;
        const Draft mine = m_mine();
        for (qsizetype field : m_merge.conflicts()) {
            if (at(field).describePart) {
                for (const QUuid& part : m_merge.partConflicts(field)) {
                    Conflict conflict = at(field).describePart(mine, part);
                    conflict.field = field;
                    conflict.part = part;
                    result.append(conflict);
                }
                continue;
            }
            Conflict conflict;
            conflict.field = field;
            conflict.name = nameOf(field);
            conflict.mine = typedText(at(field).widget).value_or(at(field).describe(mine));
            conflict.stored = at(field).describe(m_merge.stored());
            result.append(conflict);
        }
        return result;
    }

    void keepMine(qsizetype field, const QUuid& part) override
    {
        m_merge.keepMine(field, part);
    }

    void takeStored(qsizetype field, const QUuid& part) override
    {
        Draft mine = m_mine();
        const auto& parts = at(field).value.parts;
        const QList<qsizetype> partFields = parts && !part.isNull() ? parts->conflictingFields(part)
                                                                    : QList<qsizetype>();
        m_merge.takeStored(field, mine, part);
        // The stored value goes in place of anything typed there.
        if (at(field).showStoredPart && !part.isNull())
            at(field).showStoredPart(mine, part, partFields);
        else
            at(field).show(mine);
        if (m_adopt)
            m_adopt(mine);
    }

    QStringList changedHere() const override
    {
        const Draft mine = m_mine();
        QStringList names;
        for (qsizetype field = 0; field < qsizetype(m_fields.size()); ++field) {
            if (m_merge.changedHere(field, mine))
                names.append(nameOf(field));
        }
        return names;
    }

    QList<QWidget*> widgets() const override
    {
        QList<QWidget*> shown;
        for (const SheetField<Draft>& field : m_fields)
            shown.append(field.widget);
        return shown;
    }

private:
    static std::vector<DraftField<Draft>> valueFields(const std::vector<SheetField<Draft>>& fields)
    {
        std::vector<DraftField<Draft>> values;
        for (const SheetField<Draft>& field : fields)
            values.push_back(field.value);
        return values;
    }
    const SheetField<Draft>& at(qsizetype field) const { return m_fields[std::size_t(field)]; }
    QString nameOf(qsizetype field) const
    {
        return at(field).label.isEmpty() ? sheetFieldName(at(field).widget) : at(field).label;
    }

    std::vector<SheetField<Draft>> m_fields;
    std::function<Draft()> m_stored;
    std::function<Draft()> m_mine;
    std::function<void(const Draft&)> m_adopt;
    DraftMerge<Draft> m_merge;
};
