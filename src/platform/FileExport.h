#pragma once

// The file-export dialog every screen uses: asks where to save, then writes the
// document there. Screens turn the outcome into their own status text.

#include "services/shell/DataExportDocument.h"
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
    // What the page says of it: "Exported Sign.svg." or "Export failed: <why>"; empty
    // when the owner cancelled.
    QString statusText() const;
};

ExportOutcome exportDocument(PlatformServices& services, QWidget* parent, const PlainTextExportDocument& document,
                             ExportContentType contentType, const QString& suggestedName);

ExportOutcome exportDocument(PlatformServices& services, QWidget* parent, const DataExportDocument& document,
                             DataContentType contentType, const QString& suggestedName);
