/*
 * Carries a design template's editable values between the stored record and the form. A draft is
 * filled by of(), checked with fault() and then written back by writeTo() or turned into a new
 * record by makeTemplate(). Neither of those two calls fault(), so the check has to come before
 * them. Both build a missing text layer with starterElement(), and both take the tags from the
 * comma-separated text through tags().
 */
#include "services/templates/DesignTemplateDraft.h"

#include "services/design/DesignMeasurement.h"

#include <algorithm>

namespace {

const QString defaultStarterText = QStringLiteral("Your Text");

} // namespace

DesignTemplateDraft DesignTemplateDraft::of(const DesignTemplate& designTemplate)
{
    DesignTemplateDraft draft;
    draft.name = designTemplate.name();
    draft.category = designTemplate.category();
    // tags() undoes this join by splitting at the commas and trimming, as long as no tag holds a
    // comma itself.
    draft.tagsText = designTemplate.tags().join(QStringLiteral(", "));
    draft.finishedWidth = designTemplate.finishedWidth();
    draft.finishedHeight = designTemplate.finishedHeight();
    draft.measurementUnit = designTemplate.measurementUnit();
    draft.starterText = defaultStarterText;
    for (const DesignElementDTO& element : designTemplate.designElements()) {
        if (element.kind == DesignElementKind::text) {
            draft.starterText = element.text;
            // Stopping at the first text layer matches writeTo(), which writes the text back to
            // that same layer.
            break;
        }
    }
    return draft;
}

std::optional<DesignTemplateDraft::Fault> DesignTemplateDraft::fault() const
{
    if (name.trimmed().isEmpty())
        return Fault::name;
    if (finishedWidth <= Decimal(0))
        return Fault::width;
    if (finishedHeight <= Decimal(0))
        return Fault::height;
    return std::nullopt;
}

QString DesignTemplateDraft::message(Fault fault)
{
    // Width and height share one message, so the Fault value is what tells them apart.
    return fault == Fault::name ? QStringLiteral("Enter a template name.")
                                : QStringLiteral("Finished size must be greater than zero.");
}

QStringList DesignTemplateDraft::tags() const
{
    QStringList result;
    for (const QString& piece : tagsText.split(u',', Qt::SkipEmptyParts)) {
        const QString tag = piece.trimmed();
        if (!tag.isEmpty())
            result.append(tag);
    }
    return result;
}

bool DesignTemplateDraft::hasStarterText() const
{
    return !starterText.trimmed().isEmpty();
}

DesignElementDTO DesignTemplateDraft::starterElement(const QUuid& id) const
{
    const SVGViewBox box = DesignSize{finishedWidth, finishedHeight, measurementUnit}.viewBox();
    // The fallback matters for makeTemplate(), which calls this even with a blank text; writeTo()
    // has returned by then.
    const QString text = hasStarterText() ? starterText : defaultStarterText;
    DesignElementDTO element;
    element.id = id;
    element.kind = DesignElementKind::text;
    element.name = text;
    // The shares centre the layer: 12 + 76 + 12 percent across and 42 + 16 + 42 percent down. The
    // minimum height of 18 takes over when the box is lower than 112.5 (18 / 0.16); the top stays
    // at 42 percent, so the layer then reaches further down.
    element.x = box.width * Decimal::fromScaled(12, 2);
    element.y = box.height * Decimal::fromScaled(42, 2);
    element.width = box.width * Decimal::fromScaled(76, 2);
    element.height = std::max(box.height * Decimal::fromScaled(16, 2), Decimal(18));
    element.rotationDegrees = 0;
    element.isLocked = false;
    element.isHidden = false;
    element.text = text;
    element.fontName = QStringLiteral("Helvetica Neue");
    element.fillColorHex = QStringLiteral("#111111");
    return element;
}

void DesignTemplateDraft::writeTo(DesignTemplate& designTemplate, const QUuid& newElementID,
                                  const StudioClock& now) const
{
    designTemplate.setName(name.trimmed());
    designTemplate.setCategory(category);
    designTemplate.setTags(tags());
    designTemplate.setFinishedWidth(finishedWidth);
    designTemplate.setFinishedHeight(finishedHeight);
    designTemplate.setMeasurementUnit(measurementUnit);
    // The stamp comes before the early return, so a save with a blank starter text still counts as
    // a change.
    designTemplate.setUpdatedAt(now());
    if (!hasStarterText())
        return;
    // This is a copy of the list, so the edits below reach the template through
    // setDesignElements() at the end.
    QList<DesignElementDTO> elements = designTemplate.designElements();
    const auto text = std::find_if(elements.begin(), elements.end(),
                                   [](const DesignElementDTO& e) { return e.kind == DesignElementKind::text; });
    if (text != elements.end()) {
        text->text = starterText;
        text->name = starterText;
    } else {
        // The end of the list is the top of the layer stack. The new layer is measured from the
        // draft's size, which the template has already been given above.
        elements.append(starterElement(newElementID));
    }
    designTemplate.setDesignElements(elements, now);
}

std::unique_ptr<DesignTemplate> DesignTemplateDraft::makeTemplate(const QUuid& id, const QUuid& elementID,
                                                                  const StudioClock& now) const
{
    // The clock is read once, so both times of the new template are identical.
    const QDateTime moment = now();
    return std::make_unique<DesignTemplate>(id, name.trimmed(), category, tags(), false, false, finishedWidth,
                                            finishedHeight, measurementUnit, QList{starterElement(elementID)},
                                            moment, moment);
}
