#pragma once
// Text at the boundaries: the suite stores and exchanges single-byte
// Windows-1252 text; inside the program texts are QString.
#include <QByteArray>
#include <QString>
#include <stdexcept>

// A character that Windows-1252 cannot hold. Its what() is the operator's message.
class TextEncodingError : public std::runtime_error {
public:
    TextEncodingError(QChar character, const QString &message);
    QChar character() const { return m_character; }
private:
    QChar m_character;
};

// Every byte maps to one character (the five unassigned bytes map to U+0081,
// U+008D, U+008F, U+0090, U+009D so that no byte is ever lost).
QString decodeWin1252(const QByteArray &bytes);

// Throws TextEncodingError on the first character outside Windows-1252.
QByteArray encodeWin1252(const QString &text);

// The first character of text that Windows-1252 cannot hold, or a null QChar.
QChar firstNonWin1252(const QString &text);

// The byte of one character in Windows-1252, or -1 when the code page
// assigns it none (the five unassigned bytes included: the server refuses them).
int win1252Code(QChar c);

// The byte decodeWin1252 read this character from, or -1: like win1252Code,
// but the five unassigned bytes come back too (texts read raw keep them).
int win1252Byte(QChar c);

// The operator's message for a refused character.
QString nonWin1252Message(QChar c);

// Upper-casing of the suite: only a to z change; accented letters keep their case.
QString upperAscii(const QString &text);
