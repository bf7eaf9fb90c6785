#pragma once
// Values enter SQL texts only through here: quotes are doubled, so a name
// such as "Óleo de amêndoa d'água" can never break a statement.
#include <QString>

// 'text' with every single quote doubled.
QString sqlQuoted(const QString &text);

// The pattern of a LIKE that matches the texts starting with prefix: 'prefix%'
// with its quotes doubled. A '%' or '_' in prefix is a wildcard of the match.
// For "... where NAME LIKE " + sqlLikePrefix(text).
QString sqlLikePrefix(const QString &prefix);
