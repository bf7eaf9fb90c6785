// Numbers typed under both regional settings: what the parser accepts fits
// the column, and the program's own text of it reads back as the same value.
#include "data/Decimal.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static const QLocale locales[] = {QLocale(QStringLiteral("pt_BR")), QLocale(QStringLiteral("en_US"))};
    const QLocale &locale = locales[data[0] & 1];
    const int scale = (data[0] >> 1) % 9;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const Decimal::Parsed parsed = Decimal::parse(text, scale, locale);
    if (parsed.status == Decimal::Parsed::Ok) {
        if (!Decimal::fits(parsed.units))
            std::abort();
        const Decimal::Parsed again = Decimal::parse(Decimal::toText(parsed.units, scale, locale), scale, locale);
        if (again.status != Decimal::Parsed::Ok || again.units != parsed.units)
            std::abort();
        const Decimal::Parsed grouped =
            Decimal::parse(Decimal::toGrouped(parsed.units, scale, scale, locale), scale, locale);
        if (grouped.status != Decimal::Parsed::Ok || grouped.units != parsed.units)
            std::abort();
    }
    const auto value = Decimal::parseFloat(text, locale);
    if (value && !std::isfinite(*value))
        std::abort();
    return 0;
}
