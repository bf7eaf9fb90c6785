// The rights of the access string, by position and offset.
#include "access/AccessRights.h"

#include <gtest/gtest.h>

namespace {
TEST(AccessRights, HeldWhereTheCharacterMinusItsOffsetIsTheInitial)
{
    const QString forA = QStringLiteral("0D000000000000000000000Z"); // 'A' + 3, 'A' + 25
    const struct {
        QString access;
        QChar initial;
        bool registerRight;
        bool financialRight;
    } cases[] = {
        {forA, QLatin1Char('A'), true, true},
        {forA, QLatin1Char('B'), false, false}, // another initial, other characters
        {QStringLiteral("0E0000000000000000000000"), QLatin1Char('B'), true, false},
        {forA.left(23), QLatin1Char('A'), true, false},        // shorter than 24: no financial right
        {QStringLiteral("0"), QLatin1Char('A'), false, false}, // shorter than 2: no register right
        {QString(), QLatin1Char('A'), false, false},
        // The code wraps modulo 256: 'é' (233) + 25 is 2.
        {QStringLiteral("0") + QChar(236) + QString(21, QLatin1Char('0')) + QChar(2), QChar(233), true, true},
        // An accented initial is compared as typed, by its Windows-1252 code.
        {QStringLiteral("0") + QChar(0xC4 + 3), QChar(0xC4), true, false},
        {QStringLiteral("0") + QChar(0xC4 + 3), QLatin1Char('a'), false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(hasRegisterRight(c.access, c.initial), c.registerRight) << c.access.toStdString();
        EXPECT_EQ(hasFinancialRight(c.access, c.initial), c.financialRight) << c.access.toStdString();
    }
}
} // namespace
