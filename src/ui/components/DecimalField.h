#pragma once

#include "core/Decimal.h"

#include <QLineEdit>

#include <functional>

// A field bound to a decimal through the locale's plain number format or its US-dollar
// format. Each edit that reads as a number in that format becomes the value exactly
// as read; any other text leaves the value as it was. When the owner leaves the field
// it shows the value in its format again.
class DecimalField : public QLineEdit {
public:
    enum class Format { plain, currency };

    DecimalField(const Decimal& value, Format format, QWidget* parent = nullptr);

    const Decimal& value() const { return m_value; }
    // Shows a value the screen sets (not an edit of the owner's).
    void setValue(const Decimal& value);

    static QString formatted(const Decimal& value, Format format);

    // Calls `edited` with the value after each edit of the owner's, once the field has
    // read it; for as long as `context` lives.
    void whenEdited(QObject* context, std::function<void(const Decimal&)> edited);

private:
    Decimal m_value;
    Format m_format;
};
