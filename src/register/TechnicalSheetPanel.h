#pragma once
// PainelFichaTecnica: the excipient's technical sheet, edited in place and
// stored with "Salvar".
#include "widgets/OverlayPanel.h"

class BoundMemo;
class MainPanel;
class QLabel;
class QPushButton;
class TDM;

class TechnicalSheetPanel : public OverlayPanel {
    Q_OBJECT
public:
    TechnicalSheetPanel(MainPanel &mainPanel, TDM &dm);

    void sideButtonClick() override { BotFichaTecClick(); }
    void BotFichaTecClick(); // opens the sheet, the row in editing
    void BotFecharFTClick(); // "Salvar"

    QLabel *Panel58;
    BoundMemo *DBFichaTec;
    QPushButton *BotFecharFT;

private:
    MainPanel &m_main;
    TDM &m_dm;
};
