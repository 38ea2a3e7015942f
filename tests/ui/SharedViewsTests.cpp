#include "ui/StudioStyle.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FittingLabel.h"
#include "ui/components/InfoRow.h"
#include "ui/components/MetricCard.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StatusBadge.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Lays a widget out at a fixed size, as a window would.
void layOut(QWidget& widget, int width, int height = -1)
{
    widget.resize(width, height > 0 ? height : widget.sizeHint().height());
    widget.show();
    if (widget.layout())
        widget.layout()->activate();
}

QLabel* labelWithText(const QWidget& parent, const QString& text)
{
    for (QLabel* label : parent.findChildren<QLabel*>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

} // namespace

TEST(SharedViewsTests, PageHeaderKeepsTheTitleLeftAndTheTrailingViewAtTheRightEdge)
{
    PageHeader bare("Settings", "Business defaults.");
    layOut(bare, 800);
    QLabel* title = labelWithText(bare, "Settings");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->geometry().left(), 0);
    EXPECT_EQ(bare.layout()->contentsMargins(), QMargins(0, 0, 0, 12));
    EXPECT_EQ(title->font(), studioFont(TextStyle::largeTitle, QFont::Bold));
    EXPECT_TRUE(title->font().bold());

    auto* button = new QPushButton("Create Defaults");
    PageHeader withButton("Settings", "Business defaults.", button);
    layOut(withButton, 800);
    EXPECT_EQ(button->geometry().right(), withButton.width() - 1);
    EXPECT_EQ(labelWithText(withButton, "Settings")->geometry().left(), 0);
}

// A figure shrinks to three quarters of its size where it does not fit; a text then
// gives way with an ellipsis, but an amount is never cut: the card asks for room for all
// of it, and where it is given less it shows the mark that the amount does not fit.
TEST(SharedViewsTests, MetricValueShrinksToThreeQuartersThenShowsAnAmountWholeOrItsMark)
{
    const qreal base = QFontInfo(studioFont(TextStyle::title2)).pointSizeF();
    enum class Shown { whole, ellipsis };
    struct Case {
        const char* value;
        int width;
        bool smaller;
        Shown shown;
    };
    const Case cases[] = {
        {"$1,250.00", 400, false, Shown::whole},
        {"$1,234,567,890.12", 180, true, Shown::whole},
        {"123,456,789,012 open orders and more", 200, true, Shown::ellipsis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        MetricCard card("Revenue this month", c.value, "dollarsign.circle", studioColor(StudioColor::green));
        layOut(card, c.width);
        const FittingLabel& value = *card.valueLabel();
        const qreal shown = QFontInfo(value.fittedFont()).pointSizeF();
        EXPECT_GE(shown, base * 0.75 - 0.01);
        EXPECT_EQ(shown < base, c.smaller);
        switch (c.shown) {
        case Shown::whole:
            EXPECT_EQ(value.displayedText(), c.value);
            break;
        case Shown::ellipsis:
            EXPECT_TRUE(value.displayedText().endsWith(QChar(0x2026)));
            break;
        }
        EXPECT_EQ(value.height(), value.sizeHint().height());
        EXPECT_EQ(card.accessibleName(), QString::fromUtf8(c.value) + ", Revenue this month");
    }

    // A card asks for room for the whole amount at three quarters of its size, and shows
    // it whole there; a label given less shows the mark, never a shorter number.
    const QString amount = "$123,456,789,012,345,678.90";
    MetricCard card("Revenue this month", amount, "dollarsign.circle", studioColor(StudioColor::green));
    FittingLabel& value = *card.valueLabel();
    EXPECT_GE(card.minimumSizeHint().width(),
              QFontMetrics(value.font()).horizontalAdvance(amount) * 3 / 4 + 32);
    layOut(card, card.minimumSizeHint().width());
    EXPECT_EQ(value.displayedText(), amount);
    value.resize(value.minimumSizeHint().width() - 8, value.height());
    EXPECT_EQ(value.displayedText(), "###");
}

TEST(SharedViewsTests, StatusBadgeGrowsWithItsTextAndTruncatesOnOneLine)
{
    StatusBadge shortBadge("Paid", studioColor(StudioColor::green));
    StatusBadge longBadge("Awaiting Customer Approval", studioColor(StudioColor::orange));
    EXPECT_GT(longBadge.sizeHint().width(), shortBadge.sizeHint().width());
    EXPECT_EQ(longBadge.sizeHint().height(), shortBadge.sizeHint().height());
    EXPECT_EQ(longBadge.accessibleName(), "Awaiting Customer Approval");

    layOut(longBadge, longBadge.sizeHint().width());
    EXPECT_EQ(longBadge.displayedText(), "Awaiting Customer Approval");
    layOut(longBadge, 80);
    EXPECT_TRUE(longBadge.displayedText().endsWith(QChar(0x2026)));
    EXPECT_EQ(longBadge.height(), longBadge.sizeHint().height());
}

TEST(SharedViewsTests, EmptyStateMessageWrapsWithin420PointsAndStaysCentred)
{
    const QString message = "Create defaults to prepare monthly goals, pricing defaults, order numbering, and backup "
                            "preferences, so every screen of the studio starts from the numbers of this business.";
    EmptyStateView view("No settings record yet", message, "gearshape");
    layOut(view, 900, 400);
    EXPECT_GE(view.minimumHeight(), 220);
    QLabel* label = view.messageLabel();
    EXPECT_LE(label->width(), 420);
    EXPECT_GT(label->height(), label->fontMetrics().lineSpacing() * 2 - 1) << "the message must wrap, not be clipped";
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    EXPECT_NEAR(label->geometry().center().x(), view.width() / 2, 2);
    EXPECT_EQ(label->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
}

TEST(SharedViewsTests, InfoRowPutsTheLabelLeftAndTheValueRight)
{
    InfoRow row("Monthly revenue goal", "$12,000.00");
    layOut(row, 500);
    QLabel* label = labelWithText(row, "Monthly revenue goal");
    ASSERT_NE(label, nullptr);
    const FittingLabel* value = row.valueWidget();
    EXPECT_EQ(label->geometry().left(), 0);
    EXPECT_EQ(value->geometry().right(), row.width() - 1);
    EXPECT_EQ(value->font().weight(), QFont::Medium);
    EXPECT_EQ(value->displayedText(), "$12,000.00");
    EXPECT_TRUE(value->toolTip().isEmpty());
    row.setValue("$6,000.00");
    EXPECT_EQ(row.value(), "$6,000.00");

    // Narrower than both: the label stays whole and the amount goes whole under it, at
    // the right; the row is a line taller.
    row.setValue("$1,234,567.89");
    const int oneLine = row.heightForWidth(row.sizeHint().width());
    layOut(row, row.minimumSizeHint().width(), row.heightForWidth(row.minimumSizeHint().width()));
    EXPECT_TRUE(row.valueUnderLabel());
    EXPECT_GT(row.height(), oneLine);
    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_GT(value->geometry().top(), label->geometry().bottom());
    EXPECT_EQ(value->geometry().right(), row.width() - 1);
    EXPECT_LE(value->geometry().bottom(), row.height() - 1);
    EXPECT_EQ(value->displayedText(), "$1,234,567.89");
    EXPECT_GE(value->width(), QFontMetrics(value->font()).horizontalAdvance(value->displayedText()));
    EXPECT_TRUE(value->toolTip().isEmpty());

    // A text gives way with an ellipsis beside the label, and its tooltip shows it whole.
    row.setValue("Craft Supply Company of Wendlebrook");
    layOut(row, row.minimumSizeHint().width());
    EXPECT_FALSE(row.valueUnderLabel());
    EXPECT_LE(label->geometry().right(), value->geometry().left());
    EXPECT_TRUE(value->displayedText().endsWith(u'…')) << value->displayedText().toStdString();
    EXPECT_EQ(value->toolTip(), "Craft Supply Company of Wendlebrook");
}
