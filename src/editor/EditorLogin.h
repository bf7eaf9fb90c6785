#pragma once
// Ensidor's login: the register's own login panel and workstation claim, so
// that only a listed user with the register right, at a workstation of
// theirs, changes the quality-control specifications.
#include "access/LoginPanel.h"
#include "access/Operator.h"
#include "app/WorkstationClaim.h"

#include <QWidget>

class TDM;

inline const char *const EditorLoginTitle = "Ensidor - Identificação do Usuário";

class EditorLogin : public QWidget, public LoginHost, public ClaimScreen {
    Q_OBJECT
public:
    EditorLogin(TDM &dm, Operator &op, QWidget *parent = nullptr);

    LoginPanel *PainelLogin;
    bool loggedIn() const { return m_claimed; }
    // The caption the claim gave ("  CAD. DE EXCIPIENTES  -  Usuário: ...").
    const QString &caption() const { return m_caption; }

signals:
    // A user with the register right logged in and claimed a workstation.
    void accepted();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void openRegister() override;
    QString claimWorkstation() override;
    void closeWindow() override;
    void setUserNameText(const QString &text) override;
    void setCaption(const QString &caption) override;

    TDM &m_dm;
    Operator &m_operator;
    bool m_claimed = false;
    QString m_caption;
};
