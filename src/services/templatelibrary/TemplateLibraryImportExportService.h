#pragma once

// The template library's text exports: a detailed template's compact record as
// JSON, the master list as CSV and a detailed template as a printable project
// packet; and the check of pasted compact JSON. Nothing here touches the store.

#include "models/templatelibrary/CompactTemplateRecord.h"
#include "models/templatelibrary/CraftTemplate.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <exception>

// Why pasted compact JSON was refused.
class TemplateLibraryImportError : public std::exception {
public:
    enum class Kind {
        invalidEncoding, // the text cannot be written as UTF-8 (a lone surrogate)
        missingValue,    // a key is missing, or it, a list item or the whole text is null
        incorrectFormat, // not JSON, no object at the top, or a value of another type
    };

    explicit TemplateLibraryImportError(Kind kind);

    Kind kind() const { return m_kind; }
    // The text shown after "Import validation failed: ".
    QString errorDescription() const;
    const char* what() const noexcept override { return m_what.constData(); }

    bool operator==(const TemplateLibraryImportError& other) const { return m_kind == other.m_kind; }

private:
    Kind m_kind;
    QByteArray m_what;
};

class TemplateLibraryImportExportService {
public:
    // The compact record in the pretty, sorted form: two-space indent, `"key" : value`,
    // one array item a line, "/" as "\/", UTF-8 beyond ASCII, no final line feed.
    static QString exportCompactJSON(const CraftTemplate& templateRecord);

    // The pasted text read strictly as a compact record: an object with all eighteen
    // keys, each of its JSON type (a whole number of minutes); other keys are ignored
    // and the values are not judged. Throws TemplateLibraryImportError.
    static CompactTemplateRecord importCompactJSON(const QString& text);

    // A literal header, then one fully quoted line per master in number order (stable),
    // lines joined by a line feed, none after the last.
    static QString exportMasterCSV(const QList<TemplateMasterRecord*>& records);

    // Title, identifier, overview, materials, steps in step order, prices and safety
    // flags, one item a line, no line feed after the last.
    static QString projectPacketText(const CraftTemplate& templateRecord);
};
