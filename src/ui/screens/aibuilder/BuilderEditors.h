#pragma once

// The long-text editors of the AI project builder: prompts and build outputs in the
// body size of the fixed-width font, so that columns of a plan or an SVG line up.

#include <QString>

class QPlainTextEdit;

QPlainTextEdit* monospacedEditor(int minimumHeight, const QString& objectName);

// Shows a text the screen set itself, without reporting it as the owner's edit; an
// unchanged text is not laid out again.
void showQuietly(QPlainTextEdit* editor, const QString& text);
