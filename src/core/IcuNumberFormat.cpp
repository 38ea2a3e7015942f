/*
 * Opens ICU number formatters for the money locale and uses them to write decimals from their
 * exact digits. A caller first gets a formatter for its settings, which comes from a cache private
 * to the calling thread, and then hands it over together with the value. A formatter that could
 * not be opened travels on as null and ends as an empty text.
 */
#include "core/IcuNumberFormat.h"

#include <unicode/uloc.h>

#include <map>
#include <memory>
#include <string>

namespace {

using FormatPointer = std::unique_ptr<UNumberFormat, decltype(&unum_close)>;

FormatPointer opened(const std::string& locale, const NumberFormatSettings& settings)
{
    UErrorCode status = U_ZERO_ERROR;
    FormatPointer format(unum_open(settings.style, nullptr, 0, locale.c_str(), nullptr, &status), &unum_close);
    if (U_FAILURE(status) || !format)
        return FormatPointer(nullptr, &unum_close);
    if (!settings.currencyCode.empty()) {
        // The code is passed with its length, so it needs no terminator.
        unum_setTextAttribute(format.get(), UNUM_CURRENCY_CODE, settings.currencyCode.data(),
                              int32_t(settings.currencyCode.size()), &status);
        if (U_FAILURE(status))
            return FormatPointer(nullptr, &unum_close);
    }
    if (settings.multiplier != 0)
        unum_setAttribute(format.get(), UNUM_MULTIPLIER, settings.multiplier);
    if (!settings.grouping)
        unum_setAttribute(format.get(), UNUM_GROUPING_USED, 0);
    if (settings.minFractionDigits >= 0)
        unum_setAttribute(format.get(), UNUM_MIN_FRACTION_DIGITS, settings.minFractionDigits);
    if (settings.maxFractionDigits >= 0)
        unum_setAttribute(format.get(), UNUM_MAX_FRACTION_DIGITS, settings.maxFractionDigits);
    return format;
}

} // namespace

UNumberFormat* localeNumberFormat(const NumberFormatSettings& settings)
{
    thread_local std::map<std::pair<std::string, NumberFormatSettings>, FormatPointer> cache;
    // The locale's name is worked out again only when ICU's default has changed.
    thread_local std::string lastDefault;
    thread_local std::string locale;
    // The empty test covers a thread's first call, when there is no earlier default to compare
    // with.
    if (const char* defaultLocale = uloc_getDefault(); locale.empty() || lastDefault != defaultLocale) {
        lastDefault = defaultLocale;
        locale = moneyLocaleName();
    }
    auto key = std::make_pair(locale, settings);
    auto found = cache.find(key);
    if (found == cache.end()) {
        FormatPointer format = opened(locale, settings);
        // A failure is not cached, so the next call with these settings tries to open the
        // formatter again.
        if (!format)
            return nullptr;
        found = cache.emplace(std::move(key), std::move(format)).first;
    }
    // The calling thread's cache keeps ownership: callers must not close the formatter, and an
    // attribute changed on it would stay for later calls with the same settings.
    return found->second.get();
}

QString formatExactly(UNumberFormat* format, const Decimal& value)
{
    if (!format)
        return {};
    const std::string number = value.toStdString();
    std::u16string text(128, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = unum_formatDecimal(format, number.data(), int32_t(number.size()), text.data(),
                                        int32_t(text.size()), nullptr, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        // ICU reports the length it needed, so the second attempt fits. The status must be cleared
        // first, because ICU functions do nothing when handed a failed one.
        text.assign(std::size_t(length) + 1, u'\0');
        status = U_ZERO_ERROR;
        length = unum_formatDecimal(format, number.data(), int32_t(number.size()), text.data(),
                                    int32_t(text.size()), nullptr, &status);
    }
    if (U_FAILURE(status) || length <= 0)
        return {};
    return QString::fromUtf16(text.data(), length);
}
