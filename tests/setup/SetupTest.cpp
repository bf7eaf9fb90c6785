// The set-up tool on real installations: folders, server, users, demo data.
#include "Backup.h"
#include "DemoData.h"
#include "DemoLoader.h"
#include "FirebirdServer.h"
#include "Installation.h"
#include "SetupError.h"
#include "support/TestInstallation.h"

#include "platform/Settings.h"
#include "data/Connection.h"
#include "data/DataModules.h"
#include "platform/NameNormalisation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <iterator>

namespace {
// One demo installation is built in SetUpTestSuite and deleted in TearDownTestSuite, shared by
// every test of the suite. A change one test makes, such as an added user, is seen by the tests
// that run after it.
class DemoInstallation : public ::testing::Test {
protected:
    static void SetUpTestSuite() { installation = new TestInstallation(TestInstallation::Demo); }
    static void TearDownTestSuite()
    {
        delete installation;
        installation = nullptr;
    }
    static TestInstallation *installation;
};
TestInstallation *DemoInstallation::installation = nullptr;

TEST_F(DemoInstallation, FolderHoldsSettingsServerAndBothDatabases)
{
    const QString folder = installation->folder();
    // The folder holds the settings file, the manual database, the main database under dados/, and
    // the server's configuration and security database under servidor/.
    for (const char *file : {"TELVORIM.INI", "TUTORIAL.BD", "dados/telvorim.bd", "servidor/firebird.conf",
                             "servidor/databases.conf", "servidor/security3.fdb"})
        EXPECT_TRUE(QFile::exists(folder + QLatin1String(file))) << file;

    Settings settings;
    settings.programFolder = folder;
    // readSettingsFile reads from programFolder. The demo's server address and the default screen
    // colour must come back.
    ASSERT_EQ(readSettingsFile(settings).status, SettingsReading::Read);
    EXPECT_EQ(settings.serverAddress, installation->serverAddress());
    EXPECT_EQ(settings.screenColour, ButtonFaceColour);

    auto manual = openManualDatabase(folder);
    EXPECT_GT(scalar(*manual, QStringLiteral("select count(*) from TUTORIAL")).toInt(), 0);
}

TEST_F(DemoInstallation, DemoExcipientsAreNormalisedWindows1252Rows)
{
    auto db = installation->connect();
    int excipients = 0;
    for (const DemoComponent &c : demoComponents()) {
        // For each demo component there is exactly one row, and its byte length equals its
        // character length. That holds only when every character takes one byte.
        const auto rows = db->selectRows(QStringLiteral("select COMPONENTE, octet_length(COMPONENTE), CONTROLADA,"
                                                        " octet_length(CONTROLADA) from COMPONEN where CODIGO = ?"),
                                         {QString::fromUtf8(c.code)});
        ASSERT_EQ(rows.size(), 1) << c.code;
        EXPECT_EQ(rows[0].at(1).toInt(), rows[0].at(0).toString().size()) << c.code;
        EXPECT_EQ(rows[0].at(2).toString(), QStringLiteral("Não"));
        EXPECT_EQ(rows[0].at(3).toInt(), 3); // "ã" is one byte
        // Counts EXC components from the demo list, to be compared with the table's own count
        // below.
        excipients += QLatin1String(c.group) == QLatin1String("EXC");
    }
    // Names are stored normalised: first letter a to z capitalised, the rest
    // in small letters, Portuguese accents folded, vitamin letters kept; a
    // name that begins with an accent as a register in use has it stored.
    const struct {
        const char *code;
        QString stored;
    } names[] = {
        {"000001", QStringLiteral("Lactose")},
        {"000004", QStringLiteral("Estearato de magnesio")},
        {"000018", QStringLiteral("oxido de magnesio")},
        {"000029", QStringLiteral("Goma xantana")},
        {"000032", QStringLiteral("oleo de amendoa d'agua")},
        {"000035", QStringLiteral("Vitamina C")},
        {"000036", QStringLiteral("Glicina")},
    };
    // Each listed code must read back exactly the stored form, including the two that begin in
    // lower case.
    for (const auto &n : names)
        EXPECT_EQ(
            scalar(*db,
                   QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = '%1'").arg(QLatin1String(n.code)))
                .toString(),
            n.stored)
            << n.code;
    // At least 40 excipients, and the table's EXC count must equal the list's, so none is missing
    // or added.
    EXPECT_GE(excipients, 40);
    EXPECT_EQ(scalar(*db, QStringLiteral("select count(*) from COMPONEN where GRUPO = 'EXC'")).toInt(), excipients);

    // Technical sheets keep "€", "é" and "ü" as single bytes.
    EXPECT_GE(scalar(*db, QStringLiteral("select count(*) from COMPONEN where FICHATECNICA is not null"
                                         " and octet_length(FICHATECNICA) = char_length(FICHATECNICA)"
                                         " and position(_win1252 x'80' in FICHATECNICA) > 0"))
                  .toInt(),
              1);
    // The demo also loads more than 40 SINONIMO rows, more than 20 COMPRAS rows matched to NFISCAL
    // on DATA, NOTAFISCAL and FORNECEDOR, and ENSAIOS rows for component 000005.
    EXPECT_GT(scalar(*db, QStringLiteral("select count(*) from SINONIMO")).toInt(), 40);
    EXPECT_GT(scalar(*db, QStringLiteral("select count(*) from COMPRAS C join NFISCAL N on N.DATA = C.DATA"
                                         " and N.NOTAFISCAL = C.NOTAFISCAL and N.FORNECEDOR = C.FORNECEDOR"))
                  .toInt(),
              20);
    EXPECT_GT(scalar(*db, QStringLiteral("select count(*) from ENSAIOS where CODIGOCOMP = '000005'")).toInt(), 0);
}

TEST_F(DemoInstallation, UsersAreFoundByTheirScrambledNames)
{
    auto db = installation->connect();
    // Name and password upper-cased and scrambled; the access string holds the
    // initial's code + 3 at position 2 (register) and + 25 at position 24 (financial).
    const struct {
        const char *name;
        const char *user;
        const char *password;
        const char *access;
    } users[] = {
        {"ANA", "AKHCAK", "KBJJJBIJ", "0D000000000000000000000Z"},
        {"BRUNO", "HKHCKKJCBC", "MBLJLBKJ", "0E0000000000000000000000"},
        {"CARLA", "AKGCJCAKBK", "IJJBJJKB", "000000000000000000000000"},
    };
    int count = 0;
    // demoUsers reports its count through the pointer, which must equal the three users listed
    // here.
    demoUsers(&count);
    EXPECT_EQ(count, int(std::size(users)));
    // Each user is found by scrambled name and must have the listed password and access string.
    // Each must also own exactly one station, matched by the plain name compared in upper case.
    for (const auto &u : users) {
        const auto rows = db->selectRows(QStringLiteral("select SENHA, ACESSO from USUARIOS where USUARIO = ?"),
                                         {QString(QLatin1String(u.user))});
        ASSERT_EQ(rows.size(), 1) << u.name;
        EXPECT_EQ(rows[0].at(0).toString(), QLatin1String(u.password)) << u.name;
        EXPECT_EQ(rows[0].at(1).toString(), QLatin1String(u.access)) << u.name;
        EXPECT_EQ(scalar(*db, QStringLiteral("select count(*) from ESTACOES where upper(USUARIO) = '%1'")
                                  .arg(QLatin1String(u.name)))
                      .toInt(),
                  1);
    }
}

TEST_F(DemoInstallation, ToolGoesThroughTheRunningServer)
{
    const QString folder = installation->folder();
    // openMainDatabase attaches through the server that the fixture started.
    auto db = openMainDatabase(folder);
    addUser(*db, QStringLiteral("dora"), QStringLiteral("abc"), true, false);
    EXPECT_EQ(
        scalar(*db,
               QStringLiteral("select count(*) from USUARIOS where USUARIO = '%1'").arg(QStringLiteral("AKJCHKCC")))
            .toInt(),
        1); // DORA scrambled
    // A name that is too long and a seven-character password are refused with SetupError, and so
    // is loading demo data into this demo installation.
    EXPECT_THROW(addUser(*db, QStringLiteral("nome-longo-demais"), QStringLiteral("abc"), true, false), SetupError);
    EXPECT_THROW(addUser(*db, QStringLiteral("eva"), QStringLiteral("1234567"), true, false), SetupError);
    EXPECT_THROW(loadDemoData(folder), SetupError);

    // A second start reuses the running server.
    const FirebirdServer server(folder);
    const qint64 pid = server.runningPid();
    EXPECT_NE(pid, 0);
    // start returns false while a server already runs, and leaves that server's pid unchanged.
    EXPECT_FALSE(server.start());
    EXPECT_EQ(server.runningPid(), pid);
}

TEST(SetupTool, RefusesWhatItCannotDo)
{
    QTemporaryDir dir;
    const QString taken = dir.path() + QStringLiteral("/taken");
    QDir().mkpath(taken);
    QFile(taken + QStringLiteral("/TELVORIM.INI")).open(QIODevice::WriteOnly);
    // A folder that already holds TELVORIM.INI is refused.
    EXPECT_THROW(createInstallation(taken), SetupError);
    // Other files beside do not stop a new installation (a workstation's manual/ folder).
    const QString beside = dir.path() + QStringLiteral("/beside");
    QDir().mkpath(beside + QStringLiteral("/manual"));
    // A folder holding only other entries, here a manual/ subfolder, may still become an
    // installation.
    EXPECT_NO_THROW(createInstallation(beside));

    // A fresh installation whose server is running provides the taken port.
    TestInstallation running;
    // A second installation on the same port cannot start while the first runs.
    const QString second = dir.path() + QStringLiteral("/second");
    createInstallation(second, running.port());
    // The start must throw a SetupError saying the port is in use. FAIL catches a start that
    // returned instead of throwing.
    try {
        FirebirdServer(second).start();
        FAIL() << "started a second server on a taken port";
    } catch (const SetupError &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("já está em uso"))) << error.what();
    }
    // The refused start leaves no server recorded for the second folder.
    EXPECT_EQ(FirebirdServer(second).runningPid(), 0);
    // A folder with no installation can neither start a server nor open a database.
    EXPECT_THROW(FirebirdServer(dir.path() + QStringLiteral("/none")).start(), SetupError);
    EXPECT_THROW(openMainDatabase(dir.path() + QStringLiteral("/none")), SetupError);

    // stop returns true only when it stopped something, so the second call finds nothing running
    // and returns false.
    EXPECT_TRUE(FirebirdServer(running.folder()).stop());
    EXPECT_FALSE(FirebirdServer(running.folder()).stop());
}
} // namespace

namespace {
TEST(SetupTool, AWorkstationNamesTheServerAndKeepsItsManual)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/telvorim/");
    QDir().mkpath(folder);
    QFile(folder + QStringLiteral("telvorim")).open(QIODevice::WriteOnly); // the programs lie there already
    // A blank server address is refused.
    EXPECT_THROW(prepareWorkstation(folder, QStringLiteral(" ")), SetupError);

    // Writes the address into the settings file and creates a manual database with every page of
    // the demo manual.
    prepareWorkstation(folder, QStringLiteral("192.168.0.10/3051"));
    Settings settings;
    settings.programFolder = folder;
    ASSERT_EQ(readSettingsFile(settings).status, SettingsReading::Read);
    EXPECT_EQ(settings.serverAddress, QStringLiteral("192.168.0.10/3051"));
    {
        auto manual = openManualDatabase(folder);
        EXPECT_EQ(scalar(*manual, QStringLiteral("select count(*) from TUTORIAL")).toInt(),
                  int(demoManualPages().size()));
        // The scope ends this manual connection before prepareWorkstation runs again.
        manual->executeDirect(QStringLiteral(
            "update TUTORIAL set TEXTO = 'Escrita na farmácia' where ASSUNTO = 'NAVEGADOR' and PAGINA = 1"));
    }

    // Pointing it at another server keeps what the operators wrote.
    prepareWorkstation(folder, QStringLiteral("192.168.0.11/3051"));
    ASSERT_EQ(readSettingsFile(settings).status, SettingsReading::Read);
    EXPECT_EQ(settings.serverAddress, QStringLiteral("192.168.0.11/3051"));
    EXPECT_EQ(scalar(*openManualDatabase(folder),
                     QStringLiteral("select TEXTO from TUTORIAL where ASSUNTO = 'NAVEGADOR' and PAGINA = 1"))
                  .toString(),
              QStringLiteral("Escrita na farmácia"));
}

// A backup taken while the server runs brings the database back as it was,
// into the running installation; a program reopened afterwards finds it.
TEST(Backups, RestoreBringsBackWhatTheBackupHeld)
{
    TestInstallation installation;
    const QString folder = installation.folder();
    const QString file = folder + QStringLiteral("copia.fbk");
    {
        auto db = installation.connect();
        db->executeDirect(
            QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000001', 'Amido', 'EXC')"));
    }
    backupInstallation(folder, file);
    ASSERT_TRUE(QFile::exists(file));

    // This connection stays open across the restore and changes data after the backup: Amido
    // becomes Talco and Lactose is added. Afterwards only Amido may remain.
    auto open = installation.connect(); // a program left open during the restore
    open->executeDirect(QStringLiteral("update COMPONEN set COMPONENTE = 'Talco'"));
    open->executeDirect(
        QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000002', 'Lactose', 'EXC')"));
    restoreInstallation(folder, file);

    auto reopened = installation.connect();
    EXPECT_EQ(scalar(*reopened, QStringLiteral("select list(COMPONENTE) from COMPONEN")).toString(),
              QStringLiteral("Amido"));
    // The restore keeps the replaced main database beside it, under its name with the suffix
    // .anterior.
    EXPECT_TRUE(QFile::exists(FirebirdServer(folder).mainDatabaseFile() + QStringLiteral(".anterior")));
    // A backup that is no backup changes nothing.
    QFile junk(folder + QStringLiteral("lixo.fbk"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a backup");
    junk.close();
    // A file that is not a backup makes the restore throw. The count of one shows the restored
    // database was left as it was.
    EXPECT_THROW(restoreInstallation(folder, junk.fileName()), SetupError);
    EXPECT_EQ(scalar(*installation.connect(), QStringLiteral("select count(*) from COMPONEN")).toInt(), 1);
}
} // namespace
