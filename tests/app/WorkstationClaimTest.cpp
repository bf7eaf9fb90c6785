// Claiming the operator's workstation after the login, on real Firebird.
#include "app/WorkstationClaim.h"
#include "support/DataFixture.h"

#include <QVariant>

namespace {
// Records the texts the claim writes to the screen. The caption starts as the unclaimed caption,
// so a test can see whether a claim replaced it; the failing claim expects it unchanged.
class RecordingClaimScreen : public ClaimScreen {
public:
    void setUserNameText(const QString &text) override { userName = text; }
    void setCaption(const QString &text) override { caption = text; }
    QString userName;
    QString caption = QStringLiteral("  Cadastro de Excipientes");
};

// Only the separators follow the locale: pt_BR gives "/" and ":", de_DE puts "." in the date,
// fi_FI puts "." in both, and the C locale gives "/" and ":". The date is day, month and two-digit
// year, so 7 March 2005 reads 07/03/05.
TEST(ClaimTexts, StampUsesTheRegionalSeparators)
{
    const QDateTime when(QDate(2005, 3, 7), QTime(14, 2, 9));
    EXPECT_EQ(lastActivityStamp(when, QLocale(QStringLiteral("pt_BR"))),
              QStringLiteral("Ultima atividade: 07/03/05 14:02:09"));
    EXPECT_EQ(lastActivityStamp(when, QLocale(QStringLiteral("de_DE"))),
              QStringLiteral("Ultima atividade: 07.03.05 14:02:09"));
    EXPECT_EQ(lastActivityStamp(when, QLocale(QStringLiteral("fi_FI"))),
              QStringLiteral("Ultima atividade: 07.03.05 14.02.09"));
    EXPECT_EQ(lastActivityStamp(when, QLocale::c()), QStringLiteral("Ultima atividade: 07/03/05 14:02:09"));
    EXPECT_EQ(claimCaption(QStringLiteral("ANA"), QStringLiteral("01")),
              QStringLiteral("  CAD. DE EXCIPIENTES  -  Usuário: \"ANA\"   Estação: 01"));
}

// Each test inserts its own stations, all marked not in use ('N'). claim() uses a fixed moment so
// the stamp is predictable. station starts as "XX" so a test can see whether the claim wrote it.
class Claim : public DataFixture {
protected:
    void addStation(const QString &code, const QString &user, const QString &database)
    {
        dm->mainDatabase.executeDirect(
            QStringLiteral("insert into ESTACOES (ESTACAO, DATBASNAM, USUARIO, EMUSO) values (?, ?, ?, 'N')"),
            {code, database, user});
    }
    QString claim(const QString &user, const QDateTime &now = QDateTime(QDate(2005, 3, 7), QTime(14, 2, 9)))
    {
        // The tests check that this call leaves the claimed station code, or an empty one, in the
        // station member.
        return ClaimWorkstation(*dm, claimScreen, user, station, now);
    }
    RecordingClaimScreen claimScreen;
    QString station = QStringLiteral("XX");
};

TEST_F(Claim, MarksTheUsersStationFoundWithoutRegardToCase)
{
    // The stored user is "Ana" but the claim asks for "ANA", so the lookup must ignore case. Row
    // "012" is the one updated, while the station reported below is "01".
    addStation(QStringLiteral("012"), QStringLiteral("Ana"), QStringLiteral("C:\\TELVORIM\\INTERFAC01"));
    addStation(QStringLiteral("02"), QStringLiteral("Bruno"), QStringLiteral("C:\\TELVORIM\\INTERFAC02"));
    EXPECT_EQ(claim(QStringLiteral("ANA")), QStringLiteral("C:\\TELVORIM\\INTERFAC01"));
    EXPECT_EQ(station, QStringLiteral("01"));
    EXPECT_EQ(claimScreen.userName, QStringLiteral("ANA"));
    EXPECT_EQ(claimScreen.caption, QStringLiteral("  CAD. DE EXCIPIENTES  -  Usuário: \"ANA\"   Estação: 01"));
    // The claimed row gets EMUSO 'S' and the last-activity stamp in ATCAIXA. The next check shows
    // that only this one station is in use.
    EXPECT_EQ(
        scalar(dm->mainDatabase, QStringLiteral("select EMUSO || '|' || ATCAIXA from ESTACOES where ESTACAO = '012'"))
            .toString(),
        QStringLiteral("S|Ultima atividade: 07/03/05 14:02:09"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from ESTACOES where EMUSO = 'S'")), 1);
    // The claim leaves the Estacoes dataset closed.
    EXPECT_FALSE(dm->Estacoes.active());

    // A second claim, later, overwrites the stamp; the station stays in use.
    claim(QStringLiteral("ANA"), QDateTime(QDate(2005, 3, 8), QTime(8, 0, 0)));
    EXPECT_EQ(
        scalar(dm->mainDatabase, QStringLiteral("select EMUSO || '|' || ATCAIXA from ESTACOES where ESTACAO = '012'"))
            .toString(),
        QStringLiteral("S|Ultima atividade: 08/03/05 08:00:00"));
    // A successful claim, first or repeated, shows no message.
    EXPECT_TRUE(shownMessages.shown.isEmpty());
}

TEST_F(Claim, WithoutAStationTheResultIsEmptyAndTheOperatorIsTold)
{
    addStation(QStringLiteral("01"), QStringLiteral("Ana"), QStringLiteral("X"));
    // No station row matches "D'AVILA" padded with 'Z' to 60 characters. The result is empty,
    // station is cleared and the caption is left as it was.
    const QString user = QStringLiteral("D'AVILA").leftJustified(60, QLatin1Char('Z'));
    EXPECT_EQ(claim(user), QString());
    EXPECT_EQ(station, QString());
    EXPECT_EQ(claimScreen.caption, QStringLiteral("  Cadastro de Excipientes"));
    // Exactly one information message is shown. The user name appears twice in it, both times
    // through %1, and the lines are separated by bare "\r".
    ASSERT_EQ(shownMessages.shown.size(), 1);
    EXPECT_EQ(
        shownMessages.shown.first(),
        QStringLiteral(
            "information: Não foi possível selecionar uma área de trabalho para o usuário \"%1\". \r\r"
            "Causas prováveis: \r\r  1) Na tabela \"Estacoes.db\" não foi incluída uma estação para o usuário \"%1\".\r"
            "     Obs: Criar também a área de trabalho física (pasta C:\\Telvorim\\InterfacXX) para este usuário.\r"
            "  --> Favor contactar o suporte técnico da ZOR SISTEMAS <--")
            .arg(user));
}

TEST_F(Claim, ANameWithAnApostropheFindsItsStation)
{
    addStation(QStringLiteral("07"), QStringLiteral("d'Avila"), QString());
    // The stored "d'Avila" matches "D'AVILA" despite the apostrophe and the case. The empty result
    // here comes from the row's empty database name, so only the station code and the absence of a
    // message show that the claim succeeded.
    EXPECT_EQ(claim(QStringLiteral("D'AVILA")), QString()); // claimed, but its database name is empty
    EXPECT_EQ(station, QStringLiteral("07"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from ESTACOES where EMUSO = 'S'")), 1);
    EXPECT_TRUE(shownMessages.shown.isEmpty());
}
} // namespace
