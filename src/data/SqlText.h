#pragma once
// Values enter SQL texts only through here: quotes are doubled, so a name
// such as "Óleo de amêndoa d'água" can never break a statement.
#include <QString>

// 'text' with every single quote doubled.
QString sqlQuoted(const QString &text);

// The pattern of a LIKE that matches the texts starting with prefix, with
// its ESCAPE clause: '%', '_' and the escape character typed by the operator
// match themselves. For "... where NAME LIKE " + sqlLikePrefix(text).
QString sqlLikePrefix(const QString &prefix);
