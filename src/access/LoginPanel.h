#pragma once
// PainelLogin: the register opens only for a listed user with the right
// password and the register right.
#include "widgets/OverlayPanel.h"

struct Operator;
class QLabel;
class QLineEdit;
class QPushButton;
class TDM;

// What the login needs of the register window.
class LoginHost {
public:
    virtual ~LoginHost() = default;
    virtual void openRegister() = 0;        // show the register, hand it the Esc role and the focus
    virtual QString claimWorkstation() = 0; // the workstation's database name, or empty
    virtual void closeWindow() = 0;         // ends the program
};

class LoginPanel : public OverlayPanel {
    Q_OBJECT
public:
    LoginPanel(TDM &dm, Operator &op, LoginHost &host, QWidget *parent);

    void ValidateLogin();
    void BotCancSenhaClick();

    QLabel *Panel48;
    QLabel *Label216, *Label217;
    QLineEdit *EditNome, *EditSenhaU;
    QPushButton *BotOkSenha, *BotCancSenha;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refuse(const QString &message, QLineEdit *focus);

    TDM &m_dm;
    Operator &m_operator;
    LoginHost &m_host;
};

inline const char *const NoUserNameMessage = "Não foi informado o Nome do Usuário.";
inline const char *const WrongPasswordMessage = "Senha incorreta. Tente novamente.";
