#pragma once

// The label of a part of a page the owner can fold away: a flat button in the
// headline font with a chevron (right when folded, down when open) and the part's
// symbol before its title. The button only shows the state; its owner keeps it.

#include <QString>

class QToolButton;

QToolButton* disclosureButton(const QString& title, const QString& objectName);

// Draws the chevron for `expanded` and the symbol in the button's text colour, and
// tells assistive technology the state. Call again when the palette or font changes.
void showDisclosureState(QToolButton* button, const QString& systemImage, bool expanded);
