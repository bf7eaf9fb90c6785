#pragma once
// The one normal form of excipient and substance names.
#include <QString>
#include <QStringList>

// Accented Portuguese letters become small plain letters; other characters stay.
QString StripAccents(const QString &text);

// Small letters, capital first letter, capital letter after "vitamina ", no
// accents. The accents go first, so a name that begins with an accented
// capital gets its capital too ("Ácido cítrico" gives "Acido citrico"), and a
// name in normal form is left as it is: normalising twice is normalising once.
QString NormalizeName(const QString &text);

// The forms a name in normal form may be stored in, the normal form first:
// names that began with an accented capital were stored with a small first
// letter (and a small letter after "vitamina ") before the normal form was
// made stable ("acido citrico"), and they stay valid.
QStringList StoredNameForms(const QString &normalName);

// The name to store for a text shown where a stored name stood: the stored
// name itself while the text is that name unchanged and in one of its stored
// forms, so that a name stored by the former rule is never rewritten behind
// the operator's back; otherwise the text's normal form.
QString NormalizeNameKeeping(const QString &text, const QString &stored);
