// The library search: the filters, the words of the query, and the detailed template
// searched along with its master.

#include "services/templatelibrary/TemplateDocumentReadAhead.h"
#include "services/templatelibrary/TemplateLibrarySearchService.h"
#include "services/templatelibrary/TemplateWords.h"
#include "support/TemplateLibraryFixture.h"

#include <gtest/gtest.h>

namespace {

// Each test builds one of these, then calls find, which hands the records and the filters to the
// service and gives back titles in the order the service returned them. Records sit behind
// unique_ptr, so the raw pointers from add and addTemplate stay good when the vectors grow or the
// struct is moved. The service is a member, so repeated finds in a test go to the same instance
// and would show anything it had wrongly remembered.
struct Library {
    std::vector<std::unique_ptr<TemplateMasterRecord>> masters;
    std::vector<std::unique_ptr<CraftTemplate>> detailed;

    TemplateMasterRecord* add(std::int64_t number, const QString& category, const QString& title,
                              const QString& description, const QString& method = "Cricut",
                              const QString& material = "vinyl")
    {
        masters.push_back(makeMaster(number, category, method, material, title));
        masters.back()->setOneSentenceDescription(description);
        // Subcategory and customer are blanked so that whatever makeMaster puts there cannot match
        // a query; a hit must come from texts the test knows about.
        masters.back()->setSubcategory("");
        masters.back()->setIntendedCustomer("");
        return masters.back().get();
    }

    CraftTemplate* addTemplate(const QString& masterId, const QStringList& tags)
    {
        DetailedCraftTemplateContent content;
        content.productListing.marketplaceTags = tags;
        // The size is read before the new element is added, so the first template for KWLX-004 is
        // KWLX-004-D0 and the next KWLX-004-D1. The counter runs over the whole library, not per
        // master.
        detailed.push_back(makeDetailedTemplate(content, masterId + "-D" + QString::number(detailed.size()), masterId));
        return detailed.back().get();
    }

    // The titles of the masters found.
    QStringList find(const QString& query, std::optional<CraftTemplateCategory> category = std::nullopt,
                     std::optional<QString> machine = std::nullopt, std::optional<QString> material = std::nullopt,
                     bool favoritesOnly = false)
    {
        QStringList titles;
        // Both lists are passed in insertion order, and the expected title lists in the tests rely
        // on it.
        for (const TemplateMasterRecord* master :
             service.search(pointersTo(masters), pointersTo(detailed), query, category, machine, material, favoritesOnly))
            titles.append(master->title());
        return titles;
    }

    TemplateLibrarySearchService service;
};

// Four masters of three categories, one of them with an unknown category text.
Library sampleLibrary()
{
    Library library;
    library.add(1, "Weddings and Events", "Rustic Signs", "For a wedding reception.", "Laser Cutter", "birch plywood");
    library.add(2, "Kids and Babies", "Nursery Design", "Soft decor for a nursery.", "Cricut", "felt");
    // "Crafts" matches no category's text, which is what the Specialty Crafts filter test needs.
    library.add(3, "Crafts", "Bride-to-Be Tumbler", "A shower gift.", "Heat press", "stainless tumbler");
    library.add(4, "Kids and Babies", "Name Puzzle", "A wooden puzzle.", "Scroll saw", "wood");
    return library;
}

} // namespace

TEST(TemplateLibrarySearch, NormalisesToLowerCaseWordsJoinedBySpaces)
{
    // The hyphens, the double blank and the closing mark act as separators: a run of them becomes
    // one space, and none is left at the end.
    EXPECT_EQ(TemplateWords::normalized("Bride-to-Be  Tumbler!"), "bride to be tumbler");
    EXPECT_EQ(TemplateWords::normalized(" ?! -- "), "");
    // Lower-casing keeps the accent, and the superscript two counts as part of its word, not as a
    // separator.
    EXPECT_EQ(TemplateWords::normalized(QString::fromUtf8("D\u00c9COR caf\u00e9\u00b2")),
              QString::fromUtf8("d\u00e9cor caf\u00e9\u00b2"));
}

TEST(TemplateLibrarySearch, EveryQueryWordMustOccurAnywhereInTheMastersTexts)
{
    Library library = sampleLibrary();
    // The words may come from different fields: "wedding" is in the category and the description,
    // "sign" in the title.
    EXPECT_EQ(library.find("wedding sign"), QStringList({"Rustic Signs"}));
    EXPECT_EQ(library.find("SIGN, wedding!"), QStringList({"Rustic Signs"}));
    EXPECT_EQ(library.find("sign"), QStringList({"Rustic Signs", "Nursery Design"})) << "inside words too";
    // The query is split like the texts, into "bride", "to" and "be", so the hyphens need not
    // match literally.
    EXPECT_EQ(library.find("bride-to-be"), QStringList({"Bride-to-Be Tumbler"}));
    EXPECT_EQ(library.find("laser birch"), QStringList({"Rustic Signs"})) << "method and material are searched";
    EXPECT_EQ(library.find("babies"), QStringList({"Nursery Design", "Name Puzzle"})) << "the category too";
    // Accents stay: "décor" is not "decor".
    EXPECT_EQ(library.find(QString::fromUtf8("d\u00e9cor")), QStringList());
    // This word comes from the description "Soft decor for a nursery.", spelled without the
    // accent.
    EXPECT_EQ(library.find("decor"), QStringList({"Nursery Design"}));
    // No words: no text test.
    EXPECT_EQ(library.find(" -?- ").size(), 4);
    EXPECT_EQ(library.find("").size(), 4);
}

TEST(TemplateLibrarySearch, FiltersByCategoryFavouritesMachineAndMaterial)
{
    Library library = sampleLibrary();
    EXPECT_EQ(library.find("", CraftTemplateCategory::kidsBabies), QStringList({"Nursery Design", "Name Puzzle"}));
    EXPECT_EQ(library.find("", CraftTemplateCategory::specialtyCrafts), QStringList({"Bride-to-Be Tumbler"}))
        << "an unknown category text counts as Specialty Crafts";
    EXPECT_EQ(library.find("", std::nullopt, QString("laser")), QStringList({"Rustic Signs"}));
    // An empty filter text behaves like no filter, so all four masters remain.
    EXPECT_EQ(library.find("", std::nullopt, QString("")).size(), 4);
    // "Laser Cutter", "Heat press" and "Scroll saw" contain a blank and "Cricut" does not, so the
    // filter text is evidently not trimmed first.
    EXPECT_EQ(library.find("", std::nullopt, QString(" ")), QStringList({"Rustic Signs", "Bride-to-Be Tumbler", "Name Puzzle"}))
        << "a blank is a text like any other";
    // Material is matched without regard to case and inside words, so "birch plywood" passes as
    // well as "wood".
    EXPECT_EQ(library.find("", std::nullopt, std::nullopt, QString("WOOD")), QStringList({"Rustic Signs", "Name Puzzle"}));
    EXPECT_EQ(library.find("", std::nullopt, std::nullopt, std::nullopt, true), QStringList());
    library.masters[3]->setIsFavorite(true);
    // All filters and the query are combined with "and"; master 4 is the one that meets the five
    // conditions together.
    EXPECT_EQ(library.find("puzzle", CraftTemplateCategory::kidsBabies, QString("saw"), QString("wood"), true),
              QStringList({"Name Puzzle"}));
}

TEST(TemplateLibrarySearch, SearchesTheFirstDetailedTemplateNamingTheMaster)
{
    Library library = sampleLibrary();
    library.addTemplate("KWLX-004", {"Montessori toy"});
    library.addTemplate("KWLX-004", {"Heirloom keepsake"});
    // This template names a master that is not in the library, so its tag must not produce a
    // result.
    library.addTemplate("KWLX-099", {"Montessori gift"});
    EXPECT_EQ(library.find("montessori"), QStringList({"Name Puzzle"}));
    EXPECT_EQ(library.find("heirloom"), QStringList()) << "only the first template of a master is searched";
}

TEST(TemplateLibrarySearch, FindsTheMasterOfACustomizedCopyByTheCopysIdentifierAndTitle)
{
    Library library = sampleLibrary();
    // The plain template comes first and has no tags, so a hit below must come from the copy,
    // although it is the second template of the master.
    library.addTemplate("KWLX-002", {});
    CraftTemplate* copy = library.addTemplate("KWLX-002", {});
    copy->setTemplateId("KWLX-002-USER-1767225600");
    copy->setTitle("Nursery Design for the Okafor twins");
    // This flag is the one the test changes to make the record a copy; isUserOwnedCopy stays as
    // the fixture left it.
    copy->setIsMasterTemplate(false);
    struct Case {
        const char* query;
        QStringList found;
    };
    // The last query differs from the copy's identifier in its final digit alone, which shows that
    // all words of an identifier have to match.
    const Case cases[] = {
        {"KWLX-002-USER-1767225600", {"Nursery Design"}},
        {"1767225600", {"Nursery Design"}},
        {"okafor twins", {"Nursery Design"}},
        {"KWLX-002-USER-1767225601", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(library.find(c.query), c.found) << c.query;

    // A library template's own title is no copy's: not searched.
    library.detailed.front()->setTitle("Zebra stripes");
    EXPECT_EQ(library.find("zebra"), QStringList());
}

TEST(TemplateLibrarySearch, AChangedDocumentIsSearchedAnew)
{
    Library library = sampleLibrary();
    CraftTemplate* detailed = library.addTemplate("KWLX-002", {"Montessori toy"});
    // Searching before the change matters: words kept from this first search would make the later
    // "montessori" query fail the test.
    EXPECT_EQ(library.find("montessori"), QStringList({"Nursery Design"}));

    DetailedCraftTemplateContent content = detailed->content();
    content.productListing.marketplaceTags = {"Bunting"};
    content.variations = {TemplateProductVariation{}};
    content.variations.front().variationTitle = "Rainbow mobile";
    detailed->setContent(content);
    EXPECT_EQ(library.find("montessori"), QStringList());
    // One word is in the tags and the other in a variation title, so both parts of the new
    // document must have been read.
    EXPECT_EQ(library.find("bunting rainbow"), QStringList({"Nursery Design"}));

    detailed->setContentData("unreadable");
    EXPECT_EQ(library.find("bunting"), QStringList()) << "an unreadable document adds no words";
}

TEST(TemplateLibrarySearch, DocumentsReadAheadAreSearchedAsReadAndForgottenWhenChanged)
{
    Library library = sampleLibrary();
    CraftTemplate* detailed = library.addTemplate("KWLX-002", {"Montessori toy"});
    readTemplateDocumentAhead(*detailed);
    EXPECT_EQ(library.find("montessori"), QStringList({"Nursery Design"}));

    // The read-ahead words belong to the document they were read from only.
    DetailedCraftTemplateContent content = detailed->content();
    content.productListing.marketplaceTags = {"Bunting"};
    detailed->setContent(content);
    EXPECT_EQ(library.find("montessori"), QStringList());
    EXPECT_EQ(library.find("bunting"), QStringList({"Nursery Design"}));

    // Words read ahead are kept for every search, not only the one that read them.
    readTemplateDocumentAhead(*detailed);
    // The second library brings a service that has not searched yet. It gets the first library's
    // template, which still fits because both libraries hold a master KWLX-002.
    Library other = sampleLibrary();
    EXPECT_EQ(other.service.search(pointersTo(other.masters), {detailed}, "bunting", std::nullopt, std::nullopt,
                                   std::nullopt, false)
                  .size(),
              1);
}
