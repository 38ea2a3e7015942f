/*
 * Compares the margin asked for with the one PricingCalculator prices at, and shows a sentence
 * only where the two differ. An empty text from textFor is the sign to hide, so text and
 * visibility change together.
 */
#include "ui/components/MarginPricingNote.h"

#include "core/LocalizedNumbers.h"
#include "services/orders/PricingCalculator.h"
#include "ui/StudioStyle.h"

MarginPricingNote::MarginPricingNote(const QString& objectName, QWidget* parent)
    : WrappedTextLabel(QString(), parent)
{
    setObjectName(objectName);
    setTextFormat(Qt::PlainText);
    setFont(studioFont(TextStyle::caption));
    makeSecondary(this);
    hide();
}

QString MarginPricingNote::textFor(const Decimal& desiredMargin)
{
    const Decimal priced = PricingCalculator::pricedMargin(desiredMargin);
    if (priced == desiredMargin)
        return {};
    // Priced below the wish means a cap was met, above it a floor, hence two wordings.
    if (priced < desiredMargin)
        return QStringLiteral("Priced at the %1 ceiling").arg(localizedPercentText(priced));
    return QStringLiteral("Priced at a %1 margin").arg(localizedPercentText(priced));
}

void MarginPricingNote::showFor(const Decimal& desiredMargin)
{
    const QString text = textFor(desiredMargin);
    setText(text);
    setVisible(!text.isEmpty());
}

void MarginPricingNote::clear()
{
    setText(QString());
    hide();
}
