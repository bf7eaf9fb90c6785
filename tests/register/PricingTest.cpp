// The sale price and the minimum cost, on exact decimal values.
#include "data/Decimal.h"
#include "register/FieldRules.h"
#include "register/Pricing.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {
// The text is parsed in the C locale with 8 as the scale, so '.' is the decimal separator whatever
// the system locale.
qint64 units(const char *text)
{
    return Decimal::parse(QLatin1String(text), 8, QLocale::c()).units;
}

TEST(SalePrice, IsCostTimesMultiplierOverDivisorRoundedHalfToEvenAtFourPlaces)
{
    const struct {
        const char *cost, *multiplier, *divisor, *price;
    } cases[] = {
        {"10", "2.5", "1000", "0.025"},
        {"1", "1", "3", "0.3333"},
        {"2", "1", "3", "0.6667"},
        {"0", "3", "1", "0"},
        {"-5", "2", "1", "-10"},
        {"5", "-2", "4", "-2.5"},
        {"1", "1", "-3", "-0.3333"},
        // Exact halves go to the even neighbour; in doubles 0.00035 lies just
        // below the half and would come out one unit lower.
        {"0.0007", "1", "2", "0.0004"},
        {"0.00035", "1", "1", "0.0004"},
        {"0.00025", "1", "1", "0.0002"},
        {"-0.00035", "1", "1", "-0.0004"},
        {"1234567.12345678", "3.5", "1000", "4320.9849"},
    };
    for (const auto &c : cases) {
        const auto price = salePriceUnits(units(c.cost), units(c.multiplier), units(c.divisor), 8);
        ASSERT_TRUE(price) << c.cost;
        // The text drops trailing zeros: "0.025", "-10" and "0", not eight places.
        EXPECT_EQ(Decimal::toText(*price, 8, QLocale::c()), QLatin1String(c.price))
            << c.cost << " x " << c.multiplier << " / " << c.divisor;
    }
    // A divisor of 0 gives no value, which is what leaves the price as it was on the panel.
    EXPECT_FALSE(salePriceUnits(units("10"), units("2"), 0, 8));
}

// Dots in "1.234,5000" are group separators under pt_BR, so it reads as 1234.5. "1,2,3" has more
// than one decimal comma, so it gives no result at all.
TEST(MinimumCost, IsReadFromTheShownTextWithItsThousandsSeparators)
{
    const QLocale brazil(QStringLiteral("pt_BR")), english(QStringLiteral("en_US"));
    EXPECT_EQ(costBelowMinimum(QStringLiteral("0,0000"), brazil), true);
    EXPECT_EQ(costBelowMinimum(QStringLiteral("0,0001"), brazil), false);
    EXPECT_EQ(costBelowMinimum(QStringLiteral("-1.234,0000"), brazil), true);
    EXPECT_EQ(costBelowMinimum(QStringLiteral("1.234,5000"), brazil), false);
    EXPECT_EQ(costBelowMinimum(QStringLiteral("1,234.5000"), english), false);
    EXPECT_EQ(costBelowMinimum(QString(), brazil), false); // empty counts as 0.0001
    EXPECT_EQ(costBelowMinimum(QStringLiteral("1,2,3"), brazil), std::nullopt);
}

// Stock "ml", "L" or "l" turns a sale "mg" or empty into "ml" but keeps "g". Stock "g" or "kg"
// turns "ml", "L", "l" or empty into "mg" but keeps "g" and "kg". "mg", "ML" and "KG" leave the
// sale unit as it was.
TEST(SaleUnit, FollowsTheStockUnit)
{
    const struct {
        const char *stock, *saleBefore, *saleAfter;
    } cases[] = {
        {"ml", "mg", "ml"}, {"ml", "", "ml"},   {"L", "mg", "ml"},  {"l", "", "ml"},    {"ml", "g", "g"},
        {"L", "g", "g"},    {"ml", "ml", "ml"}, {"g", "ml", "mg"},  {"kg", "ml", "mg"}, {"g", "L", "mg"},
        {"kg", "l", "mg"},  {"g", "", "mg"},    {"g", "kg", "kg"},  {"kg", "g", "g"},   {"mg", "ml", "ml"},
        {"mg", "", ""},     {"ML", "mg", "mg"}, {"KG", "ml", "ml"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(saleUnitFor(QLatin1String(c.stock), QLatin1String(c.saleBefore)), QLatin1String(c.saleAfter))
            << c.stock << " / " << c.saleBefore;
}
} // namespace
