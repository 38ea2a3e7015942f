#pragma once

// The design the designer screen works on, which lives only as long as the screen:
// its name, finished size and elements, and the selected element. The element
// operations here change nothing but this state.

#include "core/Decimal.h"
#include "models/DesignTemplate.h"
#include "models/MeasurementUnit.h"
#include "services/design/DesignMeasurement.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

struct DesignerState {
    QString designName = QStringLiteral("Untitled Design");
    Decimal width = 12;  // as entered, in `unit`
    Decimal height = 12; // as entered, in `unit`
    MeasurementUnit unit = MeasurementUnit::inches;
    QList<DesignElementDTO> elements; // layer order: the first is drawn first, at the bottom
    std::optional<QUuid> selectedElementID;

    // The size everything is drawn, checked and exported at: a side below 1 counts as 1
    // of the unit. The template save keeps the sizes as entered.
    DesignSize designSize() const;

    // Position of the first element holding the id; -1 for none.
    qsizetype indexOf(const std::optional<QUuid>& id) const;
    // The element holding the selected id; none when nothing holds it.
    const DesignElementDTO* selectedElement() const;
};

// The selected element as an editor sees it: every read and every edit goes to the
// element that holds the selected id at that moment, so an editor built for an
// element never writes into another one after the list or the selection changed.
class SelectedElementBinding {
public:
    explicit SelectedElementBinding(DesignerState& state) : m_state(state) {}

    std::optional<DesignElementDTO> element() const;
    // Applies `change` to the element holding the selected id; drops it when none does.
    // The change never alters the element's id.
    bool modify(const std::function<void(DesignElementDTO&)>& change);

private:
    DesignerState& m_state;
};

namespace DesignerEditing {

// Appends a new element of the kind at its start place on the canvas and selects it.
void addElement(DesignerState& state, DesignElementKind kind, const QUuid& newID);
// Swaps the selected element with its neighbour ("up" is towards the start of the list,
// lower in the drawing); nothing at either end or without a selection.
void moveSelected(DesignerState& state, bool up);
// Inserts a copy 18 points down and to the right, named "<name> Copy", directly after
// the selected element, and selects it.
void duplicateSelected(DesignerState& state, const QUuid& newID);
// Why the layers of `next` may not take the place of those of `before`: a layer added
// or changed (placed at its start place, copied, moved) with a measure its inspector's
// field would refuse, past what a design keeps (designNumberBounds), as "the layer's
// Width would pass 1,000,000"; empty when none has one.
QString layersPastBounds(const DesignerState& before, const DesignerState& next);
// Removes the selected element unless it is locked, then selects the first element.
void deleteSelected(DesignerState& state);
// Moves the elements at `sources` (positions) before `destination` (a position counted
// before the move), keeping their order; the selection stays.
void moveElements(DesignerState& state, QList<qsizetype> sources, qsizetype destination);

} // namespace DesignerEditing
