#pragma once

// How large a number the owner may type where the studio works figures out from it (a
// price from a margin and minutes, a tax from a rate, a month's plan from its hours):
// one bound for each kind of number, whichever screen takes it. Within them every
// figure is worked out exactly in decimal and keeps few enough digits to be shown as
// it was worked out. Each keeps at most 15 significant digits. A field bound by one
// refuses a number past it with the numbers it takes ("Enter a number from 0 to
// 100,000"); a stored value past it still shows, only typing it is refused.

#include "core/LocalizedNumbers.h"

#include <QString>

// A percentage (a waste allowance, a fee, a tax or overhead rate, a margin): up to
// 1,000 either way, ten times the whole.
NumberBounds percentBounds();
// The minutes one piece of work takes: from 0 (no work takes less) to 100,000 (over
// 1,600 hours).
NumberBounds minutesBounds();
// The production hours of a month: from 0 to 10,000 (over thirteen times the hours a
// month has).
NumberBounds monthHoursBounds();

// Why `percentage` is refused where a percentage cannot be below zero (a tax, an
// overhead or a margin: "Enter a percentage of zero or more."); empty when it is taken.
QString percentageRefusal(const Decimal& percentage);

// A profit margin is the share of the price left as profit (a percentage, held to
// percentBounds): from 0 (a price that just covers the cost) to less than 100 %, which
// no price worked out from a cost reaches. Why `margin` is refused as a margin (below 0
// as any percentage that cannot be below zero, "A profit margin must be less than
// 100%." from 100 up); empty when it is taken. Every field that takes a margin asks
// this first, before the bounds of a percentage. (From 95 % up the pricing itself
// prices at 95 %; those are taken, and the figures say so.)
QString marginRefusal(const Decimal& margin);
