// The manual window's placement file Tutorial.ini: reading, writing, defaults.
#include "help/ManualPlacement.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The heading placementText writes first. parsePlacement does not need it: several cases below
// leave it out and still read their values.
const QByteArray Heading = "POSICAO E FORMATO DO TUTORIAL\r\n=============================\r\n";

TEST(ManualPlacement, ReadsTheFourMeasuresWhateverTheirOrder)
{
    // Each case gives the raw file bytes, the expected placement in brace order top, left, height,
    // width, and how many lines must be reported as bad.
    const struct {
        const char *name;
        QByteArray content;
        ManualPlacement expected;
        int badLines;
    } cases[] = {
        {"as written",
         Heading
             + "MARGEM SUPERIOR.......: 200\r\nMARGEM ESQUERDA.......: 300\r\n"
               "ALTURA................: 272\r\nLARGURA...............: 513\r\n",
         {200, 300, 272, 513},
         0},
        {"zero padded",
         Heading
             + "MARGEM SUPERIOR.......: 050\r\nMARGEM ESQUERDA.......: 007\r\n"
               "ALTURA................: 1024\r\nLARGURA...............: 0640\r\n",
         {50, 7, 1024, 640},
         0},
        {"reordered, plain line ends, a later line wins",
         "LARGURA...............: 600\nALTURA................: 400\nMARGEM ESQUERDA.......: 010\n"
         "MARGEM SUPERIOR.......: 020\nMARGEM SUPERIOR.......: 030\n",
         {30, 10, 400, 600},
         0},
        {"a missing line keeps its default",
         Heading + "MARGEM SUPERIOR.......: 100\r\nLARGURA...............: 700\r\n",
         {100, 300, 272, 700},
         0},
        {"other lines and keys not at the start are ignored",
         "qualquer coisa\r\n MARGEM SUPERIOR.......: 999\r\nMARGEM SUPERIOR: 5\r\nALTURA................: 300\r\n",
         {200, 300, 300, 513},
         0},
        {"negative", "MARGEM ESQUERDA.......: -008\r\n", {200, -8, 272, 513}, 0},
        {"malformed values keep their defaults",
         Heading
             + "MARGEM SUPERIOR.......: abc\r\nMARGEM ESQUERDA.......: 12x\r\nALTURA................:\r\n"
               "LARGURA...............: 480\r\n",
         {200, 300, 272, 480},
         3},
        {"empty file", "", {}, 0},
    };
    for (const auto &c : cases) {
        const PlacementReading reading = parsePlacement(c.content);
        // Lines that do not start with a known key are skipped without being counted. In "other
        // lines…", the indented key and the short "MARGEM SUPERIOR: 5" give 0 bad lines. A known
        // key with a value that is not a number counts, so abc, 12x and an empty value give 3.
        EXPECT_EQ(reading.placement, c.expected) << c.name;
        EXPECT_EQ(reading.badLines.size(), c.badLines) << c.name;
    }
}

TEST(ManualPlacement, WritesSixLinesWithAtLeastThreeDigits)
{
    // Each value is padded to at least three digits. 50 becomes 050 and 1024 stays 1024. The sign
    // comes before the padding, so -8 becomes -008. The four arguments map in order to the four
    // lines after the heading.
    EXPECT_EQ(placementText({50, 1024, 7, -8}),
              Heading
                  + "MARGEM SUPERIOR.......: 050\r\nMARGEM ESQUERDA.......: 1024\r\n"
                    "ALTURA................: 007\r\nLARGURA...............: -008\r\n");
    // What is written reads back the same.
    const ManualPlacement p{12, 345, 678, 1920};
    // A placement written by placementText and parsed again must come back equal, field by field.
    EXPECT_EQ(parsePlacement(placementText(p)).placement, p);
}

TEST(ManualPlacement, AMissingFileIsCreatedWithTheDefaults)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // Reading from a folder that lacks the file creates it, heading included, with 200, 300, 272
    // and 513, and returns those values.
    const PlacementReading reading = readPlacementFile(folder);
    EXPECT_EQ(reading.placement, ManualPlacement({200, 300, 272, 513}));
    QFile file(folder + QLatin1String(PlacementFileName));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Heading
                                  + "MARGEM SUPERIOR.......: 200\r\nMARGEM ESQUERDA.......: 300\r\n"
                                    "ALTURA................: 272\r\nLARGURA...............: 513\r\n");
    file.close();

    writePlacementFile(folder, {1, 2, 3, 4});
    EXPECT_EQ(readPlacementFile(folder).placement, ManualPlacement({1, 2, 3, 4}));
}

TEST(ManualPlacement, AFolderThatCannotBeWrittenSaysSo)
{
    QTemporaryDir dir;
    // A nested folder that does not exist is not created: both reading, which would otherwise
    // write the file, and writing throw std::runtime_error.
    const QString missing = dir.path() + QStringLiteral("/no/such/folder/");
    EXPECT_THROW(readPlacementFile(missing), std::runtime_error);
    EXPECT_THROW(writePlacementFile(missing, {}), std::runtime_error);
}
} // namespace

// The placement moved, and cut when need be, onto the screen's available
// area; a size too small to use takes the default.
TEST(ManualPlacement, FittedOntoTheScreen)
{
    // Each case gives the stored placement and the placement after fitting, both in brace order
    // top, left, height, width.
    const struct {
        const char *name;
        ManualPlacement stored, fitted; // top, left, height, width
    } cases[] = {
        {"on the screen", {200, 300, 272, 513}, {200, 300, 272, 513}},
        {"right of it", {200, 900, 272, 513}, {200, 511, 272, 513}},
        {"below it", {700, 300, 272, 513}, {496, 300, 272, 513}},
        {"left of and above it", {-50, -10, 272, 513}, {0, 0, 272, 513}},
        {"larger than it", {10, 10, 2000, 3000}, {0, 0, 768, 1024}},
        {"too small to use", {200, 300, 100, 150}, {200, 300, 272, 513}},
        {"negative", {200, 300, -5, -1}, {200, 300, 272, 513}},
    };
    // The screen here is at x 0, y 0, 1024 wide and 768 high. "Right of it": 900 + 513 runs past
    // 1024, so left becomes 1024 - 513 = 511. "Below it": 700 + 272 runs past 768, so top becomes
    // 768 - 272 = 496. A size too small keeps its position and takes height 272 and width 513. On
    // the screen at x 1280, the stored left of 300 lies before the screen's start and moves to
    // 1280.
    for (const auto &c : cases)
        EXPECT_EQ(fittedPlacement(c.stored, 0, 0, 1024, 768), c.fitted) << c.name;
    // A screen that does not start at 0, 0 (a second monitor).
    EXPECT_EQ(fittedPlacement({200, 300, 272, 513}, 1280, 0, 1024, 768), ManualPlacement({200, 1280, 272, 513}));
}
