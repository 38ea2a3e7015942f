#include "core/EnumSupport.h"
#include "ui/StudioStyle.h"
#include "ui/components/FormSection.h"
#include "ui/components/StatusBadge.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// The application font, replaced for one test.
class ScopedApplicationFont {
public:
    explicit ScopedApplicationFont(const QFont& font)
        : m_saved(QApplication::font())
    {
        QApplication::setFont(font);
    }
    ~ScopedApplicationFont() { QApplication::setFont(m_saved); }

private:
    QFont m_saved;
};

const StudioColor allColors[] = {StudioColor::green,  StudioColor::orange, StudioColor::red,   StudioColor::blue,
                                 StudioColor::purple, StudioColor::teal,   StudioColor::pink,  StudioColor::yellow,
                                 StudioColor::indigo, StudioColor::mint,   StudioColor::brown, StudioColor::cyan,
                                 StudioColor::gray};

// Palettes the table must read well on: the reference ones and the darker and lighter
// ends of what desktop themes use.
std::vector<std::pair<const char*, QPalette>> checkedPalettes()
{
    QPalette white = referencePalette(false);
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Button, Qt::white);
    QPalette nearBlack = referencePalette(true);
    nearBlack.setColor(QPalette::Window, QColor(0x1e, 0x1e, 0x1e));
    nearBlack.setColor(QPalette::Base, QColor(0x1b, 0x1b, 0x1b));
    nearBlack.setColor(QPalette::Button, QColor(0x2d, 0x2d, 0x2d));
    return {{"light", referencePalette(false)}, {"white", white}, {"dark", referencePalette(true)},
            {"near black", nearBlack}};
}

} // namespace

TEST(StudioStyleTests, TypeScalesFromTheSystemFontWhateverItsSizeAndUnit)
{
    QFont points = QApplication::font();
    points.setPointSizeF(14);
    QFont pixels = QApplication::font();
    pixels.setPixelSize(20);
    for (const QFont& system : {points, pixels}) {
        ScopedApplicationFont scoped(system);
        const auto size = [](const QFont& font) { return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF(); };
        const qreal body = size(studioFont(TextStyle::body));
        EXPECT_DOUBLE_EQ(body, size(system));
        EXPECT_NEAR(size(studioFont(TextStyle::largeTitle)), body * 2.0, 0.5);
        EXPECT_NEAR(size(studioFont(TextStyle::caption)), body * textScale(TextStyle::caption), 0.5);
        // The scale runs from the largest style down to the smallest.
        qreal previous = 1e9;
        for (TextStyle style : {TextStyle::largeTitle, TextStyle::title, TextStyle::title2, TextStyle::body,
                                TextStyle::callout, TextStyle::caption, TextStyle::caption2}) {
            EXPECT_LT(size(studioFont(style)), previous);
            previous = size(studioFont(style));
        }
        EXPECT_EQ(studioFont(TextStyle::headline).weight(), QFont::DemiBold);
    }
}

TEST(StudioStyleTests, FormLabelsAreAsLargeAsTheControlsBesideThem)
{
    QFont large = QApplication::font();
    large.setPointSizeF(15);
    ScopedApplicationFont scoped(large);
    FormSection section("Business");
    auto* field = new QLineEdit;
    auto* picker = new QComboBox;
    section.addRow("Business name", field);
    section.addRow("Measurement unit", picker);
    for (QLabel* label : section.findChildren<QLabel*>()) {
        if (label->buddy()) {
            EXPECT_EQ(QFontInfo(label->font()).pixelSize(), QFontInfo(label->buddy()->font()).pixelSize())
                << label->text().toStdString();
        }
    }
}

TEST(StudioStyleTests, ThePaletteChoosesTheLightOrDarkShadeOfEveryColour)
{
    EXPECT_FALSE(isDarkPalette(referencePalette(false)));
    EXPECT_TRUE(isDarkPalette(referencePalette(true)));
    for (StudioColor color : allColors) {
        const QColor light = studioColor(color, referencePalette(false));
        const QColor dark = studioColor(color, referencePalette(true));
        EXPECT_LT(light.lightnessF(), dark.lightnessF());
    }
}

TEST(StudioStyleTests, AShownColourFollowsTheSwitchBetweenLightAndDark)
{
    for (StudioColor color : allColors) {
        const QColor light = studioColor(color, referencePalette(false));
        const QColor dark = studioColor(color, referencePalette(true));
        EXPECT_EQ(studioColorFollowing(light, referencePalette(true)), dark);
        EXPECT_EQ(studioColorFollowing(dark, referencePalette(false)), light);
        EXPECT_EQ(studioColorFollowing(light, referencePalette(false)), light);
    }
    // Colours of the studio's own that are not studio colours stay as they are.
    EXPECT_EQ(studioColorFollowing(prominentFillColor(), referencePalette(true)), prominentFillColor());

    // A badge handed the light shade shows the dark one once its palette turns dark.
    StatusBadge badge(QStringLiteral("Paid"), studioColor(StudioColor::green, referencePalette(false)));
    badge.setPalette(referencePalette(true));
    EXPECT_EQ(badge.color(), studioColor(StudioColor::green, referencePalette(true)));
}

// Every text and background pair the screens draw: coloured text and badges on the
// window and base colours, badge text on its own tinted capsule, coloured button
// text (the red Delete) on the button colour, secondary text, and white on the
// prominent button in each of its states.
TEST(StudioStyleTests, EveryTextAndBackgroundPairReachesFourAndAHalfToOne)
{
    for (const auto& [name, palette] : checkedPalettes()) {
        SCOPED_TRACE(name);
        const QColor surfaces[] = {palette.color(QPalette::Window), palette.color(QPalette::Base)};
        for (StudioColor color : allColors) {
            const QColor text = studioColor(color, palette);
            SCOPED_TRACE(text.name().toStdString());
            for (const QColor& surface : surfaces) {
                EXPECT_GE(contrastRatio(text, surface), 4.5);
                EXPECT_GE(contrastRatio(text, badgeCapsuleColor(text, surface)), 4.5);
            }
            EXPECT_GE(contrastRatio(text, palette.color(QPalette::Button)), 4.5);
        }
        for (const QColor& surface : surfaces)
            EXPECT_GE(contrastRatio(secondaryTextColor(palette), surface), 4.5);
        for (const QColor& fill : {prominentFillColor(), prominentHoverColor(), prominentPressedColor()})
            EXPECT_GE(contrastRatio(Qt::white, fill), 4.5);
        EXPECT_GE(contrastRatio(focusRingColor(palette), palette.color(QPalette::Window)), 3.0);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            EXPECT_GE(contrastRatio(selectionFillColor(palette, group), palette.color(group, QPalette::HighlightedText)),
                      4.5);
    }
}

TEST(StudioStyleTests, ContrastRatioFollowsTheWcagFormula)
{
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
    // The figures the old table gave: "Low Stock" orange and "Active" green on their tints.
    EXPECT_NEAR(contrastRatio(QColor(0xf0, 0x8a, 0x00), badgeCapsuleColor(QColor(0xf0, 0x8a, 0x00), Qt::white)), 2.2,
                0.1);
    EXPECT_NEAR(contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
}
