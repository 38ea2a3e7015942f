#pragma once

// The local build of a pasted project prompt, with no AI request: the first
// width-by-height figure and the first non-blank line are read, everything else is
// carried along as the source text. One default cut layer, panels no larger than
// the mat, an inch-based SVG with registration marks and the title centred, and the
// texts around them.

#include "core/Decimal.h"
#include "services/ai/PastePromptBuild.h"

#include <QList>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QString>

#include <exception>
#include <optional>

// A pasted prompt whose size the local build refuses: the panel grid grows with the
// product of the two sides, so a size such as "99999 x 99999" would ask for tens of
// millions of panels, and longer numbers cannot be counted at all.
class PastePromptBuildError : public std::exception {
public:
    // The text shown to the owner.
    QString errorDescription() const;
    const char* what() const noexcept override;
};

struct PastePromptBuildSize {
    Decimal widthInches;
    Decimal heightInches;

    bool operator==(const PastePromptBuildSize&) const = default;
};

class PastePromptProjectBuilderService {
public:
    // The cutting mat's safe area.
    const Decimal maxPanelWidth = Decimal::fromScaled(115, 1);
    const Decimal maxPanelHeight = Decimal::fromScaled(115, 1);

    // The largest side, in inches, a build is made for (1200 by 1200 is 11,025 panels).
    static inline const Decimal maximumSideInches = Decimal(1200);

    // The trimmed text, or "Untitled Cricut project" when nothing is left, built.
    // Throws PastePromptBuildError when the text's size has a side above the maximum
    // or a number too long to read; nothing is built then.
    PastePromptBuildResult build(const QString& pastedText) const;
    // The build of a prepared prompt; refuses an oversized size as build() does.
    PastePromptBuildResult genericResult(const QString& prompt) const;

    // The first width-by-height figure ("24 x 36", "12.5 in wide x 8 in tall",
    // "24 × 36 in"), in inches whatever unit follows; none without one, or when a
    // number is too long for a decimal. Unbounded.
    static std::optional<PastePromptBuildSize> parsedSize(const QString& text);
    // The first line that is not blank, trimmed and cut to its whole words within 64
    // user-perceived characters (a single longer word is cut at 64); "Pasted Cricut
    // Project" when there is none.
    static QString parsedTitle(const QString& text);
    // "Cricut Layers", an empty line, then per layer seven lines and an empty line;
    // ends with a line feed.
    static QString layerPlan(const QList<PastePromptBuildLayer>& layers);
    // The first match of a compiled pattern anywhere in the text, or none.
    static std::optional<QRegularExpressionMatch> firstMatch(const QRegularExpression& pattern, const QString& text);
    // "&", the double quote, the apostrophe, "<" and ">" as entities, in that order.
    static QString xmlEscape(const QString& text);

    // Every layer cut into a grid of panels no larger than the settings, row by row,
    // left to right; the last column and row take the remainder. Expects layers no
    // larger than a build allows: the counts must fit an int.
    QList<PastePromptBuildPanel> panelsFor(const QList<PastePromptBuildLayer>& layers) const;
    // The panel list as text: a heading, the safe size, a note, an empty line, then
    // one line per panel.
    QString tiledPanelGuide(const QList<PastePromptBuildPanel>& panels) const;
};
