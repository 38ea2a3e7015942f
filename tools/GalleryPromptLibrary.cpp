/*
 * Drives the live prompt library screen through three pictures in a fixed order. Each one builds
 * on the state left before it: the seeded templates, then the flags set on two of them, then a
 * search text. A picture that `save` refuses ends the run at once.
 */
#include "GalleryPromptLibrary.h"

#include "models/AIPromptTemplate.h"
#include "ui/AppSection.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/screens/promptlibrary/PromptLibraryView.h"
#include "ui/screens/promptlibrary/PromptTemplateCards.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QString>

namespace GalleryPromptLibrary {

namespace {

// Gives null when the screen now showing is not a PromptLibraryView, which the caller turns into
// false.
PromptLibraryView* showLibrary(MainWindow& window)
{
    window.rootView()->selectSection(AppSection::promptLibrary);
    return qobject_cast<PromptLibraryView*>(window.rootView()->currentScreen());
}

} // namespace

bool shootSavedTemplates(MainWindow& window, const std::function<bool(const QString&)>& save)
{
    PromptLibraryView* library = showLibrary(window);
    if (!library)
        return false;
    library->seedTemplates();
    QCoreApplication::processEvents();
    // The owner's own touches: one more favourite, one archived.
    for (AIPromptTemplate* saved : library->templates()) {
        if (saved->name() == QLatin1String("Customer Proof Message"))
            saved->setIsFavorite(true);
        if (saved->name() == QLatin1String("Product Listing Copy"))
            saved->setIsArchived(true);
    }
    if (!save(QStringLiteral("16-prompt-library-saved")))
        return false;
    // front() needs a non-empty list, so this relies on the seeding above having left at least one
    // template.
    library->copy(library->templateText(*library->templates().front()));
    library->setSearchText(QStringLiteral("pricing"));
    if (!save(QStringLiteral("16-prompt-library-search")))
        return false;
    library->setSearchText(QStringLiteral("no such template"));
    return save(QStringLiteral("16-prompt-library-no-match"));
}

} // namespace GalleryPromptLibrary
