/*
 * Reads the document a single time and passes the same result to search and metrics, so neither
 * has to read it again.
 */
#include "services/templatelibrary/TemplateDocumentReadAhead.h"

#include "models/templatelibrary/CraftTemplate.h"
#include "services/templatelibrary/TemplateLibraryMetricsService.h"
#include "services/templatelibrary/TemplateLibrarySearchService.h"

void readTemplateDocumentAhead(const CraftTemplate& record)
{
    const DetailedCraftTemplateContent content = record.content();
    TemplateLibrarySearchService::rememberDocument(record, content);
    TemplateLibraryMetricsService::rememberDocument(record, content);
}
