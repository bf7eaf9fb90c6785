/*
 * Sets up, starts, finds and stops a private Firebird 3 server for one installation folder, with
 * the socket and /proc helpers this needs. prepare must run first: it writes firebird.conf and
 * databases.conf under servidor/ and copies the engine's intl module, messages and plugin list
 * there. It then builds security3.fdb with isql-fb and gives SYSDBA the fixed password, or for a
 * non-loopback listen address a random one kept in sysdba.senha. start and stop read port and
 * address back from firebird.conf. start launches the server detached with FIREBIRD and
 * FIREBIRD_LOCK pointing at that root and records its pid, and runningPid finds the server again
 * from the pid file or by scanning /proc.
 */
#include "FirebirdServer.h"

#include "SetupError.h"

#include "data/SqlText.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString serverBinary = QStringLiteral("/usr/sbin/firebird");
const QString securityScript = QStringLiteral("/usr/share/firebird/3.0/security.sql");

// Debian's Firebird 3 files (intl module, messages, plugin list).
QString firebirdLibFolder()
{
    // Each folder directly under /usr/lib is tried for firebird/3.0 holding the intl module,
    // whatever the folder between is called; the first hit wins.
    const QFileInfoList candidates = QDir(QStringLiteral("/usr/lib")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &dir : candidates) {
        const QString folder = dir.absoluteFilePath() + QStringLiteral("/firebird/3.0");
        if (QFileInfo::exists(folder + QStringLiteral("/intl/libfbintl.so")))
            return folder;
    }
    throw SetupError(
        QStringLiteral("O Firebird 3 não está instalado (falta firebird/3.0/intl/libfbintl.so em /usr/lib);"
                       " instale os pacotes firebird3.0-server e firebird3.0-utils."));
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A short write fails just like a failed open; the error text comes from the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        throw SetupError(QStringLiteral("Não foi possível gravar %1: %2").arg(path, file.errorString()));
}

// A copy, not a link: the engine refuses an intl module reached through a link.
void copyFile(const QString &from, const QString &to)
{
    // The target is removed first because QFile::copy does not overwrite; canonicalFilePath
    // resolves links on the source and is empty when the source does not exist.
    QFile::remove(to);
    const QString source = QFileInfo(from).canonicalFilePath();
    if (source.isEmpty() || !QFile::copy(source, to))
        throw SetupError(QStringLiteral("Não foi possível copiar %1 para %2").arg(from, to));
}

void makeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        throw SetupError(QStringLiteral("Não foi possível criar a pasta %1").arg(path));
}

sockaddr_in loopback(int port)
{
    // Zeroing the whole struct leaves sin_zero clear; port and address go in network byte order.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool portFree(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address = loopback(port);
    const bool free = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return free;
}

bool processAlive(qint64 pid)
{
    // Signal 0 only checks that the process exists and may be signalled.
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    // The state letter follows the last ')' and a space, since the bracketed command name may
    // itself hold ')'; a zombie ("Z") counts as gone, and a line without ')' counts as alive.
    return close < 0 || line.mid(close + 2, 1) != "Z";
}

// True when a socket of this machine listens on port at 127.0.0.1 or at
// every address (read from the kernel's table; no connection is made).
bool portListening(int port)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    // Example: port 3050 is "BEA", padded to "0BEA", so the wanted local addresses are
    // "0100007F:0BEA" and "00000000:0BEA"; field 1 is the local address and field 3 the state,
    // where "0A" marks a listening socket.
    const QByteArray hexPort = QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    const QByteArray loopback = "0100007F:" + hexPort;
    const QByteArray any = "00000000:" + hexPort;
    table.readLine(); // the heading
    while (!table.atEnd()) {
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        if (fields.size() > 3 && (fields.at(1) == loopback || fields.at(1) == any) && fields.at(3) == "0A")
            return true;
    }
    return false;
}

// Addresses with a socket listening on port, from the kernel's tables.
QStringList listeningAddresses(int port)
{
    QStringList found;
    // Only the port suffix is matched, so listeners on any address are collected, IPv4 from tcp
    // and IPv6 from tcp6.
    const QByteArray hexPort = ":" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const char *name : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile table{QString::fromLatin1(name)};
        if (!table.open(QIODevice::ReadOnly))
            continue;
        table.readLine(); // the heading
        while (!table.atEnd()) {
            const QList<QByteArray> fields = table.readLine().simplified().split(' ');
            if (fields.size() <= 3 || fields.at(3) != "0A" || !fields.at(1).endsWith(hexPort))
                continue;
            const QByteArray hex = fields.at(1).left(fields.at(1).indexOf(':'));
            // The kernel prints each 32-bit word of the address in the machine's order.
            unsigned char bytes[16] = {};
            // Eight hex digits are an IPv4 address and thirty-two an IPv6 one; any other length is
            // skipped.
            const int words = int(hex.size() / 8);
            if (words != 1 && words != 4)
                continue;
            // The lowest byte of each parsed word is stored first: "0100007F" parses to 0x0100007F
            // and yields bytes 7F 00 00 01, that is 127.0.0.1.
            for (int word = 0; word < words; ++word) {
                const quint32 raw = hex.mid(word * 8, 8).toUInt(nullptr, 16);
                for (int b = 0; b < 4; ++b)
                    bytes[word * 4 + b] = quint8(raw >> (8 * b));
            }
            char text[INET6_ADDRSTRLEN] = {};
            // IPv6 addresses are bracketed so that "address:port" in listenDescription stays
            // unambiguous.
            if (words == 1 && ::inet_ntop(AF_INET, bytes, text, sizeof text))
                found.append(QLatin1String(text));
            else if (words == 4 && ::inet_ntop(AF_INET6, bytes, text, sizeof text))
                found.append(QStringLiteral("[%1]").arg(QLatin1String(text)));
        }
    }
    // One address can show up for several sockets or in both tables, hence the deduplication.
    found.removeDuplicates();
    return found;
}

QString newPassword()
{
    static const char letters[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString password;
    // Each of the 24 characters is drawn by the system random generator from the table's 57
    // characters; subtracting one from sizeof leaves out the terminating NUL.
    for (int i = 0; i < 24; ++i)
        password += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    return password;
}

QString configValue(const QString &file, const QString &key)
{
    QFile conf(file);
    if (!conf.open(QIODevice::ReadOnly))
        return {};
    QString value;
    while (!conf.atEnd()) {
        const QString line = QString::fromUtf8(conf.readLine()).trimmed();
        // Lines are split at the first '='; the last line with a matching key wins, and a missing
        // file or key gives an empty text, which port() turns into 0.
        if (line.section(QLatin1Char('='), 0, 0).trimmed() == key)
            value = line.section(QLatin1Char('='), 1).trimmed();
    }
    return value;
}

QString tail(const QString &path, int lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Empty lines are dropped before counting; a file with fewer lines returns them all, and an
    // unreadable one returns an empty text.
    const QStringList all = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return all.mid(qMax(0, all.size() - lines)).join(QLatin1Char('\n'));
}

} // namespace

int freeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        throw SetupError(
            QStringLiteral("Não foi possível abrir um soquete: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    if (port == 0)
        throw SetupError(QStringLiteral("Não há porta livre em 127.0.0.1"));
    return port;
}

bool isLoopbackAddress(const QString &address)
{
    // "localhost" in any case, every 127.x.x.x address and ::1 count as loopback; other texts,
    // host names included, do not.
    if (address.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QByteArray text = address.toLatin1();
    in_addr v4{};
    if (::inet_pton(AF_INET, text.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return ::inet_pton(AF_INET6, text.constData(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

bool portAcceptsConnections(int port, const QString &host)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address = loopback(port);
    if (host != QLatin1String("127.0.0.1"))
        ::inet_pton(AF_INET, host.toLatin1().constData(), &address.sin_addr);
    const bool accepted = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return accepted;
}

void usePrivateLockFolder()
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QString folder = QDir::tempPath() + QStringLiteral("/telvorim-firebird-%1").arg(::getuid());
    const QByteArray path = QFile::encodeName(folder);
    ::mkdir(path.constData(), 0700);
    struct stat info {};
    // lstat does not follow links, so a link in the folder's place fails S_ISDIR; the folder must
    // also belong to the current user.
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        throw SetupError(
            QStringLiteral("%1 must be a folder of yours: it holds the lock files of embedded Firebird.").arg(folder));
    // Set in this process's environment, so embedded Firebird opened later in this process keeps
    // its locks there.
    qputenv("FIREBIRD_LOCK", path);
}

void runIsql(const QString &script, const QStringList &environment)
{
    QTemporaryFile input;
    if (!input.open() || input.write(script.toUtf8()) < 0 || !input.flush())
        throw SetupError(QStringLiteral("Não foi possível gravar um roteiro temporário do isql"));
    QProcess isql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Each entry is "NAME=value" split at the first '=', so values may hold '='; entries override
    // the inherited environment.
    for (const QString &entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    isql.setProcessEnvironment(env);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // -q runs quietly, -b stops at the first error and -i reads the temporary script, which stays
    // on disk until input goes out of scope.
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-i"), input.fileName()});
    if (!isql.waitForStarted())
        throw SetupError(QStringLiteral("Não foi possível iniciar o isql-fb; instale o pacote firebird3.0-utils."));
    isql.waitForFinished(120000);
    const QString output = QString::fromLocal8Bit(isql.readAll()).trimmed();
    // Besides an abnormal end or a nonzero exit code, any "Statement failed" in the merged output
    // also counts as failure.
    if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0
        || output.contains(QLatin1String("Statement failed")))
        throw SetupError(QStringLiteral("O isql-fb falhou:\n%1").arg(output));
}

FirebirdServer::FirebirdServer(const QString &installFolder)
    : m_folder(QDir(installFolder).absolutePath() + QLatin1Char('/'))
{
}

QString FirebirdServer::root() const
{
    return m_folder + QStringLiteral("servidor/");
}

QString FirebirdServer::mainDatabaseFile() const
{
    return m_folder + QStringLiteral("dados/telvorim.bd");
}

void FirebirdServer::prepare(int port, const QString &listenAddress) const
{
    // A running server would hold the files rewritten below, so preparation refuses.
    if (runningPid())
        throw SetupError(QStringLiteral("O servidor de %1 está em execução; pare-o antes.").arg(m_folder));
    const QString lib = firebirdLibFolder();
    const QString r = root();
    makeFolder(r + QStringLiteral("lock"));
    makeFolder(r + QStringLiteral("intl"));
    // QString::arg fills the lowest-numbered marker first: m_folder fills both %1, port fills %2,
    // and the two-argument arg puts r in %3 and listenAddress in %4.
    writeFile(r + QStringLiteral("firebird.conf"), QStringLiteral("# Private server of the installation %1\n"
                                                                  "RemoteServicePort = %2\n"
                                                                  "RemoteBindAddress = %4\n"
                                                                  "SecurityDatabase = %3security3.fdb\n"
                                                                  "AuthServer = Srp\n"
                                                                  "WireCrypt = Required\n"
                                                                  "DatabaseAccess = Restrict %1dados\n"
                                                                  "UdfAccess = None\n"
                                                                  "ExternalFileAccess = None\n")
                                                       .arg(m_folder)
                                                       .arg(port)
                                                       .arg(r, listenAddress)
                                                       .toUtf8());
    // The alias telvorim names the main database file of this installation.
    writeFile(r + QStringLiteral("databases.conf"), QStringLiteral("telvorim = %1\n").arg(mainDatabaseFile()).toUtf8());
    // With FIREBIRD set to this root, the engine looks for these files under it.
    copyFile(lib + QStringLiteral("/intl/libfbintl.so"), r + QStringLiteral("intl/libfbintl.so"));
    copyFile(lib + QStringLiteral("/intl/fbintl.conf"), r + QStringLiteral("intl/fbintl.conf"));
    copyFile(lib + QStringLiteral("/firebird.msg"), r + QStringLiteral("firebird.msg"));
    copyFile(lib + QStringLiteral("/plugins.conf"), r + QStringLiteral("plugins.conf"));

    // The security database is built with the engine of this root, so that
    // sysdba is created in it and nowhere else.
    const QString security = r + QStringLiteral("security3.fdb");
    // The old security database is removed so that CREATE DATABASE builds a new one holding only
    // the user created below.
    QFile::remove(security);
    if (!QFileInfo::exists(securityScript))
        throw SetupError(QStringLiteral("Falta %1; instale o pacote firebird3.0-server.").arg(securityScript));
    // Both isql runs use this root and its lock folder, so they work with this installation's
    // engine files, not a system server's.
    const QStringList env = {QStringLiteral("FIREBIRD=") + r,
                             QStringLiteral("FIREBIRD_LOCK=") + r + QStringLiteral("lock")};
    runIsql(
        QStringLiteral("CREATE DATABASE %1;\nINPUT %2;\nCOMMIT;\n").arg(sqlQuoted(security), sqlQuoted(securityScript)),
        env);
    // A loopback server keeps the fixed password and no password file; any other listen address
    // gets a new random password, stored owner-readable and owner-writable only, which
    // sysdbaPassword reads back.
    QString password = QLatin1String(FixedSysdbaPassword);
    QFile::remove(passwordFile());
    if (!isLoopbackAddress(listenAddress)) {
        password = newPassword();
        QFile file(passwordFile());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            || file.write(password.toLatin1() + '\n') < 0)
            throw SetupError(QStringLiteral("Não foi possível gravar %1: %2").arg(passwordFile(), file.errorString()));
    }
    // The second run connects to the new file as SYSDBA and creates that user with the chosen
    // password.
    runIsql(QStringLiteral("CONNECT %1 USER 'SYSDBA';\nCREATE USER SYSDBA PASSWORD %2;\nCOMMIT;\n")
                .arg(sqlQuoted(security), sqlQuoted(password)),
            env);
}

QString FirebirdServer::passwordFile() const
{
    return root() + QStringLiteral("sysdba.senha");
}

QString FirebirdServer::sysdbaPassword() const
{
    QFile file(passwordFile());
    // A missing file stands for the fixed password, as prepare writes it only for non-loopback
    // addresses; only the first line is read, trimmed of its newline.
    if (!file.exists())
        return QLatin1String(FixedSysdbaPassword);
    if (!file.open(QIODevice::ReadOnly))
        throw SetupError(QStringLiteral("Não foi possível ler a senha do servidor em %1: %2")
                             .arg(passwordFile(), file.errorString()));
    return QString::fromLatin1(file.readLine()).trimmed();
}

QString FirebirdServer::listenAddress() const
{
    const QString address = configValue(root() + QStringLiteral("firebird.conf"), QStringLiteral("RemoteBindAddress"));
    // A firebird.conf without RemoteBindAddress is taken as listening on every IPv4 address.
    return address.isEmpty() ? QStringLiteral("0.0.0.0") : address;
}

QString FirebirdServer::localAddress() const
{
    const QString address = listenAddress();
    if (address == QLatin1String("0.0.0.0") || address == QLatin1String("::") || isLoopbackAddress(address))
        return QStringLiteral("127.0.0.1");
    return address;
}

QString FirebirdServer::listenDescription() const
{
    const int p = port();
    QStringList where;
    for (const QString &address : listeningAddresses(p))
        where.append(QStringLiteral("%1:%2").arg(address).arg(p));
    return where.isEmpty() ? QStringLiteral("%1:%2").arg(listenAddress()).arg(p) : where.join(QStringLiteral(", "));
}

int FirebirdServer::port() const
{
    // An absent file or key yields 0, which start takes as "not an installation folder".
    return configValue(root() + QStringLiteral("firebird.conf"), QStringLiteral("RemoteServicePort")).toInt();
}

qint64 FirebirdServer::runningPid() const
{
    QFile pidFile(root() + QStringLiteral("firebird.pid"));
    if (pidFile.open(QIODevice::ReadOnly)) {
        // An empty or unreadable pid file gives 0, which processAlive rejects.
        const qint64 pid = pidFile.readAll().trimmed().toLongLong();
        // A recycled pid of another program is not our server.
        if (processAlive(pid)
            && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget().endsWith(QLatin1String("/firebird")))
            return pid;
    }
    // A server that a service manager started has no pid file here: it is
    // the firebird process whose root is this one (as far as this user may
    // look into other processes).
    const QByteArray wanted = "FIREBIRD=" + QFile::encodeName(root());
    // Processes whose exe link or environ this user cannot read are skipped.
    QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        const QString dir = processes.next();
        bool numeric = false;
        const qint64 pid = QFileInfo(dir).fileName().toLongLong(&numeric);
        if (!numeric || !QFileInfo(dir + QStringLiteral("/exe")).symLinkTarget().endsWith(QLatin1String("/firebird")))
            continue;
        QFile environment(dir + QStringLiteral("/environ"));
        if (!environment.open(QIODevice::ReadOnly))
            continue;
        // environ entries are NUL-separated; since root() ends in '/', an entry written without
        // the trailing slash matches too. The first matching process decides, giving its pid when
        // alive, else 0.
        for (const QByteArray &entry : environment.readAll().split('\0'))
            if (entry == wanted || entry + '/' == wanted)
                return processAlive(pid) ? pid : 0;
    }
    return 0;
}

bool FirebirdServer::start() const
{
    if (!QFileInfo::exists(serverBinary))
        throw SetupError(QStringLiteral("O servidor Firebird não está instalado (falta %1);"
                                        " instale o pacote firebird3.0-server.")
                             .arg(serverBinary));
    const int p = port();
    if (p == 0)
        throw SetupError(QStringLiteral("%1 não é uma pasta de instalação (falta servidor/firebird.conf);"
                                        " crie uma com: telvorim-setup create %1")
                             .arg(m_folder));
    // An already running server is left alone and false is returned.
    if (runningPid())
        return false;
    if (!portFree(p))
        throw SetupError(QStringLiteral("A porta %1 já está em uso por outro programa;"
                                        " o servidor de %2 não pode iniciar.")
                             .arg(p)
                             .arg(m_folder));

    const QString r = root();
    QProcess server;
    // FIREBIRD makes this root the server's root, so it reads the configuration and security
    // database written by prepare; FIREBIRD_LOCK keeps its lock files in the root's lock folder.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), r);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), r + QStringLiteral("lock"));
    server.setProcessEnvironment(env);
    server.setProgram(serverBinary);
    server.setWorkingDirectory(r);
    server.setStandardInputFile(QProcess::nullDevice());
    // Standard output truncates firebird.out at each start and standard error is appended to it,
    // so both streams share one file.
    server.setStandardOutputFile(r + QStringLiteral("firebird.out"));
    server.setStandardErrorFile(r + QStringLiteral("firebird.out"), QIODevice::Append);
    qint64 pid = 0;
    if (!server.startDetached(&pid))
        throw SetupError(QStringLiteral("Não foi possível iniciar %1: %2").arg(serverBinary, server.errorString()));
    // The pid file lets runningPid and stop find this detached server later.
    writeFile(r + QStringLiteral("firebird.pid"), QByteArray::number(pid) + '\n');

    QDeadlineTimer deadline(20000);
    // Polls every 50 ms for up to 20 s until the port takes a connection at localAddress(); a
    // server that dies first or misses the deadline is killed, its pid file removed, and the last
    // ten lines of firebird.out and firebird.log go into the error.
    while (!portAcceptsConnections(p, localAddress())) {
        if (!processAlive(pid) || deadline.hasExpired()) {
            if (processAlive(pid))
                ::kill(pid_t(pid), SIGKILL);
            QFile::remove(r + QStringLiteral("firebird.pid"));
            throw SetupError(QStringLiteral("O servidor Firebird de %1 não iniciou.\n%2\n%3")
                                 .arg(m_folder, tail(r + QStringLiteral("firebird.out"), 10),
                                      tail(r + QStringLiteral("firebird.log"), 10)));
        }
        QThread::msleep(50);
    }
    return true;
}

bool FirebirdServer::stop() const
{
    const qint64 pid = runningPid();
    // With no server found there is nothing to stop, and false is returned.
    if (!pid)
        return false;
    // Firebird 3 shuts down on SIGTERM: it closes its listening socket within
    // a few milliseconds and exits about 0.1 s later. But its client library
    // arms the signal with a start-up race: the thread that is to carry the
    // shutdown out may look for its semaphore before it is set, and end. Such
    // a server ignores SIGTERM for good (a few starts in a hundred) and goes on
    // listening. So a server that still listens a second after the signal is
    // killed; nothing committed is lost, as Firebird writes a transaction's
    // pages before it reports the commit. One that has begun its shutdown gets
    // the time a large cache needs.
    ::kill(pid_t(pid), SIGTERM);
    // Example: a server still listening at 1 s is killed at once, while one that has closed its
    // socket may take up to 15 s to exit.
    const QDeadlineTimer reaction(1000);
    const QDeadlineTimer shutdown(15000);
    const int p = port();
    while (processAlive(pid) && !shutdown.hasExpired()) {
        if (reaction.hasExpired() && portListening(p))
            break;
        QThread::msleep(10);
    }
    // A server still alive is killed and given up to 5 s to vanish; the pid file is removed in any
    // case, and true is returned whenever a server was found.
    if (processAlive(pid)) {
        ::kill(pid_t(pid), SIGKILL);
        const QDeadlineTimer gone(5000);
        while (processAlive(pid) && !gone.hasExpired())
            QThread::msleep(10);
    }
    QFile::remove(root() + QStringLiteral("firebird.pid"));
    return true;
}
