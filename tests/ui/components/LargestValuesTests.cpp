// What a form works out is held to what its fields keep: with the largest value every
// field takes, no button of any form fills a field with a value that field would refuse,
// and no figure a form shows is an amount past the largest one an amount field takes (it
// says that it is past it instead). The forms and their buttons are found by walking
// every form of the studio, not listed here.

#include "support/EveryForm.h"

#include <QApplication>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

class LargestValuesTest : public EveryFormFixture {};

} // namespace

TEST_F(LargestValuesTest, NoButtonFillsOrShowsAnAmountPastWhatTheFieldsKeep)
{
    QHash<QString, QString> taken;
    QStringList checked;
    qsizetype nextPress = 0;
    forEveryFormAfresh(*environment, [&](const QString& formName, QWidget& form) {
        const QStringList filled = fillWithLargest(formName, form, taken);
        settleForms();
        const std::vector<FormPress> presses = everyPress(&form);
        if (filled.isEmpty() || nextPress >= qsizetype(presses.size())) {
            nextPress = 0;
            return false;
        }
        if (nextPress == 0) {
            const QStringList past = pastTheirBound(form);
            EXPECT_TRUE(past.isEmpty()) << formName.toStdString() << ", filled with "
                                        << filled.join(QStringLiteral(", ")).toStdString() << ": "
                                        << past.join(QStringLiteral("; ")).toStdString();
        }
        const FormPress& press = presses.at(std::size_t(nextPress++));
        const QWidgetList windows = QApplication::topLevelWidgets();
        press.press();
        settleForms();
        const QStringList past = pastTheirBound(form);
        EXPECT_TRUE(past.isEmpty()) << formName.toStdString() << " / " << press.name.toStdString() << ": "
                                    << past.join(QStringLiteral("; ")).toStdString();
        closeNewWindows(windows);
        checked << formName + QStringLiteral(" / ") + press.name;
        return true;
    });
    // The buttons that work out amounts and fill fields or store them were pressed.
    for (const char* expected : {"New product / Calculate Suggested Retail", "Product / Calculate Suggested Retail",
                                 "Order / Re-price at Today's Rate", "New order / Save", "Order / Save",
                                 "Template Library / Calculate Profit"})
        EXPECT_TRUE(std::any_of(checked.cbegin(), checked.cend(),
                                [&](const QString& press) { return press.startsWith(QString::fromUtf8(expected)); }))
            << expected << " in " << checked.join(QStringLiteral("; ")).toStdString();
}
