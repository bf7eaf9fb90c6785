#include "platform/NameNormalisation.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

TEST(StripAccents, FoldsOnlyThePortugueseAccents)
{
    const std::vector<std::pair<QString, QChar>> folded = {
        {u"ÀÁÂÃàáâã"_s, u'a'}, {u"Çç"_s, u'c'},     {u"ÉÊéê"_s, u'e'},   {u"Íí"_s, u'i'},
        {u"Ññ"_s, u'n'},       {u"ÓÔÕóôõ"_s, u'o'}, {u"ÚÛÜúûü"_s, u'u'},
    };
    for (char16_t code = 0; code < 256; ++code) {
        const QChar c(code);
        QChar expected = c;
        for (const auto &[letters, plain] : folded) {
            if (letters.contains(c))
                expected = plain;
        }
        EXPECT_EQ(StripAccents(QString(c)), QString(expected)) << "code " << int(code);
    }
    EXPECT_EQ(StripAccents(u"Fosfato de cálcio, ÄÅÆÈËÌÎÏÒÖØÙÝäåæèëìîïòöøùýÿ"_s),
              u"Fosfato de calcio, ÄÅÆÈËÌÎÏÒÖØÙÝäåæèëìîïòöøùýÿ"_s);
}

TEST(NormalizeName, Examples)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {u"LACTOSE"_s, u"Lactose"_s},
        {u"amido DE MILHO"_s, u"Amido de milho"_s},
        {u"vitamina b12"_s, u"Vitamina B12"_s},
        {u"vitamina c"_s, u"Vitamina C"_s},
        {u"VITAMINA E ACETATO"_s, u"Vitamina E acetato"_s},
        {u"Vitamina 1a"_s, u"Vitamina 1a"_s},
        {u"vitaminas a"_s, u"Vitaminas a"_s},
        {u"VITAMINA-B-COMPLEXO"_s, u"Vitamina-B-complexo"_s},
        {u"vitamina"_s, u"Vitamina"_s},
        {u"vitamina "_s, u"Vitamina "_s},
        {u"Fosfato de cálcio"_s, u"Fosfato de calcio"_s},
        // An accented capital first letter loses its accent and stays the
        // capital: the normal form is stable (the former rule gave "oxido de zinco").
        {u"ÓXIDO DE ZINCO"_s, u"Oxido de zinco"_s},
        {u"Ácido cítrico"_s, u"Acido citrico"_s},
        {u"ácido cítrico"_s, u"Acido citrico"_s},
        {u"vitamina ácida"_s, u"Vitamina Acida"_s},
        {u"VITAMÍNA C"_s, u"Vitamina C"_s},
        {u"ÄCIDO Öl"_s, u"Äcido Öl"_s},
        {u" lactose  pura "_s, u" lactose  pura "_s},
        {u"   "_s, u"   "_s},
        {u"1,2-PROPANODIOL"_s, u"1,2-propanodiol"_s},
        {u""_s, u""_s},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(NormalizeName(text), expected);
}

// Found by fuzzing: a name normalised again must not change, or a stored
// name no longer matches itself ("acido citrico" became "Acido citrico" on
// the second pass). Every Windows-1252 character, first, after "vitamina "
// and elsewhere.
TEST(NormalizeName, NormalisingTwiceIsNormalisingOnce)
{
    for (char16_t code = 1; code < 256; ++code) {
        const QString c(QChar{code});
        for (const QString &text : {c + u"cido"_s, u"vitamina "_s + c + u"12"_s, u"Ab"_s + c + u"CD"_s, c}) {
            const QString once = NormalizeName(text);
            EXPECT_EQ(NormalizeName(once), once) << "code " << int(code);
        }
    }
}

// Names stored by the former rule stay findable: the normal form first, then
// with the first letter and the letter after "vitamina " small.
TEST(StoredNameForms, TheNormalFormThenTheFormerSmallLetters)
{
    const std::vector<std::pair<QString, QStringList>> cases = {
        {u"Acido citrico"_s, {u"Acido citrico"_s, u"acido citrico"_s}},
        {u"Vitamina Acida"_s, {u"Vitamina Acida"_s, u"vitamina Acida"_s, u"Vitamina acida"_s, u"vitamina acida"_s}},
        {u"1,2-propanodiol"_s, {u"1,2-propanodiol"_s}},
        {u"Äcido"_s, {u"Äcido"_s}},
        {u""_s, {u""_s}},
    };
    for (const auto &[name, forms] : cases)
        EXPECT_EQ(StoredNameForms(name), forms) << name.toStdString();
    // Every form of a typed name normalises to it.
    for (const QString &form : StoredNameForms(NormalizeName(u"VITAMINA ÁCIDA"_s)))
        EXPECT_EQ(NormalizeName(form), u"Vitamina Acida"_s);
}

// A stored name shown unchanged is kept as stored when it is in a stored
// form; anything typed, or a stored text in no normal form, is normalised.
TEST(NormalizeNameKeeping, AStoredNameUnchangedStaysAsStored)
{
    const struct {
        QString text, stored, kept;
    } cases[] = {
        {u"acido citrico"_s, u"acido citrico"_s, u"acido citrico"_s},    // the former rule's form
        {u"Vitamina c"_s, u"Vitamina c"_s, u"Vitamina c"_s},             // likewise after "vitamina "
        {u"acido citrico"_s, u"Acido citrico"_s, u"Acido citrico"_s},    // typed over
        {u"ácido cítrico"_s, u"acido citrico"_s, u"Acido citrico"_s},    // typed over
        {u"amido de milho"_s, u""_s, u"Amido de milho"_s},               // a new name
        {u"LACTOSE"_s, u"LACTOSE"_s, u"Lactose"_s},                      // stored in no normal form
        {u"amido DE milho"_s, u"amido DE milho"_s, u"Amido de milho"_s}, // likewise
        {u""_s, u""_s, u""_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NormalizeNameKeeping(c.text, c.stored), c.kept) << c.text.toStdString();
}
