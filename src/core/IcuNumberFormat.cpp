#include "core/IcuNumberFormat.h"

#include <unicode/uloc.h>

#include <map>
#include <memory>
#include <string>

UNumberFormat* defaultLocaleNumberFormat(UNumberFormatStyle style, void (*configure)(UNumberFormat*))
{
    using FormatPointer = std::unique_ptr<UNumberFormat, decltype(&unum_close)>;
    struct Cached {
        std::string defaultLocale;
        FormatPointer format{nullptr, &unum_close};
    };
    thread_local std::map<UNumberFormatStyle, Cached> cache;
    Cached& cached = cache[style];
    const char* defaultLocale = uloc_getDefault();
    if (cached.format && cached.defaultLocale == defaultLocale)
        return cached.format.get();

    cached.format.reset();
    UErrorCode status = U_ZERO_ERROR;
    FormatPointer format(unum_open(style, nullptr, 0, moneyLocaleName().c_str(), nullptr, &status), &unum_close);
    if (U_FAILURE(status) || !format)
        return nullptr;
    if (configure)
        configure(format.get());
    cached.defaultLocale = defaultLocale;
    cached.format = std::move(format);
    return cached.format.get();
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
        text.assign(std::size_t(length) + 1, u'\0');
        status = U_ZERO_ERROR;
        length = unum_formatDecimal(format, number.data(), int32_t(number.size()), text.data(),
                                    int32_t(text.size()), nullptr, &status);
    }
    if (U_FAILURE(status) || length <= 0)
        return {};
    return QString::fromUtf16(text.data(), length);
}
