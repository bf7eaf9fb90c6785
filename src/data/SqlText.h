#pragma once
// Values enter SQL texts only through here: quotes are doubled, so a name
// such as "Óleo de amêndoa d'água" can never break a statement.
#include <QString>

// 'text' with every single quote doubled.
QString sqlQuoted(const QString &text);
