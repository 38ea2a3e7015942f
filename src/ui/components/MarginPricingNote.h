#pragma once

// The note beside a price worked out from a margin, where the pricing worked it out at
// another margin than the one the owner sees: from 95 % up it prices at 95 % ("Priced at
// the 95% ceiling"), below 0 at 0 % ("Priced at a 0% margin", for a margin stored so
// before such margins were refused). In the secondary style, wrapped, and hidden while
// the price is that of the margin shown.

#include "core/Decimal.h"
#include "ui/components/TextLabels.h"

#include <QString>

class MarginPricingNote : public WrappedTextLabel {
public:
    explicit MarginPricingNote(const QString& objectName, QWidget* parent = nullptr);

    // Says at which margin prices for `desiredMargin` are worked out, where that is not
    // `desiredMargin` itself; hides the note otherwise.
    void showFor(const Decimal& desiredMargin);
    // Hides the note: the price beside it is not one worked out from a margin.
    void clear();

    // The note for prices worked out for `desiredMargin`, in the locale's percent form;
    // empty where they are those of `desiredMargin`.
    static QString textFor(const Decimal& desiredMargin);
};
