#pragma once

// UUIDs written as text where the owner or another program can see them: the
// standard 36-character form, upper case; read back in either letter case.

#include <QString>
#include <QUuid>

#include <optional>

// The 8-4-4-4-12 form only, either letter case (no braces, no other spelling).
inline std::optional<QUuid> uuidFromCanonicalText(const QString& text)
{
    if (text.size() != 36)
        return std::nullopt;
    const auto isHexDigit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text.at(i) != u'-' : !isHexDigit(text.at(i)))
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

inline QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}
