#include "data/Decimal.h"

#include <cmath>
#include <limits>

namespace Decimal {

qint64 factor(int scale)
{
    qint64 f = 1;
    for (int i = 0; i < scale; ++i)
        f *= 10;
    return f;
}

qint64 fromDouble(double value, int scale)
{
    return qint64(std::llround(value * double(factor(scale))));
}

double toDouble(qint64 units, int scale)
{
    return double(units) / double(factor(scale));
}

namespace {
// Rounds units from one scale down to a smaller one, half away from zero.
qint64 rescale(qint64 units, int from, int to)
{
    if (from <= to)
        return units * factor(to - from);
    const qint64 f = factor(from - to);
    const qint64 half = f / 2;
    return units >= 0 ? (units + half) / f : -((-units + half) / f);
}

QString digitsWithPoint(qint64 units, int scale, QChar point)
{
    const bool negative = units < 0;
    const quint64 magnitude = negative ? 0 - quint64(units) : quint64(units);
    QString digits = QString::number(magnitude).rightJustified(scale + 1, QLatin1Char('0'));
    if (scale > 0)
        digits.insert(digits.size() - scale, point);
    return negative ? QLatin1Char('-') + digits : digits;
}
} // namespace

std::optional<qint64> parse(const QString &text, int scale, const QLocale &locale)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    // Accept the locale's own form, or a plain "." decimal point when the
    // text has no locale decimal separator.
    if (!group.isEmpty() && group != point)
        t.remove(group);
    if (point != QLatin1String(".") && t.contains(point))
        t.replace(point, QLatin1String("."));
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? t : t.left(dot);
    QString fraction = dot < 0 ? QString() : t.mid(dot + 1);
    if ((whole.isEmpty() && fraction.isEmpty()) || fraction.contains(QLatin1Char('.')))
        return std::nullopt;
    for (const QString &part : {whole, fraction})
        for (QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
    // Keep one digit beyond the scale for rounding.
    const int kept = int(qMin<qsizetype>(fraction.size(), scale + 1));
    const QString digits = (whole.isEmpty() ? QStringLiteral("0") : whole) + fraction.left(kept);
    if (digits.size() > 18)
        return std::nullopt;
    qint64 units = digits.toLongLong();
    units = rescale(units, kept, scale);
    return negative ? -units : units;
}

QString toText(qint64 units, int scale, const QLocale &locale)
{
    QString text = digitsWithPoint(units, scale, QLatin1Char('.'));
    if (scale > 0) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), locale.decimalPoint());
}

QString toGrouped(qint64 units, int scale, int decimals, const QLocale &locale)
{
    const qint64 rounded = rescale(units, scale, decimals);
    QString plain = digitsWithPoint(rounded, decimals, QLatin1Char('.'));
    const bool negative = plain.startsWith(QLatin1Char('-'));
    if (negative)
        plain.remove(0, 1);
    const qsizetype dot = plain.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? plain : plain.left(dot);
    const QString fraction = dot < 0 ? QString() : plain.mid(dot + 1);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, locale.groupSeparator());
    QString text = fraction.isEmpty() ? whole : whole + locale.decimalPoint() + fraction;
    return negative && rounded != 0 ? QLatin1Char('-') + text : text;
}

} // namespace Decimal
