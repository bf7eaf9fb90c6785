// The program as a whole process: what it says and its exit status at start.
#include "platform/Settings.h"
#include "data/Connection.h"
#include "FirebirdServer.h"
#include "support/TestInstallation.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QVariant>
#include <gtest/gtest.h>

#include <csignal>

namespace {
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
    bool cameUp = false; // came up with its window and still ran when stopped
};

// Excipients the program's first read goes through: far more record reads
// than its attaching and the rest of its start-up make.
constexpr int excipientCount = 2000;

// True once the program with process id pid holds the attachments of its two
// modules to the main database (each module's connection may add one for
// its record sets' reads) and one of them has read the whole excipient set,
// which the window does when it is first activated: the program is up with
// its window open. Seen from the server's monitoring tables.
bool programIsUp(Connection &db, qint64 pid)
{
    const auto rows =
        db.selectRows(QStringLiteral("select count(*), max(r.mon$record_seq_reads + r.mon$record_idx_reads)"
                                     " from mon$attachments a join mon$record_stats r"
                                     " on r.mon$stat_id = a.mon$stat_id where a.mon$remote_pid = ?"),
                      {pid});
    if (rows.isEmpty())
        return false;
    return rows.first().at(0).toInt() >= 2 && rows.first().at(1).toLongLong() >= excipientCount;
}

// Runs the program. With `watch`, waits until the program is up (see
// programIsUp) and stops it; otherwise waits for it to end by itself. Either
// wait gives up after a minute.
ProgramRun runProgram(const QString &home, Connection *watch = nullptr)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TELVORIM_HOME"), home);
    env.insert(QStringLiteral("TELVORIM_MESSAGES"), QStringLiteral("stderr"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TELVORIM_EXE), {});
    ProgramRun run;
    const QDeadlineTimer patience(60000);
    program.waitForStarted();
    if (watch) {
        while (!run.cameUp && program.state() == QProcess::Running && !patience.hasExpired()) {
            run.cameUp = programIsUp(*watch, program.processId());
            if (!run.cameUp)
                program.waitForFinished(20);
        }
    }
    if (program.state() == QProcess::Running && (run.cameUp || !program.waitForFinished(patience.remainingTime()))) {
        program.kill();
        program.waitForFinished();
    } else {
        run.cameUp = false;
        run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

void writeSettings(const QString &folder, const QByteArray &content)
{
    QFile file(folder + QLatin1String(SettingsFileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

TEST(Program, StartsAndEndsWithStatusZeroInEveryCase)
{
    TestInstallation installation;
    const QString folder = installation.folder();
    auto db = installation.connect();
    // Two runs of a thousand codes each (Firebird recurses at most 1024 deep).
    db->executeDirect(QStringLiteral(
        "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO)"
        " with recursive n (i) as (select 0 from rdb$database union all select i + 1 from n where i < 999)"
        " select lpad(n.i + 1000 * k.k + 1, 6, '0'), 'Excipiente ' || (n.i + 1000 * k.k + 1), 'EXC'"
        " from n cross join (select 0 k from rdb$database union all select 1 from rdb$database) k"));
    ASSERT_EQ(scalar(*db, QStringLiteral("select count(*) from COMPONEN")).toInt(), excipientCount);

    // Connected, the window opens and waits for the operator.
    const ProgramRun connected = runProgram(folder, db.get());
    EXPECT_TRUE(connected.cameUp);
    EXPECT_FALSE(connected.err.contains(QStringLiteral("[error]"))) << connected.err.toStdString();

    // A bad colour is reported and start-up goes on to the window.
    writeSettings(folder, QByteArray(ServerAddressLabel) + " " + installation.serverAddress().toLatin1() + "\r\n"
                              + QByteArray(ScreenColourLabel) + " azul\r\n");
    const ProgramRun badColour = runProgram(folder, db.get());
    EXPECT_TRUE(badColour.cameUp);
    EXPECT_TRUE(badColour.err.contains(QStringLiteral("'azul' is not a valid integer value")))
        << badColour.err.toStdString();

    db.reset();
    FirebirdServer(folder).stop();
    const ProgramRun unreachable = runProgram(folder);
    EXPECT_EQ(unreachable.exitCode, 0);
    EXPECT_TRUE(unreachable.err.contains(QStringLiteral("Não foi possível fazer a conexão com o servidor.")))
        << unreachable.err.toStdString();

    QFile::remove(folder + QLatin1String(SettingsFileName));
    const ProgramRun missing = runProgram(folder);
    EXPECT_EQ(missing.exitCode, 0);
    EXPECT_TRUE(missing.err.contains(
        QStringLiteral("Arquivo TELVORIM.INI não encontrado. Execute o programa Varelio.exe para criá-lo.")))
        << missing.err.toStdString();
    EXPECT_FALSE(missing.err.contains(QStringLiteral("conexão")));
}
// Asked to end (SIGTERM, as at the end of a session) while a box of the
// start-up is shown, the program ends as the box's button would have it end:
// the client library's own handlers, put in place by the failed attach,
// once left it running behind the box.
TEST(Program, EndsOnSIGTERMWhileAStartUpBoxIsShown)
{
    TestInstallation installation;
    const QString folder = installation.folder();
    FirebirdServer(folder).stop();
    const struct {
        const char *what;
        bool settings;
        const char *box;
    } cases[] = {
        {"the server unreachable", true, "[box] Não foi possível fazer a conexão com o servidor."},
        {"no settings file", false, "[box] Arquivo TELVORIM.INI não encontrado."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.settings)
            QFile::remove(folder + QLatin1String(SettingsFileName));
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TELVORIM_HOME"), folder);
        env.insert(QStringLiteral("TELVORIM_MESSAGES"), QStringLiteral("boxes+stderr"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(TELVORIM_EXE), {});
        ASSERT_TRUE(program.waitForStarted());
        QString err;
        const QDeadlineTimer patience(60000);
        while (!err.contains(QString::fromUtf8(c.box)) && program.state() == QProcess::Running
               && !patience.hasExpired()) {
            program.waitForReadyRead(100);
            err += QString::fromUtf8(program.readAllStandardError());
        }
        ASSERT_TRUE(err.contains(QString::fromUtf8(c.box))) << err.toStdString();
        ::kill(pid_t(program.processId()), SIGTERM);
        const bool ended = program.waitForFinished(10000);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }
}
} // namespace
