#include "core/LocalizedNumberParts.h"

namespace LocalizedNumberParts {

namespace {

QString pointName(const QString& point)
{
    if (point == QStringLiteral(","))
        return QStringLiteral("a comma");
    if (point == QStringLiteral("."))
        return QStringLiteral("a point");
    return QLatin1Char('"') + point + QLatin1Char('"');
}


// A value as the owner would type it in a field of the kind: an amount as shown, a
// number in the locale's plain form.
QString shownValue(const Decimal& value, const Digits& digits, const LocaleNumberForms& forms, Kind kind)
{
    return kind == Kind::amount ? amountText(value, digits, forms) : localizedNumberText(value);
}

} // namespace

QString generalRefusal(Kind kind)
{
    switch (kind) {
    case Kind::amount:
        return QStringLiteral("Enter an amount like %1").arg(Decimal::fromScaled(123456, 2).currencyString());
    case Kind::whole:
        return QStringLiteral("Enter a whole number like %1").arg(localizedIntegerText(1234));
    case Kind::number:
        break;
    }
    return QStringLiteral("Enter a number like %1").arg(localizedNumberText(Decimal::fromScaled(123456, 2)));
}

QString twoReadings(const QString& one, const QString& other)
{
    return QStringLiteral("This could be %1 or %2: type it as one of them.").arg(one, other);
}

QString refusalFor(const QString& text, const Separators& separators, const LocaleNumberForms& forms, Kind kind,
                   bool negative)
{
    // Grouped otherwise than the locale groups ("1,234,567" in India, "1234.567" in
    // Spain): the digits are plain, only their grouping is not the locale's. A group of
    // three digits at the end is read as a group before anything else.
    if (const std::optional<Digits> digits = readDigits(text, separators, true)) {
        if (kind != Kind::whole || !digits->hasPoint)
            return QStringLiteral("Write it as %1").arg(written(*digits, separators, forms));
    }
    if (kind == Kind::whole)
        return generalRefusal(kind);
    // Otherwise the last "." or "," of the text, when it is not the locale's decimal
    // point, was meant as one ("4.50" in German, "4,50" in the United States), or a "."
    // or "," that the locale neither groups with nor uses as its point grouped digits as
    // another locale groups them ("12.000" in French: twelve thousand, or twelve).
    QString mark;
    qsizetype markAt = -1;
    for (const QString& candidate : {QStringLiteral("."), QStringLiteral(","), separators.point}) {
        const qsizetype at = candidate.isEmpty() ? -1 : text.lastIndexOf(candidate);
        if (at > markAt) {
            markAt = at;
            mark = candidate;
        }
    }
    std::optional<Digits> asPoint;
    if (markAt >= 0 && mark != separators.point) {
        Separators meant = separators;
        meant.point = mark;
        meant.groups = groupsFor(mark == QStringLiteral(".") ? QStringLiteral(",") : QStringLiteral("."));
        for (const QString& group : separators.groups)
            if (group != mark)
                addUnique(meant.groups, group);
        asPoint = readDigits(text, meant);
    }
    std::optional<Digits> asGroups;
    for (const QString& group : {QStringLiteral("."), QStringLiteral(",")}) {
        if (asGroups || group == separators.point || separators.groups.contains(group) || !text.contains(group))
            continue;
        Separators meant = separators;
        meant.groups.prepend(group);
        asGroups = readDigits(text, meant);
    }
    const auto valueOfDigits = [negative](const Digits& digits) {
        const std::optional<Decimal> value = valueOf(digits);
        return value && negative ? std::optional<Decimal>(-*value) : value;
    };
    if (asPoint && asGroups) {
        const std::optional<Decimal> pointValue = valueOfDigits(*asPoint);
        const std::optional<Decimal> groupsValue = valueOfDigits(*asGroups);
        if (pointValue && groupsValue && *pointValue != *groupsValue)
            return twoReadings(shownValue(*pointValue, *asPoint, forms, kind),
                               shownValue(*groupsValue, *asGroups, forms, kind));
    }
    if (asPoint)
        return QStringLiteral("Use %1 for decimals: %2")
            .arg(pointName(separators.shownPoint), written(*asPoint, separators, forms));
    if (asGroups)
        return QStringLiteral("Write it as %1").arg(written(*asGroups, separators, forms));
    return generalRefusal(kind);
}

NumberReading refused(QString message)
{
    return {std::nullopt, std::move(message)};
}

} // namespace LocalizedNumberParts
