#pragma once

// Dates the owner types, read in the locale's short date form (CalendarDates::shortDate
// writes it): "1/8/27" in United States English, "8.1.27" in German, "2027/1/8" in
// Japanese. The whole text is one date or none: a text that fits the form in no way
// ("13/45/27", "31/2/27" in the United States, "1-8-27", "1/8/27 tomorrow") is refused
// with a sentence that shows the form, never read as some other date.

#include <QDate>
#include <QString>

#include <optional>

// What a date field makes of the owner's text: the date read, or, when the text is no
// date in the locale's form, a sentence for the owner saying how to write one here.
struct DateReading {
    std::optional<QDate> value;
    QString refusal; // empty exactly when there is a value
};

// A date typed in the short form of CalendarDates::dateLocale(): its three numbers in the
// form's order with the form's separators between them. Day and month may be written
// with or without a leading zero, the year with two digits or four, whichever the form
// itself uses; digits of any script count, spaces around the separators and at both ends
// and invisible format marks are ignored, and a separator the form ends with ("." in
// Korean) may be left out. A two-digit year is read as the year ending in those digits
// that lies from 50 years before `today`'s year to 49 years after it (in 2026: "27" is
// 2027, "75" is 2075, "76" is 1976). A year before 1900 is refused with a message that
// names it: typed with four digits ("1/8/0027") it is a slip, not a date of the business.
DateReading readShortDate(const QString& text, QDate today);
