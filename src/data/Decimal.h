#pragma once
// Exact fixed-point numbers for the NUMERIC columns: a scaled 64-bit integer.
// Numbers typed or pasted are read by the regional settings alone: a text
// whose separators do not fit them is refused, never reinterpreted.
#include <QLocale>
#include <QString>
#include <optional>

namespace Decimal {

// The columns are NUMERIC(15, scale).
inline constexpr int ColumnPrecision = 15;

// 10 to the power scale (scale 0..18).
qint64 factor(int scale);

// Units of a value given as a double, rounded half away from zero to scale.
// Only for values known to fit (read from a column of that scale).
qint64 fromDouble(double value, int scale);

double toDouble(qint64 units, int scale);

// Whether units (the value times 10^scale) fit `precision` significant digits.
bool fits(qint64 units, int precision = ColumnPrecision);

// The text of a number in the C form ("-1234.5", "2e+20") when it is written
// with the locale's separators: optional sign, digits grouped by the locale's
// group separator in groups of three (or not grouped), the locale's decimal
// point, and, when allowExponent, an exponent. nullopt for anything else.
std::optional<QString> plainNumber(const QString &text, const QLocale &locale, bool allowExponent);

struct Parsed {
    enum Status { Ok, Malformed, OutOfRange } status = Malformed;
    qint64 units = 0;
};

// Reads a number written with the locale's separators; rounds half away
// from zero to scale; refuses what does not fit `precision` digits.
Parsed parse(const QString &text, int scale, const QLocale &locale, int precision = ColumnPrecision);

// Reads a floating-point number written with the locale's separators (an
// exponent allowed); nullopt when malformed or beyond the range of a double.
std::optional<double> parseFloat(const QString &text, const QLocale &locale);

// Plain text with the locale's decimal separator and no grouping; trailing
// zeros dropped ("1,5", "12", "-0,0001").
QString toText(qint64 units, int scale, const QLocale &locale);

// Grouped text with exactly `decimals` decimals ("#,##0.0000" for 4),
// rounded half away from zero.
QString toGrouped(qint64 units, int scale, int decimals, const QLocale &locale);

// The largest value a column of that scale and precision holds, as text.
QString largestText(int scale, const QLocale &locale, int precision = ColumnPrecision);

} // namespace Decimal
