#pragma once
// pnlTabelaComp: every excipient in a grid over the same set as the main panel.
#include "widgets/OverlayPanel.h"

class BoundGrid;
class MainPanel;
class QLabel;
class QPushButton;
class TDM;

class TableViewPanel : public OverlayPanel {
    Q_OBJECT
public:
    TableViewPanel(MainPanel &mainPanel, TDM &dm);

    void sideButtonClick() override { botgradecompClick(); }
    void botgradecompClick(); // opens the view
    void BitBtn13Click();     // closes it

    QLabel *Panel2;
    BoundGrid *GradeComponentes;
    QPushButton *BitBtn13;

private:
    MainPanel &m_main;
};
