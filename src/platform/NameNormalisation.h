#pragma once
// The one normal form of excipient and substance names.
#include <QString>

// Accented Portuguese letters become small plain letters; other characters stay.
QString StripAccents(const QString &text);

// Small letters, capital first letter, capital letter after "vitamina ", no accents.
QString NormalizeName(const QString &text);
