/*
 * Checks ScrambleText against worked examples and against a slow reference that applies the rule
 * to a string of '0' and '1' characters. It also checks that all one- and two-byte inputs give
 * distinct outputs, and that text goes in through its Windows-1252 bytes.
 */
#include "access/ScrambleText.h"
#include "platform/Win1252.h"

#include <gtest/gtest.h>

#include <QSet>
#include <random>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

// Lets gtest print QString values as quoted text in failure messages.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The rule spelled out with digit strings, to check the bit arithmetic against.
QString referenceScramble(const QByteArray &bytes)
{
    std::string bits;
    for (char b : bytes) {
        for (int i = 7; i >= 0; --i)
            bits += (uchar(b) >> i) & 1 ? '1' : '0';
    }
    if (!bits.empty())
        bits = bits.substr(3) + bits.substr(0, 3);
    QString letters;
    // Bytes are read back from the end, each as two letters A–P, high nibble first. For "AB", the
    // rotated 00001010 00010010 yields 18 ("BC") first, then 10 ("AK"): "BCAK".
    for (size_t end = bits.size(); end > 0; end -= 8) {
        const int value = std::stoi(bits.substr(end - 8, 8), nullptr, 2);
        letters += QChar(u'A' + value / 16);
        letters += QChar(u'A' + value % 16);
    }
    return letters;
}

std::vector<QByteArray> sampleTexts()
{
    // Bytes at the 7-bit and top boundaries; offsetting by length varies which edge comes first.
    // The fixed seed gives the same mixed texts on every run.
    const char edges[] = {'\0', '\x7F', '\x80', '\xFF'};
    std::mt19937 random(1252);
    std::vector<QByteArray> texts;
    // Starting at length 0 sends the empty text through the reference too, which skips the
    // rotation when there are no bits.
    for (int length = 0; length <= 20; ++length) {
        QByteArray edgy, mixed;
        for (int i = 0; i < length; ++i) {
            edgy += edges[(i + length) % 4];
            mixed += char(random() % 256);
        }
        texts.push_back(edgy);
        texts.push_back(mixed);
    }
    return texts;
}

} // namespace

TEST(ScrambleText, WorkedExamples)
{
    const std::vector<std::pair<QByteArray, QString>> cases = {
        {"", u""_s},
        {"A", u"AK"_s},
        {"AB", u"BCAK"_s},
        {"ABC", u"BKBCAK"_s},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(ScrambleText(text), expected) << text.constData();
}

TEST(ScrambleText, MatchesTheDigitStringRule)
{
    for (const QByteArray &text : sampleTexts()) {
        const QString scrambled = ScrambleText(text);
        EXPECT_EQ(scrambled, referenceScramble(text)) << text.toHex().constData();
        EXPECT_EQ(scrambled.size(), 2 * text.size());
        for (QChar c : scrambled)
            EXPECT_TRUE(c >= u'A' && c <= u'P') << text.toHex().constData();
    }
}

TEST(ScrambleText, DistinctInputsGiveDistinctOutputs)
{
    QSet<QString> outputs;
    int inputs = 0;
    for (int first = 0; first < 256; ++first) {
        const QByteArray one(1, char(first));
        outputs.insert(ScrambleText(one));
        ++inputs;
        for (int second = 0; second < 256; ++second) {
            outputs.insert(ScrambleText(one + char(second)));
            ++inputs;
        }
    }
    // Equal counts mean none of the 256 + 65536 inputs shared an output.
    EXPECT_EQ(outputs.size(), inputs);
}

TEST(ScrambleText, TextGoesThroughItsWindows1252Bytes)
{
    EXPECT_EQ(ScrambleText(u"é"_s), ScrambleText(QByteArray("\xE9")));
    EXPECT_EQ(ScrambleText(u"€"_s), ScrambleText(QByteArray("\x80")));
    EXPECT_EQ(ScrambleText(u"Sé€"_s), ScrambleText(QByteArray("S\xE9\x80")));
    // Ω has no Windows-1252 byte, so the text is refused with TextEncodingError.
    EXPECT_THROW(ScrambleText(u"aΩ"_s), TextEncodingError);
}
