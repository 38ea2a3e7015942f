#pragma once

// The line that says why an action stopped, or why a form's figures were not worked out
// ("Not saved: Width", "Not calculated: Packaging"): red, wrapped, and hidden while it
// has nothing to say. It stands next to what stopped: under a sheet's Save, under the
// button pressed, above the figures held back.

#include "ui/components/TextLabels.h"

#include <QString>

class StoppedLine : public WrappedTextLabel {
public:
    explicit StoppedLine(const QString& objectName, QWidget* parent = nullptr);

    // Shows `text`; an empty text hides the line.
    void say(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    // Red in the palette in force, light or dark.
    void colour();

    bool m_colouring = false;
};
