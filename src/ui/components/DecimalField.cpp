#include "ui/components/DecimalField.h"

#include "core/LocalizedNumbers.h"
#include "core/NumberParsing.h"

DecimalField::DecimalField(const Decimal& value, Format format, QWidget* parent)
    : QLineEdit(parent)
    , m_value(value)
    , m_format(format)
{
    setText(formatted(value, format));
    setCursorPosition(0);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        const std::optional<Decimal> read = m_format == Format::currency ? parseLocalizedCurrency(text)
            : m_format == Format::point                                   ? parseLeadingDecimal(text.trimmed())
                                                                          : parseLocalizedNumber(text);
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

void DecimalField::showValue(const Decimal& value)
{
    m_value = value;
    const QString text = formatted(value, m_format);
    if (!hasFocus() && this->text() != text)
        setText(text);
}

QString DecimalField::formatted(const Decimal& value, Format format)
{
    switch (format) {
    case Format::currency:
        return value.currencyString();
    case Format::point:
        return value.svgNumber();
    case Format::plain:
        break;
    }
    return localizedNumberText(value);
}

void DecimalField::whenEdited(QObject* context, std::function<void(const Decimal&)> edited)
{
    // Connected after the field's own reading of the text, so it runs after it.
    connect(this, &QLineEdit::textEdited, context, [this, edited = std::move(edited)] { edited(m_value); });
}
