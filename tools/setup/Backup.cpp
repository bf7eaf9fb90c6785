/*
 * Runs gbak against an installation's running Firebird server to back up or restore the main
 * database. runningServer checks that the folder holds the main database file and that a server
 * process is running. runGbak passes the SYSDBA password and turns a failed start, a crash or a
 * non-zero exit into a SetupError carrying gbak's output. A backup is written under a restrictive
 * umask. A restore first writes a side file, then stops the server (through systemctl when the
 * package's unit serves the folder), swaps the files and starts it again.
 * backupConfiguredInstallation reads package settings and removes the oldest backups beyond the
 * number kept.
 */
#include "Backup.h"

#include "FirebirdServer.h"
#include "Package.h"
#include "SetupError.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>

namespace {
void runGbak(const FirebirdServer &server, const QStringList &arguments)
{
    QProcess gbak;
    // Merged channels put gbak's error text into the same stream that readAll returns below.
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    gbak.start(QStringLiteral("gbak"), QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                                   QStringLiteral("-password"), server.sysdbaPassword()}
                                           + arguments);
    if (!gbak.waitForStarted())
        throw SetupError(QStringLiteral("Não foi possível iniciar o gbak; instale o pacote firebird3.0-utils."));
    // -1 waits with no time limit, so a long run is never cut short.
    gbak.waitForFinished(-1);
    if (gbak.exitStatus() != QProcess::NormalExit || gbak.exitCode() != 0)
        throw SetupError(QStringLiteral("O gbak falhou:\n%1").arg(QString::fromLocal8Bit(gbak.readAll()).trimmed()));
}

// The running server of an installation, or why there is none.
FirebirdServer runningServer(const QString &folder)
{
    const FirebirdServer server(folder);
    if (!QFileInfo::exists(server.mainDatabaseFile()))
        throw SetupError(QStringLiteral("%1 não é uma pasta de instalação (falta dados/telvorim.bd).").arg(folder));
    if (!server.runningPid())
        throw SetupError(
            QStringLiteral("O servidor de %1 está parado; inicie-o com: telvorim-setup start %1").arg(folder));
    return server;
}

QString onServer(const FirebirdServer &server, const QString &database)
{
    // Firebird's host/port:path form; for example, address A, port P and database telvorim give
    // "A/P:telvorim".
    return QStringLiteral("%1/%2:%3").arg(server.localAddress()).arg(server.port()).arg(database);
}

// True when the service manager serves this installation (the package's
// unit): then the server is stopped and started through it, as its user.
bool servedByUnit(const QString &folder)
{
    return isPackageInstallation(folder) && QFileInfo::exists(QStringLiteral("/run/systemd/system"));
}

void systemctl(const QString &action)
{
    const QString unit = packageSetting(QStringLiteral("servico"), QStringLiteral("telvorim-server.service"));
    if (QProcess::execute(QStringLiteral("systemctl"), {action, unit}) != 0)
        throw SetupError(QStringLiteral("systemctl %1 %2 falhou.").arg(action, unit));
}
} // namespace

void backupInstallation(const QString &folder, const QString &file)
{
    const FirebirdServer server = runningServer(folder);
    const QString target = QFileInfo(file).absoluteFilePath();
    // Removed first so that gbak creates the file fresh under the umask set below.
    QFile::remove(target);
    // The backup holds every user's password and every price: its owner alone reads it.
    const mode_t previous = ::umask(077);
    // With mask 077 the new file gets no group or other permissions. The previous mask is put back
    // on both paths, including when runGbak throws.
    try {
        runGbak(server, {QStringLiteral("-b"), onServer(server, QStringLiteral("telvorim")), target});
    } catch (...) {
        ::umask(previous);
        throw;
    }
    ::umask(previous);
}

QString backupConfiguredInstallation(const QDateTime &now)
{
    const QString folder = packageSetting(QStringLiteral("instalacao"));
    if (folder.isEmpty())
        throw SetupError(QStringLiteral("Nenhuma instalação em %1; diga qual: telvorim-setup backup PASTA ARQUIVO")
                             .arg(packageConfigurationFile()));
    const QString target = packageSetting(QStringLiteral("copias"), QStringLiteral("/var/backups/telvorim"));
    // A missing, zero or non-numeric setting still keeps one backup.
    const int keep = qMax(1, packageSetting(QStringLiteral("manter"), QStringLiteral("7")).toInt());
    const QByteArray path = QFile::encodeName(target);
    ::mkdir(path.constData(), 0700);
    // The mkdir result above is ignored, because an existing folder is also fine; this test
    // decides.
    if (!QFileInfo(target).isDir())
        throw SetupError(QStringLiteral("Não foi possível criar a pasta %1.").arg(target));
    // The timestamp pattern makes the names sort by time when compared as text.
    const QString file =
        QStringLiteral("%1/telvorim-%2.fbk").arg(target, now.toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
    backupInstallation(folder, file);
    // The newest ones stay; the names sort by their time.
    const QStringList all =
        QDir(target).entryList({QStringLiteral("telvorim-*.fbk")}, QDir::Files, QDir::Name | QDir::Reversed);
    // The names are sorted newest first, and the file just written is among them. With keep 7 and
    // nine files, the two oldest are removed.
    for (const QString &old : all.mid(keep))
        QFile::remove(target + QLatin1Char('/') + old);
    return file;
}

void restoreInstallation(const QString &folder, const QString &file)
{
    const FirebirdServer server = runningServer(folder);
    const QString source = QFileInfo(file).absoluteFilePath();
    if (!QFileInfo::exists(source))
        throw SetupError(QStringLiteral("Não há o arquivo de cópia %1.").arg(source));
    const QString current = server.mainDatabaseFile();
    const QString restored = current + QStringLiteral(".restaurado");
    const QString previous = current + QStringLiteral(".anterior");
    // A leftover from an earlier attempt is cleared first.
    QFile::remove(restored);
    // The server writes the restored file, so that it belongs to the server's user.
    runGbak(server, {QStringLiteral("-c"), source, onServer(server, restored)});

    // This point is reached only after gbak succeeded, so a failed restore never stops the server.
    const bool unit = servedByUnit(folder);
    if (unit)
        systemctl(QStringLiteral("stop"));
    else
        server.stop();
    QFile::remove(previous);
    // The second rename runs only if the first worked. If the second fails, the old file is
    // already at .anterior and the restored one keeps its side name, which the message reports.
    const bool moved = QFile::rename(current, previous) && QFile::rename(restored, current);
    // The server is started again whether or not the swap worked, before any failure is reported.
    if (unit)
        systemctl(QStringLiteral("start"));
    else
        server.start();
    if (!moved)
        throw SetupError(
            QStringLiteral("O banco restaurado não pôde tomar o lugar de %1; ele está em %2.").arg(current, restored));
}
