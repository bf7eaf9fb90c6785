/*
 * Builds the login overlay and decides whether the typed name and password open the register.
 * Enter in the name field moves to the password field, and Enter in the password field or OK runs
 * ValidateLogin. ValidateLogin looks up the scrambled, upper-cased name in the users record set
 * and compares the scrambled password with the stored one. It then copies the access string into
 * the shared Operator and checks the register right. Only after that does it finish reading the
 * excipients, hide itself and ask the host to open the register and claim a workstation; Cancela,
 * or a claim that returns no workstation, closes the window.
 */
#include "access/LoginPanel.h"

#include "access/AccessRights.h"
#include "access/Operator.h"
#include "access/ScrambleText.h"
#include "data/DataModules.h"
#include "data/Statements.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "platform/Win1252.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

LoginPanel::LoginPanel(TDM &dm, Operator &op, LoginHost &host, QWidget *parent)
    : OverlayPanel("PainelLogin", QRect(152, 109, 331, 130), parent), m_dm(dm), m_operator(op), m_host(host)
{
    Panel48 = addTitleBar("Panel48", QStringLiteral("Identificação do Usuário"), 22);

    Label216 = new QLabel(QStringLiteral("Nome"), this);
    Label216->setGeometry(16, 36, 50, 21);
    Label217 = new QLabel(QStringLiteral("Senha"), this);
    Label217->setGeometry(16, 66, 50, 21);
    EditNome = new QLineEdit(this);
    EditNome->setObjectName(QStringLiteral("EditNome"));
    EditNome->setGeometry(70, 36, 245, 22);
    EditSenhaU = new QLineEdit(this);
    EditSenhaU->setObjectName(QStringLiteral("EditSenhaU"));
    EditSenhaU->setGeometry(70, 66, 245, 22);
    EditSenhaU->setEchoMode(QLineEdit::Password);
    EditSenhaU->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 35; }")); // "#"
    BotOkSenha = new QPushButton(QStringLiteral("OK"), this);
    BotOkSenha->setObjectName(QStringLiteral("BotOkSenha"));
    BotOkSenha->setGeometry(70, 98, 100, 25);
    BotCancSenha = new QPushButton(QStringLiteral("Cancela"), this);
    BotCancSenha->setObjectName(QStringLiteral("BotCancSenha"));
    BotCancSenha->setGeometry(190, 98, 100, 25);
    // Registered as this panel's cancel button, which the window's Esc handling presses while the
    // login is the panel on top.
    setCancelButton(BotCancSenha);

    setTabOrder(EditNome, EditSenhaU);
    setTabOrder(EditSenhaU, BotOkSenha);
    setTabOrder(BotOkSenha, BotCancSenha);
    EditNome->installEventFilter(this);
    EditSenhaU->installEventFilter(this);
    connect(BotOkSenha, &QPushButton::clicked, this, [this] { runGuarded([this] { ValidateLogin(); }); });
    connect(BotCancSenha, &QPushButton::clicked, this, [this] { runGuarded([this] { BotCancSenhaClick(); }); });
}

bool LoginPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == EditNome)
                EditSenhaU->setFocus(Qt::TabFocusReason); // EditNomeKeyPress
            else
                runGuarded([this] { ValidateLogin(); }); // EditSenhaUKeyPress
            // Returning true consumes Enter, so the line edit does not also act on it; every other
            // key and event is passed on by returning false below.
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == EditNome) {
        // The name is shown upper-cased on leaving the field, the same form that ValidateLogin
        // looks up.
        EditNome->setText(upperAscii(EditNome->text())); // EditNomeExit
    }
    return false;
}

void LoginPanel::refuse(const QString &message, QLineEdit *focus)
{
    messages().information(message);
    focus->setFocus();
}

void LoginPanel::ValidateLogin()
{
    // An empty name is refused before the record set is opened, so name.at(0) below always has a
    // character to read.
    if (EditNome->text().isEmpty()) {
        refuse(QString::fromUtf8(NoUserNameMessage), EditNome);
        return;
    }
    RecordSet &users = m_dm.Usuarios;
    users.open();
    // Upper-cased and cut to 60 characters, the length Operator keeps for CurrentUser. For
    // example, "maria" is looked up as ScrambleText("MARIA").
    const QString name = upperAscii(EditNome->text()).left(60);
    const QChar initial = name.at(0);
    // The message quotes the name as typed, not the upper-cased form.
    const QString notAuthorised = QStringLiteral("Usuário ") + EditNome->text() + QStringLiteral(" não autorizado");
    // A name or password that Windows-1252 cannot hold matches no stored one.
    const bool storableName = firstNonWin1252(name).isNull();
    // The Windows-1252 test comes first because ScrambleText on a QString throws TextEncodingError
    // outside that set; the || stops before ScrambleText is called.
    if (!storableName || !users.findKey({ScrambleText(name)})) {
        // Each refusal closes the users set before returning, so a retry starts from a closed set.
        users.close();
        refuse(notAuthorised, EditNome);
        return;
    }
    const QString stored = users.fieldByName(QStringLiteral("SENHA")).asString();
    const QString password = upperAscii(EditSenhaU->text());
    // The password is upper-cased like the name, so its case never matters. The same short-circuit
    // keeps ScrambleText from throwing on it.
    if (!firstNonWin1252(password).isNull() || ScrambleText(password) != stored) {
        users.close();
        refuse(QString::fromUtf8(WrongPasswordMessage), EditSenhaU);
        return;
    }
    // The set keeps the stored bytes, also the five that Windows-1252 leaves
    // unassigned, each of which can stand for a right.
    m_operator.CurrentAccess = users.fieldByName(QStringLiteral("ACESSO")).asString().left(100);
    users.close();
    // The financial right, at position 24, is recorded even when the register right below is then
    // refused.
    m_operator.FinancialAccess = hasFinancialRight(m_operator.CurrentAccess, initial);
    // The register right is at position 2. With the initial 'M' (77), the character there must
    // have code 80, because (80 - 3) mod 256 = 77.
    if (!hasRegisterRight(m_operator.CurrentAccess, initial)) {
        refuse(notAuthorised, EditNome);
        return;
    }

    // The register shows every excipient from its first screen: the rows
    // still being read behind this panel come in now.
    m_dm.Componentes.finishRead();
    hidePanel();
    // Both fields are emptied before the register opens.
    EditNome->clear();
    EditSenhaU->clear();
    m_host.openRegister();
    // CurrentUser is set before claimWorkstation, which passes op.CurrentUser on to
    // ClaimWorkstation.
    m_operator.CurrentUser = name;
    if (m_host.claimWorkstation().isEmpty()) {
        messages().information(QStringLiteral("Não foi identificada uma área de trabalho para o usuáro ")
                               + upperAscii(EditNome->text()));
        // An empty workstation name ends the program through the host.
        m_host.closeWindow();
    }
}

void LoginPanel::BotCancSenhaClick()
{
    // Cancela ends the program instead of leaving the register reachable.
    hidePanel();
    m_host.closeWindow();
}
