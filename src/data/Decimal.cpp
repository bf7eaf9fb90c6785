/*
 * Converts between text, doubles and fixed-point values held as a 64-bit count of units of
 * 10^-scale. parse() first normalises locale-formatted text into C form with plainNumber(). It
 * then splits the whole and fractional parts, keeps one digit past the scale, rounds with
 * rescale() and checks the precision with fits(). toText() and toGrouped() go the other way
 * through digitsWithPoint(). largestText() is toGrouped() applied to the largest unit count a
 * precision allows.
 */
#include "data/Decimal.h"

#include <cmath>
#include <limits>

namespace Decimal {

// No overflow check: scale 18 is the largest power whose result fits a qint64, and a negative
// scale yields 1.
qint64 factor(int scale)
{
    qint64 f = 1;
    for (int i = 0; i < scale; ++i)
        f *= 10;
    return f;
}

qint64 fromDouble(double value, int scale)
{
    // llround rounds halves away from zero; for example, 1.25 at scale 2 gives 125 units.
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
    // Widening multiplies exactly. Narrowing adds half the divisor to the magnitude before integer
    // division, so 125 going from scale 2 to scale 1 gives (125+5)/10 = 13, and -125 gives -13.
    if (from <= to)
        return units * factor(to - from);
    const qint64 f = factor(from - to);
    const qint64 half = f / 2;
    return units >= 0 ? (units + half) / f : -((-units + half) / f);
}

QString digitsWithPoint(qint64 units, int scale, QChar point)
{
    const bool negative = units < 0;
    // The magnitude is taken in unsigned arithmetic so that negating the most negative qint64
    // cannot overflow.
    const quint64 magnitude = negative ? 0 - quint64(units) : quint64(units);
    // Padding to scale+1 digits guarantees a digit before the point: 5 at scale 3 becomes "0005"
    // and then "0.005".
    QString digits = QString::number(magnitude).rightJustified(scale + 1, QLatin1Char('0'));
    if (scale > 0)
        digits.insert(digits.size() - scale, point);
    return negative ? QLatin1Char('-') + digits : digits;
}
} // namespace

bool fits(qint64 units, int precision)
{
    const quint64 magnitude = units < 0 ? 0 - quint64(units) : quint64(units);
    // At 18 digits or more any qint64 passes; at 15, the magnitude must stay below 10^15, so
    // 999999999999999 fits and 10^15 does not.
    return precision >= 18 || magnitude < quint64(factor(precision));
}

std::optional<QString> plainNumber(const QString &text, const QLocale &locale, bool allowExponent)
{
    const QString t = text.trimmed();
    const QString point = locale.decimalPoint();
    // A group separator equal to the decimal point is dropped, so such a locale accepts only
    // ungrouped numbers.
    const QString group = locale.groupSeparator() == point ? QString() : locale.groupSeparator();
    qsizetype i = 0;
    QString plain;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        plain += t[i++];
    auto isDigit = [&t](qsizetype at) { return at < t.size() && t[at] >= u'0' && t[at] <= u'9'; };

    // Whole part: plain digits, or groups of three after a first group of one to three.
    int digits = 0;
    int groupDigits = 0;
    bool grouped = false;
    while (i < t.size()) {
        if (isDigit(i)) {
            plain += t[i++];
            ++digits;
            ++groupDigits;
        } else if (!group.isEmpty() && QStringView(t).mid(i).startsWith(group)) {
            // With ',' as the group separator, a separator needs digits before it: one to three
            // for the first group and exactly three for each later group. So "1,234,567" passes,
            // while "1234,567" and "1,23,456" are refused.
            if (groupDigits == 0 || (grouped ? groupDigits != 3 : groupDigits > 3))
                return std::nullopt;
            grouped = true;
            groupDigits = 0;
            i += group.size();
        } else {
            break;
        }
    }
    // The last group must also have three digits, so "1,23" is refused rather than read as 123.
    if (grouped && groupDigits != 3)
        return std::nullopt;
    if (QStringView(t).mid(i).startsWith(point)) {
        i += point.size();
        plain += u'.';
        while (isDigit(i)) {
            plain += t[i++];
            ++digits;
        }
    }
    // A sign or a point with no digits at all is refused.
    if (digits == 0)
        return std::nullopt;
    // The exponent needs at least one digit after its optional sign; it is copied unchanged for
    // the caller's conversion.
    if (allowExponent && i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        plain += u'e';
        ++i;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
            plain += t[i++];
        if (!isDigit(i))
            return std::nullopt;
        while (isDigit(i))
            plain += t[i++];
    }
    // Anything left over, such as a unit or a second point, refuses the whole text.
    if (i != t.size())
        return std::nullopt;
    return plain;
}

Parsed parse(const QString &text, int scale, const QLocale &locale, int precision)
{
    const std::optional<QString> plain = plainNumber(text, locale, false);
    if (!plain)
        return {};
    QString t = *plain;
    const bool negative = t.startsWith(u'-');
    if (negative || t.startsWith(u'+'))
        t.remove(0, 1);
    const qsizetype dot = t.indexOf(u'.');
    QString whole = dot < 0 ? t : t.left(dot);
    const QString fraction = dot < 0 ? QString() : t.mid(dot + 1);
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    // Beyond the column's whole digits the value can never fit, however it rounds.
    if (whole.size() > precision - scale)
        return {Parsed::OutOfRange, 0};
    // Keep one digit beyond the scale for rounding.
    const int kept = int(qMin<qsizetype>(fraction.size(), scale + 1));
    const QString digits = (whole.isEmpty() ? QStringLiteral("0") : whole) + fraction.left(kept);
    // A guard so that toLongLong never sees more digits than a qint64 can hold.
    if (digits.size() > 18)
        return {Parsed::OutOfRange, 0};
    // With ',' as the decimal point, "12,345" at scale 2 gives digits "12345" with kept 3,
    // rescaled to (12345+5)/10 = 1235.
    qint64 units = rescale(digits.toLongLong(), kept, scale);
    if (negative)
        units = -units;
    // Rounding can carry into a new digit: 9999999.999999999 at scale 8 becomes 10^15 units and is
    // refused here.
    if (!fits(units, precision))
        return {Parsed::OutOfRange, 0};
    return {Parsed::Ok, units};
}

std::optional<double> parseFloat(const QString &text, const QLocale &locale)
{
    const std::optional<QString> plain = plainNumber(text, locale, true);
    if (!plain)
        return std::nullopt;
    bool ok = false;
    const double value = plain->toDouble(&ok); // the C form: locale-independent
    // Values beyond a double's range are refused by either test.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString toText(qint64 units, int scale, const QLocale &locale)
{
    // Formats in C form first and swaps the point at the end; for example, 15000 at scale 4 gives
    // "1.5000", which is trimmed to "1.5", and 120000 ends as "12".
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
    // Rounds to the display decimals first, then inserts a separator every three digits from the
    // right of the whole part. For example, 12345678 at scale 4 with 2 decimals becomes 123457,
    // shown as "1,234.57" when ',' groups and '.' is the point.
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
    // A negative value that rounds to zero loses its sign.
    return negative && rounded != 0 ? QLatin1Char('-') + text : text;
}

QString largestText(int scale, const QLocale &locale, int precision)
{
    // factor(precision)-1 is all nines: 10^15-1 at scale 8 shows as 9,999,999.99999999 with ','
    // grouping.
    return toGrouped(factor(precision) - 1, scale, scale, locale);
}

} // namespace Decimal
