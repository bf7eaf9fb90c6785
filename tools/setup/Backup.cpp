#include "Backup.h"

#include "FirebirdServer.h"
#include "SetupError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {
const QString user = QStringLiteral("SYSDBA");
const QString password = QStringLiteral("qelvandor");

void runGbak(const QStringList &arguments)
{
    QProcess gbak;
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    gbak.start(QStringLiteral("gbak"),
               QStringList{QStringLiteral("-user"), user, QStringLiteral("-password"), password} + arguments);
    if (!gbak.waitForStarted())
        throw SetupError(QStringLiteral("gbak cannot be started; install the package firebird3.0-utils."));
    gbak.waitForFinished(-1);
    if (gbak.exitStatus() != QProcess::NormalExit || gbak.exitCode() != 0)
        throw SetupError(QStringLiteral("gbak failed:\n%1").arg(QString::fromLocal8Bit(gbak.readAll()).trimmed()));
}

// The running server of an installation, or why there is none.
FirebirdServer runningServer(const QString &folder)
{
    const FirebirdServer server(folder);
    if (!QFileInfo::exists(server.mainDatabaseFile()))
        throw SetupError(QStringLiteral("%1 is not an installation folder (no dados/telvorim.bd).").arg(folder));
    if (!server.runningPid())
        throw SetupError(
            QStringLiteral("The server of %1 is stopped; start it with: telvorim-setup start %1").arg(folder));
    return server;
}

QString onServer(const FirebirdServer &server, const QString &database)
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(server.port()).arg(database);
}
} // namespace

void backupInstallation(const QString &folder, const QString &file)
{
    const FirebirdServer server = runningServer(folder);
    const QString target = QFileInfo(file).absoluteFilePath();
    QFile::remove(target);
    runGbak({QStringLiteral("-b"), onServer(server, QStringLiteral("telvorim")), target});
}

void restoreInstallation(const QString &folder, const QString &file)
{
    const FirebirdServer server = runningServer(folder);
    const QString source = QFileInfo(file).absoluteFilePath();
    if (!QFileInfo::exists(source))
        throw SetupError(QStringLiteral("No backup file %1.").arg(source));
    const QString current = server.mainDatabaseFile();
    const QString restored = current + QStringLiteral(".restaurado");
    const QString previous = current + QStringLiteral(".anterior");
    QFile::remove(restored);
    runGbak({QStringLiteral("-c"), source, onServer(server, restored)});

    server.stop();
    QFile::remove(previous);
    const bool moved = QFile::rename(current, previous) && QFile::rename(restored, current);
    server.start();
    if (!moved)
        throw SetupError(QStringLiteral("The restored database could not take the place of %1; it is in %2.")
                             .arg(current, restored));
}
