// The set-up tool as an administrator runs it: its command line, the users
// and workstations it keeps, and the password of a server other machines reach.
#include "Administration.h"
#include "Backup.h"
#include "FirebirdServer.h"
#include "Installation.h"
#include "SetupError.h"
#include "support/TestInstallation.h"

#include "access/ScrambleText.h"
#include "data/ClientLocation.h"
#include "data/Connection.h"
#include "data/DbError.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
// Result of one run of the set-up tool: its exit status, or -1 when it did not end in time, and
// its standard output and error decoded as UTF-8.
struct ToolRun {
    int status;
    QString out;
    QString err;
};

// Runs the tool built at TELVORIM_SETUP_EXE and waits up to 60 seconds. On a timeout it returns
// status -1 with the error text "did not end", so a hung tool fails the caller's status check
// instead of blocking the suite. Both streams are read only after the process has finished.
ToolRun setup(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(TELVORIM_SETUP_EXE), arguments);
    if (!tool.waitForFinished(60000))
        return {-1, {}, QStringLiteral("did not end")};
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

// Help and version print to standard output with status 0. Each malformed invocation must exit
// with status 2, print nothing on standard output and point to --help on standard error.
TEST(SetupCommandLine, HelpVersionAndMistakes)
{
    const ToolRun help = setup({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("change-station"))) << help.out.toStdString();
    EXPECT_TRUE(help.err.isEmpty());
    const ToolRun version = setup({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("telvorim-setup "))) << version.out.toStdString();

    TestInstallation &installation = TestInstallation::shared();
    // The reset leaves USUARIOS empty, so any user that a refused command stored would show in the
    // count at the end.
    installation.reset();
    const QString folder = installation.folder();
    // Misspelt options, unknown commands and missing arguments are refused,
    // and nothing is stored.
    const QStringList mistakes[] = {
        {QStringLiteral("add-user"), folder, QStringLiteral("maria"), QStringLiteral("1234"),
         QStringLiteral("--financal")},
        {QStringLiteral("create"), folder + QStringLiteral("nova"), QStringLiteral("--prot"), QStringLiteral("3051")},
        {QStringLiteral("add-user"), folder, QStringLiteral("maria")},
        {QStringLiteral("ad-user"), folder, QStringLiteral("maria"), QStringLiteral("1234")},
        {QStringLiteral("change-user"), folder, QStringLiteral("maria"), QStringLiteral("--register"),
         QStringLiteral("--no-register")},
        {},
    };
    // The cases cover a misspelt flag, a misspelt option of create, add-user without its password,
    // an unknown command, contradictory register flags and no arguments at all.
    for (const QStringList &arguments : mistakes) {
        const ToolRun run = setup(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("--help"))) << run.err.toStdString();
    }
    // The create case named a folder ending in nova. Its absence shows the tool refused before
    // making anything.
    EXPECT_FALSE(QDir(folder + QStringLiteral("nova")).exists());
    EXPECT_EQ(scalar(*installation.connect(), QStringLiteral("select count(*) from USUARIOS")).toInt(), 0);
}

// status must report loopback with the port the shared installation uses, as the server actually
// listens.
TEST(SetupCommandLine, StatusSaysWhereTheServerReallyListens)
{
    TestInstallation &installation = TestInstallation::shared();
    const ToolRun status = setup({QStringLiteral("status"), installation.folder()});
    EXPECT_EQ(status.status, 0);
    EXPECT_TRUE(status.out.contains(QStringLiteral("127.0.0.1:%1").arg(installation.port())))
        << status.out.toStdString();
}

// Each refusal names the user as typed, upper-cased, never in its scrambled form.
TEST(SetupAdministration, UsersAndStationsAreCheckedListedChangedAndRemoved)
{
    TestInstallation &installation = TestInstallation::shared();
    installation.reset();
    const QString folder = installation.folder();
    // Inserts the installation folder as the second argument, after the command name, so each case
    // below lists only the command and its own arguments.
    const auto run = [&](QStringList arguments) {
        arguments.insert(1, folder);
        return setup(arguments);
    };
    // maria is created with both rights and then given station 01. The refusals, the listing and
    // the later removals all depend on this state.
    ASSERT_EQ(run({QStringLiteral("add-user"), QStringLiteral("maria"), QStringLiteral("1234"),
                   QStringLiteral("--register"), QStringLiteral("--financial")})
                  .status,
              0);
    ASSERT_EQ(run({QStringLiteral("add-station"), QStringLiteral("01"), QStringLiteral("Maria")}).status, 0);

    // Names are stored scrambled. The loop checks that the scrambled form of MARIA never appears
    // in an error message.
    const QString scrambled = ScrambleText(QStringLiteral("MARIA"));
    const struct {
        QStringList arguments;
        QString message;
    } refusals[] = {
        {{QStringLiteral("add-user"), QStringLiteral("Maria"), QStringLiteral("9")},
         QStringLiteral("O usuário MARIA já existe")},
        {{QStringLiteral("add-station"), QStringLiteral("01"), QStringLiteral("maria")},
         QStringLiteral("A estação 01 já existe")},
        {{QStringLiteral("add-station"), QStringLiteral("02"), QStringLiteral("jose")},
         QStringLiteral("O usuário JOSE não existe")},
        {{QStringLiteral("add-unit"), QStringLiteral("mg"), QStringLiteral("mg")},
         QStringLiteral("A unidade mg já existe")},
        {{QStringLiteral("change-user"), QStringLiteral("jose"), QStringLiteral("--financial")},
         QStringLiteral("O usuário JOSE não existe")},
        {{QStringLiteral("change-station"), QStringLiteral("01"), QStringLiteral("--user"), QStringLiteral("jose")},
         QStringLiteral("O usuário JOSE não existe")},
        {{QStringLiteral("remove-station"), QStringLiteral("09")}, QStringLiteral("A estação 09 não existe")},
        {{QStringLiteral("remove-user"), QStringLiteral("maria")}, QStringLiteral("ainda tem a(s) estação(ões) 01")},
    };
    // Every refusal exits with status 1, distinct from the status 2 of a malformed command line,
    // and carries the listed message. The last case shows that a user cannot be removed while a
    // station still refers to it.
    for (const auto &r : refusals) {
        const ToolRun refused = run(r.arguments);
        EXPECT_EQ(refused.status, 1) << r.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(refused.err.contains(r.message)) << refused.err.toStdString();
        EXPECT_FALSE(refused.err.contains(scrambled)) << refused.err.toStdString();
    }
    auto db = installation.connect();
    // The station got the main database's name, so its operator can log in.
    EXPECT_EQ(scalar(*db, QStringLiteral("select DATBASNAM from ESTACOES where ESTACAO = '01'")).toString(),
              QStringLiteral("telvorim"));
    // The refused add-unit shows that unit mg already existed after the reset. A count of one
    // means the refusal added no duplicate.
    EXPECT_EQ(scalar(*db, QStringLiteral("select count(*) from UNIDADES")).toInt(), 1);

    // list-users prints the upper-cased name, the rights as words joined by a comma, and the
    // user's stations, with runs of spaces between columns.
    const ToolRun users = run({QStringLiteral("list-users")});
    EXPECT_TRUE(users.out.contains(QRegularExpression(QStringLiteral("MARIA +cadastro, financeiro +01"))))
        << users.out.toStdString();

    // bruno starts with no rights. He then gets the register right and a new password, maria loses
    // only financial, and station 01 moves to bruno under the database name INTERFAC01.
    ASSERT_EQ(run({QStringLiteral("add-user"), QStringLiteral("bruno"), QStringLiteral("5678")}).status, 0);
    ASSERT_EQ(run({QStringLiteral("change-user"), QStringLiteral("bruno"), QStringLiteral("--register"),
                   QStringLiteral("--password"), QStringLiteral("42")})
                  .status,
              0);
    ASSERT_EQ(run({QStringLiteral("change-user"), QStringLiteral("maria"), QStringLiteral("--no-financial")}).status,
              0);
    ASSERT_EQ(run({QStringLiteral("change-station"), QStringLiteral("01"), QStringLiteral("--user"),
                   QStringLiteral("bruno"), QStringLiteral("--database"), QStringLiteral("INTERFAC01")})
                  .status,
              0);
    // Rows come back in name order, so BRUNO precedes MARIA. maria keeps the register right she
    // was created with.
    const QList<UserRow> listed = listUsers(*db);
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed.at(0).name, QStringLiteral("BRUNO"));
    EXPECT_TRUE(listed.at(0).registerRight);
    EXPECT_FALSE(listed.at(0).financialRight);
    EXPECT_EQ(listed.at(0).stations, QStringList{QStringLiteral("01")});
    EXPECT_EQ(listed.at(1).name, QStringLiteral("MARIA"));
    EXPECT_TRUE(listed.at(1).registerRight);
    EXPECT_FALSE(listed.at(1).financialRight);
    // Both the key and the stored password go through ScrambleText, so the lookup must scramble
    // the name and the comparison must scramble 42.
    EXPECT_EQ(scalar(*db, QStringLiteral("select SENHA from USUARIOS where USUARIO = '%1'")
                              .arg(ScrambleText(QStringLiteral("BRUNO"))))
                  .toString(),
              ScrambleText(QStringLiteral("42")));
    // The station shows its user as typed in change-station, lower-case, followed by the database
    // name that change-station set.
    const ToolRun stations = run({QStringLiteral("list-stations")});
    EXPECT_TRUE(stations.out.contains(QRegularExpression(QStringLiteral("01 +bruno +não +INTERFAC01"))))
        << stations.out.toStdString();

    // Now that station 01 belongs to bruno, maria can be removed. Removing the station then
    // empties ESTACOES and leaves bruno as the only user.
    EXPECT_EQ(run({QStringLiteral("remove-user"), QStringLiteral("maria")}).status, 0);
    EXPECT_EQ(run({QStringLiteral("remove-station"), QStringLiteral("01")}).status, 0);
    EXPECT_EQ(scalar(*db, QStringLiteral("select count(*) from ESTACOES")).toInt(), 0);
    EXPECT_EQ(listUsers(*db).size(), 1);
}

TEST(SetupAdministration, StoredNamesReadBackAsTyped)
{
    // Scrambling must round-trip for short, accented, symbol-led and longer names with spaces.
    for (const QString &name : {QStringLiteral("MARIA"), QStringLiteral("A"), QStringLiteral("JOSé"),
                                QStringLiteral("~LU"), QStringLiteral("ÇÃO 15 LETRAS!!")})
        EXPECT_EQ(unscrambleText(ScrambleText(name)), name) << name.toStdString();
    // The two malformed inputs unscramble to an empty string rather than to partial text.
    EXPECT_EQ(unscrambleText(QStringLiteral("ABC")), QString());
    EXPECT_EQ(unscrambleText(QStringLiteral("AZ")), QString());
}

// A server other machines reach never takes the suite's fixed password on
// any address it listens on; its own password reaches it, and the tool,
// a workstation and gbak use it.
TEST(ServerSecurity, AServerBeyondLoopbackRefusesTheFixedPassword)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/rede/");
    createInstallation(folder, 0, QStringLiteral("0.0.0.0"));
    const FirebirdServer server(folder);
    ASSERT_TRUE(server.start());
    // Stops the server when the test leaves, including when an ASSERT returns early, so a failed
    // check leaves no stray server running.
    struct Stop {
        const FirebirdServer &s;
        ~Stop() { s.stop(); }
    } stop{server};
    ASSERT_TRUE(QFile::exists(server.passwordFile()));
    // Only the owner may read or write the password file. Qt reports the current user's bits
    // alongside the owner's, so both pairs appear.
    EXPECT_EQ(QFile::permissions(server.passwordFile()),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    const QString password = server.sysdbaPassword();
    EXPECT_GE(password.size(), 20);

    // 0.0.0.0 takes every address of the machine; two of the loopback's stand for them here.
    for (const QString &address : {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")}) {
        // Without a Password parameter the connection uses the fixed password and must be refused.
        // The same address with the server's own password must open.
        Connection fixed(QStringLiteral("TelvDados"), QStringLiteral("%1/%2:telvorim").arg(address).arg(server.port()));
        EXPECT_THROW(fixed.open(), DbError) << address.toStdString();
        Connection own(QStringLiteral("TelvDados"), QStringLiteral("%1/%2:telvorim").arg(address).arg(server.port()));
        own.setParam(QStringLiteral("Password"), password);
        EXPECT_NO_THROW(own.open()) << address.toStdString();
    }
    EXPECT_TRUE(
        setup({QStringLiteral("status"), folder}).out.contains(QStringLiteral("0.0.0.0:%1").arg(server.port())));

    // The tool goes through the server with the new password.
    EXPECT_NO_THROW(addUser(*openMainDatabase(folder), QStringLiteral("ana"), QStringLiteral("1"), true, false));

    // A workstation keeps it in its sysdba.senha, and the program attaches with it.
    const QString station = dir.path() + QStringLiteral("/estacao/");
    // The third argument is the server's password file. The station's stored password must equal
    // the server's exactly.
    prepareWorkstation(station, QStringLiteral("127.0.0.1/%1").arg(server.port()), server.passwordFile());
    EXPECT_EQ(readStationPassword(station), password);
    // The connection starts with no database path, and connectMainDatabase must attach it from the
    // station folder and the server address.
    Connection program(QStringLiteral("TelvDados"), QString());
    EXPECT_NO_THROW(connectMainDatabase(program, station, QStringLiteral("127.0.0.1/%1").arg(server.port())));

    // A loopback installation keeps the suite's password, and no file for it.
    EXPECT_FALSE(QFile::exists(FirebirdServer(TestInstallation::shared().folder()).passwordFile()));
}

TEST(ServerSecurity, TheConfigurationRequiresEncryptionAndServesOnlyItsOwnFolder)
{
    // The shared loopback installation's configuration must require wire encryption and bind
    // remote connections to 127.0.0.1.
    QFile conf(FirebirdServer(TestInstallation::shared().folder()).root() + QStringLiteral("firebird.conf"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(conf.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("WireCrypt = Required"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("RemoteBindAddress = 127.0.0.1"))) << text.toStdString();
    // A path outside the installation's dados/ is refused by the server
    // (here the manual, a database beside it).
    Connection outside(QStringLiteral("TelvDados"), QStringLiteral("127.0.0.1/%1:%2TUTORIAL.BD")
                                                        .arg(TestInstallation::shared().port())
                                                        .arg(TestInstallation::shared().folder()));
    // TUTORIAL.BD lies in the installation folder but outside dados/, so opening it through the
    // server must throw DbError.
    EXPECT_THROW(outside.open(), DbError);
}
} // namespace

namespace {
// The package's nightly backup: the installation and the folder from the
// package's configuration, the folder and files for their owner alone, the
// newest seven kept.
TEST(PackageBackups, TheConfiguredInstallationIsBackedUpAndTheLastSevenKept)
{
    TestInstallation &installation = TestInstallation::shared();
    // The reset gives the backup a known database to copy.
    installation.reset();
    QTemporaryDir dir;
    const QString conf = dir.path() + QStringLiteral("/telvorim-setup.conf");
    const QString target = dir.path() + QStringLiteral("/copias");
    QFile file(conf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The configuration names the installation, the backup folder and a keep count of 7.
    // TELVORIM_SETUP_CONF points the tool at it until it is cleared at the end.
    file.write(QStringLiteral("# as the package ships it\ninstalacao = %1\ncopias = %2\nmanter = 7\n")
                   .arg(installation.folder(), target)
                   .toUtf8());
    file.close();
    qputenv("TELVORIM_SETUP_CONF", QFile::encodeName(conf));
    QDir().mkpath(target);
    // Eight older backups, days 1 to 8, plus the new one make nine. Keeping seven drops days 1 and
    // 2, so the oldest kept is day 3.
    for (int day = 1; day <= 8; ++day)
        QFile(target + QStringLiteral("/telvorim-2026-01-0%1-233000.fbk").arg(day)).open(QIODevice::WriteOnly);
    ::chmod(QFile::encodeName(target).constData(), 0755);

    // The fixed time sets the new file's name: 2026-01-09 at 23:30 gives
    // telvorim-2026-01-09-233000.fbk.
    const QDateTime now(QDate(2026, 1, 9), QTime(23, 30));
    const QString written = backupConfiguredInstallation(now);
    EXPECT_EQ(written, target + QStringLiteral("/telvorim-2026-01-09-233000.fbk"));
    EXPECT_GT(QFileInfo(written).size(), 0);
    // The backup must not be readable by group or others, even though the folder was left at 0755.
    EXPECT_FALSE(QFile::permissions(written) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QStringList kept = QDir(target).entryList({QStringLiteral("*.fbk")}, QDir::Files, QDir::Name);
    EXPECT_EQ(kept.size(), 7);
    EXPECT_EQ(kept.first(), QStringLiteral("telvorim-2026-01-03-233000.fbk"));

    // The package's installation is the service's: the tool does not start
    // or stop its server by hand (it would run as whoever typed it).
    const ToolRun start = setup({QStringLiteral("stop"), installation.folder()});
    // stop on the configured installation is refused with status 1 and a hint to use systemctl.
    // The pid check shows the server is still running.
    EXPECT_EQ(start.status, 1);
    EXPECT_TRUE(start.err.contains(QStringLiteral("systemctl stop telvorim-server.service")))
        << start.err.toStdString();
    EXPECT_NE(FirebirdServer(installation.folder()).runningPid(), 0);
    // Cleared so that later tests do not read this configuration.
    qunsetenv("TELVORIM_SETUP_CONF");
}
} // namespace
