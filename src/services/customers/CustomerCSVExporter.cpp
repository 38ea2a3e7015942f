/*
 * Writes customers as comma-separated text, a header row first and then one row per customer in
 * the order given. Header and values pass through the same escaping before they are joined, so
 * separators inside a field cannot split it. An empty list gives the header alone.
 */
#include "services/customers/CustomerCSVExporter.h"

#include "core/CalendarDates.h"
#include "models/Customer.h"

#include <QStringList>
#include <QTimeZone>

namespace {

const QStringList& headerNames()
{
    // The order must match the values gathered for each customer in export_, since columns are
    // paired only by position.
    static const QStringList names{
        QStringLiteral("Customer Name"),      QStringLiteral("Business Name"),    QStringLiteral("Email"),
        QStringLiteral("Phone"),              QStringLiteral("Preferred Contact"), QStringLiteral("Customer Type"),
        QStringLiteral("Lifetime Purchases"), QStringLiteral("Completed Orders"), QStringLiteral("Most Recent Order"),
    };
    return names;
}

} // namespace

QString CustomerCSVExporter::escaped(const QString& field)
{
    QString text = field;
    // Inner quotes are doubled before the outer pair is added; the other way round would double
    // the enclosing quotes too. The field 5" sign becomes "5"" sign".
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    // A carriage return is quoted like a line feed: spreadsheets end a row at either.
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('"')) ||
        text.contains(QLatin1Char('\r')))
        return QLatin1Char('"') + text + QLatin1Char('"');
    return text;
}

QString CustomerCSVExporter::export_(const QList<Customer*>& customers) const
{
    QStringList lines;
    lines.reserve(customers.size() + 1);

    QStringList header;
    for (const QString& name : headerNames())
        header.append(escaped(name));
    lines.append(header.join(QLatin1Char(',')));

    for (const Customer* customer : customers) {
        const std::optional<QDateTime> latest = customer->mostRecentOrderDate();
        // A customer without orders gets an empty last field, which keeps the column count equal.
        const QString latestText = latest ? CalendarDates::shortDate(*latest) : QString();
        const QStringList values{
            customer->name(),
            customer->businessName(),
            customer->email(),
            customer->phoneNumber(),
            rawValue(customer->preferredContactMethod()),
            rawValue(customer->customerType()),
            customer->totalLifetimePurchases().currencyString(),
            QString::number(customer->completedOrderCount()),
            latestText,
        };
        QStringList fields;
        fields.reserve(values.size());
        for (const QString& value : values)
            fields.append(escaped(value));
        lines.append(fields.join(QLatin1Char(',')));
    }
    // Line feeds stand only between rows, so the text ends without one.
    return lines.join(QLatin1Char('\n'));
}
