#include "access/ScrambleText.h"

#include "platform/Win1252.h"

QString ScrambleText(const QByteArray &win1252)
{
    const qsizetype n = win1252.size();
    QString letters;
    letters.reserve(2 * n);
    // Byte i of the bit string rotated left by 3 takes the low 5 bits of byte i
    // and the top 3 bits of the next one (wrapping); bytes are written last first.
    for (qsizetype i = n - 1; i >= 0; --i) {
        const auto high = uchar(win1252[i]);
        const auto next = uchar(win1252[(i + 1) % n]);
        const uchar rotated = uchar((high << 3) | (next >> 5));
        letters += QChar(u'A' + (rotated >> 4));
        letters += QChar(u'A' + (rotated & 0x0F));
    }
    return letters;
}

QString ScrambleText(const QString &text)
{
    return ScrambleText(encodeWin1252(text));
}
