/*
 * Fills in the project builder's form and pictures it in four states: the built prompt, the end of
 * that prompt, a project built from pasted text, and the prompt built again over that project.
 * Input goes straight into the screen's state object, and the screen's own build methods turn it
 * into output. Each picture depends on what the earlier steps left, so the order matters. The
 * first picture that fails ends the run.
 */
#include "GalleryAIBuilder.h"

#include "models/Customer.h"
#include "models/Product.h"
#include "ui/AppSection.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/screens/aibuilder/AIProjectBuilderView.h"
#include "ui/screens/aibuilder/BuiltProjectPanel.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QTabBar>

namespace GalleryAIBuilder {

bool shoot(MainWindow& window, const std::function<bool(const QString&)>& save)
{
    window.rootView()->selectSection(AppSection::aiProjectBuilder);
    auto* builder = qobject_cast<AIProjectBuilderView*>(window.rootView()->currentScreen());
    if (!builder)
        return false;
    // Held by reference, so these writes, and the pasted prompt further down, change the screen's
    // own state and not a copy.
    AIProjectBuilderState& state = builder->state();
    state.ideaTitle = QStringLiteral("Garden Party Welcome Sign");
    state.ideaText = QStringLiteral("A welcome sign for a summer garden party, with the hosts' names and a "
                                    "wreath of leaves; reach the planner at june@example.com.");
    state.occasion = QStringLiteral("Garden party");
    state.exactWording = QStringLiteral("Welcome to the Garden Party");
    state.colors = QStringLiteral("Sage, white");
    // A store without products or customers still gets its pictures, with nothing picked.
    if (const QList<Product*> products = builder->menuProducts(); !products.isEmpty())
        builder->pickProduct(*products.first());
    if (const QList<Customer*> customers = builder->menuCustomers(); !customers.isEmpty())
        builder->pickCustomer(*customers.first());
    builder->setStructuredFieldsExpanded(true);
    builder->buildPrompt();
    if (!save(QStringLiteral("04-ai-project-builder-prompt")))
        return false;
    QScrollBar* output = builder->outputScrollArea()->verticalScrollBar();
    // Pending layout work runs before the maximum is read. Otherwise the bar could still have the
    // range it had before the prompt was built, and the picture would stop short of the end.
    QCoreApplication::processEvents();
    output->setValue(output->maximum());
    if (!save(QStringLiteral("04-ai-project-builder-prompt-end")))
        return false;
    output->setValue(0);

    builder->setStructuredFieldsExpanded(false);
    state.pastedPrompt = QStringLiteral("Storefront Hours Decal\n"
                                        "Front door decal, 30 x 10 in, white matte vinyl.\n"
                                        "Mon-Fri 9-6, Sat 10-4, closed Sunday.");
    // The pasted text was written to the state and not typed into a control, so the screen is
    // refreshed before it builds.
    builder->refresh();
    builder->buildPastedProject();
    // Index 1 is the "Cricut Layers" output, so this depends on the order of the picker's entries.
    builder->builtProjectPanel()->outputPicker()->setCurrentIndex(1);
    if (!save(QStringLiteral("04-ai-project-builder-layers")))
        return false;

    // Build My Perfect Prompt after the build: the prompt in front, the build one click away.
    builder->buildPrompt();
    output->setValue(0);
    return save(QStringLiteral("04-ai-project-builder-prompt-over-build"));
}

} // namespace GalleryAIBuilder
