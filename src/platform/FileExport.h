#pragma once

// The file-export dialog every screen uses: asks where to save, then writes the
// document there. Screens turn the outcome into their own status text.

#include "services/shell/PlainTextExportDocument.h"

#include <QString>

class PlatformServices;
class QWidget;

struct ExportOutcome {
    enum class Kind { written, cancelled, failed };

    Kind kind = Kind::cancelled;
    QString path;  // written: the file as the owner finally named it
    QString error; // failed: the file system's description

    bool written() const { return kind == Kind::written; }
    bool cancelled() const { return kind == Kind::cancelled; }
    bool failed() const { return kind == Kind::failed; }
    // The last path component of the written file, such as "Sign.svg".
    QString fileName() const;
};

ExportOutcome exportDocument(PlatformServices& services, QWidget* parent, const PlainTextExportDocument& document,
                             ExportContentType contentType, const QString& suggestedName);
// The same with a name filter of the caller's, for text of a kind of its own such as
// SVG ("SVG (*.svg)").
ExportOutcome exportDocument(PlatformServices& services, QWidget* parent, const PlainTextExportDocument& document,
                             const QString& nameFilter, const QString& suggestedName);
