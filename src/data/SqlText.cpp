#include "data/SqlText.h"

QString sqlQuoted(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString sqlLikePrefix(const QString &prefix)
{
    QString pattern;
    pattern.reserve(prefix.size() + 8);
    for (QChar c : prefix) {
        if (c == u'\\' || c == u'%' || c == u'_')
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return sqlQuoted(pattern + QLatin1Char('%')) + QStringLiteral(" ESCAPE '\\'");
}
