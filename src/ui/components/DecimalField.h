#pragma once

#include "core/Decimal.h"
#include "core/LocalizedNumbers.h"

#include <QLineEdit>
#include <QList>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

// A field bound to a decimal through one of the locale's forms:
// - plain: the locale's number format with every digit ("1.234,5");
// - currency: its US-dollar format ("1.234,50 $"), or a plain number typed;
// - point: the short form of drawing coordinates and rounded figures (at most four
//   places, no grouping); the number at the start of the text is read, so "12 in"
//   reads 12;
// - shortAmount: an amount of money shown in the short form ("12,5"), read as the
//   currency form reads amounts;
// - whole: a whole number in the locale's digits without grouping; the whole text
//   must be one (grouping as the locale groups is read, a fraction is refused);
// - quantity: a quantity in the plain form, within the largest quantity and, at the
//   unit cost it is counted at (setUnitCost), worth less than the largest amount.
// The two forms of money take an amount with or without the studio's dollar sign
// ("$9.99", "9.99") and refuse another currency's ("12.50 €") with a message; an
// emptied money field holds 0, the amount for none, and shows it once the owner leaves
// it.
// Each edit that reads as a number in that form becomes the value exactly as read.
// Any other text goes back to the last value typed whose text was not the start of
// it, or to the value the field had before the owner began typing (so "4.50" typed in
// German leaves no 4 behind from its first key, while letters typed over "99" keep
// 99), and shows, right under the field, why and how to write it in this locale ("Use
// a comma for decimals: 4,50"): the field never shows a refused text as if it held
// it. A refused text stays, with its message, until the owner mends it or the screen
// sets another value: leaving the field or pressing Enter does not take it away, Enter
// does not go on to the window's default button, and no form saves while it is there
// (FormRefusals). A text taken shows in the field's form once the owner leaves it.
// A field too narrow for its text shows it whole in its tooltip (unless the screen gave
// it a tooltip of its own): a value is never only seen cut.
class DecimalField : public QLineEdit {
public:
    enum class Format { plain, currency, point, shortAmount, whole, quantity };

    DecimalField(const Decimal& value, Format format, QWidget* parent = nullptr);

    const Decimal& value() const { return m_value; }
    Format format() const { return m_format; }
    // The value of a whole-number field (always whole and within 64 bits there).
    std::int64_t wholeValue() const;
    // Shows a value the screen sets (not an edit of the owner's), in place of any text.
    void setValue(const Decimal& value);
    // The same, but while the owner is in the field the text typed so far stays (so
    // "1." is not turned back into "1" under the cursor), and a refused text stays to be
    // mended: a screen following its record does not wipe it.
    void showValue(const Decimal& value);

    // Whether the field shows a text it refused (the message under it says why).
    bool holdsRefusedText() const { return m_refused; }

    // Whether the field takes an amount of money.
    bool takesAmount() const { return takesAmount(m_format); }
    static bool takesAmount(Format format) { return format == Format::currency || format == Format::shortAmount; }

    static QString formatted(const Decimal& value, Format format);
    // What the field makes of a text in its form: the value, or why it takes none.
    static NumberReading read(const QString& text, Format format);

    // Calls `edited` with the value after each edit of the owner's, once the field has
    // read it; for as long as `context` lives.
    void whenEdited(QObject* context, std::function<void(const Decimal&)> edited);
    // Calls `written` only after an edit that set the value: a text taken (even one
    // that reads as the value already held), or a refused text putting back the value
    // from before the owner began typing.
    void whenValueWritten(QObject* context, std::function<void(const Decimal&)> written);

    // A form's own rule for the values it takes ("Enter zero or more."): given a value
    // read from the owner's text, the message to show under the field when the value
    // is refused (the text is then treated as any refused text), or an empty text to
    // take it.
    void setCheck(std::function<QString(const Decimal&)> check);

    // For a field in the plain or point form: refuses a number beyond `bounds`
    // (too large, or with more digits than its use keeps exactly) with a message saying
    // what it takes. The form's check (setCheck) speaks first: it says what the field
    // is for ("Enter a percentage of zero or more.").
    void setBounds(const NumberBounds& bounds) { m_bounds = bounds; }
    // For a quantity field: the cost of one unit, asked for as the owner types.
    void setUnitCost(std::function<Decimal()> unitCost) { m_unitCost = std::move(unitCost); }

    // Why the field would refuse `value` typed in its own form (its bounds, unit cost and
    // the form's check included); empty when it takes it. What a form fills in itself
    // is held to this as what the owner types is.
    QString refusalOf(const Decimal& value) const;

    // The width the field needs to show `text` whole, frame and margins included.
    int widthFor(const QString& text) const;
    // Asks for room for `widest`, the widest text of the values the field takes: its size
    // hints make room for it, so a layout gives it that width or places it elsewhere.
    void setWidestText(const QString& widest);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Whether the field is wide enough for the text it shows.
    bool showsTextWhole() const;

    // The message under the field, empty when none.
    QString message() const;
    // Shows a message of the form's own under the field (after a failed Save, say);
    // the owner's next edit, leaving the field or the field showing its value again
    // takes it away.
    void showMessage(const QString& message);
    void clearMessage();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void tellWholeTextWhereCut();
    // What the field makes of a text: read in its form, checked, then held to its bounds.
    NumberReading readOwn(const QString& text) const;
    // Why a text read as a number is beyond the field's bounds; empty when within them.
    QString boundsRefusal(const QString& text) const;
    void readEdit(const QString& text);
    void finishEditing();

    Decimal m_value;
    Decimal m_valueBeforeEditing;
    // The texts taken while the owner types, with their values, the latest last.
    QList<std::pair<QString, Decimal>> m_taken;
    Format m_format;
    std::function<QString(const Decimal&)> m_check;
    std::optional<NumberBounds> m_bounds;
    std::function<Decimal()> m_unitCost;
    bool m_editing = false;
    bool m_lastEditWroteValue = false;
    bool m_refused = false;
    // The tooltip the field gave itself for a text cut short; empty when none.
    QString m_wholeTextTip;
    QString m_widestText;
};

// Marks a plain text field that its form reads as an amount of money (with the core's
// amount reader) when it saves or calculates: one that may stay empty for none, which a
// DecimalField cannot. takesAmount() then counts it with the money fields.
void markAsAmountText(QLineEdit* field);
// Whether the field takes an amount of money: a DecimalField of a money form, or a text
// field marked as one.
bool takesAmount(const QWidget* field);

// A form's decimal field with its object name.
inline DecimalField* decimalField(const Decimal& value, DecimalField::Format format, const QString& objectName)
{
    auto* field = new DecimalField(value, format);
    field->setObjectName(objectName);
    return field;
}
