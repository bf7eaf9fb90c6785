#pragma once
// pnl_UltimaCompra: the purchases of the current excipient, matched by name,
// newest first, with the supplier and telephone of the newest one, beside
// the excipient's sale price. Read when the panel opens and again when
// another excipient becomes current while it is open; nothing in it is stored.
#include "widgets/OverlayPanel.h"

class BoundEdit;
class BoundGrid;
class QLabel;
class QPushButton;
class TDM;

class LastPurchasesPanel : public OverlayPanel {
    Q_OBJECT
public:
    LastPurchasesPanel(OverlayHost &host, TDM &dm);

    void sideButtonClick() override { BitBtnUltimaCompraClick(); }
    void BitBtnUltimaCompraClick();     // shows the panel
    void BitBtnOcultarUltCompraClick(); // hides it

    // The purchases of the name given, already upper-cased as the suite
    // does (a to z); the server upper-cases both sides alike.
    static QString purchasesSql(const QString &upperName);
    // The six side buttons the panel turns off while it is open.
    QList<QPushButton *> switchedButtons() const;

    QLabel *PanelTituloUltCompra;
    BoundGrid *DBGridUltimaCompra;
    QLabel *lblFornecUltimaCompra, *lblTelUltimaCompra;
    QPushButton *BitBtnOcultarUltCompra;
    QLabel *LabelPrecoVenda;
    BoundEdit *DBEdit4; // the excipient's sale price (PRECOR)

private:
    void setButtonsEnabled(bool enabled);
    void setUpColumns();
    QString currentExcipient() const;
    // The purchases of the name shown read into the list; false (the list
    // closed, the operator told) when they cannot be read.
    bool readPurchases();

    OverlayHost &m_main;
    TDM &m_dm;
    QString m_listed; // the excipient whose purchases are listed
};

inline const char *const PurchasesFailedMessage = "Não foi possível ler as últimas compras deste excipiente.";
