#pragma once

// UUIDs written as text inside documents: upper case, 8-4-4-4-12, no braces.

#include <QString>
#include <QUuid>

#include <optional>

namespace UuidText {

inline QString write(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// The 8-4-4-4-12 form only, either letter case (no braces, no other spelling).
inline std::optional<QUuid> read(const QString& text)
{
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (dash ? c != u'-' : !hex)
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

} // namespace UuidText
