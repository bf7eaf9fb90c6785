/*
 * Tests the Windows-1252 conversions. decodeWin1252 maps the 0x80–0x9F row to the code page's
 * characters and every other byte to the same code point, so the five unassigned bytes become C1
 * controls. win1252Byte reverses decoding for all 256 bytes, while win1252Code returns -1 for
 * those five and for anything outside the code page. encodeWin1252 throws TextEncodingError at the
 * first character without a code, which firstNonWin1252 also finds, with a Portuguese message.
 * upperAscii changes only a to z.
 */
#include "platform/Win1252.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The bytes run 0 to 255 in order, so each index equals its byte value.
QByteArray allBytes()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    return bytes;
}

} // namespace

TEST(Win1252, DecodesTheWindowsRowAndLatin1Elsewhere)
{
    const std::vector<std::pair<int, char16_t>> cases = {
        {0x00, 0x0000}, {0x41, u'A'},   {0x7F, 0x007F}, {0xA0, 0x00A0}, {0xE7, u'ç'}, {0xFF, u'ÿ'},   {0x80, u'€'},
        {0x81, 0x0081}, {0x82, u'‚'},   {0x83, u'ƒ'},   {0x84, u'„'},   {0x85, u'…'}, {0x86, u'†'},   {0x87, u'‡'},
        {0x88, u'ˆ'},   {0x89, u'‰'},   {0x8A, u'Š'},   {0x8B, u'‹'},   {0x8C, u'Œ'}, {0x8D, 0x008D}, {0x8E, u'Ž'},
        {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, u'‘'},   {0x92, u'’'},   {0x93, u'“'}, {0x94, u'”'},   {0x95, u'•'},
        {0x96, u'–'},   {0x97, u'—'},   {0x98, u'˜'},   {0x99, u'™'},   {0x9A, u'š'}, {0x9B, u'›'},   {0x9C, u'œ'},
        {0x9D, 0x009D}, {0x9E, u'ž'},   {0x9F, u'Ÿ'},
    };
    for (const auto &[byte, expected] : cases) {
        const QString text = decodeWin1252(QByteArray(1, char(byte)));
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(text[0].unicode(), expected) << "byte " << byte;
        EXPECT_EQ(win1252Byte(QChar(expected)), byte) << "byte " << byte;
        // These five decode to the same-valued C1 control and win1252Byte maps them back, yet
        // win1252Code refuses them, so they can be read but not encoded.
        const bool unassigned = byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
        EXPECT_EQ(win1252Code(QChar(expected)), unassigned ? -1 : byte) << "byte " << byte;
    }
}

TEST(Win1252, EveryByteRoundTrips)
{
    const QByteArray bytes = allBytes();
    const QString text = decodeWin1252(bytes);
    ASSERT_EQ(text.size(), 256);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(win1252Byte(text[i]), i);
    // The five bytes the code page leaves unassigned are read, never written.
    EXPECT_EQ(firstNonWin1252(text), QChar(0x81));
    QString assigned = text;
    for (char16_t c : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        assigned.remove(QChar(c));
    // 256 bytes minus the five unassigned ones leaves 251, one byte per character.
    EXPECT_EQ(encodeWin1252(assigned).size(), 251);
    EXPECT_THROW(encodeWin1252(QStringLiteral("A") + QChar(0x9D)), TextEncodingError);
}

TEST(Win1252, CharactersWithoutACode)
{
    // U+0080 and U+009F are C1 controls that Windows-1252 gives to € and Ÿ.
    for (char16_t c : {char16_t(0x0080), char16_t(0x009F), char16_t(0x0100), u'Ω', u'₭', char16_t(0xD83D)})
        EXPECT_EQ(win1252Code(QChar(c)), -1) << int(c);
}

TEST(Win1252, EncodingRefusesTheFirstCharacterOutside)
{
    struct Case {
        QString text;
        QChar offender;
        QString shown;
        QString codePoint;
    };
    const std::vector<Case> cases = {
        {u"Ω"_s, u'Ω', u"Ω"_s, u"03A9"_s},
        {u"ação € Ωψ"_s, u'Ω', u"Ω"_s, u"03A9"_s},
        {QString(QChar(0x0080)), QChar(0x0080), QString(QChar(0x0080)), u"0080"_s},
        {u"ok 😀 Ω"_s, QChar(0xD83D), u"😀"_s, u"1F600"_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(firstNonWin1252(c.text), c.offender);
        const QString expected =
            u"O caractere \""_s + c.shown + u"\" (U+"_s + c.codePoint
            + u") não pode ser gravado: o sistema aceita somente caracteres da página de código Windows-1252."_s;
        try {
            encodeWin1252(c.text);
            ADD_FAILURE() << "no error for " << c.text.toStdString();
        } catch (const TextEncodingError &error) {
            EXPECT_EQ(error.character(), c.offender);
            EXPECT_EQ(QString::fromUtf8(error.what()), expected);
        }
        // nonWin1252Message takes a single QChar, so it cannot show a pair and the surrogate case
        // is skipped.
        if (!c.offender.isSurrogate()) {
            EXPECT_EQ(nonWin1252Message(c.offender), expected);
        }
    }
}

TEST(Win1252, EncodesPortugueseText)
{
    EXPECT_EQ(encodeWin1252(u"Ação €"_s), QByteArray("A\xE7\xE3o \x80"));
    EXPECT_EQ(encodeWin1252(QString()), QByteArray());
}

TEST(Win1252, UpperAsciiChangesOnlyAToZ)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {u"ação"_s, u"AçãO"_s},
        {u"abc xyz 123 ABC"_s, u"ABC XYZ 123 ABC"_s},
        {u"ÿéñ`{@["_s, u"ÿéñ`{@["_s},
        {QString(), QString()},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(upperAscii(text), expected);
}
