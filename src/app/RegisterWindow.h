#pragma once
// TFormCadCaps: the one window of the register. It composes the main panel,
// the panels laid over it and the login panel, and is the screen the record rules,
// the login and the workstation claim act on.
#include "access/LoginPanel.h"
#include "access/Operator.h"
#include "platform/Settings.h"
#include "app/WorkstationClaim.h"
#include "data/RecordRules.h"

#include <QWidget>

// The excipients read before the login panel shows, and then per step behind it.
inline constexpr int ExcipientsReadFirst = 100;
inline constexpr int ExcipientsReadPerStep = 2000;

class AssociatedItemsPanel;
class ContextHelp;
class DcbPanel;
class FieldRules;
class FocusGuard;
class IncompatiblesPanel;
class LastPurchasesPanel;
class QualityControlPanel;
class TechnicalSheetPanel;
class MainPanel;
class OverlayPanel;
class QAbstractButton;
class QPushButton;
class SearchPanel;
class SynonymsPanel;
class TableViewPanel;
class TDM;
class TDM2;

// The close cannot write what is pending (the server is away): the
// operator tries again, keeps the program open, or closes dropping it.
inline const char *const ChangesNotWrittenAtCloseMessage =
    "Não foi possível gravar as alterações pendentes: a conexão com o servidor de banco de dados foi perdida."
    " Se o programa for fechado agora, essas alterações serão perdidas.\r\rTente de novo quando o servidor"
    " voltar a responder, ou mantenha o programa aberto com as alterações pendentes.";
inline const char *const CloseRetryChoice = "Tentar de novo";
inline const char *const CloseKeepOpenChoice = "Manter o programa aberto";
inline const char *const CloseDropChoice = "Fechar sem gravar";

class TFormCadCaps : public QWidget, public RegisterScreen, public ClaimScreen, public LoginHost {
    Q_OBJECT
public:
    TFormCadCaps();
    ~TFormCadCaps() override;

    // FormCreate's reading of the settings; false when the program must end.
    bool FormCreate();
    // The data modules exist from here on: bind the controls, install the rules.
    void attachModules(TDM &dm, TDM2 &dm2);

    void FormActivate();
    void BotFecharCompClick() { close(); }

    Settings settings;
    Operator op;

    MainPanel *PainelComponentes;
    TableViewPanel *pnlTabelaComp = nullptr;
    DcbPanel *PainelDCB = nullptr;
    TechnicalSheetPanel *PainelFichaTecnica = nullptr;
    SearchPanel *Panel9 = nullptr; // with its lists PainelPesqComp and PainelPesqSino
    SynonymsPanel *PainelSinonimos = nullptr;
    AssociatedItemsPanel *PainelItens = nullptr;  // with its options PainelOpCompItens
    IncompatiblesPanel *PainelIncompat = nullptr; // with its options PainelOpCompIncom
    QualityControlPanel *PainelEspecificacoes = nullptr;
    LastPurchasesPanel *pnl_UltimaCompra = nullptr;
    LoginPanel *PainelLogin = nullptr;
    FieldRules *fieldRules = nullptr;
    // HelpSubject, the "Ajuda" menu PopupMenu1 and the manual window.
    ContextHelp *contextHelp = nullptr;

    // The button Esc presses now: the cancel button of the panel on top
    // ("Cancela" during the login), else "&Fechar" when it has that role.
    QAbstractButton *cancelButton() const;

    // RegisterScreen
    void SideButtonsOff() override;
    void SideButtonsOn() override;
    void LockFields() override;
    void UnlockFields() override;
    bool descriptionEnabledAndVisible() override;
    void focusDescription() override;
    void setDescriptionReadOnly(bool readOnly) override;
    QString descriptionText() override;
    void setDescriptionText(const QString &text) override;
    QString codeText() override;
    void hideSearchPanel() override;
    bool registerPanelVisible() override;

    // ClaimScreen
    void setUserNameText(const QString &text) override;
    void setCaption(const QString &caption) override { setWindowTitle(caption); }

    // LoginHost
    void openRegister() override;
    QString claimWorkstation() override;
    void closeWindow() override { close(); }

protected:
    // Saves what is pending; false when it could not be written and the
    // operator keeps the program open.
    bool savedForClosing();
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyScreenColour(QWidget *widget);
    // Reads the excipients left after the first ones, a step per turn of the event loop.
    void readExcipientsOn();
    // Every panel laid over the main panel; those with a side button open by it.
    void addOverlay(OverlayPanel *panel, QPushButton *sideButton = nullptr);
    // The open panel on top, or nullptr.
    OverlayPanel *topOverlay() const;
    // The help subjects of the controls and the controls that show PopupMenu1.
    void wireContextHelp();

    TDM *m_dm = nullptr;
    TDM2 *m_dm2 = nullptr;
    QList<OverlayPanel *> m_openOverlays; // in the order they opened
    FocusGuard *m_focusGuard = nullptr;
    bool m_activated = false;
};
