#pragma once
// After a login the operator's workstation is looked up, shown in the
// window caption and marked in use with the time of the last activity.
#include <QDateTime>
#include <QLocale>
#include <QString>

class TDM;

// What the claim does to the register window.
class ClaimScreen {
public:
    virtual ~ClaimScreen() = default;
    virtual void setUserNameText(const QString &text) = 0; // EditNome
    virtual void setCaption(const QString &caption) = 0;
};

// "  CAD. DE EXCIPIENTES  -  Usuário: "<user>"   Estação: <station>"
QString claimCaption(const QString &user, const QString &station);

// "Ultima atividade: dd/mm/yy hh:nn:ss" with the regional date and time separators.
QString lastActivityStamp(const QDateTime &when, const QLocale &locale);

// The message when no workstation names the user.
QString claimFailureMessage(const QString &user);

// Claims the workstation of currentUser; returns its DATBASNAM, or empty when
// none was found (after the failure message). Sets currentStation.
QString ClaimWorkstation(TDM &dm, ClaimScreen &screen, const QString &currentUser, QString &currentStation,
                         const QDateTime &now = QDateTime::currentDateTime());
