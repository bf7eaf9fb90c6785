#include "platform/NameNormalisation.h"

namespace {

bool isSmallAscii(QChar c)
{
    return c >= u'a' && c <= u'z';
}
QChar toCapitalAscii(QChar c)
{
    return QChar(c.unicode() - u'a' + u'A');
}

// Only the accents of Portuguese names are folded; the rest of Latin-1
// is left as typed, as the stored names have always been.
char16_t plainLetter(char16_t c)
{
    switch (c) {
    case u'À':
    case u'Á':
    case u'Â':
    case u'Ã':
    case u'à':
    case u'á':
    case u'â':
    case u'ã': return u'a';
    case u'Ç':
    case u'ç': return u'c';
    case u'É':
    case u'Ê':
    case u'é':
    case u'ê': return u'e';
    case u'Í':
    case u'í': return u'i';
    case u'Ñ':
    case u'ñ': return u'n';
    case u'Ó':
    case u'Ô':
    case u'Õ':
    case u'ó':
    case u'ô':
    case u'õ': return u'o';
    case u'Ú':
    case u'Û':
    case u'Ü':
    case u'ú':
    case u'û':
    case u'ü': return u'u';
    default: return c;
    }
}

} // namespace

QString StripAccents(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        c = QChar(plainLetter(c.unicode()));
    return result;
}

QString NormalizeName(const QString &text)
{
    // The accents first: a capital that loses its accent is still the first
    // letter, and the result never changes when normalised again.
    QString name = StripAccents(text);
    for (QChar &c : name) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() - u'A' + u'a');
    }
    if (!name.isEmpty() && isSmallAscii(name[0]))
        name[0] = toCapitalAscii(name[0]);
    // Vitamin names keep their letter: "Vitamina B12", "Vitamina C".
    if (name.size() >= 10 && name.left(8).compare(u"vitamina", Qt::CaseInsensitive) == 0 && isSmallAscii(name[9]))
        name[9] = toCapitalAscii(name[9]);
    return name;
}

QStringList StoredNameForms(const QString &normalName)
{
    QStringList forms{normalName};
    // The letters the former rule could leave small: the first, and the one after "vitamina ".
    for (const qsizetype at : {qsizetype(0), qsizetype(9)}) {
        if (at >= normalName.size() || normalName[at] < u'A' || normalName[at] > u'Z')
            continue;
        const QStringList before = forms;
        for (QString form : before) {
            form[at] = QChar(form[at].unicode() - u'A' + u'a');
            forms << form;
        }
    }
    return forms;
}

QString NormalizeNameKeeping(const QString &text, const QString &stored)
{
    if (!text.isEmpty() && text == stored && StoredNameForms(NormalizeName(stored)).contains(stored))
        return stored;
    return NormalizeName(text);
}
