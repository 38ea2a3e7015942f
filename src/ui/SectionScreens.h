#pragma once

#include "ui/AppSection.h"

#include <QStringList>

#include <optional>

class QWidget;
class StoreContext;
struct StudioEnvironment;

// Builds the screen of a section, fresh, in its initial state; with no section, the
// dashboard. The screen's object name is the name of its screen type.
QWidget* buildSectionScreen(std::optional<AppSection> section, StudioEnvironment& environment);

// The record types a section's screen reads, as it is built and while the owner works
// in it (its sheets and actions included). The window builds the screen only once all
// of them have been read, and shows that it is reading meanwhile, so a screen never
// holds the window while the store reads a large group of records in the background.
// The dashboard lists none: its page shows at once and fills in as its records arrive.
const QStringList& recordTypesRead(AppSection section);

// Whether every record type the section's screen reads has been read, without reading.
bool recordsReadFor(AppSection section, const StoreContext& store);

// Does one step (a few milliseconds; the sort itself a few tens on the largest stores)
// of what the section's screen would otherwise sort as it is built: the store's orders
// by due date for the orders screens and the proofs queue, the board's columns, the
// queue's own list, the reports' index of orders by date. True once nothing is left, at
// once for a section that needs nothing sorted. Its records must have been read. After
// a large store has been read the window does this between events, so no screen is held
// up sorting a few hundred thousand orders as it opens; later changes to orders are
// followed one by one and leave nothing to do.
bool prepareStepFor(AppSection section, StoreContext& store);
// Prepares in steps for at most `milliseconds`; true once nothing is left.
bool preparedWithin(AppSection section, StoreContext& store, int milliseconds);
