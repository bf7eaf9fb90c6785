/*
 * Reads the fixed-column settings file. readSettingsFile loads the bytes, and parseSettings
 * decodes each line from Windows-1252, matches its first 48 characters against the known labels
 * and takes the blank-trimmed value from column 50. toWholeNumber converts the colour with Delphi
 * rules. A missing file, an unreadable file and a bad colour are returned to the caller rather
 * than thrown.
 */
#include "platform/Settings.h"

#include "platform/Win1252.h"

#include <QFile>

namespace {

constexpr qsizetype LabelLength = 48;
// A line is a 48-character label, one free character, then up to 60 value characters starting at
// index 49; anything past those 60 is cut off.
constexpr qsizetype ValueStart = 49; // column 50; column 49 is a free separator
constexpr qsizetype ValueLength = 60;

// Only blanks are padding; a tab is part of the value.
QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text[first] == u' ')
        ++first;
    while (end > first && text[end - 1] == u' ')
        --end;
    return text.mid(first, end - first);
}

std::optional<quint64> digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    quint64 v;
    if (u >= u'0' && u <= u'9')
        v = u - u'0';
    else if (u >= u'a' && u <= u'f')
        v = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        v = u - u'A' + 10;
    else
        return std::nullopt;
    // Rejects hex letters in a decimal number: 'A' gives 10, which base 10 refuses.
    if (v >= quint64(base))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<qint32> toWholeNumber(const QString &text)
{
    QStringView rest(text);
    const bool negative = rest.startsWith(u'-');
    if (negative || rest.startsWith(u'+'))
        rest = rest.mid(1);
    int base = 10;
    if (rest.startsWith(u'$')) {
        base = 16;
        rest = rest.mid(1);
    }
    if (rest.isEmpty())
        return std::nullopt;

    // Hexadecimal is a 32-bit pattern (colours such as $FF00000F); decimal is a signed value.
    const quint64 limit = base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    quint64 value = 0;
    for (QChar c : rest) {
        const auto digit = digitValue(c, base);
        if (!digit)
            return std::nullopt;
        value = value * base + *digit;
        // Checked after every digit, so value never outgrows 64 bits: at most 0xFFFFFFFF times 16
        // plus 15.
        if (value > limit)
            return std::nullopt;
    }
    const auto bits = quint32(value);
    // Negating in unsigned arithmetic lets -2147483648 through, because bits 0x80000000 stay
    // 0x80000000 and read as the smallest qint32; "$FF00000F" keeps its pattern and reads as
    // -16777201.
    return qint32(negative ? 0u - bits : bits);
}

std::optional<QString> parseSettings(const QByteArray &content, Settings &settings)
{
    for (QByteArray rawLine : content.split('\n')) {
        if (rawLine.endsWith('\r'))
            rawLine.chop(1);
        const QString line = decodeWin1252(rawLine);
        // Unknown labels and short lines match nothing and are skipped; a later line with the same
        // label overwrites an earlier one.
        const QString label = line.left(LabelLength);
        const QString value = trimBlanks(line.mid(ValueStart, ValueLength));
        if (label == QLatin1StringView(ServerAddressLabel)) {
            settings.serverAddress = value;
        } else if (label == QLatin1StringView(ScreenColourLabel)) {
            const auto colour = toWholeNumber(value);
            if (!colour)
                return QStringLiteral("'%1' is not a valid integer value").arg(value);
            settings.screenColour = *colour;
        }
    }
    return std::nullopt;
}

SettingsReading readSettingsFile(Settings &settings)
{
    QFile file(settings.programFolder + QLatin1StringView(SettingsFileName));
    if (!file.exists())
        return {SettingsReading::FileMissing, std::nullopt};

    const auto readError = [&file] {
        return QStringLiteral("Não foi possível ler o arquivo %1: %2.").arg(file.fileName(), file.errorString());
    };
    if (!file.open(QIODevice::ReadOnly))
        return {SettingsReading::Read, readError()};
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        // Keep the whole lines that did arrive, never a cut value.
        content.truncate(content.lastIndexOf('\n') + 1);
        // Any colour error from these lines is dropped, because the read error is the one
        // reported.
        parseSettings(content, settings);
        return {SettingsReading::Read, readError()};
    }
    return {SettingsReading::Read, parseSettings(content, settings)};
}
