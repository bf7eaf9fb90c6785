/*
 * Converts between QString and single-byte Windows-1252 text. Decoding maps each byte to one
 * character, through HighRow for 0x80-0x9F and as Latin-1 elsewhere. Encoding reverses this
 * character by character and throws TextEncodingError, carrying the operator's message, at the
 * first character the code page lacks. win1252Byte is the raw reverse lookup; win1252Code also
 * refuses the five unassigned bytes.
 */
#include "platform/Win1252.h"

#include <array>

namespace {

// Bytes 0x80-0x9F; every other byte is its own Latin-1 code point. The five
// unassigned bytes keep their C1 code point so that decoding never loses a byte.
constexpr std::array<char16_t, 32> HighRow = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString messageFor(const QString &character, char32_t codePoint)
{
    // At least four upper-case hex digits: code point 0x3A9 gives "03A9", and 0x1F600 gives
    // "1F600".
    const QString hex = QString::number(uint(codePoint), 16).toUpper().rightJustified(4, u'0');
    return QStringLiteral("O caractere \"%1\" (U+%2) não pode ser gravado: o sistema aceita "
                          "somente caracteres da página de código Windows-1252.")
        .arg(character, hex);
}

} // namespace

TextEncodingError::TextEncodingError(QChar character, const QString &message)
    : std::runtime_error(message.toStdString()), m_character(character)
{
}

QString decodeWin1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = uchar(bytes[i]);
        text[i] = QChar(b >= 0x80 && b < 0xA0 ? HighRow[b - 0x80] : char16_t(b));
    }
    return text;
}

int win1252Byte(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII and 0xA0-0xFF are their own byte; code points from 0x80 to 0x9F come back only when
    // HighRow holds them as C1 placeholders.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < int(HighRow.size()); ++i) {
        if (HighRow[i] == u)
            return 0x80 + i;
    }
    return -1;
}

int win1252Code(QChar c)
{
    const int byte = win1252Byte(c);
    const bool unassigned = byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
    return unassigned ? -1 : byte;
}

QChar firstNonWin1252(const QString &text)
{
    for (QChar c : text) {
        if (win1252Code(c) < 0)
            return c;
    }
    // A null QChar means every character fits, which is also the result for empty text.
    return QChar();
}

QString nonWin1252Message(QChar c)
{
    return messageFor(QString(c), c.unicode());
}

QByteArray encodeWin1252(const QString &text)
{
    // One byte per QChar, so the result has the text's length; a surrogate always fails
    // win1252Code, so no half of a pair reaches the output.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int code = win1252Code(text[i]);
        if (code < 0) {
            // A character outside the BMP is named whole, not by its first half.
            const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            // The thrown character is still the first half of the pair; only the message names the
            // whole code point.
            const QString message = pair ? messageFor(text.mid(i, 2), QChar::surrogateToUcs4(text[i], text[i + 1]))
                                         : nonWin1252Message(text[i]);
            throw TextEncodingError(text[i], message);
        }
        bytes[i] = char(code);
    }
    return bytes;
}

QString upperAscii(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return result;
}
