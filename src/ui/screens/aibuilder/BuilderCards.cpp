/*
 * Fills three kinds of card for the builder's output: clarifying questions, concept seeds and the
 * layers of a built project. Each constructor takes its data once and stacks labels, badges and
 * rows in the column() of its CardPanel base, top to bottom in call order. The concept and layer
 * cards share a title row with badges, and secondary text goes through one helper so that it looks
 * alike.
 */
#include "ui/screens/aibuilder/BuilderCards.h"

#include "models/AIProjectInput.h"
#include "services/ai/PastePromptBuild.h"
#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/TextLabels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel* secondaryWrapping(const QString& text, TextStyle style)
{
    QLabel* label = wrappingLabel(text, studioFont(style));
    makeSecondary(label);
    return label;
}

// A card's first row: its headline, which wraps rather than being cut, and the
// badges at the trailing edge.
QHBoxLayout* titleRow(const QString& title, const QList<QWidget*>& badges)
{
    // The row starts without a parent; the caller hands it to a column with addLayout(), which
    // takes it over. The title has stretch 1 and the badges 0, so spare width goes to the title
    // and pushes the badges to the far edge.
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(wrappingLabel(title, studioFont(TextStyle::headline), false), 1);
    for (QWidget* badge : badges)
        row->addWidget(badge, 0, Qt::AlignTop);
    return row;
}

} // namespace

QColor layerBadgeColor(const QString& colorName, const QPalette& palette)
{
    // Lower-casing makes the match ignore case, but the whole name must match: "Red" gives red,
    // while "dark red" or an empty name falls through to blue. White maps to gray, and black to
    // the palette's text colour, which follows a light or dark theme.
    const QString name = colorName.toLower();
    if (name == QLatin1String("red"))
        return studioColor(StudioColor::red, palette);
    if (name == QLatin1String("white"))
        return studioColor(StudioColor::gray, palette);
    if (name == QLatin1String("black"))
        return palette.color(QPalette::WindowText);
    return studioColor(StudioColor::blue, palette);
}

QuestionsCard::QuestionsCard(const QStringList& questions, QWidget* parent)
    : CardPanel(14, 10, parent)
{
    setObjectName(QStringLiteral("clarifyingQuestionsCard"));
    column()->addWidget(plainLabel(QStringLiteral("Clarifying Questions"), studioFont(TextStyle::headline)));
    // The icon is as tall as a line of body text, so it lines up with the first line of a question
    // that wraps.
    const int side = QFontMetrics(studioFont(TextStyle::body)).height();
    for (const QString& question : questions) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* icon = new QLabel;
        icon->setPixmap(symbolPixmap(QStringLiteral("questionmark.circle"), side,
                                     palette().color(QPalette::WindowText), devicePixelRatioF()));
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(wrappingLabel(question, studioFont(TextStyle::body)), 1);
        column()->addLayout(row);
    }
}

ConceptCard::ConceptCard(const AIConceptRecommendation& seed, QWidget* parent)
    : CardPanel(14, 6, parent)
{
    setObjectName(QStringLiteral("conceptCard"));
    column()->addLayout(titleRow(seed.name, {new StatusBadge(seed.tier, studioColor(StudioColor::blue, palette()))}));
    column()->addWidget(wrappingLabel(seed.summary, studioFont(TextStyle::body)));
    column()->addWidget(secondaryWrapping(seed.pricingNote, TextStyle::callout));
}

LayerCard::LayerCard(const PastePromptBuildLayer& layer, QWidget* parent)
    : CardPanel(12, 6, parent)
{
    setObjectName(QStringLiteral("layerCard"));
    auto* colour = new StatusBadge(layer.colorName, layerBadgeColor(layer.colorName, palette()));
    colour->setObjectName(QStringLiteral("layerColorBadge"));
    // List order is display order: the colour badge comes first, then the optional one if the
    // layer has it.
    QList<QWidget*> badges{colour};
    if (layer.isOptional) {
        auto* optional = new StatusBadge(QStringLiteral("Optional"), secondaryTextColor(palette()));
        optional->setObjectName(QStringLiteral("layerOptionalBadge"));
        badges.append(optional);
    }
    column()->addLayout(titleRow(layer.name, badges));
    column()->addWidget(wrappingLabel(layer.material, studioFont(TextStyle::body)));
    // Size first, then origin. If svgNumber() gives 3, 2.5, 0.5 and 1, the line reads "3 in x 2.5
    // in at x 0.5, y 1".
    column()->addWidget(secondaryWrapping(layer.widthInches.svgNumber() + QStringLiteral(" in x ")
                                              + layer.heightInches.svgNumber() + QStringLiteral(" in at x ")
                                              + layer.originXInches.svgNumber() + QStringLiteral(", y ")
                                              + layer.originYInches.svgNumber(),
                                          TextStyle::callout));
    column()->addWidget(secondaryWrapping(layer.notes, TextStyle::callout));
}
