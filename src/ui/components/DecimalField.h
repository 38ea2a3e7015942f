#pragma once

#include "core/Decimal.h"

#include <QLineEdit>

#include <functional>

// A field bound to a decimal through the locale's plain number format, its US-dollar
// format, or the point form of drawing coordinates (svgNumber shown; the trimmed text
// read with "." as the decimal point whatever the locale). Each edit that reads as a
// number in that format becomes the value exactly as read; any other text leaves the
// value as it was. When the owner leaves the field it shows the value in its format
// again.
class DecimalField : public QLineEdit {
public:
    enum class Format { plain, currency, point };

    DecimalField(const Decimal& value, Format format, QWidget* parent = nullptr);

    const Decimal& value() const { return m_value; }
    // Shows a value the screen sets (not an edit of the owner's).
    void setValue(const Decimal& value);
    // The same, but while the owner is in the field the text typed so far stays (so
    // "1." is not turned back into "1" under the cursor).
    void showValue(const Decimal& value);

    static QString formatted(const Decimal& value, Format format);

    // Calls `edited` with the value after each edit of the owner's, once the field has
    // read it; for as long as `context` lives.
    void whenEdited(QObject* context, std::function<void(const Decimal&)> edited);

private:
    Decimal m_value;
    Format m_format;
};

// A form's decimal field with its object name.
inline DecimalField* decimalField(const Decimal& value, DecimalField::Format format, const QString& objectName)
{
    auto* field = new DecimalField(value, format);
    field->setObjectName(objectName);
    return field;
}
