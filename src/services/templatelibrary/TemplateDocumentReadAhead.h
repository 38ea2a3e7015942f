#pragma once

// Reads a detailed template's document once and hands it to the library's search and
// metrics, which remember what they take from it until the document changes. The
// studio does this for every detailed template while it is idle, so the library page's
// first query and first metrics need not read 500 documents.

class CraftTemplate;

void readTemplateDocumentAhead(const CraftTemplate& record);
