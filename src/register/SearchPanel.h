#pragma once
// The name search ("Pes&quisar"): the search box Panel9 finds excipients by
// the beginning of their name, failing that of a synonym; one hit becomes
// current at once, several open a list to choose from (PainelPesqComp for
// names, PainelPesqSino for synonyms), none is reported.
#include "widgets/ChoiceListPanel.h"

#include <functional>

class BoundGrid;
class MainPanel;
class NameListPanel;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordSet;
class SynonymListPanel;
class TDM;

// Panel9. It makes its two lists, as panels of the main panel beside it.
class SearchPanel : public OverlayPanel {
    Q_OBJECT
public:
    SearchPanel(MainPanel &mainPanel, TDM &dm);

    void sideButtonClick() override { BotPesqcompClick(); }
    void BotPesqcompClick(); // opens the box
    // Enter and Esc in the box; true when the key was used.
    bool NomeComponenteKeyPress(int key);
    void SearchByName();

    // F1 in the two lists: the manual at the current help subject (the window gives it the manual).
    std::function<void()> openManual = [] {};

    QLabel *Label41;
    QLineEdit *NomeComponente;
    NameListPanel *PainelPesqComp;
    SynonymListPanel *PainelPesqSino;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class NameListPanel;
    friend class SynonymListPanel;
    // Ends the box: the side buttons back, the focus on "Pes&quisar", the
    // box hidden, and Esc closes the window again.
    void endSearch();
    // Makes the excipient with this code current; nothing when there is none.
    void makeCurrent(const QString &code);
    // Runs a prefix query: several rows open their list, one becomes
    // current at once; false when none matched.
    bool offerMatches(RecordSet &matches, const QString &sql, ChoiceListPanel &list);
    void backToSearchButton(); // SideButtonsOn, the focus on "Pes&quisar"

    MainPanel &m_main;
    TDM &m_dm;
};

// The two lists are lists to choose from, with the search's manual on F1.
using SearchListPanel = ChoiceListPanel;

// PainelPesqComp: the excipient names that start with the text.
class NameListPanel : public ChoiceListPanel {
    Q_OBJECT
public:
    NameListPanel(SearchPanel &search, TDM &dm, QWidget *parent);

    void AceitaCompClick();       // the chosen row becomes current
    void AbandonaPesqCompClick(); // nothing changes

    BoundGrid *GradeCompNomes;
    QPushButton *AceitaComp, *AbandonaPesqComp;

private:
    SearchPanel &m_search;
    TDM &m_dm;
};

// PainelPesqSino: the synonyms that start with the text.
class SynonymListPanel : public ChoiceListPanel {
    Q_OBJECT
public:
    SynonymListPanel(SearchPanel &search, TDM &dm, QWidget *parent);

    void BitBtn10Click(); // the synonym's excipient becomes current
    void BitBtn11Click(); // nothing changes

    BoundGrid *GradeSinoNomes;
    QPushButton *BitBtn10, *BitBtn11;

private:
    SearchPanel &m_search;
    TDM &m_dm;
};

inline const char *const NameNotFoundMessage = "Não foi encontrado nenhum componente com a descrição iniciada por";
