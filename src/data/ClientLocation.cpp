/*
 * Finds and attaches the main database. The first line of the location file names the client
 * library's folder, and the server address plus a fixed alias names the database. An optional
 * password file supplies the password. connectMainDatabase runs these steps in order and turns any
 * DbError raised from reading the password or opening into a ConnectionFailure carrying the
 * operator's message.
 */
#include "data/ClientLocation.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "platform/Win1252.h"

#include <QFile>

QString readLocationLine(const QString &installFolder)
{
    QFile file(installFolder + QLatin1String(LocationFileName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray line = file.readLine();
    // Both "\n" and "\r\n" endings are removed: the "\n" first, then a "\r" before it.
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    // The line is cut to the limit in bytes, after the ending is removed and before decoding.
    return decodeWin1252(line.left(LocationLineLimit));
}

QString clientLibraryPath(const QString &locationLine)
{
    if (locationLine.isEmpty())
        return {};
    QString path = locationLine;
    // A line already at the limit gets no separator and is joined to the library name as it
    // stands.
    if (!path.endsWith(QLatin1Char('/')) && path.size() < LocationLineLimit)
        path += QLatin1Char('/');
    return path + QLatin1String(ClientLibraryFileName);
}

QString mainDatabaseName(const QString &serverAddress)
{
    // Plain concatenation: server "dbhost" gives "dbhost:telvorim".
    return serverAddress + QLatin1String(MainDatabaseAlias);
}

QString connectionFailureMessage(const QString &serverAddress, const DbError &error)
{
    return QStringLiteral("Não foi possível fazer a conexão com o servidor.\r\n")
         + QStringLiteral("Certique que o \"Ip: ") + serverAddress
         + QStringLiteral("\" informado  no arquivo de configuração TELVORIM.INI está correto.")
         + QStringLiteral("\r\r\n") + QStringLiteral("Classe: ") + error.kindName() + QStringLiteral("\r")
         + QStringLiteral("Erro: ") + error.serverText();
}

QString readStationPassword(const QString &installFolder)
{
    QFile file(installFolder + QLatin1String(StationPasswordFileName));
    // A missing file is not an error; only a file that is present but unreadable throws.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(DbErrorKind::Connection,
                      QStringLiteral("Não foi possível ler a senha do servidor em %1 (%2). Peça ao administrador"
                                     " que inclua o seu usuário no grupo telvorim-operadores e entre de novo"
                                     " no sistema.")
                          .arg(file.fileName(), file.errorString()));
    // Only the first line is used, read as Latin-1 with surrounding whitespace trimmed.
    return QString::fromLatin1(file.readLine()).trimmed();
}

void connectMainDatabase(Connection &connection, const QString &installFolder, const QString &serverAddress)
{
    const QString line = readLocationLine(installFolder);
    // An empty or unreadable location line leaves the connection's client library as it was.
    if (!line.isEmpty())
        connection.setClientLibrary(clientLibraryPath(line));
    // Closed before the Database parameter is set, so the open below attaches with the new value.
    connection.close();
    connection.setParam(QStringLiteral("Database"), mainDatabaseName(serverAddress));
    try {
        // Inside the try, so an unreadable password file also reaches the operator as a
        // ConnectionFailure.
        if (const QString password = readStationPassword(installFolder); !password.isEmpty())
            connection.setParam(QStringLiteral("Password"), password);
        connection.open();
    } catch (const DbError &error) {
        throw ConnectionFailure(connectionFailureMessage(serverAddress, error));
    }
}
