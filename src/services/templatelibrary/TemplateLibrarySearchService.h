#pragma once

// Narrows the master list by category, favourites, machine, material and a free-text
// query over each master, the first detailed template that names it and its copies. Only selects:
// the masters that pass keep their input order.
//
// The words of a detailed template's document are remembered per template until its
// stored document changes, so typing a query does not read every document again; the
// studio reads them ahead while it is idle. Use from the interface's thread.

#include "models/templatelibrary/CraftTemplate.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"

#include <QList>
#include <QString>

#include <optional>

class TemplateLibrarySearchService {
public:
    // An empty or absent machine or material text filters nothing; a given one must
    // occur in the master's method or material, letter case aside, untrimmed. The
    // query is cut into words (letters, marks and numbers, lower-cased; accents stay)
    // and every word must occur, inside words too, in the master's texts, those of
    // its template's keywords, tags, variation titles and material names, and the
    // identifiers and titles of the owner's customized copies of it (the templates
    // naming it that are no master template).
    QList<TemplateMasterRecord*> search(const QList<TemplateMasterRecord*>& masters,
                                        const QList<CraftTemplate*>& detailedTemplates, const QString& query,
                                        std::optional<CraftTemplateCategory> category,
                                        const std::optional<QString>& machine,
                                        const std::optional<QString>& material, bool favoritesOnly);

    // Remembers the words of the template's document, already read as `content`.
    static void rememberDocument(const CraftTemplate& record, const DetailedCraftTemplateContent& content);
};
