#pragma once

#include <QSpinBox>

#include <cstdint>
#include <functional>

// A stepper over a 64-bit whole quantity: one unit per step, never past its range; a
// number typed into it counts once it reads as a whole number within the range (the
// validator refuses keys that would leave it).
//
// A spin box holds an int and clamps whatever it is given, but a stored quantity may
// lie outside the range (negative stock, for one). Such a value is kept, and shown,
// exactly as loaded until the owner steps or types: a step then moves one unit
// towards the range and lands inside it.
//
// A digit the validator refuses because the number would pass the end of the range is
// not dropped without a word: the field's message says why ("The quantity is too
// large: …") until the next edit the stepper takes, or until the owner leaves it.
class QuantityStepper : public QSpinBox {
public:
    QuantityStepper(std::int64_t value, std::int64_t minimum, std::int64_t maximum,
                    std::function<void(std::int64_t)> changed, QWidget* parent = nullptr);

    std::int64_t quantity() const { return m_quantity; }
    // Shows a quantity the screen sets (kept exactly, even outside the range); `changed`
    // follows when it differs, as after a step.
    void setQuantity(std::int64_t quantity);
    std::int64_t largest() const { return m_maximum; }
    // A new end of the range (at least its start); the quantity is kept as it is.
    void setLargest(std::int64_t maximum);
    // Why a number past the end of the range is refused, given the refused number; where
    // it gives no reason, "The quantity is too large: enter at most <end>".
    void setRefusal(std::function<QString(std::int64_t)> refusal);

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The shown number is the quantity itself, even one outside the range.
    QString textFromValue(int value) const override;

private:
    std::int64_t clamped(std::int64_t value) const;
    void tellRefused(const QString& refusedText);

    // The text the last key press would have made, had the validator taken it.
    QString m_keyedText;
    std::function<QString(std::int64_t)> m_refusal;

    std::int64_t m_quantity;
    std::int64_t m_minimum;
    std::int64_t m_maximum;
    std::function<void(std::int64_t)> m_changed;
};
