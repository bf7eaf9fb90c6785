#pragma once
// Exact fixed-point numbers for the NUMERIC columns: a scaled 64-bit integer.
#include <QLocale>
#include <QString>
#include <optional>

namespace Decimal {

// 10 to the power scale (scale 0..18).
qint64 factor(int scale);

// Units of a value given as a double, rounded half away from zero to scale.
qint64 fromDouble(double value, int scale);

double toDouble(qint64 units, int scale);

// Parses a number typed with the locale's separators (group separators
// allowed) or with "." as decimal point; rounds half away from zero to scale.
// nullopt for anything that is not a number or does not fit.
std::optional<qint64> parse(const QString &text, int scale, const QLocale &locale);

// Plain text with the locale's decimal separator and no grouping; trailing
// zeros dropped ("1,5", "12", "-0,0001").
QString toText(qint64 units, int scale, const QLocale &locale);

// Grouped text with exactly `decimals` decimals ("#,##0.0000" for 4),
// rounded half away from zero.
QString toGrouped(qint64 units, int scale, int decimals, const QLocale &locale);

} // namespace Decimal
