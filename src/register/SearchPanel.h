#pragma once
// The name search ("Pes&quisar"): the search box Panel9 finds excipients by
// the beginning of their name, failing that of a synonym; one hit becomes
// current at once, several open a list to choose from (PainelPesqComp for
// names, PainelPesqSino for synonyms), none is reported.
#include "widgets/OverlayPanel.h"

#include <functional>

class BoundGrid;
class MainPanel;
class NameListPanel;
class QLabel;
class QLineEdit;
class QPushButton;
class SynonymListPanel;
class TDM;

// Panel9. It makes its two lists, as panels of the main panel beside it.
class SearchPanel : public OverlayPanel {
    Q_OBJECT
public:
    SearchPanel(MainPanel &mainPanel, TDM &dm);

    void sideButtonClick() override { BotPesqcompClick(); }
    void BotPesqcompClick();           // opens the box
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
    void backToSearchButton();         // SideButtonsOn, the focus on "Pes&quisar"

    MainPanel &m_main;
    TDM &m_dm;
};

// The parts the two lists share: a title, a read-only grid of whole rows,
// the prompt, and an "Enter" (default) and "Esc" (cancel) button.
class SearchListPanel : public OverlayPanel {
    Q_OBJECT
public:
    BoundGrid *grid() const { return m_grid; }

protected:
    struct Layout {
        const char *name, *title, *grid, *enter, *esc;
        QRect rectangle, gridRect, promptRect, enterRect, escRect;
    };
    SearchListPanel(const Layout &layout, SearchPanel &search, QWidget *parent);
    // Enter or Esc in the grid, as its two buttons; F1 the manual.
    virtual bool gridKeyPress(int key) = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    SearchPanel &m_search;
    BoundGrid *m_grid;
    QLabel *m_prompt;
    QPushButton *m_enter, *m_esc;
};

// PainelPesqComp: the excipient names that start with the text.
class NameListPanel : public SearchListPanel {
    Q_OBJECT
public:
    NameListPanel(SearchPanel &search, TDM &dm, QWidget *parent);

    void AceitaCompClick();            // the chosen row becomes current
    void AbandonaPesqCompClick();      // nothing changes
    bool GradeCompNomesKeyPress(int key);

    BoundGrid *GradeCompNomes;
    QPushButton *AceitaComp, *AbandonaPesqComp;

protected:
    bool gridKeyPress(int key) override { return GradeCompNomesKeyPress(key); }

private:
    TDM &m_dm;
};

// PainelPesqSino: the synonyms that start with the text.
class SynonymListPanel : public SearchListPanel {
    Q_OBJECT
public:
    SynonymListPanel(SearchPanel &search, TDM &dm, QWidget *parent);

    void BitBtn10Click();              // the synonym's excipient becomes current
    void BitBtn11Click();              // nothing changes

    BoundGrid *GradeSinoNomes;
    QPushButton *BitBtn10, *BitBtn11;

protected:
    bool gridKeyPress(int key) override;

private:
    TDM &m_dm;
};

inline const char *const NameNotFoundMessage = "Não foi encontrado nenhum componente com a descrição iniciada por";
