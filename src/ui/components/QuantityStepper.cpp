/*
 * Keeps the true 64-bit quantity in m_quantity beside the int that the spin box holds, which is
 * always clamped to the range. Steps, typed text and setQuantity each change m_quantity first and
 * then report it through m_changed. textFromValue links the two by showing m_quantity for the spin
 * box's current value, so the text is rewritten after each change made in code.
 */
#include "ui/components/QuantityStepper.h"

#include "core/LocalizedNumbers.h"
#include "ui/components/FieldMessage.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

QuantityStepper::QuantityStepper(std::int64_t value, std::int64_t minimum, std::int64_t maximum,
                                 std::function<void(std::int64_t)> changed, QWidget* parent)
    : QSpinBox(parent)
    , m_quantity(value)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_changed(std::move(changed))
{
    // Both ends must fit an int, although they are passed as 64-bit numbers.
    setRange(int(minimum), int(maximum));
    setSingleStep(1);
    setValue(int(clamped(value)));
    // With a range from 0 and a value of -3 the spin box holds 0, while the field reads -3.
    lineEdit()->setText(textFromValue(this->value()));
    // The spin box has read the text by the time the edit is announced.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        QString candidate = text;
        int position = 0;
        FieldMessage::clear(this);
        // Unfinished text, such as an emptied field, leaves the last quantity standing.
        if (validate(candidate, position) != QValidator::Acceptable)
            return;
        const std::int64_t typed = valueFromText(candidate);
        if (typed != m_quantity) {
            m_quantity = typed;
            m_changed(m_quantity);
        }
    });
    connect(lineEdit(), &QLineEdit::inputRejected, this, [this] { tellRefused(m_keyedText); });
}

void QuantityStepper::setRefusal(std::function<QString(std::int64_t)> refusal)
{
    m_refusal = std::move(refusal);
}

void QuantityStepper::keyPressEvent(QKeyEvent* event)
{
    // What the key would make of the text: the line edit only says that it refused it.
    const QLineEdit* edit = lineEdit();
    QString text = edit->text();
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int length = edit->hasSelectedText() ? int(edit->selectedText().size()) : 0;
    // With "12", the cursor at its end and the key 5, this is "125"; a selection would be
    // replaced. Keys without text, such as the arrows, leave it empty.
    m_keyedText = event->text().isEmpty() ? QString() : text.replace(start, length, event->text());
    QSpinBox::keyPressEvent(event);
    // inputRejected arrives during the call above; a later refusal from elsewhere must not find
    // this text.
    m_keyedText.clear();
}

void QuantityStepper::focusOutEvent(QFocusEvent* event)
{
    FieldMessage::clear(this);
    QSpinBox::focusOutEvent(event);
}

void QuantityStepper::tellRefused(const QString& refusedText)
{
    const std::optional<std::int64_t> typed = parseLocalizedInteger(refusedText.trimmed());
    if (!typed || *typed <= m_maximum)
        return; // a letter or a sign: the key simply does nothing, as in any number field
    const QString refusal = m_refusal ? m_refusal(*typed) : QString();
    FieldMessage::show(this, !refusal.isEmpty() ? refusal
                                                : QStringLiteral("The quantity is too large: enter at most %1")
                                                      .arg(localizedIntegerText(m_maximum)));
}

void QuantityStepper::setLargest(std::int64_t maximum)
{
    maximum = std::max(maximum, m_minimum);
    if (maximum == m_maximum)
        return;
    m_maximum = maximum;
    // This may clamp the spin box's own value, so the text is written again from m_quantity. A
    // quantity of 10 under a new end of 5 still reads 10, and m_changed is not called.
    setMaximum(int(maximum));
    lineEdit()->setText(textFromValue(value()));
}

void QuantityStepper::setQuantity(std::int64_t quantity)
{
    if (quantity == m_quantity)
        return;
    // Set before the text is written, as textFromValue reads it.
    m_quantity = quantity;
    setValue(int(clamped(quantity)));
    lineEdit()->setText(textFromValue(value()));
    m_changed(m_quantity);
}

void QuantityStepper::stepBy(int steps)
{
    if (steps == 0)
        return;
    if (steps > 0 && m_quantity >= m_maximum)
        return;
    if (steps < 0 && m_quantity <= m_minimum)
        return;
    // Any number of steps counts as one. From -3 in a range from 0, a step up makes -2, which is
    // clamped to 0.
    m_quantity = clamped(m_quantity + (steps > 0 ? 1 : -1));
    setValue(int(m_quantity));
    lineEdit()->setText(textFromValue(value())); // also when the spin box's own value stayed put
    m_changed(m_quantity);
}

QAbstractSpinBox::StepEnabled QuantityStepper::stepEnabled() const
{
    // Judged by m_quantity, not by the spin box's value: at 5 in a range of 0 to 0, a step down is
    // still offered.
    StepEnabled enabled = StepNone;
    if (m_quantity < m_maximum)
        enabled |= StepUpEnabled;
    if (m_quantity > m_minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

QString QuantityStepper::textFromValue(int value) const
{
    return value == this->value() ? QString::number(qint64(m_quantity)) : QString::number(value);
}

std::int64_t QuantityStepper::clamped(std::int64_t value) const
{
    // std::clamp needs the minimum not to exceed the maximum; setLargest sees to that for later
    // changes.
    return std::clamp(value, m_minimum, m_maximum);
}
