/*
 * Narrows the masters in one pass, with the tests on category, favourite, machine and material
 * placed before the word search, the one step that needs template documents. The first master to
 * reach the word search triggers an index of the detailed templates by master identifier, built
 * once per call. Its own text, its first template's words and its copies' words are then joined
 * into one string, and every query word must occur there. Document words live in one memo that
 * search and rememberDocument both fill, so words remembered ahead of time serve later searches.
 */
#include "services/templatelibrary/TemplateLibrarySearchService.h"

#include "core/TextComparison.h"
#include "services/templatelibrary/TemplateContentMemo.h"
#include "services/templatelibrary/TemplateWords.h"

#include <algorithm>

namespace {

// Built anew for each master tested and not memoised, so an edited title or material is found by
// the next search. The category goes in as its raw value, so a query matches that text.
QString masterText(const TemplateMasterRecord& master)
{
    return TemplateWords::normalized(QStringList{master.title(), rawValue(master.category()), master.subcategory(),
                                                 master.oneSentenceDescription(),
                                                 master.recommendedMachineOrMethod(), master.primaryMaterial(),
                                                 master.intendedCustomer()}
                                         .join(QLatin1Char(' ')));
}

// The normalised words of each template's document, shared by every search.
TemplateContentMemo<QString>& documentWordsMemo()
{
    // A local static is created on first use and lives until the program ends, which lets the
    // static rememberDocument and each service object reach the same memo.
    static TemplateContentMemo<QString> memo;
    return memo;
}

// Uses nothing but the document. The memo keeps the result until that document changes, so a field
// of the record itself, such as its title, would go stale here.
QString contentText(const DetailedCraftTemplateContent& content)
{
    QStringList parts = content.productListing.searchKeywords;
    parts += content.productListing.marketplaceTags;
    for (const TemplateProductVariation& variation : content.variations)
        parts.append(variation.variationTitle);
    for (const TemplateMaterialItem& material : content.materials)
        parts.append(material.materialName);
    return TemplateWords::normalized(parts.join(QLatin1Char(' ')));
}

// A customized copy is found by what tells it from its master: its own identifier
// and title.
QString copyText(const CraftTemplate& copy)
{
    // Taken from the record and not from the document, hence kept out of the memo and rebuilt with
    // each call's index.
    return TemplateWords::normalized(copy.templateId() + QLatin1Char(' ') + copy.title());
}

// Normalising the joined texts gives the same words as joining the normalised parts,
// and query words hold no blank, so none can match across the join.
QString joined(const QString& master, const QString& document)
{
    // Returning the other side alone keeps a stray blank out of the result when one part is empty.
    if (document.isEmpty())
        return master;
    if (master.isEmpty())
        return document;
    return master + QLatin1Char(' ') + document;
}

} // namespace

QList<TemplateMasterRecord*> TemplateLibrarySearchService::search(const QList<TemplateMasterRecord*>& masters,
                                                                  const QList<CraftTemplate*>& detailedTemplates,
                                                                  const QString& query,
                                                                  std::optional<CraftTemplateCategory> category,
                                                                  const std::optional<QString>& machine,
                                                                  const std::optional<QString>& material,
                                                                  bool favoritesOnly)
{
    const QStringList words = TemplateWords::words(query);
    // An absent text and an empty one both switch the filter off. The finders below are still
    // constructed then, but the flags keep them from being asked.
    const bool filterMachine = machine && !machine->isEmpty();
    const bool filterMaterial = material && !material->isEmpty();
    const CaseInsensitiveFinder machineFinder(filterMachine ? *machine : QString());
    const CaseInsensitiveFinder materialFinder(filterMaterial ? *material : QString());

    // The first detailed template naming each master, and the identifiers and titles
    // of the owner's copies naming it, found only once a master reaches the query test.
    QHash<QString, CraftTemplate*> firstByMaster;
    QHash<QString, QString> copyWordsByMaster;
    bool indexed = false;

    QList<TemplateMasterRecord*> result;
    for (TemplateMasterRecord* master : masters) {
        if (category && master->category() != *category)
            continue;
        if (favoritesOnly && !master->isFavorite())
            continue;
        if (filterMachine && !machineFinder.in(master->recommendedMachineOrMethod()))
            continue;
        if (filterMaterial && !materialFinder.in(master->primaryMaterial()))
            continue;
        // A query without words skips the whole block, so filtering alone neither builds the index
        // nor reads a document.
        if (!words.isEmpty()) {
            if (!indexed) {
                firstByMaster.reserve(detailedTemplates.size());
                for (CraftTemplate* detailed : detailedTemplates) {
                    // The first entry in list order wins, and it may be a customized copy. In that
                    // case the copy's document supplies the document words.
                    if (!firstByMaster.contains(detailed->masterTemplateId()))
                        firstByMaster.insert(detailed->masterTemplateId(), detailed);
                    if (!detailed->isMasterTemplate()) {
                        // Inside this block the name refers to the copies' text and hides the
                        // query's word list. Several copies of one master are appended one after
                        // another.
                        QString& words = copyWordsByMaster[detailed->masterTemplateId()];
                        words = joined(words, copyText(*detailed));
                    }
                }
                indexed = true;
            }
            const CraftTemplate* detailed = firstByMaster.value(master->templateId());
            // The lambda reads the stored document only when the memo holds no current words for
            // this template.
            const QString documentWords = detailed ? documentWordsMemo().value(*detailed, [](const CraftTemplate& record) {
                return contentText(record.content());
            })
                                                   : QString();
            const QString text = joined(joined(masterText(*master), documentWords),
                                        copyWordsByMaster.value(master->templateId()));
            // Words may match in different parts and in any order: for "oak sign", "oak" can come
            // from the master's material and "sign" from a copy's title.
            const bool all = std::all_of(words.cbegin(), words.cend(),
                                         [&text](const QString& word) { return text.contains(word); });
            if (!all)
                continue;
        }
        result.append(master);
    }
    return result;
}

void TemplateLibrarySearchService::rememberDocument(const CraftTemplate& record,
                                                   const DetailedCraftTemplateContent& content)
{
    documentWordsMemo().value(record, [&content](const CraftTemplate&) { return contentText(content); });
}
