/*
 * Builds the one register window and runs it from start to close. The constructor creates the main
 * panel and the focus guard, and FormCreate reads the settings. Once the data modules exist,
 * attachModules creates every overlay panel and the login panel, registers each through
 * addOverlay, then installs the field rules, record rules and context help. The first show runs
 * FormActivate, which leaves only the login visible and keeps reading excipients one step per
 * event-loop turn; the login then calls back openRegister and claimWorkstation. m_openOverlays,
 * maintained by the panels' opened and closed signals, decides which button Esc presses and what
 * the focus guard treats as on top.
 */
#include "app/RegisterWindow.h"

#include "app/Startup.h"
#include "data/DataModules.h"
#include "details/AssociatedItemsPanel.h"
#include "details/IncompatiblesPanel.h"
#include "details/LastPurchasesPanel.h"
#include "details/QualityControlPanel.h"
#include "details/SynonymsPanel.h"
#include "help/ContextHelp.h"
#include "help/HelpSubjects.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "platform/OsUser.h"
#include "platform/SystemColour.h"
#include "register/DcbPanel.h"
#include "register/FieldRules.h"
#include "register/MainPanel.h"
#include "register/SearchPanel.h"
#include "register/TableViewPanel.h"
#include "register/TechnicalSheetPanel.h"
#include "widgets/BoundControls.h"
#include "widgets/BoundGrid.h"
#include "widgets/FocusGuard.h"
#include "widgets/OverlayPanel.h"
#include "widgets/RecordNavigator.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

TFormCadCaps::TFormCadCaps()
{
    setObjectName(QStringLiteral("FormCadCaps"));
    setWindowTitle(QStringLiteral("  Cadastro de Excipientes"));
    // With this attribute off, close() hides the window without deleting it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    PainelComponentes = new MainPanel(this);
    PainelComponentes->setGeometry(0, 0, 800, 600);
    connect(PainelComponentes->BotFecharComp, &QPushButton::clicked, this,
            [this] { runGuarded([this] { BotFecharCompClick(); }); });
    // The guard calls the lambda each time it needs the top panel, so it follows m_openOverlays as
    // panels open and close.
    m_focusGuard = new FocusGuard(this, [this] { return topOverlay(); });
}

TFormCadCaps::~TFormCadCaps()
{
    // The focus moves while the window goes; its guard must not outlive it,
    // nor the filters that read the panels' controls as these go.
    delete m_focusGuard;
    delete contextHelp;
    delete fieldRules;
}

bool TFormCadCaps::FormCreate()
{
    // The window is painted with the button-face colour at once; FormActivate paints it again with
    // whatever screenColour holds after ReadSettings.
    settings.screenColour = ButtonFaceColour;
    applyScreenColour(this);
    setFixedSize(800, 600);
    // Centres the fixed window on the primary screen's free area and is skipped when there is
    // none. With a free area of 1920x1040, the centre (960,520) minus rect().center() (399,299)
    // moves the window to (561,221).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // False tells the caller that the program must end.
    return ReadSettings(settings);
}

void TFormCadCaps::attachModules(TDM &dm, TDM2 &dm2)
{
    // Until this runs, m_dm and m_dm2 are null, which readExcipientsOn and closeEvent test before
    // touching the modules.
    m_dm = &dm;
    m_dm2 = &dm2;
    PainelComponentes->bind(dm);
    MainPanel &main = *PainelComponentes;
    // The panels laid over the main panel, each with the side button that opens it.
    pnlTabelaComp = new TableViewPanel(main, dm);
    PainelDCB = new DcbPanel(main, dm, dm2);
    PainelFichaTecnica = new TechnicalSheetPanel(main, dm);
    Panel9 = new SearchPanel(main, dm);
    PainelSinonimos = new SynonymsPanel(&main, dm, *this);
    PainelItens = new AssociatedItemsPanel(&main, dm, *this);
    PainelIncompat = new IncompatiblesPanel(&main, dm, *this);
    PainelEspecificacoes = new QualityControlPanel(main, dm, settings.programFolder);
    pnl_UltimaCompra = new LastPurchasesPanel(main, dm);
    // Entries with nullptr have no side button; code opens them, but they are still registered so
    // that they can become the panel on top.
    const QList<QPair<OverlayPanel *, QPushButton *>> overlays = {
        {pnlTabelaComp, main.botgradecomp},
        {Panel9, main.BotPesqcomp},
        {Panel9->PainelPesqComp, nullptr},
        {Panel9->PainelPesqSino, nullptr},
        {PainelDCB, nullptr}, // opened by a double click on the caption "Descrição"
        {PainelFichaTecnica, main.BotFichaTec},
        {PainelSinonimos, main.botsinonimos},
        {PainelItens, main.BotItens},
        {PainelItens->PainelOpCompItens, nullptr},
        {PainelIncompat, main.BotIncompat},
        {PainelIncompat->PainelOpCompIncom, nullptr},
        {PainelEspecificacoes, main.BitBtn6},
        {pnl_UltimaCompra, main.BitBtnUltimaCompra},
    };
    for (const auto &[panel, button] : overlays)
        addOverlay(panel, button);
    // The login is added last and has no side button; only FormActivate shows it.
    PainelLogin = new LoginPanel(dm, op, *this, this);
    addOverlay(PainelLogin);
    fieldRules = new FieldRules(
        *PainelComponentes, dm, dm2, [this] { return op.FinancialAccess; }, this);
    // The sale price in the last purchases is the sale price field's twin.
    fieldRules->addSalePriceField(pnl_UltimaCompra->DBEdit4);
    PainelComponentes->addToFieldSets(pnl_UltimaCompra->DBEdit4);
    installRecordRules(dm, dm2, *this);
    contextHelp = new ContextHelp(dm, settings.programFolder, PainelComponentes, this);
    wireContextHelp();
    // All three callbacks open the same manual through contextHelp, so it must be created, as at
    // the line above, before any of them can run.
    fieldRules->openManual = [this] { contextHelp->ManualdeOperao1Click(); };
    Panel9->openManual = [this] { contextHelp->ManualdeOperao1Click(); };
    PainelItens->openManual = [this] { contextHelp->ManualdeOperao1Click(); };
}

void TFormCadCaps::wireContextHelp()
{
    using Help = ContextHelp;
    namespace S = HelpSubjects;
    MainPanel &m = *PainelComponentes;
    // Most rows use this single trigger; the others combine triggers such as focus entering or the
    // pointer passing over.
    const Help::Triggers rightClick = Help::RightClick;
    const struct {
        QWidget *control;
        const char *subject;
        Help::Triggers when;
    } subjects[] = {
        {&m, S::Register, Help::FocusEnters | Help::PointerOver},
        {m.DBNavigator1, S::Navigator, Help::FocusEnters | Help::RightClick},
        {m.DBEdit1, S::Description, rightClick},
        {m.DBEdit50, S::Code, rightClick},
        {m.DBEdit2, S::UnitCost, rightClick},
        {m.DBEdit5, S::Multiplier, rightClick},
        {m.DBEdit6, S::UnitDivisor, rightClick},
        {m.DBEdit8, S::SalePrice, rightClick},
        {pnl_UltimaCompra->DBEdit4, S::SalePrice, rightClick},
        {m.DBEdit25, S::MinimumStock, rightClick},
        {m.DBEdit90, S::MaximumStock, rightClick},
        {m.DBEdit9, S::CorrectionFactor, rightClick},
        {m.DBDensidade, S::Density, rightClick},
        {m.DBEdit16, S::FixedCost, rightClick},
        {m.DBCBUnid, S::StockUnit, Help::Click | Help::RightClick},
        {m.DBCBUnidVenda, S::SaleUnit, rightClick},
        {m.DBComboBox1, S::DetailExcipient, Help::Click | Help::RightClick},
        {m.DBComboBox2, S::PriceParameters, rightClick},
        {PainelFichaTecnica->DBFichaTec, S::TechnicalSheet, rightClick},
        {m.BotPesqcomp, S::Search, rightClick},
        {m.botgradecomp, S::Table, rightClick},
        {m.BotFecharComp, S::Close, rightClick},
        {m.BotFichaTec, S::TechnicalSheet, rightClick},
        {m.BotItens, S::AssociatedItems, rightClick},
        {m.BotIncompat, S::Incompatible, rightClick},
        {m.botsinonimos, S::Synonyms, rightClick},
        {Panel9->NomeComponente, S::SearchText, rightClick},
        {Panel9->PainelPesqComp->GradeCompNomes, S::ClosestOptions, Help::PointerOver},
        {Panel9->PainelPesqSino->GradeSinoNomes, S::ClosestOptions, Help::PointerOver},
        {PainelItens->GradeItens, S::AssociatedItemsGrid, Help::FocusEnters | Help::PointerOver},
        {PainelLogin->EditNome, S::Login, rightClick},
        {PainelLogin->EditSenhaU, S::Login, rightClick},
    };
    // Each control is registered with its subject under its own triggers; the same subject may
    // belong to several controls, as SalePrice does for the two sale price fields.
    for (const auto &s : subjects)
        contextHelp->addSubject(s.control, QString::fromUtf8(s.subject), s.when);
    // PopupMenu1 is the menu of the main panel and of these controls on it;
    // the other controls without a menu of their own let it show too.
    for (QWidget *control : QList<QWidget *>{&m,
                                             m.findChild<QLabel *>(QStringLiteral("Label357")),
                                             m.DBComboBox1,
                                             m.BotFecharComp,
                                             m.DBComboBox2,
                                             m.DBEdit16,
                                             m.DBCBUnidVenda,
                                             m.DBNavigator1,
                                             m.DBEdit9,
                                             m.DBDensidade,
                                             m.BotFichaTec,
                                             m.BotItens,
                                             m.BotIncompat,
                                             m.botsinonimos,
                                             m.DBEdit1,
                                             m.DBCBUnid,
                                             m.DBEdit90,
                                             m.BotPesqcomp,
                                             m.DBEdit2,
                                             m.DBEdit5,
                                             m.DBEdit6,
                                             m.DBEdit8,
                                             m.botgradecomp,
                                             m.DBEdit25,
                                             m.DBEdit50,
                                             Panel9->NomeComponente,
                                             pnl_UltimaCompra->DBEdit4})
        contextHelp->addMenu(control);
    // The login panel is not on the main panel: its fields set the subject and show no menu.
    contextHelp->addWithoutMenu(PainelLogin->EditNome);
    contextHelp->addWithoutMenu(PainelLogin->EditSenhaU);
}

void TFormCadCaps::addOverlay(OverlayPanel *panel, QPushButton *sideButton)
{
    // The side button opens its panel through sideButtonClick, guarded like the other handlers.
    if (sideButton)
        connect(sideButton, &QPushButton::clicked, panel,
                [panel] { runGuarded([panel] { panel->sideButtonClick(); }); });
    connect(panel, &OverlayPanel::opened, this, [this, panel] {
        // Removing before appending keeps each panel in the list once and moves a reopened panel
        // to the end, the top. Opening A, then B, then A again gives [B, A].
        m_openOverlays.removeAll(panel);
        m_openOverlays.append(panel);
    });
    connect(panel, &OverlayPanel::closed, this, [this, panel] { m_openOverlays.removeAll(panel); });
}

OverlayPanel *TFormCadCaps::topOverlay() const
{
    // Searches from the newest panel; a panel still listed but hidden is passed over, so the
    // visible panel below it counts as the top.
    for (auto it = m_openOverlays.rbegin(); it != m_openOverlays.rend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return nullptr;
}

QAbstractButton *TFormCadCaps::cancelButton() const
{
    // A top panel's cancel button counts only while it is enabled; otherwise Esc falls back to
    // "&Fechar" if the main panel has the escape role, and to nothing if it does not.
    if (const OverlayPanel *top = topOverlay())
        if (QAbstractButton *button = top->cancelButton(); button && button->isEnabled())
            return button;
    return PainelComponentes->escapeCloses() ? PainelComponentes->BotFecharComp : nullptr;
}

void TFormCadCaps::applyScreenColour(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colourFromSetting(settings.screenColour));
    widget->setPalette(palette);
    // Without auto-fill the palette's Window colour would not be painted behind the widget.
    widget->setAutoFillBackground(true);
}

void TFormCadCaps::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormActivate runs only on the first show, so showing the window again does not restart the
    // login.
    if (!m_activated) {
        m_activated = true;
        runGuarded([this] { FormActivate(); });
    }
}

void TFormCadCaps::FormActivate()
{
    TDM &dm = *m_dm;
    // The register stays hidden until the login: the excipients after the
    // first ones are read behind the login panel, while the operator types.
    dm.Componentes.openProgressively(ExcipientsReadFirst);
    applyScreenColour(PainelComponentes);
    applyScreenColour(this);
    // Fields are locked and side buttons are off, so nothing in the register can be used before
    // the login.
    LockFields();
    PainelComponentes->DBCBUnid->clear();
    PainelComponentes->DBCBUnidVenda->clear();
    dm.Unidades.open();
    QStringList units;
    // The units are read once into one list, given to both combos, and the set is closed again.
    for (dm.Unidades.first(); !dm.Unidades.eof(); dm.Unidades.next())
        units << dm.Unidades.fieldByName(QStringLiteral("UNIDADE")).asString();
    dm.Unidades.close();
    PainelComponentes->DBCBUnid->setItems(units);
    PainelComponentes->DBCBUnidVenda->setItems(units);
    SideButtonsOff();
    // The name field is prefilled with the operating-system user name; a successful login
    // overwrites CurrentUser with the typed name.
    op.CurrentUser = GetOsUserName();
    PainelLogin->EditNome->setText(op.CurrentUser);
    PainelLogin->showPanel();
    if (PainelLogin->EditNome->isEnabled() && PainelLogin->EditNome->isVisible())
        PainelLogin->EditNome->setFocus();
    PainelComponentes->setEscapeCloses(false); // Esc presses "Cancela" now
    PainelComponentes->DBNavigator1->setEnabled(false);
    PainelComponentes->DBEdit1->setEnabled(false);
    // Hidden until openRegister shows it after a successful login.
    PainelComponentes->hide();
    readExcipientsOn();
}

void TFormCadCaps::readExcipientsOn()
{
    // A step at a time, so that typing is never held up for long. A failure
    // stops the steps quietly: the login reads the rest and reports it.
    QTimer::singleShot(0, this, [this] {
        // The chain stops when no modules are attached or nothing is left to read.
        if (!m_dm || !m_dm->Componentes.readPending())
            return;
        try {
            // The next step is scheduled only while readOn returns true. With 5100 excipients, 100
            // are read first, then up to 2000 per step over three steps.
            if (m_dm->Componentes.readOn(ExcipientsReadPerStep))
                readExcipientsOn();
        } catch (...) {
        }
    });
}

void TFormCadCaps::closeEvent(QCloseEvent *event)
{
    // Whatever is pending is saved. Only changes the server cannot take
    // now stop the close, and then only when the operator says so.
    if (m_dm) {
        // Fields are unlocked for the save; if the close is refused they are locked again unless a
        // record is still being edited.
        UnlockFields();
        if (!savedForClosing()) {
            if (!m_dm->Componentes.editing())
                LockFields();
            event->ignore();
            return;
        }
        // Errors while closing the data sets are swallowed so that the close still goes ahead.
        try {
            m_dm->Componentes.close();
            m_dm2->DCB.close();
            m_dm2->CotDolar.close();
        } catch (...) {
        }
    }
    event->accept();
}

bool TFormCadCaps::savedForClosing()
{
    // The loop repeats only when the operator picks the first choice; the case numbers follow the
    // order of choices.
    for (;;) {
        try {
            SaveBeforeClosing(*m_dm);
            return true;
        } catch (const ChangesNotWritten &lost) {
            const QStringList choices = {QString::fromUtf8(CloseRetryChoice), QString::fromUtf8(CloseKeepOpenChoice),
                                         QString::fromUtf8(CloseDropChoice)};
            // The two carriage returns separate the message from the text the server gave.
            switch (messages().choose(QString::fromUtf8(ChangesNotWrittenAtCloseMessage) + QStringLiteral("\r\r")
                                          + lost.serverText(),
                                      choices)) {
            case 0: continue;
            // Pending changes are dropped, and the close then proceeds.
            case 2: DropPendingChanges(*m_dm); return true;
            default: return false; // kept, with the program open
            }
        } catch (...) {
            // Any other failure of the final save never stopped the close.
            return true;
        }
    }
}

void TFormCadCaps::keyPressEvent(QKeyEvent *event)
{
    // Only Esc looks up a cancel button; isVisibleTo keeps a button on a hidden panel from being
    // clicked, and any other key goes to the default handler.
    QAbstractButton *cancel = event->key() == Qt::Key_Escape ? cancelButton() : nullptr;
    if (cancel && cancel->isEnabled() && cancel->isVisibleTo(this)) {
        cancel->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFormCadCaps::openRegister()
{
    // The field rules read op.FinancialAccess through the lambda given in attachModules;
    // ValidateLogin sets it before calling this.
    fieldRules->closeCostFieldsWithoutTheRight();
    PainelComponentes->show();
    // From here on, Esc presses "&Fechar" whenever no panel on top offers an enabled cancel
    // button.
    PainelComponentes->setEscapeCloses(true);
    PainelComponentes->DBNavigator1->setEnabled(true);
    PainelComponentes->DBEdit1->setEnabled(true);
    PainelComponentes->DBEdit1->setFocus();
    SideButtonsOn();
}

QString TFormCadCaps::claimWorkstation()
{
    // op.CurrentUser has been set by the login just before this call.
    return ClaimWorkstation(*m_dm, *this, op.CurrentUser, op.CurrentStation);
}

void TFormCadCaps::setUserNameText(const QString &text)
{
    PainelLogin->EditNome->setText(text);
}

void TFormCadCaps::SideButtonsOff()
{
    PainelComponentes->SideButtonsOff();
}
void TFormCadCaps::SideButtonsOn()
{
    PainelComponentes->SideButtonsOn();
}
void TFormCadCaps::LockFields()
{
    PainelComponentes->LockFields();
}
void TFormCadCaps::UnlockFields()
{
    PainelComponentes->UnlockFields();
}

bool TFormCadCaps::descriptionEnabledAndVisible()
{
    // isHidden checks only the field's own hidden flag, not whether its parents are shown.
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
    // Acts only when the search panel exists and is open.
    if (Panel9 && Panel9->isOpen())
        Panel9->hidePanel();
}

bool TFormCadCaps::registerPanelVisible()
{
    // True unless the main panel itself was hidden, as it is from FormActivate until openRegister
    // shows it.
    return !PainelComponentes->isHidden();
}
