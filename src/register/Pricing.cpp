#include "register/Pricing.h"

#include "data/Decimal.h"
#include "data/RecordSet.h"

#include <algorithm>
#include <limits>

namespace {
// Products of two 15-digit values need more than 64 bits.
__extension__ typedef __int128 Wide;
} // namespace

std::optional<qint64> salePriceUnits(qint64 cost, qint64 multiplier, qint64 divisor, int scale)
{
    if (divisor == 0)
        return std::nullopt;
    // value = (m / 10^s) (c / 10^s) / (d / 10^s); in units of 10^-4 that is
    // m c 10^4 / (d 10^s): an exact fraction, rounded half to even.
    Wide numerator = Wide(multiplier) * cost * 10000;
    Wide denominator = Wide(divisor) * Decimal::factor(scale);
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    const Wide magnitude = negative ? -numerator : numerator;
    Wide quotient = magnitude / denominator;
    const Wide twiceRest = 2 * (magnitude % denominator);
    if (twiceRest > denominator || (twiceRest == denominator && quotient % 2 != 0))
        ++quotient;
    // Back to the column's scale; beyond what 64 bits hold it can only be
    // refused by the column (which holds 15 digits) anyway.
    constexpr Wide largest = std::numeric_limits<qint64>::max();
    const Wide units = std::min(quotient * Decimal::factor(scale - 4), largest);
    return qint64(negative ? -units : units);
}

void ComputeSalePrice(RecordSet &excipients)
{
    excipients.edit();
    auto units = [&excipients](const char *column) {
        const QVariant v = excipients.fieldByName(QLatin1String(column)).value();
        return v.isNull() ? qint64(0) : v.toLongLong();
    };
    const int scale = excipients.fieldByName(QStringLiteral("PRECOR")).def().scale;
    const auto price = salePriceUnits(units("CUSTOUNITR"), units("MULTIPLICADOR"), units("DIVISORUNID"), scale);
    if (price)
        excipients.fieldByName(QStringLiteral("PRECOR")).setValue(QVariant(*price));
}

std::optional<bool> costBelowMinimum(const QString &shownCost, const QLocale &locale)
{
    if (shownCost.isEmpty())
        return false;
    const Decimal::Parsed cost = Decimal::parse(shownCost, 4, locale, 18);
    if (cost.status != Decimal::Parsed::Ok)
        return std::nullopt;
    return cost.units < 1;
}
