/*
 * Builds the texts of a workstation claim and performs the claim. ClaimWorkstation reopens the
 * stations record set filtered by the upper-cased user name. It walks the rows for the first one
 * whose USUARIO matches under the same upper-casing. On a match it shows the station in the
 * caption, marks the row in use with a last-activity stamp, and writes it back at once. The
 * caption, stamp and failure message are separate functions, so each can be built without a
 * database.
 */
#include "app/WorkstationClaim.h"

#include "data/DataModules.h"
#include "platform/Messages.h"
#include "platform/Win1252.h"

namespace {
// The separator a regional format uses between its numbers (the C locale
// writes dates with blanks and month names: then the usual one).
QString separatorOf(const QString &format, const QString &candidates, const QString &fallback)
{
    // The first character of the format that is among the candidates wins. For example, a short
    // date format "dd.MM.yy" with candidates "/.-" gives "."; a format holding none of them gives
    // the fallback.
    for (QChar c : format)
        if (candidates.contains(c))
            return c;
    return fallback;
}
} // namespace

QString claimCaption(const QString &user, const QString &station)
{
    return QStringLiteral("  CAD. DE EXCIPIENTES  -  Usuário: \"") + user + QStringLiteral("\"   Estação: ") + station;
}

QString lastActivityStamp(const QDateTime &when, const QLocale &locale)
{
    // The date separator is one of "/", "." or "-", and the time separator one of ":" or ".".
    const QString date =
        separatorOf(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("/.-"), QStringLiteral("/"));
    const QString time =
        separatorOf(locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":."), QStringLiteral(":"));
    // The separators are placed inside quoted literals of the pattern, so toString copies them
    // verbatim. With "." and ":" the pattern becomes dd'.'MM'.'yy hh':'mm':'ss.
    return QStringLiteral("Ultima atividade: ")
         + when.toString(QStringLiteral("dd'%1'MM'%1'yy hh'%2'mm'%2'ss").arg(date, time));
}

QString claimFailureMessage(const QString &user)
{
    const QString br = QStringLiteral("\r");
    return QStringLiteral("Não foi possível selecionar uma área de trabalho para o usuário \"") + user
         + QStringLiteral("\". ") + br + br + QStringLiteral("Causas prováveis: ") + br + br
         + QStringLiteral("  1) Na tabela \"Estacoes.db\" não foi incluída uma estação para o usuário \"") + user
         + QStringLiteral("\".") + br
         + QStringLiteral(
               "     Obs: Criar também a área de trabalho física (pasta C:\\Telvorim\\InterfacXX) para este usuário.")
         + br + QStringLiteral("  --> Favor contactar o suporte técnico da ZOR SISTEMAS <--");
}

QString ClaimWorkstation(TDM &dm, ClaimScreen &screen, const QString &currentUser, QString &currentStation,
                         const QDateTime &now)
{
    // Cleared before anything else, so a failed claim leaves the caller with no station.
    currentStation.clear();
    QString result;
    screen.setUserNameText(currentUser);

    RecordSet &stations = dm.Estacoes;
    stations.close();
    // The query gathers the candidates by the server's upper(); the
    // program's own comparison picks the station, so "José" finds "José".
    stations.setFilterValue(upperAscii(currentUser));
    stations.open();
    bool found = false;
    // The loop stops at the first match, so when several rows name the user, the earliest in the
    // set's order is claimed; reaching eof ends it with found still false.
    while (!found && !stations.eof()) {
        found = upperAscii(stations.fieldByName(QStringLiteral("USUARIO")).asString()) == upperAscii(currentUser);
        if (!found)
            stations.next();
    }
    if (found) {
        // Only the first two characters of ESTACAO are kept as the station.
        currentStation = stations.fieldByName(QStringLiteral("ESTACAO")).asString().left(2);
        result = stations.fieldByName(QStringLiteral("DATBASNAM")).asString();
        screen.setCaption(claimCaption(currentUser, currentStation));
        stations.edit();
        stations.fieldByName(QStringLiteral("EMUSO")).setAsString(QStringLiteral("S"));
        stations.fieldByName(QStringLiteral("ATCAIXA")).setAsString(lastActivityStamp(now, QLocale::system()));
        // The edit is posted and then applied before the set is closed, so the in-use mark and
        // stamp reach the table during the claim.
        stations.post();
        stations.applyUpdates(-1);
    } else {
        messages().information(claimFailureMessage(currentUser));
    }
    // Closed on both paths, leaving the set closed as the earlier close found it.
    stations.close();
    return result;
}
