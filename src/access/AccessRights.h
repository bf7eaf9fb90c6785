#pragma once
// The two rights of the suite's access string that the register tests.
#include <QString>

// A right at a position (counting from 1) is held when the code of the
// character there, lowered by position + 1 and taken modulo 256, equals the
// code of the initial. A position beyond the string grants nothing.
bool holdsRight(const QString &access, int position, QChar initial);

inline bool hasRegisterRight(const QString &access, QChar initial)
{
    return holdsRight(access, 2, initial);
}
inline bool hasFinancialRight(const QString &access, QChar initial)
{
    return holdsRight(access, 24, initial);
}
