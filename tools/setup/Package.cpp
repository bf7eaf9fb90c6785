/*
 * Reads the package's key=value configuration and, when the tool runs as root on the folder that
 * configuration names, gives a new installation's files to the service account. The configuration
 * path comes from TELVORIM_SETUP_CONF when it is set, otherwise from a fixed file under
 * /etc/telvorim, and every lookup reads the file again. handToServiceUser expects dados/, the
 * security database and the lock folder to exist already, so it must run after they are made.
 */
#include "Package.h"

#include "SetupError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

QString packageConfigurationFile()
{
    const QString given = qEnvironmentVariable("TELVORIM_SETUP_CONF");
    return given.isEmpty() ? QStringLiteral("/etc/telvorim/telvorim-setup.conf") : given;
}

// Lines starting with '#' or lacking '=' are skipped. The key is what precedes the first '=' and
// the value is all that follows it, both trimmed, so 'instalacao = /srv/a=b' yields '/srv/a=b'. A
// later line with the same key wins. A missing or unreadable file gives fallback.
QString packageSetting(const QString &key, const QString &fallback)
{
    QFile conf(packageConfigurationFile());
    if (!conf.open(QIODevice::ReadOnly))
        return fallback;
    QString value = fallback;
    while (!conf.atEnd()) {
        const QString line = QString::fromUtf8(conf.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('#')) || !line.contains(QLatin1Char('=')))
            continue;
        if (line.section(QLatin1Char('='), 0, 0).trimmed() == key)
            value = line.section(QLatin1Char('='), 1).trimmed();
    }
    return value;
}

bool isPackageInstallation(const QString &folder)
{
    // An unset setting means no folder is the package's; otherwise both paths are made absolute
    // and cleaned, so '/srv/telv/' and '/srv/telv' match.
    const QString installation = packageSetting(QStringLiteral("instalacao"));
    return !installation.isEmpty()
        && QDir::cleanPath(QDir(installation).absolutePath()) == QDir::cleanPath(QDir(folder).absolutePath());
}

namespace {
void own(const QString &path, uid_t uid, gid_t gid, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    // lchown changes a symbolic link itself rather than its target; either call failing stops the
    // hand-over with a SetupError.
    if (::lchown(name.constData(), uid, gid) != 0 || ::chmod(name.constData(), mode) != 0)
        throw SetupError(QStringLiteral("Não foi possível dar %1 ao usuário do serviço.").arg(path));
}
} // namespace

void handToServiceUser(const QString &folder)
{
    // Nothing happens unless the tool runs as root on the package's own installation folder.
    if (::geteuid() != 0 || !isPackageInstallation(folder))
        return;
    const QString user = packageSetting(QStringLiteral("usuario"), QStringLiteral("telvorim"));
    const passwd *account = ::getpwnam(user.toLocal8Bit().constData());
    if (!account)
        throw SetupError(
            QStringLiteral("O usuário do serviço, %1, não existe; reinstale o pacote telvorim-server.").arg(user));
    const QString path = QDir(folder).absolutePath() + QLatin1Char('/');
    own(path + QStringLiteral("dados"), account->pw_uid, account->pw_gid, 0750);
    // Only files directly inside dados/, hidden ones included, are handed over; subfolders are not
    // visited.
    QDirIterator files(path + QStringLiteral("dados"), QDir::Files | QDir::Hidden);
    while (files.hasNext())
        own(files.next(), account->pw_uid, account->pw_gid, 0600);
    own(path + QStringLiteral("servidor/security3.fdb"), account->pw_uid, account->pw_gid, 0600);
    // The lock files that making the security database left are root's: the
    // server makes its own.
    QDirIterator locks(path + QStringLiteral("servidor/lock"), QDir::Files | QDir::Hidden);
    while (locks.hasNext())
        QFile::remove(locks.next());
    own(path + QStringLiteral("servidor/lock"), account->pw_uid, account->pw_gid, 0700);
    // With a log folder configured, servidor/firebird.log becomes a link to firebird.log in that
    // folder, replacing any file already there.
    const QString logs = packageSetting(QStringLiteral("registro"));
    if (!logs.isEmpty()) {
        QFile::remove(path + QStringLiteral("servidor/firebird.log"));
        if (!QFile::link(logs + QStringLiteral("/firebird.log"), path + QStringLiteral("servidor/firebird.log")))
            throw SetupError(QStringLiteral("Não foi possível ligar o registro do servidor a %1.").arg(logs));
    }
}
