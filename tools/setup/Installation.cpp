#include "Installation.h"

#include "DemoLoader.h"
#include "FirebirdServer.h"
#include "SetupError.h"

#include "data/SqlText.h"

#include "access/ScrambleText.h"
#include "platform/Settings.h"
#include "data/Connection.h"
#include "data/DataModules.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "platform/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QString folderPath(const QString &folder)
{
    return QDir(folder).absolutePath() + QLatin1Char('/');
}

// One settings line: the 48-character label, a blank, the value.
QByteArray settingsLine(const char *label, const QString &value)
{
    return encodeWin1252(QLatin1String(label) + QLatin1Char(' ') + value) + "\r\n";
}

void writeSettings(const QString &folder, const QString &serverAddress)
{
    QByteArray content;
    content += settingsLine(ServerAddressLabel, serverAddress);
    content += settingsLine(ScreenColourLabel, QString::number(ButtonFaceColour));
    QFile file(folder + QLatin1String(SettingsFileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw SetupError(QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString()));
}

void createDatabase(const QString &file, const QStringList &schema)
{
    runIsql(QStringLiteral("CREATE DATABASE %1 USER 'SYSDBA' PASSWORD 'qelvandor' PAGE_SIZE 8192"
                           " DEFAULT CHARACTER SET WIN1252;\nCOMMIT;\n")
                .arg(sqlQuoted(file)));
    Connection db(QStringLiteral("Setup"), file);
    try {
        for (const QString &statement : schema)
            db.executeDirect(statement);
    } catch (const DbError &error) {
        throw SetupError(QStringLiteral("Cannot create the tables of %1: %2").arg(file, error.serverText()));
    }
}

std::unique_ptr<Connection> openConnection(const QString &name, const QString &database)
{
    auto db = std::make_unique<Connection>(name, database);
    try {
        db->open();
    } catch (const DbError &error) {
        throw SetupError(QStringLiteral("Cannot open %1: %2").arg(database, error.serverText()));
    }
    return db;
}

void execute(Connection &db, const QString &sql, const QVariantList &values)
{
    try {
        db.executeDirect(sql, values);
    } catch (const DbError &error) {
        throw SetupError(error.serverText());
    }
}
} // namespace

void createInstallation(const QString &folder, int port, const QString &listenAddress)
{
    const QString path = folderPath(folder);
    const QDir dir(path);
    if (dir.exists() && !dir.isEmpty())
        throw SetupError(QStringLiteral("The folder %1 already exists and is not empty;"
                                        " choose a new folder for the installation.")
                             .arg(path));
    if (!QDir().mkpath(path + QStringLiteral("dados")))
        throw SetupError(QStringLiteral("Cannot create the folder %1").arg(path));
    if (port == 0)
        port = freeLoopbackPort();

    const FirebirdServer server(path);
    server.prepare(port, listenAddress);
    writeSettings(path, QStringLiteral("127.0.0.1/%1").arg(port));
    createDatabase(server.mainDatabaseFile(), mainSchema());
    createDatabase(path + QLatin1String(ManualDatabaseFileName), manualSchema());
}

void prepareWorkstation(const QString &folder, const QString &serverAddress)
{
    const QString path = folderPath(folder);
    if (serverAddress.trimmed().isEmpty())
        throw SetupError(QStringLiteral("A workstation needs the server's address, such as 192.168.0.10/3051."));
    if (!QDir().mkpath(path))
        throw SetupError(QStringLiteral("Cannot create the folder %1").arg(path));
    writeSettings(path, serverAddress.trimmed());
    const QString manual = path + QLatin1String(ManualDatabaseFileName);
    if (QFileInfo::exists(manual))
        return;
    createDatabase(manual, manualSchema());
    try {
        loadManualPages(*openConnection(QStringLiteral("IBConnection"), manual));
    } catch (const DbError &error) {
        throw SetupError(QStringLiteral("Cannot write the manual's pages: %1").arg(error.serverText()));
    }
}

std::unique_ptr<Connection> openMainDatabase(const QString &folder)
{
    const FirebirdServer server(folderPath(folder));
    if (!QFileInfo::exists(server.mainDatabaseFile()))
        throw SetupError(QStringLiteral("%1 is not an installation folder (no dados/telvorim.bd);"
                                        " make one with: telvorim-setup create %1")
                             .arg(folderPath(folder)));
    const QString database =
        server.runningPid() ? QStringLiteral("127.0.0.1/%1:telvorim").arg(server.port()) : server.mainDatabaseFile();
    return openConnection(QStringLiteral("TelvDados"), database);
}

std::unique_ptr<Connection> openManualDatabase(const QString &folder)
{
    const QString file = folderPath(folder) + QLatin1String(ManualDatabaseFileName);
    if (!QFileInfo::exists(file))
        throw SetupError(QStringLiteral("%1 is missing; make the installation with: telvorim-setup create").arg(file));
    return openConnection(QStringLiteral("IBConnection"), file);
}

QString accessString(QChar initial, bool registerRight, bool financialRight)
{
    const int code = win1252Code(initial);
    if (code < 0)
        throw SetupError(nonWin1252Message(initial));
    // Positions count from 1; a right at position p is the initial's code plus p + 1.
    auto grant = [code](int position) {
        const int granted = (code + position + 1) % 256;
        if (granted == 0x81 || granted == 0x8D || granted == 0x8F || granted == 0x90 || granted == 0x9D)
            throw SetupError(QStringLiteral("Rights cannot be granted to names starting with \"%1\":"
                                            " the access character would fall outside Windows-1252.")
                                 .arg(QChar(code)));
        return decodeWin1252(QByteArray(1, char(granted)));
    };
    QString access;
    for (int position = 1; position <= 24; ++position) {
        const bool granted = (position == 2 && registerRight) || (position == 24 && financialRight);
        // Other positions hold a digit that grants nothing to this initial.
        const QChar filler = (code + position + 1) % 256 == '0' ? QLatin1Char('1') : QLatin1Char('0');
        access += granted ? grant(position) : QString(filler);
    }
    return access;
}

void addUser(Connection &db, const QString &name, const QString &password, bool registerRight, bool financialRight)
{
    const QString upperName = upperAscii(name);
    if (upperName.isEmpty())
        throw SetupError(QStringLiteral("A user needs a name."));
    if (upperName.size() > 15)
        throw SetupError(
            QStringLiteral("The user name %1 has more than 15 characters and could never log in.").arg(name));
    if (password.size() > 6)
        throw SetupError(
            QStringLiteral("The password of %1 has more than 6 characters and could never match.").arg(name));
    try {
        execute(db,
                QStringLiteral("insert into USUARIOS (USUARIO, SENHA, ACESSO, LOGADO, CONSIST_INICIAL)"
                               " values (?, ?, ?, 'N', 'S')"),
                {ScrambleText(upperName), ScrambleText(upperAscii(password)),
                 accessString(upperName.at(0), registerRight, financialRight)});
    } catch (const TextEncodingError &error) {
        throw SetupError(QString::fromUtf8(error.what()));
    }
}

void addStation(Connection &db, const QString &code, const QString &user, const QString &databaseName)
{
    execute(db,
            QStringLiteral("insert into ESTACOES (ESTACAO, DATBASNAM, TIPO, EMUSO, USUARIO)"
                           " values (?, ?, 'ESTACAO', 'N', ?)"),
            {code, databaseName, user});
}

void addUnit(Connection &db, const QString &unit)
{
    execute(db, QStringLiteral("insert into UNIDADES (UNIDADE) values (?)"), {unit});
}
