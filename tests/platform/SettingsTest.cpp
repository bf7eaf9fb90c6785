/*
 * Tests the reading of the settings file and the whole-number parser used for its colour value.
 * Each settings line carries a label, one ignored character in column 49, and a value from column
 * 50. The SettingsFile fixture gives every test its own temporary program folder; a test writes
 * the file there with write(), calls readSettingsFile, and checks the returned status and error
 * and the Settings fields it filled. The cases show that the label must match exactly, that the
 * value is cut at column 109 and trimmed of spaces only, that text is read as Windows-1252, that a
 * later line overrides an earlier one, and that a bad colour stops reading but keeps the values
 * read before it.
 */
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// One settings line: 48-column label, column 49, then the value from column 50.
QByteArray entry(const QByteArray &label, const QByteArray &value, char column49 = ' ',
                 const QByteArray &lineEnd = "\r\n")
{
    // No padding is added, so the label is assumed to fill columns 1 to 48 by itself, and the
    // value then starts right after the column-49 character.
    return label + column49 + value + lineEnd;
}
QByteArray address(const QByteArray &value)
{
    return entry(ServerAddressLabel, value);
}
QByteArray colour(const QByteArray &value)
{
    return entry(ScreenColourLabel, value);
}

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The trailing slash matters because the reader's path is the folder plus
        // SettingsFileName, as UnreadableFileIsReported checks.
        settings.programFolder = folder.path() + u'/';
    }
    void write(const QString &name, const QByteArray &content)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A short write would leave a truncated file and mislead every case that uses it.
        ASSERT_EQ(file.write(content), content.size());
    }

    QTemporaryDir folder;
    Settings settings;
};

} // namespace

TEST_F(SettingsFile, ReadsTheColumns)
{
    // These are 60 bytes, "srv-" followed by 56 'x', which is exactly columns 50 to 109. The
    // "EXTRA" added after it must be dropped.
    const QByteArray sixty = QByteArray("srv-").leftJustified(60, 'x');
    const QByteArray label(ServerAddressLabel);
    struct Case {
        const char *name;
        QByteArray content;
        QString serverAddress;
        // Without a colour line, the colour keeps its default ButtonFaceColour.
        qint32 screenColour = ButtonFaceColour;
        std::optional<QString> error = std::nullopt;
    };
    const std::vector<Case> cases = {
        {"empty file", "", u""_s},
        {"label in small letters", entry(label.toLower(), "10.0.0.1"), u""_s},
        {"one full stop fewer", entry(QByteArray(label).replace(".:", ":"), " 10.0.0.1"), u""_s},
        {"one full stop more", entry(QByteArray(label).replace(".:", "..:"), "10.0.0.1"), u""_s},
        {"colon in column 49", entry(label, "10.0.0.1", ':'), u"10.0.0.1"_s},
        {"letter in column 49", entry(label, "10.0.0.1", 'x'), u"10.0.0.1"_s},
        {"blanks inside stay", address("  10.0.0.1  porta 3050  "), u"10.0.0.1  porta 3050"_s},
        {"tabs are not blanks", address("\tsrv\t"), u"\tsrv\t"_s},
        {"blanks up to column 109", address("srv" + QByteArray(57, ' ')), u"srv"_s},
        {"past column 109 ignored", address("srv" + QByteArray(57, ' ') + "X"), u"srv"_s},
        {"sixty characters whole", address(sixty + "EXTRA"), QString::fromLatin1(sixty)},
        {"short line has no value", address("first") + QByteArray(ServerAddressLabel) + "\r\n", u""_s},
        {"Windows-1252 value", address("Servi\xE7o \x80"), u"Serviço €"_s},
        {"LF and CR LF, last line unended", entry(ScreenColourLabel, "255", ' ', "\n") + entry(label, "srv", ' ', ""),
         u"srv"_s, 255},
        {"later line overrides", address("a") + colour("1") + address("b") + colour("2"), u"b"_s, 2},
        {"other lines ignored", "[TELVORIM]\r\n\r\n" + address("srv") + "IP\r\n", u"srv"_s},
        {"hexadecimal colour", colour("$00FF00"), u""_s, 0x00FF00},
        {"negative colour", colour("1") + colour("-16777201"), u""_s, -16777201},
        {"bad colour stops reading", colour("abc") + address("10.0.0.1"), u""_s, ButtonFaceColour,
         u"'abc' is not a valid integer value"_s},
        {"values before a bad colour stay",
         address("first") + colour("123") + colour("  1 2 ") + address("second") + colour("7"), u"first"_s, 123,
         u"'1 2' is not a valid integer value"_s},
        {"empty colour", colour(""), u""_s, ButtonFaceColour, u"'' is not a valid integer value"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        write(SettingsFileName, c.content);
        // A fresh Settings for each case stops values from one case leaking into the next. Only
        // the folder is copied over.
        Settings read;
        read.programFolder = settings.programFolder;
        const SettingsReading reading = readSettingsFile(read);
        // Even a bad colour reports Read, and its failure is given through error instead.
        EXPECT_EQ(reading.status, SettingsReading::Read);
        EXPECT_EQ(reading.error, c.error);
        EXPECT_EQ(read.serverAddress, c.serverAddress);
        EXPECT_EQ(read.screenColour, c.screenColour);
    }
}

// A missing file leaves fields untouched and gives no error. A file with another name, here
// telvorim.ini, counts as missing too.
TEST_F(SettingsFile, OnlyThatExactFileNameIsRead)
{
    settings.serverAddress = u"kept"_s;
    EXPECT_EQ(readSettingsFile(settings).status, SettingsReading::FileMissing);
    write(u"telvorim.ini"_s, address("srv"));
    const SettingsReading reading = readSettingsFile(settings);
    EXPECT_EQ(reading.status, SettingsReading::FileMissing);
    EXPECT_EQ(reading.error, std::nullopt);
    EXPECT_EQ(settings.serverAddress, u"kept"_s);
}

TEST_F(SettingsFile, UnreadableFileIsReported)
{
    // A directory with the settings file's name makes the open fail while the name still exists.
    // The read then reports Read plus an error naming the full path, and the colour keeps its
    // default.
    ASSERT_TRUE(QDir(folder.path()).mkdir(SettingsFileName));
    const SettingsReading reading = readSettingsFile(settings);
    EXPECT_EQ(reading.status, SettingsReading::Read);
    ASSERT_TRUE(reading.error.has_value());
    EXPECT_TRUE(reading.error->contains(settings.programFolder + SettingsFileName)) << reading.error->toStdString();
    EXPECT_EQ(settings.screenColour, ButtonFaceColour);
}

// Accepted: decimal with an optional sign and leading zeros, and hexadecimal after '$' (the sign
// goes before '$'). Up to 32 hex bits are taken as signed, so $ff00000f gives -16777201. Rejected:
// "0x", blanks, non-ASCII digits, and values outside qint32.
TEST(ToWholeNumber, DelphiRules)
{
    constexpr auto min = std::numeric_limits<qint32>::min();
    constexpr auto max = std::numeric_limits<qint32>::max();
    const std::vector<std::pair<QString, std::optional<qint32>>> cases = {
        {u"0"_s, 0},
        {u"0012"_s, 12},
        {u"+5"_s, 5},
        {u"-16777201"_s, -16777201},
        {u"16777215"_s, 16777215},
        {u"2147483647"_s, max},
        {u"-2147483648"_s, min},
        {u"$00FF00"_s, 0x00FF00},
        {u"$ff00000f"_s, -16777201},
        {u"$FFFFFFFF"_s, -1},
        {u"0x1F"_s, std::nullopt},
        {u"0X1f"_s, std::nullopt},
        {u"0x10"_s, std::nullopt},
        {u"-$10"_s, -16},
        {u"+$10"_s, 16},
        {u"2147483648"_s, std::nullopt},
        {u"-2147483649"_s, std::nullopt},
        {u"$100000000"_s, std::nullopt},
        {u"99999999999999999999"_s, std::nullopt},
        {u""_s, std::nullopt},
        {u"-"_s, std::nullopt},
        {u"$"_s, std::nullopt},
        {u"0x"_s, std::nullopt},
        {u"1 2"_s, std::nullopt},
        {u" 1"_s, std::nullopt},
        {u"1 "_s, std::nullopt},
        {u"12a"_s, std::nullopt},
        {u"$FG"_s, std::nullopt},
        {u"1.0"_s, std::nullopt},
        {u"+-1"_s, std::nullopt},
        {u"--1"_s, std::nullopt},
        {u"abc"_s, std::nullopt},
        {u"\u0663"_s, std::nullopt},
        {u"\uFF11"_s, std::nullopt},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(toWholeNumber(text), expected) << text.toStdString();
}
