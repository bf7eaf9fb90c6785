/*
 * Shows the register's LoginPanel in a window of its own and answers its callbacks as host and
 * claim screen. The panel asks for the workstation claim through claimWorkstation. A claim that
 * names a database marks the login as done, hides the window and emits accepted.
 */
#include "editor/EditorLogin.h"

#include "data/DataModules.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

EditorLogin::EditorLogin(TDM &dm, Operator &op, QWidget *parent) : QWidget(parent), m_dm(dm), m_operator(op)
{
    setObjectName(QStringLiteral("EditorLogin"));
    setWindowTitle(QString::fromUtf8(EditorLoginTitle));
    PainelLogin = new LoginPanel(dm, op, *this, this);
    setFixedSize(PainelLogin->rectangle().size());
    PainelLogin->move(0, 0);
    PainelLogin->show();
    // The name field starts with the operator's current user and holds the focus.
    PainelLogin->EditNome->setText(op.CurrentUser);
    PainelLogin->EditNome->setFocus();
}

void EditorLogin::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Esc acts as the panel's cancel button.
        PainelLogin->BotCancSenha->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void EditorLogin::openRegister()
{
    // The editor opens once the workstation is claimed.
}

QString EditorLogin::claimWorkstation()
{
    const QString database = ClaimWorkstation(m_dm, *this, m_operator.CurrentUser, m_operator.CurrentStation);
    // An empty name means there was no claim: the window stays open and loggedIn stays false.
    if (!database.isEmpty()) {
        m_claimed = true;
        hide();
        emit accepted();
    }
    return database;
}

void EditorLogin::closeWindow()
{
    close();
}

void EditorLogin::setUserNameText(const QString &text)
{
    PainelLogin->EditNome->setText(text);
}

void EditorLogin::setCaption(const QString &caption)
{
    m_caption = caption;
}
