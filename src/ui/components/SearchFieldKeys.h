#pragma once

class QLineEdit;
class QWidget;

// The keys of a screen's search field: Find (Ctrl+F) anywhere in the window the
// screen is in puts the cursor in the field with its text selected, and Escape in a
// field that holds text empties it (on an empty field Escape goes on to whatever else
// uses it).
void installSearchFieldKeys(QLineEdit* field, QWidget* screen);

// What Find does: the field takes the keyboard focus with its text selected.
void focusSearchField(QLineEdit* field);

class QAbstractItemView;

// The arrow keys of a search field over a list: Down or Up moves the keyboard focus
// into the list, onto its first item when none is current yet (a list that selects
// rows then selects it, as a click would).
void installSearchFieldArrowKeys(QLineEdit* field, QAbstractItemView* list);
