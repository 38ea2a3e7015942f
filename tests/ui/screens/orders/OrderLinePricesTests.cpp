// An order line's price fields show the largest amount a price takes whole, either way
// of zero and in two locales, at the sheet's own size and at its least: the owner never
// reads a price cut short beside the quantity stepper.

#include "support/DesktopInput.h"
#include "support/LocaleSwitch.h"
#include "support/StoreFixture.h"
#include "support/WholeFieldText.h"

#include "core/LocalizedNumbers.h"
#include "ui/components/DecimalField.h"
#include "ui/screens/orders/OrderEditorView.h"
#include "ui/screens/orders/OrderLineItemEditorRow.h"

#include <QApplication>

#include <memory>

namespace {

class OrderLinePricesTest : public StoreFixture {};

} // namespace

TEST_F(OrderLinePricesTest, TheLargestPriceShowsWholeAtTheSheetsSizeAndItsLeast)
{
    const LocaleSwitch restore;
    for (const char* locale : {"en_US", "de_DE"}) {
        LocaleSwitch::set(locale);
        const auto sheet = std::make_unique<OrderEditorView>(*store, nullptr, store->fetch<Customer>(),
                                                             store->fetch<Product>(), store->first<BusinessSettings>());
        sheet->show();
        QApplication::processEvents();
        ASSERT_FALSE(sheet->lineRows().isEmpty());
        OrderLineItemEditorRow* line = sheet->lineRows().first();
        const QSize own = sheet->size();
        const QSize least = sheet->minimumSizeHint().expandedTo(sheet->minimumSize());
        for (const Decimal& price : {largestAmount(), -largestAmount()}) {
            for (DecimalField* field : {line->unitRetailField(), line->unitCostField()}) {
                pasteOver(field, price.currencyString());
                emit field->editingFinished();
            }
            for (const QSize& size : {own, least}) {
                sheet->resize(size);
                QApplication::processEvents();
                for (DecimalField* field : {line->unitRetailField(), line->unitCostField()}) {
                    const std::string where = std::string(locale) + (size == own ? ", own size, " : ", least size, ")
                        + field->accessibleName().toStdString();
                    EXPECT_EQ(field->value(), price) << where;
                    EXPECT_EQ(field->text(), price.currencyString()) << where;
                    EXPECT_TRUE(showsWholeText(field)) << where << ": " << field->width() << " wide";
                }
            }
        }
    }
}
