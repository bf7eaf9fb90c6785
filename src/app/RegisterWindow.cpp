#include "app/RegisterWindow.h"

#include "app/Startup.h"
#include "data/DataModules.h"
#include "platform/ErrorReport.h"
#include "platform/OsUser.h"
#include "platform/SystemColour.h"
#include "register/DcbPanel.h"
#include "register/FieldRules.h"
#include "register/MainPanel.h"
#include "register/SearchPanel.h"
#include "register/TableViewPanel.h"
#include "register/TechnicalSheetPanel.h"
#include "widgets/BoundControls.h"
#include "widgets/OverlayPanel.h"
#include "widgets/RecordNavigator.h"

#include <QApplication>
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
    connect(PainelComponentes->BotFecharComp, &QPushButton::clicked, this,
            [this] { runGuarded([this] { BotFecharCompClick(); }); });
    m_focusGuard = connect(qApp, &QApplication::focusChanged, this,
                           [this](QWidget *, QWidget *now) { keepFocusOffCoveredControls(now); });
}

TFormCadCaps::~TFormCadCaps()
{
    // The focus moves while the window goes; its guard must not outlive it,
    // nor may the field rules watch controls whose panel is half destroyed.
    disconnect(m_focusGuard);
    delete fieldRules;
    fieldRules = nullptr;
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
    MainPanel &main = *PainelComponentes;
    // The panels laid over the main panel, each with the side button that opens it.
    pnlTabelaComp = new TableViewPanel(main, dm);
    PainelDCB = new DcbPanel(main, dm, dm2);
    PainelFichaTecnica = new TechnicalSheetPanel(main, dm);
    Panel9 = new SearchPanel(main, dm);
    const QList<QPair<OverlayPanel *, QPushButton *>> overlays = {
        {pnlTabelaComp, main.botgradecomp},
        {Panel9, main.BotPesqcomp},
        {Panel9->PainelPesqComp, nullptr},
        {Panel9->PainelPesqSino, nullptr},
        {PainelDCB, nullptr},   // opened by a double click on the caption "Descrição"
        {PainelFichaTecnica, main.BotFichaTec},
    };
    for (const auto &[panel, button] : overlays)
        addOverlay(panel, button);
    PainelLogin = new LoginPanel(dm, op, *this, this);
    addOverlay(PainelLogin);
    fieldRules = new FieldRules(*PainelComponentes, dm, dm2, [this] { return op.FinancialAccess; }, this);
    installRecordRules(dm, dm2, *this);
}

void TFormCadCaps::addOverlay(OverlayPanel *panel, QPushButton *sideButton)
{
    if (sideButton)
        connect(sideButton, &QPushButton::clicked, panel, [panel] { runGuarded([panel] { panel->sideButtonClick(); }); });
    connect(panel, &OverlayPanel::opened, this, [this, panel] {
        m_openOverlays.removeAll(panel);
        m_openOverlays.append(panel);
    });
    connect(panel, &OverlayPanel::closed, this, [this, panel] { m_openOverlays.removeAll(panel); });
}

OverlayPanel *TFormCadCaps::topOverlay() const
{
    for (auto it = m_openOverlays.rbegin(); it != m_openOverlays.rend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return nullptr;
}

QAbstractButton *TFormCadCaps::cancelButton() const
{
    if (const OverlayPanel *top = topOverlay())
        if (QAbstractButton *button = top->cancelButton(); button && button->isEnabled())
            return button;
    return PainelComponentes->escapeCloses() ? PainelComponentes->BotFecharComp : nullptr;
}

void TFormCadCaps::keepFocusOffCoveredControls(QWidget *now)
{
    // Tab or a click never leaves the focus on a control under an open panel.
    if (OverlayPanel *top = topOverlay(); top && top->covers(now))
        top->focusFirstControl();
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
    PainelLogin->showPanel();
    if (PainelLogin->EditNome->isEnabled() && PainelLogin->EditNome->isVisible())
        PainelLogin->EditNome->setFocus();
    PainelComponentes->setEscapeCloses(false);   // Esc presses "Cancela" now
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
    QAbstractButton *cancel = event->key() == Qt::Key_Escape ? cancelButton() : nullptr;
    if (cancel && cancel->isEnabled() && cancel->isVisibleTo(this)) {
        cancel->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFormCadCaps::openRegister()
{
    PainelComponentes->show();
    PainelComponentes->setEscapeCloses(true);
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

void TFormCadCaps::hideSearchPanel()
{
    if (Panel9 && Panel9->isOpen())
        Panel9->hidePanel();
}

bool TFormCadCaps::registerPanelVisible()
{
    return !PainelComponentes->isHidden();
}
