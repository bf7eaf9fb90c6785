#include "app/RegisterWindow.h"

#include "app/Startup.h"
#include "data/DataModules.h"
#include "platform/ErrorReport.h"
#include "platform/OsUser.h"
#include "platform/SystemColour.h"
#include "register/FieldRules.h"
#include "register/MainPanel.h"
#include "register/TableViewPanel.h"
#include "widgets/BoundControls.h"
#include "widgets/RecordNavigator.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

TFormCadCaps::TFormCadCaps()
{
    setObjectName(QStringLiteral("FormCadCaps"));
    setWindowTitle(QStringLiteral("  Cadastro de Excipientes"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    PainelComponentes = new MainPanel(this);
    PainelComponentes->setGeometry(0, 0, 800, 600);
    PainelComponentes->setFinancialAccess([this] { return op.FinancialAccess; });
    connect(PainelComponentes->BotFecharComp, &QPushButton::clicked, this,
            [this] { runGuarded([this] { BotFecharCompClick(); }); });
}

bool TFormCadCaps::FormCreate()
{
    settings.screenColour = ButtonFaceColour;
    applyScreenColour(this);
    setFixedSize(800, 600);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    return ReadSettings(settings);
}

void TFormCadCaps::attachModules(TDM &dm, TDM2 &dm2)
{
    m_dm = &dm;
    m_dm2 = &dm2;
    PainelComponentes->bind(dm);
    pnlTabelaComp = new TableViewPanel(*PainelComponentes, PainelComponentes);
    pnlTabelaComp->bind(dm);
    connect(PainelComponentes->botgradecomp, &QPushButton::clicked, pnlTabelaComp,
            [this] { runGuarded([this] { pnlTabelaComp->botgradecompClick(); }); });
    PainelLogin = new LoginPanel(dm, op, *this, this);
    fieldRules = new FieldRules(*PainelComponentes, dm, dm2, [this] { return op.FinancialAccess; }, this);
    installRecordRules(dm, dm2, *this);
}

void TFormCadCaps::applyScreenColour(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colourFromSetting(settings.screenColour));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void TFormCadCaps::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        runGuarded([this] { FormActivate(); });
    }
}

void TFormCadCaps::FormActivate()
{
    TDM &dm = *m_dm;
    dm.Componentes.open();
    applyScreenColour(PainelComponentes);
    applyScreenColour(this);
    LockFields();
    PainelComponentes->DBCBUnid->clear();
    PainelComponentes->DBCBUnidVenda->clear();
    dm.Unidades.open();
    QStringList units;
    for (dm.Unidades.first(); !dm.Unidades.eof(); dm.Unidades.next())
        units << dm.Unidades.fieldByName(QStringLiteral("UNIDADE")).asString();
    dm.Unidades.close();
    PainelComponentes->DBCBUnid->setItems(units);
    PainelComponentes->DBCBUnidVenda->setItems(units);
    SideButtonsOff();
    op.CurrentUser = GetOsUserName();
    PainelLogin->EditNome->setText(op.CurrentUser);
    PainelLogin->setGeometry(152, 109, 331, 130);
    PainelLogin->show();
    PainelLogin->raise();
    if (PainelLogin->EditNome->isEnabled() && PainelLogin->EditNome->isVisible())
        PainelLogin->EditNome->setFocus();
    m_cancelButton = PainelLogin->BotCancSenha;
    PainelComponentes->DBNavigator1->setEnabled(false);
    PainelComponentes->DBEdit1->setEnabled(false);
    PainelComponentes->hide();
}

void TFormCadCaps::closeEvent(QCloseEvent *event)
{
    // Whatever is pending is saved; nothing at this point stops the close.
    if (m_dm) {
        UnlockFields();
        try {
            m_dm->Componentes.close();
            m_dm2->DCB.close();
            m_dm2->CotDolar.close();
        } catch (...) {
        }
    }
    event->accept();
}

void TFormCadCaps::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_cancelButton && m_cancelButton->isEnabled()
        && m_cancelButton->isVisibleTo(this)) {
        m_cancelButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFormCadCaps::openRegister()
{
    PainelComponentes->show();
    m_cancelButton = PainelComponentes->BotFecharComp;
    PainelComponentes->DBNavigator1->setEnabled(true);
    PainelComponentes->DBEdit1->setEnabled(true);
    PainelComponentes->DBEdit1->setFocus();
    SideButtonsOn();
}

QString TFormCadCaps::claimWorkstation()
{
    return ClaimWorkstation(*m_dm, *this, op.CurrentUser, op.CurrentStation);
}

void TFormCadCaps::setUserNameText(const QString &text)
{
    PainelLogin->EditNome->setText(text);
}

void TFormCadCaps::SideButtonsOff() { PainelComponentes->SideButtonsOff(); }
void TFormCadCaps::SideButtonsOn() { PainelComponentes->SideButtonsOn(); }
void TFormCadCaps::LockFields() { PainelComponentes->LockFields(); }
void TFormCadCaps::UnlockFields() { PainelComponentes->UnlockFields(); }

bool TFormCadCaps::descriptionEnabledAndVisible()
{
    return PainelComponentes->DBEdit1->isEnabled() && !PainelComponentes->DBEdit1->isHidden();
}

void TFormCadCaps::focusDescription()
{
    PainelComponentes->DBEdit1->setFocus();
}

void TFormCadCaps::setDescriptionReadOnly(bool readOnly)
{
    PainelComponentes->DBEdit1->setReadOnly(readOnly);
}

QString TFormCadCaps::descriptionText()
{
    return PainelComponentes->DBEdit1->text();
}

void TFormCadCaps::setDescriptionText(const QString &text)
{
    PainelComponentes->DBEdit1->setText(text);
}

QString TFormCadCaps::codeText()
{
    return PainelComponentes->DBEdit50->text();
}

bool TFormCadCaps::registerPanelVisible()
{
    return !PainelComponentes->isHidden();
}
