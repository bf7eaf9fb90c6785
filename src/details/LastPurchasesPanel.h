#pragma once
// pnl_UltimaCompra: the purchases of the current excipient, matched by name,
// newest first, with the supplier and telephone of the newest one. Read
// once when the panel opens; nothing in it is stored.
#include "widgets/OverlayPanel.h"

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

    // The purchases of the name given, already upper-cased.
    static QString purchasesSql(const QString &upperName);
    // The six side buttons the panel turns off while it is open.
    QList<QPushButton *> switchedButtons() const;

    QLabel *PanelTituloUltCompra;
    BoundGrid *DBGridUltimaCompra;
    QLabel *lblFornecUltimaCompra, *lblTelUltimaCompra;
    QPushButton *BitBtnOcultarUltCompra;

private:
    void setButtonsEnabled(bool enabled);
    void setUpColumns();

    OverlayHost &m_main;
    TDM &m_dm;
};

inline const char *const PurchasesFailedMessage = "Não foi possível ler as últimas compras deste excipiente.";
