#pragma once

// How large a number the owner may type where the studio works figures out from it (a
// price from a margin and minutes, a tax from a rate, a month's plan from its hours):
// one bound for each kind of number, whichever screen takes it. Within them every
// figure is worked out exactly in decimal and keeps few enough digits to be shown as
// it was worked out. Each keeps at most 15 significant digits. A field bound by one
// refuses a number past it ("Enter a number from -1,000 to 1,000"); a stored value past
// it still shows, only typing it is refused.

#include "core/LocalizedNumbers.h"

// A percentage (a waste allowance, a fee, a tax or overhead rate, a margin): up to
// 1,000 either way, ten times the whole.
NumberBounds percentBounds();
// The minutes one piece of work takes: up to 100,000 either way (over 1,600 hours).
NumberBounds minutesBounds();
// The production hours of a month: up to 10,000 either way (over thirteen times the
// hours a month has).
NumberBounds monthHoursBounds();
