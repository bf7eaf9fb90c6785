#include "platform/InstallFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

QString installationFolder()
{
    QString folder = qEnvironmentVariable("TELVORIM_HOME");
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString useManualLockFolder(const QString &installFolder)
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return qEnvironmentVariable("FIREBIRD_LOCK");
    // An installed register's TUTORIAL.BD is a link into /var/lib/telvorim/manual.
    const QFileInfo manual(installFolder + QStringLiteral("TUTORIAL.BD"));
    const QString home = manual.exists() ? manual.canonicalPath() : QDir(installFolder).absolutePath();
    const QString folder = home + QStringLiteral("/.firebird-lock");
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0770) == 0) {
        // Whatever the operator's umask: the group shares it (and keeps it
        // when the manual's folder hands its group down).
        struct stat parent {};
        const bool inherit = ::stat(QFile::encodeName(home).constData(), &parent) == 0 && (parent.st_mode & S_ISGID);
        ::chmod(path.constData(), inherit ? 02770 : 0770);
    }
    qputenv("FIREBIRD_LOCK", path);
    return folder;
}
