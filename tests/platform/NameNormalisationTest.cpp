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
        {u"ÓXIDO DE ZINCO"_s, u"oxido de zinco"_s},
        {u"Ácido cítrico"_s, u"acido citrico"_s},
        {u"ÄCIDO Öl"_s, u"Äcido Öl"_s},
        {u" lactose  pura "_s, u" lactose  pura "_s},
        {u"   "_s, u"   "_s},
        {u"1,2-PROPANODIOL"_s, u"1,2-propanodiol"_s},
        {u""_s, u""_s},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(NormalizeName(text), expected);
}

// Found by fuzzing: the normal form is not a fixed point. A first letter (or
// the letter after "vitamina ") that an accent kept small is capitalised by
// the next pass, as the rule's steps say; every other letter stays.
TEST(NormalizeName, ASecondPassCapitalisesWhatAnAccentKeptSmall)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {u"ÓXIDO DE ZINCO"_s, u"Oxido de zinco"_s},
        {u"vitamina ácida"_s, u"Vitamina Acida"_s},
        {u"Lactose"_s, u"Lactose"_s},
    };
    for (const auto &[text, twice] : cases)
        EXPECT_EQ(NormalizeName(NormalizeName(text)), twice) << text.toStdString();
}
