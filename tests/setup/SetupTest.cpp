// The set-up tool on real installations: folders, server, users, demo data.
#include "Backup.h"
#include "DemoData.h"
#include "DemoLoader.h"
#include "FirebirdServer.h"
#include "Installation.h"
#include "SetupError.h"
#include "support/TestInstallation.h"

#include "access/ScrambleText.h"
#include "app/Settings.h"
#include "data/Connection.h"
#include "data/DataModules.h"
#include "platform/NameNormalisation.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

namespace {
class DemoInstallation : public ::testing::Test {
protected:
    static void SetUpTestSuite() { installation = new TestInstallation(TestInstallation::Demo); }
    static void TearDownTestSuite() { delete installation; installation = nullptr; }
    static TestInstallation *installation;
};
TestInstallation *DemoInstallation::installation = nullptr;

TEST_F(DemoInstallation, FolderHoldsSettingsServerAndBothDatabases)
{
    const QString folder = installation->folder();
    for (const char *file : {"TELVORIM.INI", "TUTORIAL.BD", "dados/telvorim.bd", "servidor/firebird.conf",
                             "servidor/databases.conf", "servidor/security3.fdb"})
        EXPECT_TRUE(QFile::exists(folder + QLatin1String(file))) << file;

    Settings settings;
    settings.programFolder = folder;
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
        QSqlQuery query(db->database());
        query.prepare(QStringLiteral("select COMPONENTE, octet_length(COMPONENTE), CONTROLADA, octet_length(CONTROLADA)"
                                     " from COMPONEN where CODIGO = ?"));
        query.addBindValue(QString::fromUtf8(c.code));
        ASSERT_TRUE(query.exec() && query.next()) << c.code;
        const QString name = query.value(0).toString();
        EXPECT_EQ(name, NormalizeName(QString::fromUtf8(c.name)));
        EXPECT_EQ(query.value(1).toInt(), name.size()) << c.code;
        EXPECT_EQ(query.value(2).toString(), QStringLiteral("Não"));
        EXPECT_EQ(query.value(3).toInt(), 3);  // "ã" is one byte
        excipients += QLatin1String(c.group) == QLatin1String("EXC");
    }
    EXPECT_GE(excipients, 40);
    EXPECT_EQ(scalar(*db, QStringLiteral("select count(*) from COMPONEN where GRUPO = 'EXC'")).toInt(), excipients);

    // Technical sheets keep "€", "é" and "ü" as single bytes.
    EXPECT_GE(scalar(*db, QStringLiteral("select count(*) from COMPONEN where FICHATECNICA is not null"
                                         " and octet_length(FICHATECNICA) = char_length(FICHATECNICA)"
                                         " and position(_win1252 x'80' in FICHATECNICA) > 0")).toInt(), 1);
    EXPECT_GT(scalar(*db, QStringLiteral("select count(*) from SINONIMO")).toInt(), 40);
    EXPECT_GT(scalar(*db, QStringLiteral("select count(*) from COMPRAS C join NFISCAL N on N.DATA = C.DATA"
                                         " and N.NOTAFISCAL = C.NOTAFISCAL and N.FORNECEDOR = C.FORNECEDOR")).toInt(), 20);
    EXPECT_GT(scalar(*db, QStringLiteral("select count(*) from ENSAIOS where CODIGOCOMP = '000005'")).toInt(), 0);
}

TEST_F(DemoInstallation, UsersAreFoundByTheirScrambledNames)
{
    auto db = installation->connect();
    int count = 0;
    const DemoUser *users = demoUsers(&count);
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(users[i].name);
        QSqlQuery query(db->database());
        query.prepare(QStringLiteral("select SENHA, ACESSO from USUARIOS where USUARIO = ?"));
        query.addBindValue(ScrambleText(name.toLower().toUpper()));
        ASSERT_TRUE(query.exec() && query.next()) << users[i].name;
        EXPECT_EQ(query.value(0).toString(), ScrambleText(QString::fromUtf8(users[i].password).toUpper()));
        const QString access = query.value(1).toString();
        const int initial = name.at(0).unicode();
        EXPECT_EQ((access.at(1).unicode() - 3) % 256 == initial, users[i].registerRight) << users[i].name;
        EXPECT_EQ((access.at(23).unicode() - 25) % 256 == initial, users[i].financialRight) << users[i].name;
        EXPECT_EQ(scalar(*db, QStringLiteral("select count(*) from ESTACOES where upper(USUARIO) = '%1'").arg(name)).toInt(), 1);
    }
}

TEST_F(DemoInstallation, ToolGoesThroughTheRunningServer)
{
    const QString folder = installation->folder();
    auto db = openMainDatabase(folder);
    addUser(*db, QStringLiteral("dora"), QStringLiteral("abc"), true, false);
    EXPECT_EQ(scalar(*db, QStringLiteral("select count(*) from USUARIOS where USUARIO = '%1'")
                              .arg(ScrambleText(QStringLiteral("DORA")))).toInt(), 1);
    EXPECT_THROW(addUser(*db, QStringLiteral("nome-longo-demais"), QStringLiteral("abc"), true, false), SetupError);
    EXPECT_THROW(addUser(*db, QStringLiteral("eva"), QStringLiteral("1234567"), true, false), SetupError);
    EXPECT_THROW(loadDemoData(folder), SetupError);

    // A second start reuses the running server.
    const FirebirdServer server(folder);
    const qint64 pid = server.runningPid();
    EXPECT_NE(pid, 0);
    EXPECT_FALSE(server.start());
    EXPECT_EQ(server.runningPid(), pid);
}

TEST(SetupTool, RefusesWhatItCannotDo)
{
    QTemporaryDir dir;
    const QString taken = dir.path() + QStringLiteral("/taken");
    QDir().mkpath(taken);
    QFile(taken + QStringLiteral("/something")).open(QIODevice::WriteOnly);
    EXPECT_THROW(createInstallation(taken), SetupError);

    TestInstallation running;
    // A second installation on the same port cannot start while the first runs.
    const QString second = dir.path() + QStringLiteral("/second");
    createInstallation(second, running.port());
    try {
        FirebirdServer(second).start();
        FAIL() << "started a second server on a taken port";
    } catch (const SetupError &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("already in use"))) << error.what();
    }
    EXPECT_EQ(FirebirdServer(second).runningPid(), 0);
    EXPECT_THROW(FirebirdServer(dir.path() + QStringLiteral("/none")).start(), SetupError);
    EXPECT_THROW(openMainDatabase(dir.path() + QStringLiteral("/none")), SetupError);

    EXPECT_TRUE(FirebirdServer(running.folder()).stop());
    EXPECT_FALSE(FirebirdServer(running.folder()).stop());
}
} // namespace

namespace {
// A backup taken while the server runs brings the database back as it was,
// into the running installation; a program reopened afterwards finds it.
TEST(Backups, RestoreBringsBackWhatTheBackupHeld)
{
    TestInstallation installation;
    const QString folder = installation.folder();
    const QString file = folder + QStringLiteral("copia.fbk");
    {
        auto db = installation.connect();
        db->executeDirect(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000001', 'Amido', 'EXC')"));
    }
    backupInstallation(folder, file);
    ASSERT_TRUE(QFile::exists(file));

    auto open = installation.connect();   // a program left open during the restore
    open->executeDirect(QStringLiteral("update COMPONEN set COMPONENTE = 'Talco'"));
    open->executeDirect(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000002', 'Lactose', 'EXC')"));
    restoreInstallation(folder, file);

    auto reopened = installation.connect();
    EXPECT_EQ(scalar(*reopened, QStringLiteral("select list(COMPONENTE) from COMPONEN")).toString(), QStringLiteral("Amido"));
    EXPECT_TRUE(QFile::exists(FirebirdServer(folder).mainDatabaseFile() + QStringLiteral(".anterior")));
    // A backup that is no backup changes nothing.
    QFile junk(folder + QStringLiteral("lixo.fbk"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a backup");
    junk.close();
    EXPECT_THROW(restoreInstallation(folder, junk.fileName()), SetupError);
    EXPECT_EQ(scalar(*installation.connect(), QStringLiteral("select count(*) from COMPONEN")).toInt(), 1);
}
} // namespace
