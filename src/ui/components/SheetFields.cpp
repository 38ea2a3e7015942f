/*
 * Helpers that read and show field values for an editor sheet. A multi-line field carries its
 * given value and the text shown for it as properties, written by showPlainTextValue and compared
 * by plainTextValue.
 */
#include "ui/components/SheetFields.h"

#include "ui/components/FormRefusals.h"

namespace {

// Where a multi-line field keeps the value it was last given, and the text it showed for it.
constexpr char shownValueProperty[] = "studioShownValue";
constexpr char shownTextProperty[] = "studioShownText";

} // namespace

void showPlainTextValue(QPlainTextEdit* field, const QString& value)
{
    field->setPlainText(value);
    field->setProperty(shownValueProperty, value);
    // Read back from the editor, since its text may differ from the value.
    field->setProperty(shownTextProperty, field->toPlainText());
}

QString plainTextValue(const QPlainTextEdit* field)
{
    const QString text = field->toPlainText();
    const QVariant shownText = field->property(shownTextProperty);
    // Typing that is undone back to the shown text also yields the given value; a field without
    // the property yields its plain text.
    if (shownText.isValid() && shownText.toString() == text)
        return field->property(shownValueProperty).toString();
    return text;
}

QString describedText(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("(empty)") : text;
}

std::optional<QString> typedText(const QWidget* field)
{
    if (const auto* decimal = dynamic_cast<const DecimalField*>(field); decimal && decimal->holdsRefusedText())
        return decimal->text();
    // Text that differs from its own date's formatting has not become the value.
    if (const auto* date = qobject_cast<const DateField*>(field); date && date->text() != DateField::formatted(date->date()))
        return date->text();
    return std::nullopt;
}

QString sheetFieldName(const QWidget* widget)
{
    const QString named = FormRefusals::fieldName(widget);
    if (!named.isEmpty())
        return named;
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return widget->objectName();
}
