#include "ui/components/DecimalField.h"

#include "core/LocalizedNumbers.h"

DecimalField::DecimalField(const Decimal& value, Format format, QWidget* parent)
    : QLineEdit(parent)
    , m_value(value)
    , m_format(format)
{
    setText(formatted(value, format));
    setCursorPosition(0);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        const std::optional<Decimal> read =
            m_format == Format::currency ? parseLocalizedCurrency(text) : parseLocalizedNumber(text);
        if (read)
            m_value = *read;
    });
    connect(this, &QLineEdit::editingFinished, this, [this] { setText(formatted(m_value, m_format)); });
}

void DecimalField::setValue(const Decimal& value)
{
    m_value = value;
    setText(formatted(value, m_format));
}

QString DecimalField::formatted(const Decimal& value, Format format)
{
    return format == Format::currency ? value.currencyString() : localizedNumberText(value);
}

void DecimalField::whenEdited(QObject* context, std::function<void(const Decimal&)> edited)
{
    // Connected after the field's own reading of the text, so it runs after it.
    connect(this, &QLineEdit::textEdited, context, [this, edited = std::move(edited)] { edited(m_value); });
}
