// libFuzzer target: arbitrary bytes as a pasted prompt and as an idea's stored concept
// data. Besides crashes and the sanitizers' findings, it stops on a broken promise:
// a build outside the local limit, a build without panels, or concepts that do not
// read back as they were written.

#include "models/AIProjectIdea.h"
#include "services/ai/PastePromptProjectBuilderService.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void buildPastedPrompt(const QString& text)
{
    static const PastePromptProjectBuilderService service;
    const std::optional<PastePromptBuildSize> size = PastePromptProjectBuilderService::parsedSize(text);
    require(!size || (!size->widthInches.isNegative() && !size->heightInches.isNegative()));
    (void)PastePromptProjectBuilderService::parsedTitle(text);
    try {
        const PastePromptBuildResult build = service.build(text);
        require(build.finishedWidthInches <= PastePromptProjectBuilderService::maximumSideInches);
        require(build.finishedHeightInches <= PastePromptProjectBuilderService::maximumSideInches);
        require(!build.panels.isEmpty() && build.layers.size() == 1 && build.designElements.size() == 1);
        require(!build.printablePacket().isEmpty());
    } catch (const PastePromptBuildError&) {
        // Refused: the size is beyond the local limit or unreadable.
        require(!size || size->widthInches > PastePromptProjectBuilderService::maximumSideInches
                || size->heightInches > PastePromptProjectBuilderService::maximumSideInches);
    }
}

void readConcepts(const QByteArray& data)
{
    static AIProjectIdea idea; // never inserted: fields change without a store
    idea.setGeneratedConceptsData(data);
    const QList<AIConceptRecommendation> concepts = idea.generatedConcepts();
    if (concepts.isEmpty())
        return;
    idea.setGeneratedConceptsData(AIConceptRecommendation::encodeList(concepts));
    require(idea.generatedConcepts() == concepts);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    buildPastedPrompt(QString::fromUtf8(bytes));
    readConcepts(bytes);
    return 0;
}
