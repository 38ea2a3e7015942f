#pragma once

#include "ui/AppSection.h"

#include <optional>

class QWidget;
struct StudioEnvironment;

// Builds the screen of a section, fresh, in its initial state; with no section, the
// dashboard. The screen's object name is the name of its screen type.
QWidget* buildSectionScreen(std::optional<AppSection> section, StudioEnvironment& environment);
