#pragma once
// The sale price of an excipient: cost times multiplier divided by the unit
// divisor, at four decimal places.
#include <QLocale>
#include <QString>

#include <optional>

class RecordSet;

// The price, in units of `scale` decimals, of cost × multiplier ÷ divisor
// (all in units of `scale` decimals), rounded at four places with an exact
// half going to the even neighbour. Computed exactly on the decimal values:
// 10 × 2.5 ÷ 1000 is 0.0250, 1 × 1 ÷ 3 is 0.3333. nullopt for a divisor of 0.
std::optional<qint64> salePriceUnits(qint64 cost, qint64 multiplier, qint64 divisor, int scale);

// Puts the excipient set into editing (always first), then, unless the unit
// divisor is 0 or empty, writes PRECOR from CUSTOUNITR, MULTIPLICADOR and
// DIVISORUNID (an empty one counts as 0).
void ComputeSalePrice(RecordSet &excipients);

// Whether the cost as the field shows it ("1.234,5000", thousands separators
// included) is below R$ 0.0001; an empty field counts as 0.0001. nullopt for
// a text that is no number of the regional settings.
std::optional<bool> costBelowMinimum(const QString &shownCost, const QLocale &locale);

inline const char *const MinimumCostMessage =
    "Atenção: O Valor Unitário não pode ser menor que \"R$ 0.0001\",\rFavor Corrigir!";
