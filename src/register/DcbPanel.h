#pragma once
// PainelDCB: the standard description and DCB code of a substance, looked up
// in the reference list by the nearest description; the code can be copied
// into the current excipient.
#include "widgets/OverlayPanel.h"

class BoundGrid;
class MainPanel;
class QLabel;
class QLineEdit;
class QPushButton;
class TDM;
class TDM2;

inline const char *const DcbNotSavedMessage = "Não foi possível salvar Código DCB no Cadastro de DM.Componentes.";

class DcbPanel : public OverlayPanel {
    Q_OBJECT
public:
    DcbPanel(MainPanel &mainPanel, TDM &dm, TDM2 &dm2);

    void Label2DblClick();  // opens the panel
    void EditDescrChange(); // the list moves to the nearest description
    void DBGrid1Enter();
    void BitBtn4Click(); // "Usar Código &DCB"
    void BitBtn1Click(); // "&Voltar"

    QLabel *Panel1;
    QLineEdit *EditDescr;
    QPushButton *BitBtn1, *BitBtn4;
    BoundGrid *DBGrid1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void close();

    MainPanel &m_main;
    TDM &m_dm;
    TDM2 &m_dm2;
};
