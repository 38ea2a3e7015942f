#pragma once

// The customers CSV file: a header line and one line per customer, fields joined
// by commas, lines by a single line feed, no line break after the last line.

#include <QList>
#include <QString>

class Customer;

class CustomerCSVExporter {
public:
    // The whole file for the customers in the order given. Amounts and dates follow
    // the current locale and time zone.
    QString export_(const QList<Customer*>& customers) const;

private:
    // Doubles every quote, then quotes a field holding a comma, quote, line feed or
    // carriage return.
    static QString escaped(const QString& field);
};
