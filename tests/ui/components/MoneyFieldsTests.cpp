// Every field that takes an amount of money reads what the owner types alike: with or
// without the dollar sign, in the locale's form; another currency's amount is refused
// with a message, never taken as dollars; a text with two readings is refused with both
// named; an amount of a trillion or more is refused; and an emptied amount is none. The fields are found by walking every form of
// the studio, not listed here.

#include "core/LocalizedNumbers.h"
#include "ui/components/DecimalField.h"
#include "ui/components/FieldMessage.h"
#include "ui/components/FormRefusals.h"
#include "ui/screens/settings/SettingsView.h"

#include "support/DesktopInput.h"
#include "support/EveryForm.h"
#include "support/LocaleSwitch.h"
#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include <QLineEdit>
#include <QSet>

namespace {

// A text typed into a money field: the amount it holds then, or the message refusing it.
struct MoneyText {
    const char* locale;
    const char* typed;
    const char* amount;  // canonical text; none when refused
    const char* refusal; // when refused
};

const MoneyText moneyTexts[] = {
    {"en_US", "$9.99", "9.99", nullptr},
    {"en_US", "9.99", "9.99", nullptr},
    {"en_US", "12.50 \u20AC", nullptr, "Amounts here are in US dollars, not \u20AC: enter one like $1,234.56"},
    {"en_US", "$1,249.99", "1249.99", nullptr},
    {"de_DE", "1.249,99 $", "1249.99", nullptr},
    {"de_DE", "12,50 \u20AC", nullptr, "Amounts here are in US dollars, not \u20AC: enter one like 1.234,56\u00A0$"},
    {"fr_FR", "12.000", nullptr,
     "This could be 12,00\u00A0$US or 12\u202F000,00\u00A0$US: type it as one of them."},
    // US dollars as French writes them, in German too.
    {"de_DE", "5 $US", "5", nullptr},
    // No field takes an amount whose sums would be shown without all their digits.
    {"en_US", "$1,000,000,000,000", nullptr, "The amount is too large"},
    // Emptied: no amount, which is none (a sale price left empty is no sale price).
    {"en_US", "", "0", nullptr},
};

// Words that name an amount of money in a field's label.
const char* const moneyWords[] = {"price", "cost", "budget", "discount", "deposit", "goal",
                                  "value", "labor rate", "shipping", "packaging", "retail"};

bool namesMoney(const QString& name)
{
    for (const char* word : moneyWords)
        if (name.contains(QString::fromLatin1(word), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

class MoneyFieldsTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
        fillForEveryForm(*store);
        ASSERT_TRUE(store->save());
    }

    const LocaleSwitch restore;
    TestPlatform platform;
    std::unique_ptr<StudioEnvironment> environment;
};

TEST_F(MoneyFieldsTest, EveryMoneyFieldReadsAmountsAlike)
{
    QStringList found;
    QString current;
    QSet<const QLineEdit*> checked;
    forEveryForm(*environment, [&](const QString& formName, QWidget& form) {
        if (formName != current) {
            current = formName;
            checked.clear();
        }
        for (QLineEdit* field : form.findChildren<QLineEdit*>()) {
            if (!field->isVisibleTo(&form) || !field->isEnabled() || field->isReadOnly() || checked.contains(field))
                continue;
            const QString name = FormRefusals::fieldName(field);
            auto* decimal = dynamic_cast<DecimalField*>(field);
            if (!takesAmount(field)) {
                // A number field whose label names money is a money field read otherwise.
                EXPECT_FALSE(decimal && namesMoney(name))
                    << formName.toStdString() << ": \"" << name.toStdString() << "\" does not read amounts";
                continue;
            }
            checked.insert(field);
            found << formName + QStringLiteral(": ") + name;
            for (const MoneyText& c : moneyTexts) {
                SCOPED_TRACE(formName.toStdString() + ": " + name.toStdString() + ", " + c.locale + " \"" + c.typed
                             + "\"");
                LocaleSwitch::set(c.locale);
                retypeField(field, QString::fromUtf8(c.typed));
                const QString message = FieldMessage::text(field);
                if (c.amount) {
                    EXPECT_EQ(message, QString());
                    if (decimal) {
                        EXPECT_EQ(decimal->value(), *Decimal::fromCanonicalText(c.amount));
                        EXPECT_FALSE(decimal->holdsRefusedText());
                    }
                } else {
                    EXPECT_EQ(message, QString::fromUtf8(c.refusal));
                    if (decimal) {
                        EXPECT_TRUE(decimal->holdsRefusedText());
                    }
                }
                // An emptied amount shows its 0 once the owner leaves the field.
                if (decimal && QByteArray(c.typed).isEmpty()) {
                    field->clearFocus();
                    EXPECT_EQ(parseLocalizedCurrency(field->text()), Decimal(0)) << field->text().toStdString();
                }
            }
            LocaleSwitch::set("en_US");
        }
    });
    // Every form with money was reached: the sheets', the pages' and the planning pages'.
    for (const char* expected : {"Product: Packaging cost", "Order: Discount", "Business Settings: Monthly budget",
                                 "Retail product: Regular price", "Retail product: Sale price",
                                 "Business Launch Center: Monthly revenue goal", "Materials and Deals: Budget limit",
                                 "Template Library: Material cost override", "Orders: Packaging"})
        EXPECT_TRUE(found.contains(QString::fromLatin1(expected))) << expected;
}

// Emptied, an amount where none is allowed is stored as 0 and shown as 0 once the owner
// leaves the field; a number that cannot be none still says what to type.
TEST_F(MoneyFieldsTest, AnEmptiedAmountIsStoredAsNone)
{
    Product* product = store->first<Product>();
    CustomerOrder* order = store->first<CustomerOrder>();
    BusinessSettings* settings = store->first<BusinessSettings>();
    ASSERT_TRUE(product && order && settings);
    ASSERT_NE(product->packagingCost(), Decimal(0));

    ProductEditorView productSheet(*store, product);
    ASSERT_TRUE(showActive(&productSheet));
    retypeField(productSheet.packagingCostField(), QString());
    EXPECT_EQ(FieldMessage::text(productSheet.packagingCostField()), QString());
    productSheet.nameField()->setFocus();
    EXPECT_EQ(productSheet.packagingCostField()->text(), "$0.00");
    productSheet.save();
    EXPECT_EQ(product->packagingCost(), Decimal(0));

    order->setDiscount(Decimal(5));
    OrderEditorView orderSheet(*store, order, store->fetch<Customer>(), store->fetch<Product>(), settings);
    ASSERT_TRUE(showActive(&orderSheet));
    retypeField(orderSheet.discountField(), QString());
    EXPECT_EQ(orderSheet.discountField()->message(), QString());
    orderSheet.save();
    EXPECT_EQ(order->discount(), Decimal(0));

    ASSERT_NE(settings->monthlyRevenueGoal(), Decimal(0));
    SettingsSummaryView settingsForm(*settings);
    ASSERT_TRUE(showActive(&settingsForm));
    DecimalField* goal = settingsForm.revenueGoalRow()->field();
    retypeField(goal, QString());
    EXPECT_EQ(settings->monthlyRevenueGoal(), Decimal(0));
    EXPECT_EQ(goal->message(), QString());
    goal->clearFocus();
    EXPECT_EQ(goal->text(), "$0.00");

    // Not an amount: an emptied quantity or percentage is refused with what to type.
    const Decimal salesTax = settings->salesTaxRate();
    retypeField(settingsForm.salesTaxRow()->field(), QString());
    EXPECT_EQ(settingsForm.salesTaxRow()->message(), "Enter a number like 1,234.56");
    EXPECT_EQ(settings->salesTaxRate(), salesTax);
}
