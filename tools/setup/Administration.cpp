/*
 * Reads and changes an installation's users and stations for the set-up tool. Every query goes
 * through value or execute, which turn a DbError into a SetupError carrying the server's text, and
 * rows reads a small table in a single query. User names and passwords are stored upper-cased and
 * scrambled by storedName, and unscrambleText turns a stored name back into text for listing. Each
 * change first checks with requireUser or requireStation that its target exists, so an unknown
 * name fails with a message that shows it in plain upper case.
 */
#include "Administration.h"

#include "Installation.h"
#include "SetupError.h"

#include "access/AccessRights.h"
#include "access/ScrambleText.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "platform/Win1252.h"

namespace {
// Only DbError is converted; any other exception passes through unchanged.
QVariant value(Connection &db, const QString &sql, const SqlValues &values = {})
{
    try {
        return db.selectValue(sql, values);
    } catch (const DbError &error) {
        throw SetupError(error.serverText());
    }
}

void execute(Connection &db, const QString &sql, const SqlValues &values)
{
    try {
        db.executeDirect(sql, values);
    } catch (const DbError &error) {
        throw SetupError(error.serverText());
    }
}

// Rows of a small administrative table in one value: fields split by a
// unit separator, rows by a record separator (neither is ever typed in them).
QList<QStringList> rows(Connection &db, const QString &fields, const QString &tail)
{
    // list() joins the rows into one string with character 30 between them, and the caller's field
    // expression joins fields with character 31. The cast caps the whole result at 8000
    // characters. Example: station rows E1 with user X and E2 with none give "E1<31>X<30>E2<31>",
    // which splits into {"E1","X"} and {"E2",""}.
    const QString text =
        value(db, QStringLiteral("select cast(list(R, ascii_char(30)) as varchar(8000)) from (select %1 as R %2)")
                      .arg(fields, tail))
            .toString();
    QList<QStringList> result;
    // An empty table gives no text, and so no rows. A single row whose value is empty also ends
    // here and gives no rows.
    if (text.isEmpty())
        return result;
    for (const QString &row : text.split(QChar(30)))
        result.append(row.split(QChar(31)));
    return result;
}

// Upper-casing comes before scrambling, so lookups ignore the case of ASCII letters. A character
// that the scrambler cannot encode becomes a SetupError with the encoder's text.
QString storedName(const QString &name)
{
    try {
        return ScrambleText(upperAscii(name));
    } catch (const TextEncodingError &error) {
        throw SetupError(QString::fromUtf8(error.what()));
    }
}

// The access string as stored: any byte can stand for a right.
QString accessOf(Connection &db, const QString &scrambled)
{
    // The cast to a binary blob hands the bytes over unconverted; decodeWin1252 then makes one
    // character from each byte.
    return decodeWin1252(
        value(db, QStringLiteral("select cast(ACESSO as blob sub_type binary) from USUARIOS where USUARIO = ?"),
              {scrambled})
            .toByteArray());
}

void requireUser(Connection &db, const QString &name)
{
    if (!userExists(db, name))
        throw SetupError(QStringLiteral("O usuário %1 não existe.").arg(upperAscii(name)));
}

void requireStation(Connection &db, const QString &code)
{
    // Station codes are compared exactly as given, with no upper-casing or scrambling.
    if (value(db, QStringLiteral("select count(*) from ESTACOES where ESTACAO = ?"), {code}).toInt() == 0)
        throw SetupError(QStringLiteral("A estação %1 não existe.").arg(code));
}
} // namespace

// Each stored byte is written as two letters from A to P, high nibble first, and the last byte's
// letters come first. The bytes then hold the text rotated left by three bits across the whole
// string. Example: "AK" gives the byte 0x0A, and rotating it back right by three gives 0x41, the
// letter A.
QString unscrambleText(const QString &scrambled)
{
    if (scrambled.size() % 2 != 0)
        return {};
    const qsizetype n = scrambled.size() / 2;
    // The letters hold the rotated bytes, last first.
    QByteArray rotated(n, '\0');
    for (qsizetype k = 0; k < n; ++k) {
        const int high = scrambled.at(2 * k).unicode() - u'A';
        const int low = scrambled.at(2 * k + 1).unicode() - u'A';
        // Any letter outside A to P means the text is not a scrambled form.
        if (high < 0 || high > 15 || low < 0 || low > 15)
            return {};
        rotated[n - 1 - k] = char((high << 4) | low);
    }
    QByteArray plain(n, '\0');
    for (qsizetype i = 0; i < n; ++i) {
        const auto r = uchar(rotated[i]);
        // The index wraps around, so byte 0 takes its top three bits from the last byte; with n =
        // 1, the single byte is rotated on itself.
        const auto previous = uchar(rotated[(i + n - 1) % n]);
        plain[i] = char((r >> 3) | ((previous & 0x07) << 5));
    }
    return decodeWin1252(plain);
}

bool userExists(Connection &db, const QString &name)
{
    // Counts the rows that match the upper-cased, scrambled form, so the name may be given in any
    // letter case.
    return value(db, QStringLiteral("select count(*) from USUARIOS where USUARIO = ?"), {storedName(name)}).toInt() > 0;
}

QList<UserRow> listUsers(Connection &db)
{
    // Stations are read once, with their user upper-cased, and are then matched against every user
    // below.
    const QList<QStringList> stations =
        rows(db, QStringLiteral("ESTACAO || ascii_char(31) || upper(coalesce(USUARIO, ''))"),
             QStringLiteral("from ESTACOES order by ESTACAO"));
    QList<UserRow> users;
    for (const QStringList &row : rows(db, QStringLiteral("USUARIO"), QStringLiteral("from USUARIOS"))) {
        UserRow user;
        // A stored value that is not a scrambled form is listed as stored rather than dropped.
        user.name = unscrambleText(row.value(0));
        if (user.name.isEmpty())
            user.name = row.value(0);
        if (!user.name.isEmpty()) {
            const QString access = accessOf(db, row.value(0));
            // Both rights are read from the access string together with the first character of the
            // name; an empty name keeps both rights false.
            user.registerRight = hasRegisterRight(access, user.name.at(0));
            user.financialRight = hasFinancialRight(access, user.name.at(0));
        }
        for (const QStringList &station : stations)
            if (upperAscii(station.value(1)) == user.name)
                user.stations.append(station.value(0));
        users.append(user);
    }
    // QString comparison works by UTF-16 code unit, so this order does not follow the locale.
    std::sort(users.begin(), users.end(), [](const UserRow &a, const UserRow &b) { return a.name < b.name; });
    return users;
}

QList<StationRow> listStations(Connection &db)
{
    QList<StationRow> stations;
    // Only the exact value "S" counts as in use; a null becomes empty and so counts as false.
    for (const QStringList &row : rows(db,
                                       QStringLiteral("ESTACAO || ascii_char(31) || coalesce(USUARIO, '') ||"
                                                      " ascii_char(31) || coalesce(DATBASNAM, '') || ascii_char(31)"
                                                      " || coalesce(EMUSO, '')"),
                                       QStringLiteral("from ESTACOES order by ESTACAO")))
        stations.append({row.value(0), row.value(1), row.value(2), row.value(3) == QLatin1String("S")});
    return stations;
}

void changeUser(Connection &db, const QString &name, const std::optional<QString> &password,
                std::optional<bool> registerRight, std::optional<bool> financialRight)
{
    requireUser(db, name);
    const QString stored = storedName(name);
    const QString upperName = upperAscii(name);
    if (password) {
        // A longer password is refused before anything is written.
        if (password->size() > 6)
            throw SetupError(
                QStringLiteral("A senha de %1 tem mais de 6 caracteres e nunca conferiria.").arg(upperName));
        execute(db, QStringLiteral("update USUARIOS set SENHA = ? where USUARIO = ?"), {storedName(*password), stored});
    }
    // A right that is left out keeps the value read now from the stored access string, and the
    // whole string is then rewritten from the first letter and both flags. Example: given only
    // registerRight = true, with the financial right currently on, the string is written with both
    // rights on.
    if (registerRight || financialRight) {
        const QString access = accessOf(db, stored);
        const bool registerNow = registerRight.value_or(hasRegisterRight(access, upperName.at(0)));
        const bool financialNow = financialRight.value_or(hasFinancialRight(access, upperName.at(0)));
        execute(db, QStringLiteral("update USUARIOS set ACESSO = ? where USUARIO = ?"),
                {accessString(upperName.at(0), registerNow, financialNow), stored});
    }
}

void removeUser(Connection &db, const QString &name)
{
    requireUser(db, name);
    // Station users are compared upper-cased, so a station naming the user in any letter case
    // blocks the removal.
    QStringList stations;
    for (const StationRow &station : listStations(db))
        if (upperAscii(station.user) == upperAscii(name))
            stations.append(station.code);
    if (!stations.isEmpty())
        throw SetupError(QStringLiteral("O usuário %1 ainda tem a(s) estação(ões) %2; remova-as antes com"
                                        " remove-station ou passe-as a outro usuário com change-station.")
                             .arg(upperAscii(name), stations.join(QStringLiteral(", "))));
    execute(db, QStringLiteral("delete from USUARIOS where USUARIO = ?"), {storedName(name)});
}

void changeStation(Connection &db, const QString &code, const std::optional<QString> &user,
                   const std::optional<QString> &databaseName)
{
    requireStation(db, code);
    if (user) {
        requireUser(db, *user);
        // The station's user is written as given, neither upper-cased nor scrambled, unlike the
        // names in USUARIOS.
        execute(db, QStringLiteral("update ESTACOES set USUARIO = ? where ESTACAO = ?"), {*user, code});
    }
    if (databaseName) {
        // An empty name selects DefaultStationDatabase.
        const QString name = databaseName->isEmpty() ? QLatin1String(DefaultStationDatabase) : *databaseName;
        execute(db, QStringLiteral("update ESTACOES set DATBASNAM = ? where ESTACAO = ?"), {name, code});
    }
}

void removeStation(Connection &db, const QString &code)
{
    requireStation(db, code);
    execute(db, QStringLiteral("delete from ESTACOES where ESTACAO = ?"), {code});
}
