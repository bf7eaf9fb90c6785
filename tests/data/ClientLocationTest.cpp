// The location file and the client library path, from real files.
#include "data/ClientLocation.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// One location-file scenario. A null content means no file is written, which is different from an
// empty content.
struct LocationCase {
    const char *what;
    QByteArray content;   // file content; null for no file
    QString expectedPath; // client library path; empty for the default library
};

// Lets gtest name each parameterised case by its what text.
void PrintTo(const LocationCase &c, std::ostream *os)
{
    *os << c.what;
}

class LocationFile : public ::testing::TestWithParam<LocationCase> {};

TEST_P(LocationFile, GivesTheClientLibraryPath)
{
    const LocationCase &c = GetParam();
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // Only a null array skips the file. The first case uses QByteArray() so that readLocationLine
    // finds a folder without a location file.
    if (!c.content.isNull()) {
        QFile file(folder + QLatin1String(LocationFileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
    }
    // Compares as std::string so that a failure prints both paths readably.
    EXPECT_EQ(clientLibraryPath(readLocationLine(folder)).toStdString(), c.expectedPath.toStdString());
}

// "/opt/" padded with 'x' to exactly 100 characters, with no trailing separator. At that length no
// "/" is added, and a longer line is cut back to these 100 characters, so "yyyy/" is dropped.
const QString hundred = QStringLiteral("/opt/").leftJustified(100, QLatin1Char('x'));

INSTANTIATE_TEST_SUITE_P(
    Cases, LocationFile,
    ::testing::Values(LocationCase{"no file", QByteArray(), QString()},
                      LocationCase{"empty first line, later lines ignored", "\r\n/opt/fb\r\n", QString()},
                      LocationCase{"folder without separator", "/opt/fb\r\n", "/opt/fb/libfbclient.so.2"},
                      LocationCase{"folder with separator", "/opt/fb/\n", "/opt/fb/libfbclient.so.2"},
                      LocationCase{"only the first line counts", "/opt/fb\n/usr/lib\n", "/opt/fb/libfbclient.so.2"},
                      LocationCase{"blanks at both ends stay", " /opt/fb \r\n", " /opt/fb /libfbclient.so.2"},
                      LocationCase{"no line end at all", "/opt/fb", "/opt/fb/libfbclient.so.2"},
                      LocationCase{"exactly 100 characters: no separator added", hundred.toLatin1() + "\r\n",
                                   hundred + QStringLiteral("libfbclient.so.2")},
                      LocationCase{"longer lines are cut to 100 characters", hundred.toLatin1() + "yyyy/\r\n",
                                   hundred + QStringLiteral("libfbclient.so.2")},
                      LocationCase{"Windows-1252 bytes decode",
                                   "/opt/f\xE1"
                                   "cil\n",
                                   QStringLiteral("/opt/fácil/libfbclient.so.2")}));

// The alias ":telvorim" is appended to the address as given, even when the address is empty.
TEST(DatabaseName, IsTheServerAddressWithTheAlias)
{
    EXPECT_EQ(mainDatabaseName(QStringLiteral("127.0.0.1/3050")), QStringLiteral("127.0.0.1/3050:telvorim"));
    EXPECT_EQ(mainDatabaseName(QString()), QStringLiteral(":telvorim"));
}
} // namespace
