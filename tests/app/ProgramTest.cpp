// The program as a whole process: what it says and its exit status at start.
#include "app/Settings.h"
#include "FirebirdServer.h"
#include "support/TestInstallation.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
    bool stillRunning = false;
};

// Runs the program; when it is still running (its window open) after
// `patience` ms it is stopped and `stillRunning` tells so.
ProgramRun runProgram(const QString &home, int patience = 60000)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TELVORIM_HOME"), home);
    env.insert(QStringLiteral("TELVORIM_MESSAGES"), QStringLiteral("stderr"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TELVORIM_EXE), {});
    ProgramRun run;
    if (!program.waitForFinished(patience)) {
        run.stillRunning = true;
        program.kill();
        program.waitForFinished();
    } else {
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

    // Connected, the window opens and waits for the operator.
    const ProgramRun connected = runProgram(folder, 4000);
    EXPECT_TRUE(connected.stillRunning);
    EXPECT_FALSE(connected.err.contains(QStringLiteral("[error]"))) << connected.err.toStdString();

    // A bad colour is reported and start-up goes on to the window.
    writeSettings(folder, QByteArray(ServerAddressLabel) + " " + installation.serverAddress().toLatin1() + "\r\n"
                          + QByteArray(ScreenColourLabel) + " azul\r\n");
    const ProgramRun badColour = runProgram(folder, 4000);
    EXPECT_TRUE(badColour.stillRunning);
    EXPECT_TRUE(badColour.err.contains(QStringLiteral("'azul' is not a valid integer value"))) << badColour.err.toStdString();

    FirebirdServer(folder).stop();
    const ProgramRun unreachable = runProgram(folder);
    EXPECT_EQ(unreachable.exitCode, 0);
    EXPECT_TRUE(unreachable.err.contains(QStringLiteral("Não foi possível fazer a conexão com o servidor.")))
        << unreachable.err.toStdString();

    QFile::remove(folder + QLatin1String(SettingsFileName));
    const ProgramRun missing = runProgram(folder);
    EXPECT_EQ(missing.exitCode, 0);
    EXPECT_TRUE(missing.err.contains(QStringLiteral(
        "Arquivo TELVORIM.INI não encontrado. Execute o programa Varelio.exe para criá-lo.")))
        << missing.err.toStdString();
    EXPECT_FALSE(missing.err.contains(QStringLiteral("conexão")));
}
} // namespace
