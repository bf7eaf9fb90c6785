#include "data/SqlText.h"

QString sqlQuoted(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString sqlLikePrefix(const QString &prefix)
{
    // The operator's "%" and "_" stay wildcards, as they always were in the
    // name search ("%cido" finds "acido citrico"); only the quote is doubled.
    return sqlQuoted(prefix + QLatin1Char('%'));
}
