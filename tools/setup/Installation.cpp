/*
 * Builds and fills installation folders of the register. createInstallation first checks that the
 * folder holds no earlier installation. It then prepares a private FirebirdServer root, writes the
 * settings file naming the server's local address and port, creates the main and manual databases
 * with isql and their schema, and finally hands the files to the service user. prepareWorkstation
 * writes only the settings, an optional copy of the server's password and, when absent, a manual
 * filled with the suite's pages. The open functions return connections that the add functions use
 * to insert users, stations and units, turning database errors into SetupError.
 */
#include "Installation.h"

#include "Administration.h"

#include "DemoLoader.h"
#include "FirebirdServer.h"
#include "Package.h"
#include "SetupError.h"

#include "data/SqlText.h"

#include "access/ScrambleText.h"
#include "data/ClientLocation.h"
#include "platform/Settings.h"
#include "data/Connection.h"
#include "data/DataModules.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "platform/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <grp.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Makes the folder absolute and ends it with '/', so every caller appends names directly: a
// relative 'inst' run from /home/x gives '/home/x/inst/', and 'dados' then names
// '/home/x/inst/dados'.
QString folderPath(const QString &folder)
{
    return QDir(folder).absolutePath() + QLatin1Char('/');
}

// One settings line: the 48-character label, a blank, the value.
QByteArray settingsLine(const char *label, const QString &value)
{
    // The whole line, label and value alike, goes through the Windows-1252 encoder and ends in CR
    // LF.
    return encodeWin1252(QLatin1String(label) + QLatin1Char(' ') + value) + "\r\n";
}

// Where a file of the installation really goes: an installed program's
// folder holds links into /etc/telvorim and /var/lib/telvorim.
QString linkTarget(const QString &path)
{
    const QFileInfo info(path);
    // Only a link is followed: a plain file or a path that does not exist yet comes back
    // unchanged, so a fresh folder is written in place.
    return info.isSymLink() ? info.symLinkTarget() : path;
}

// The operators' group, when this machine has one and the tool may give files to it.
std::optional<gid_t> operatorsGroup()
{
    // Giving a file to a group the process may not belong to needs root, so without an effective
    // uid of 0 no group is used and files keep their default owner and mode; a machine without the
    // group gives the same result.
    if (::geteuid() != 0)
        return std::nullopt;
    const group *g = ::getgrnam(OperatorsGroupName);
    return g ? std::optional<gid_t>(g->gr_gid) : std::nullopt;
}

// A file every operator writes (the manual): the operators' group may
// write it, and nobody else.
void shareWithOperators(const QString &file)
{
    if (const auto gid = operatorsGroup()) {
        const QByteArray name = QFile::encodeName(file);
        // The owner becomes root and the group the operators'; mode 0660 leaves everyone else
        // without access. Either call failing stops the set-up instead of leaving a manual the
        // operators cannot write.
        if (::chown(name.constData(), 0, *gid) != 0 || ::chmod(name.constData(), 0660) != 0)
            throw SetupError(
                QStringLiteral("Não foi possível dar %1 ao grupo %2.").arg(file, QLatin1String(OperatorsGroupName)));
    }
}

// The server's password on a workstation: readable by its owner and, where
// the machine has it, by the operators' group alone.
void writeStationPassword(const QString &folder, const QString &password)
{
    const QString path = linkTarget(folder + QLatin1String(StationPasswordFileName));
    // NewOnly below fails on an existing file, so an earlier password is removed first; the new
    // file is then created empty and narrowed to owner read/write before the password is written
    // into it.
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(password.toLatin1() + '\n') < 0)
        throw SetupError(QStringLiteral("Não foi possível gravar %1: %2").arg(path, file.errorString()));
    file.close();
    if (const auto gid = operatorsGroup()) {
        const QByteArray name = QFile::encodeName(path);
        // When running as root and the group exists, the file moves to root and the operators'
        // group with mode 0640: the group reads it, and only root writes it.
        if (::chown(name.constData(), 0, *gid) != 0 || ::chmod(name.constData(), 0640) != 0)
            throw SetupError(
                QStringLiteral("Não foi possível dar %1 ao grupo %2.").arg(path, QLatin1String(OperatorsGroupName)));
    }
}

void writeSettings(const QString &folder, const QString &serverAddress)
{
    QByteArray content;
    content += settingsLine(ServerAddressLabel, serverAddress);
    content += settingsLine(ScreenColourLabel, QString::number(ButtonFaceColour));
    QFile file(linkTarget(folder + QLatin1String(SettingsFileName)));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw SetupError(QStringLiteral("Não foi possível gravar %1: %2").arg(file.fileName(), file.errorString()));
}

void createDatabase(const QString &file, const QStringList &schema)
{
    // isql creates the database embedded with the suite's fixed sysdba password, an 8192-byte page
    // and WIN1252 as the default character set; sqlQuoted puts the path into the statement. A
    // failure comes from runIsql as a SetupError with isql's output.
    runIsql(QStringLiteral("CREATE DATABASE %1 USER 'SYSDBA' PASSWORD 'qelvandor' PAGE_SIZE 8192"
                           " DEFAULT CHARACTER SET WIN1252;\nCOMMIT;\n")
                .arg(sqlQuoted(file)));
    Connection db(QStringLiteral("Setup"), file);
    try {
        // Schema statements run in the list's order; the first DbError stops the loop and is
        // reported with the file name and the server's text.
        for (const QString &statement : schema)
            db.executeDirect(statement);
    } catch (const DbError &error) {
        throw SetupError(QStringLiteral("Não foi possível criar as tabelas de %1: %2").arg(file, error.serverText()));
    }
}

std::unique_ptr<Connection> openConnection(const QString &name, const QString &database,
                                           const QString &password = QLatin1String(FixedSysdbaPassword))
{
    // The caller owns the returned connection; the password defaults to the suite's fixed one, the
    // one kept by embedded files and by installations that only loopback reaches.
    auto db = std::make_unique<Connection>(name, database);
    db->setParam(QStringLiteral("Password"), password);
    try {
        db->open();
    } catch (const DbError &error) {
        throw SetupError(QStringLiteral("Não foi possível abrir %1: %2").arg(database, error.serverText()));
    }
    return db;
}

void execute(Connection &db, const QString &sql, const SqlValues &values)
{
    try {
        // Only the server's text is kept, so these messages carry no file or statement name.
        db.executeDirect(sql, values);
    } catch (const DbError &error) {
        throw SetupError(error.serverText());
    }
}
} // namespace

void createInstallation(const QString &folder, int port, const QString &listenAddress)
{
    const QString path = folderPath(folder);
    // Another installation is never overwritten; other files may lie there
    // (an installed workstation keeps its manual in manual/ beside them).
    for (const QString &part : {QString::fromLatin1(SettingsFileName), QStringLiteral("dados"),
                                QStringLiteral("servidor"), QString::fromLatin1(ManualDatabaseFileName)})
        if (QFileInfo::exists(path + part))
            throw SetupError(QStringLiteral("A pasta %1 já tem uma instalação (%2);"
                                            " escolha uma pasta nova para a instalação.")
                                 .arg(path, part));
    // mkpath also makes the folder itself; dados cannot already exist here, since the loop above
    // refuses it.
    if (!QDir().mkpath(path + QStringLiteral("dados")))
        throw SetupError(QStringLiteral("Não foi possível criar a pasta %1").arg(path));
    // 0 asks for a loopback port that is free now; it is chosen before the server's root is
    // written with it.
    if (port == 0)
        port = freeLoopbackPort();

    const FirebirdServer server(path);
    server.prepare(port, listenAddress);
    writeSettings(path, QStringLiteral("%1/%2").arg(server.localAddress()).arg(port));
    createDatabase(server.mainDatabaseFile(), mainSchema());
    createDatabase(path + QLatin1String(ManualDatabaseFileName), manualSchema());
    handToServiceUser(path);
}

void prepareWorkstation(const QString &folder, const QString &serverAddress, const QString &passwordFile)
{
    const QString path = folderPath(folder);
    // Only emptiness is checked; the trimmed address is written as given, so its form is up to the
    // caller.
    if (serverAddress.trimmed().isEmpty())
        throw SetupError(QStringLiteral("Uma estação precisa do endereço do servidor, como 192.168.0.10/3051."));
    QString password;
    if (!passwordFile.isEmpty()) {
        QFile file(passwordFile);
        if (!file.open(QIODevice::ReadOnly))
            throw SetupError(QStringLiteral("Não foi possível ler a senha do servidor em %1: %2")
                                 .arg(passwordFile, file.errorString()));
        // Only the file's first line counts, read as Latin-1 and trimmed; an empty file or one
        // starting with a blank line is refused before anything is written.
        password = QString::fromLatin1(file.readLine()).trimmed();
        if (password.isEmpty())
            throw SetupError(QStringLiteral("%1 não tem a senha do servidor.").arg(passwordFile));
    }
    // mkpath also succeeds for an existing folder, which a workstation often is, since it may
    // already hold the programs.
    if (!QDir().mkpath(path))
        throw SetupError(QStringLiteral("Não foi possível criar a pasta %1").arg(path));
    writeSettings(path, serverAddress.trimmed());
    if (!password.isEmpty())
        writeStationPassword(path, password);
    // An existing manual, with any pages the operators added, is kept untouched; the settings and
    // password above are rewritten either way.
    const QString manual = linkTarget(path + QLatin1String(ManualDatabaseFileName));
    if (QFileInfo::exists(manual))
        return;
    // The new manual goes to the operators' group before its pages are loaded through an embedded
    // fixed-password connection; a DbError while loading becomes a SetupError.
    createDatabase(manual, manualSchema());
    shareWithOperators(manual);
    try {
        loadManualPages(*openConnection(QStringLiteral("IBConnection"), manual));
    } catch (const DbError &error) {
        throw SetupError(QStringLiteral("Não foi possível gravar as páginas do manual: %1").arg(error.serverText()));
    }
}

std::unique_ptr<Connection> openMainDatabase(const QString &folder)
{
    const FirebirdServer server(folderPath(folder));
    if (!QFileInfo::exists(server.mainDatabaseFile()))
        throw SetupError(QStringLiteral("%1 não é uma pasta de instalação (falta dados/telvorim.bd);"
                                        " crie uma com: telvorim-setup create %1")
                             .arg(folderPath(folder)));
    const QString database = server.runningPid()
                               ? QStringLiteral("%1/%2:telvorim").arg(server.localAddress()).arg(server.port())
                               : server.mainDatabaseFile();
    return openConnection(QStringLiteral("TelvDados"), database, server.sysdbaPassword());
}

std::unique_ptr<Connection> openManualDatabase(const QString &folder)
{
    const QString file = folderPath(folder) + QLatin1String(ManualDatabaseFileName);
    if (!QFileInfo::exists(file))
        throw SetupError(QStringLiteral("Falta %1; crie a instalação com: telvorim-setup create").arg(file));
    // Opened embedded with the suite's fixed password.
    return openConnection(QStringLiteral("IBConnection"), file);
}

QString accessString(QChar initial, bool registerRight, bool financialRight)
{
    // win1252Code gives a negative code for a character outside Windows-1252, which is refused
    // with a message naming it.
    const int code = win1252Code(initial);
    if (code < 0)
        throw SetupError(nonWin1252Message(initial));
    // Positions count from 1; a right at position p is the initial's code plus p + 1.
    auto grant = [code](int position) {
        // For initial 'A' (65), the register right at position 2 is 65 + 3 = 68, 'D', and the
        // financial right at 24 is 65 + 25 = 90, 'Z'. Sums past 255 wrap modulo 256. The five
        // refused bytes have no character in Windows-1252, so they could not be stored as text.
        const int granted = (code + position + 1) % 256;
        if (granted == 0x81 || granted == 0x8D || granted == 0x8F || granted == 0x90 || granted == 0x9D)
            throw SetupError(QStringLiteral("Não é possível dar direitos a nomes que começam com \"%1\":"
                                            " o caractere de acesso ficaria fora do Windows-1252.")
                                 .arg(QChar(code)));
        return decodeWin1252(QByteArray(1, char(granted)));
    };
    QString access;
    // The string always has 24 characters, one per position.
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
    // upperAscii upper-cases a to z only; the checks below and the access string's initial all use
    // this upper-cased name.
    const QString upperName = upperAscii(name);
    if (upperName.isEmpty())
        throw SetupError(QStringLiteral("Um usuário precisa de um nome."));
    if (upperName.size() > 15)
        throw SetupError(QStringLiteral("O nome de usuário %1 tem mais de 15 caracteres e nunca entraria.").arg(name));
    if (password.size() > 6)
        throw SetupError(QStringLiteral("A senha de %1 tem mais de 6 caracteres e nunca conferiria.").arg(name));
    // The duplicate check uses the upper-cased name, the form in which names are stored.
    if (userExists(db, upperName))
        throw SetupError(QStringLiteral("O usuário %1 já existe; mude-o com change-user.").arg(upperName));
    try {
        // Name and upper-cased password are scrambled before storing; the new user starts with
        // LOGADO 'N' and CONSIST_INICIAL 'S'.
        execute(db,
                QStringLiteral("insert into USUARIOS (USUARIO, SENHA, ACESSO, LOGADO, CONSIST_INICIAL)"
                               " values (?, ?, ?, 'N', 'S')"),
                {ScrambleText(upperName), ScrambleText(upperAscii(password)),
                 accessString(upperName.at(0), registerRight, financialRight)});
    } catch (const TextEncodingError &error) {
        // An encoding failure raised while building the values becomes a SetupError with its
        // message.
        throw SetupError(QString::fromUtf8(error.what()));
    }
}

void addStation(Connection &db, const QString &code, const QString &user, const QString &databaseName)
{
    // A code of blanks only is refused, yet the length is counted on the code as given, blanks
    // included.
    if (code.trimmed().isEmpty() || code.size() > 3)
        throw SetupError(QStringLiteral("O código de uma estação tem de 1 a 3 caracteres (a estação \"%1\" não foi"
                                        " incluída).")
                             .arg(code));
    if (!userExists(db, user))
        throw SetupError(QStringLiteral("O usuário %1 não existe; inclua-o antes com add-user.").arg(upperAscii(user)));
    // Existence is tested on the code exactly as given; a non-null USUARIO means a row already has
    // that code.
    if (!db.selectValue(QStringLiteral("select USUARIO from ESTACOES where ESTACAO = ?"), {code}).isNull())
        throw SetupError(QStringLiteral("A estação %1 já existe; mude-a com change-station.").arg(code));
    // The login ends the program for a station without a database name.
    const QString name = databaseName.isEmpty() ? QLatin1String(DefaultStationDatabase) : databaseName;
    // The station is stored with TIPO 'ESTACAO' and EMUSO 'N'.
    execute(db,
            QStringLiteral("insert into ESTACOES (ESTACAO, DATBASNAM, TIPO, EMUSO, USUARIO)"
                           " values (?, ?, 'ESTACAO', 'N', ?)"),
            {code, name, user});
}

void addUnit(Connection &db, const QString &unit)
{
    if (unit.isEmpty() || unit.size() > 4)
        throw SetupError(QStringLiteral("Uma unidade tem de 1 a 4 caracteres (\"%1\" não foi incluída).").arg(unit));
    // A duplicate is found by counting rows with the same unit, compared exactly as given.
    if (db.selectValue(QStringLiteral("select count(*) from UNIDADES where UNIDADE = ?"), {unit}).toInt() > 0)
        throw SetupError(QStringLiteral("A unidade %1 já existe.").arg(unit));
    execute(db, QStringLiteral("insert into UNIDADES (UNIDADE) values (?)"), {unit});
}
