#pragma once

// The small read-only blocks of the AI project builder's output column: the
// clarifying questions, the seed seed cards and the layer cards of a build.

#include "ui/components/CardPanel.h"

#include <QColor>
#include <QList>
#include <QPalette>
#include <QString>
#include <QStringList>

struct AIConceptRecommendation;
struct PastePromptBuildLayer;

// The badge colour of a layer's colour name, by its lower-cased text: red, white
// (gray) and black (the text colour, so that it reads on dark palettes too); any
// other name blue.
QColor layerBadgeColor(const QString& colorName, const QPalette& palette);

// "Clarifying Questions" and one row per question, each with its symbol.
class QuestionsCard : public CardPanel {
public:
    explicit QuestionsCard(const QStringList& questions, QWidget* parent = nullptr);
};

// A seed seed: its name and tier badge, the summary and the pricing note.
class ConceptCard : public CardPanel {
public:
    explicit ConceptCard(const AIConceptRecommendation& seed, QWidget* parent = nullptr);
};

// A cut layer: its name with colour (and "Optional") badges, the material, the size
// and place in inches, and the notes.
class LayerCard : public CardPanel {
public:
    explicit LayerCard(const PastePromptBuildLayer& layer, QWidget* parent = nullptr);
};
