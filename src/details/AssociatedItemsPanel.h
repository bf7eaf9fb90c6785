#pragma once
// PainelItens: the components that go with the current excipient, each with
// a percentage and what it applies to. A typed substance is resolved when
// Enter is pressed on it or its column is left; the options offer excipients.
#include "details/SubstanceListPanel.h"

#include <functional>

// The manual's subject of the grid.

class AssociatedItemsPanel : public SubstanceListPanel {
    Q_OBJECT
public:
    AssociatedItemsPanel(QWidget *mainPanel, TDM &dm, RegisterScreen &screen);

    // Enter: the substance resolved, then the next column of the same row.
    bool GradeItensKeyPress(int key);
    void GradeItensColExit() { ResolveSubstanciaItem(); }
    // Only while the selected column is "Substância".
    void ResolveSubstanciaItem();
    bool GradeItensKeyDown(int key); // F1: the manual

    // F1, also while a cell is being typed in: the manual at the grid's subject.
    std::function<void()> openManual = [] {};

    BoundGrid *GradeItens;
    QLabel *Panel6;
    QPushButton *BotFechaItens;
    ChoiceListPanel *PainelOpCompItens;
    BoundGrid *GradeOpCompItens;
    QLabel *Panel60, *Label258;
    QPushButton *BotEnterOpItens, *BotEscOpItens;

protected:
    bool gridKeyPress(int key) override;
    void take(const Component &component, bool chosen) override;
    void beforeCleanUp() override; // what is being edited is posted
};
