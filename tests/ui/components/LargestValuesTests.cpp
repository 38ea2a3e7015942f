// What a form works out is held to what its fields keep: with the largest value every
// field takes, no button of any form fills a field with a value that field would refuse,
// no figure a form shows is an amount past the largest one an amount field takes (it
// says that it is past it instead), and no figure shows digits that no decimal worked
// out. The forms and their buttons are found by walking every form of the studio, not
// listed here.

#include "support/EveryForm.h"

#include <QApplication>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

class LargestValuesTest : public EveryFormFixture {};

// The figures in view, outside the fields (which show the decimal they hold), of more
// than 15 significant digits that are not an amount, as "name: text". A quantity or
// other plain figure is shown in the short number form, through a binary double, which
// keeps 15 significant digits exactly: more would be digits no decimal worked out (a
// quotient of 11,574,074,073,842,592,592.59 shown as 11574074073842591744). A
// percentage is written from the decimal itself, but worked out from numbers past what
// their fields should take it runs past the decimal's 34 digits, which then come out as
// zeros (a margin of -47666666666666666666666666666666900%); from the largest numbers
// they take, it keeps 15. Amounts past their bound are pastTheirBound's.
QStringList figuresNoDecimalWorkedOut(QWidget& form)
{
    // United States English: an amount follows the dollar sign.
    static const QRegularExpression figure(QStringLiteral("(\\$?)([0-9][0-9,]*(\\.[0-9]+)?)"));
    QStringList found;
    for (const ShownText& shown : shownTexts(&form)) {
        if (qobject_cast<QLineEdit*>(shown.widget))
            continue;
        for (const QRegularExpressionMatch& match : figure.globalMatch(shown.text)) {
            if (!match.captured(1).isEmpty())
                continue;
            QString digits = match.captured(2).remove(QLatin1Char(',')).remove(QLatin1Char('.'));
            while (digits.startsWith(QLatin1Char('0')))
                digits.remove(0, 1);
            while (digits.endsWith(QLatin1Char('0')))
                digits.chop(1);
            if (digits.size() > 15)
                found << describedWidget(shown.widget) + QStringLiteral(": ") + shown.text;
        }
    }
    return found;
}

// What the form shows past what it keeps: amounts past their bound and figures of digits
// no decimal worked out.
QStringList pastWhatItKeeps(QWidget& form)
{
    return pastTheirBound(form) + figuresNoDecimalWorkedOut(form);
}

} // namespace

TEST_F(LargestValuesTest, NoButtonFillsOrShowsAFigurePastWhatTheFieldsKeep)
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
            const QStringList past = pastWhatItKeeps(form);
            EXPECT_TRUE(past.isEmpty()) << formName.toStdString() << ", filled with "
                                        << filled.join(QStringLiteral(", ")).toStdString() << ": "
                                        << past.join(QStringLiteral("; ")).toStdString();
        }
        const FormPress& press = presses.at(std::size_t(nextPress++));
        const QWidgetList windows = QApplication::topLevelWidgets();
        press.press();
        settleForms();
        const QStringList past = pastWhatItKeeps(form);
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
