/*
 * Holds the editing rules for a design's element list and its selection. The selection is an
 * element id, not a row, so it follows an element through reordering and is looked up again
 * whenever a row is needed. The editing functions change the state in place and do nothing when
 * their selection or rows match no element. Checking limits is a separate step that compares a
 * state before and after an edit and returns a message, leaving the caller to decide whether to
 * keep the edit.
 */
#include "services/design/DesignerState.h"

#include "core/LocalizedNumbers.h"
#include "services/design/DesignMeasurement.h"

#include <algorithm>

DesignSize DesignerState::designSize() const
{
    // Each side is at least 1 in the design's own unit, so a view box is never empty: a width of 0
    // millimetres counts as 1 millimetre, about 2.83 points. The entered fields themselves stay as
    // they are.
    return DesignSize{std::max(width, Decimal(1)), std::max(height, Decimal(1)), unit};
}

// The row of the first element with this id, or -1 for no id or one that is not in the list.
// Callers must test for -1 before indexing.
qsizetype DesignerState::indexOf(const std::optional<QUuid>& id) const
{
    if (!id)
        return -1;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (elements.at(i).id == *id)
            return i;
    }
    return -1;
}

const DesignElementDTO* DesignerState::selectedElement() const
{
    const qsizetype index = indexOf(selectedElementID);
    // Points into the element list, so it must not be kept across a change to that list.
    return index < 0 ? nullptr : &elements.at(index);
}

std::optional<DesignElementDTO> SelectedElementBinding::element() const
{
    const DesignElementDTO* element = m_state.selectedElement();
    // Hands out a copy, so edits to it do not reach the state; they have to go through modify().
    return element ? std::optional<DesignElementDTO>(*element) : std::nullopt;
}

bool SelectedElementBinding::modify(const std::function<void(DesignElementDTO&)>& change)
{
    const qsizetype index = m_state.indexOf(m_state.selectedElementID);
    if (index < 0)
        return false;
    // A reference into the list: the change may edit this element but must not add or remove
    // elements, which could leave the reference dangling.
    DesignElementDTO& element = m_state.elements[index];
    const QUuid id = element.id;
    change(element);
    // Put back in case the change replaced the whole element; with another id the selection would
    // no longer find it.
    element.id = id;
    return true;
}

namespace DesignerEditing {

void addElement(DesignerState& state, DesignElementKind kind, const QUuid& newID)
{
    // Positions are in points and start as shares of the view box, so a new element is in
    // proportion on a design of any size.
    const SVGViewBox box = state.designSize().viewBox();
    const Decimal& w = box.width;
    const Decimal& h = box.height;
    // Hundredths as an exact decimal: part(25) is 0.25, so on a 12 inch wide design (864 points) a
    // text starts at x 216 and is 432 wide.
    const auto part = [](int hundredths) { return Decimal::fromScaled(hundredths, 2); };

    DesignElementDTO element;
    element.id = newID;
    element.kind = kind;
    element.fontName = QStringLiteral("Helvetica Neue");
    switch (kind) {
    case DesignElementKind::text:
    case DesignElementKind::uploadedArtwork: // no control adds artwork; it starts like text
        element.name = QStringLiteral("Text Layer");
        element.x = part(25) * w;
        element.y = part(42) * h;
        element.width = part(50) * w;
        // A fixed 72 points, one inch, whatever the design's height.
        element.height = 72;
        element.text = QStringLiteral("Custom Text");
        element.fillColorHex = QStringLiteral("#111111");
        break;
    case DesignElementKind::rectangle:
        element.name = QStringLiteral("Rectangle");
        // The shares leave equal margins left and right: 20 + 60 + 20 here, 30 + 40 + 30 for the
        // oval, 25 + 50 + 25 for the line.
        element.x = part(20) * w;
        element.y = part(20) * h;
        element.width = part(60) * w;
        element.height = part(20) * h;
        element.fillColorHex = QStringLiteral("#DCE7F7");
        break;
    case DesignElementKind::ellipse:
        element.name = QStringLiteral("Oval");
        element.x = part(30) * w;
        element.y = part(30) * h;
        element.width = part(40) * w;
        element.height = part(25) * h;
        element.fillColorHex = QStringLiteral("#E8D7B9");
        break;
    case DesignElementKind::line:
        element.name = QStringLiteral("Line");
        element.x = part(25) * w;
        element.y = part(55) * h;
        element.width = part(50) * w;
        element.height = 1;
        element.fillColorHex = QStringLiteral("#111111");
        break;
    }
    state.elements.append(element);
    state.selectedElementID = newID;
}

void moveSelected(DesignerState& state, bool up)
{
    const qsizetype index = state.indexOf(state.selectedElementID);
    if (index < 0)
        return;
    // Up means towards the start of the list. The target is held inside the list, so the first
    // element moved up or the last moved down gets its own row and nothing is swapped.
    const qsizetype target = up ? std::max<qsizetype>(index - 1, 0)
                                : std::min<qsizetype>(index + 1, state.elements.size() - 1);
    if (target != index)
        state.elements.swapItemsAt(index, target);
}

void duplicateSelected(DesignerState& state, const QUuid& newID)
{
    const qsizetype index = state.indexOf(state.selectedElementID);
    if (index < 0)
        return;
    DesignElementDTO copy = state.elements.at(index);
    copy.id = newID;
    copy.name += QStringLiteral(" Copy");
    // Shifted a quarter inch (18 of 72 points) right and down, so the copy does not hide its
    // original.
    copy.x = copy.x + 18;
    copy.y = copy.y + 18;
    // Placed directly after the original rather than at the end of the list, which keeps the two
    // neighbours in the layer order.
    state.elements.insert(index + 1, copy);
    state.selectedElementID = newID;
}

QString layersPastBounds(const DesignerState& before, const DesignerState& next)
{
    const NumberBounds bounds = designNumberBounds();
    for (const DesignElementDTO& element : next.elements) {
        const qsizetype was = before.indexOf(element.id);
        // Unchanged elements are passed over, so a layer that was already past the limit does not
        // block edits to others. New elements have no earlier row and are checked.
        if (was >= 0 && before.elements.at(was) == element)
            continue;
        const std::pair<const char*, const Decimal*> measures[] = {{"X", &element.x},
                                                                   {"Y", &element.y},
                                                                   {"Width", &element.width},
                                                                   {"Height", &element.height},
                                                                   {"Rotation", &element.rotationDegrees}};
        for (const auto& [name, value] : measures) {
            // As the field shows it: to four places.
            const Decimal shown = value->rounded(4, Decimal::RoundingMode::plain);
            // Compared after rounding and without the sign: 1000000.00004 is shown as 1000000 and
            // passes, 1000000.0001 does not, and neither does -1000001. The first measure found
            // too large ends the search.
            if ((shown.isNegative() ? -shown : shown) > bounds.largest)
                return QStringLiteral("the layer's %1 would pass %2")
                    .arg(QString::fromLatin1(name), localizedNumberText(bounds.largest));
        }
    }
    return {};
}

void deleteSelected(DesignerState& state)
{
    if (!state.selectedElementID)
        return;
    const QUuid id = *state.selectedElementID;
    // The id and the lock are tested together, so a locked element stays in the list.
    state.elements.removeIf([&id](const DesignElementDTO& element) { return element.id == id && !element.isLocked; });
    // The old id may be gone by now, so the selection goes to the first element in the list, or to
    // none when the list is empty.
    state.selectedElementID = state.elements.isEmpty() ? std::nullopt : std::optional<QUuid>(state.elements.first().id);
}

void moveElements(DesignerState& state, QList<qsizetype> sources, qsizetype destination)
{
    // The walk below follows the rows with a single cursor, so they must be ascending, distinct
    // and inside the list. A leftover -1, for example, would never match and would hold up all the
    // rows after it.
    std::sort(sources.begin(), sources.end());
    sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
    sources.removeIf([&state](qsizetype row) { return row < 0 || row >= state.elements.size(); });
    if (sources.isEmpty())
        return;
    // The destination is a gap in the list as it stands before the move: 0 is ahead of the first
    // row and the list's size is after the last.
    destination = std::clamp<qsizetype>(destination, 0, state.elements.size());

    QList<DesignElementDTO> moved;
    QList<DesignElementDTO> rest;
    qsizetype before = 0; // moved rows ahead of the destination
    for (qsizetype row = 0, next = 0; row < state.elements.size(); ++row) {
        if (next < sources.size() && sources.at(next) == row) {
            moved.append(state.elements.at(row));
            if (row < destination)
                ++before;
            ++next;
        } else {
            rest.append(state.elements.at(row));
        }
    }
    // Rows taken from ahead of the gap shift it back. With A, B, C, D, rows 0 and 2 and
    // destination 3, two moved rows lie ahead, so the gap in the rest (B, D) is 3 - 2 = 1 and the
    // result is B, A, C, D.
    const qsizetype at = destination - before;
    QList<DesignElementDTO> result;
    result.reserve(state.elements.size());
    result.append(rest.mid(0, at));
    result.append(moved);
    result.append(rest.mid(at));
    state.elements = std::move(result);
}

} // namespace DesignerEditing
