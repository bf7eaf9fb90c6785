#pragma once
// pnlTabelaComp: every excipient in a grid over the same set as the main panel.
#include <QFrame>

class BoundGrid;
class MainPanel;
class QLabel;
class QPushButton;
class TDM;

class TableViewPanel : public QFrame {
    Q_OBJECT
public:
    TableViewPanel(MainPanel &mainPanel, QWidget *parent);
    void bind(TDM &dm);

    void botgradecompClick();   // opens the view
    void BitBtn13Click();       // closes it

    QLabel *Panel2;
    BoundGrid *GradeComponentes;
    QPushButton *BitBtn13;

private:
    MainPanel &m_main;
};
