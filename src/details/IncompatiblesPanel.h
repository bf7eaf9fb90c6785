#pragma once
// PainelIncompat: the substances the current excipient must not be combined
// with. A typed substance is resolved on Enter; the options offer every
// component but packaging ("REV"); an excipient is never incompatible with
// itself.
#include "details/SubstanceListPanel.h"

inline const char *const SelfIncompatibleMessage = "Uma substância não pode ser incompatível com ela mesma.";

class IncompatiblesPanel : public SubstanceListPanel {
    Q_OBJECT
public:
    IncompatiblesPanel(QWidget *mainPanel, TDM &dm, RegisterScreen &screen);

    bool GradeIncompatKeyPress(int key); // Enter: the substance resolved

    BoundGrid *GradeIncompat;
    QLabel *Panel8;
    QPushButton *BotFechInc;
    ChoiceListPanel *PainelOpCompIncom;
    BoundGrid *GradeOpCompIncom;
    QLabel *Panel62, *Label277;
    QPushButton *BotOpIncom, *BotEscOpIncom;

protected:
    bool gridKeyPress(int key) override { return GradeIncompatKeyPress(key); }
    void take(const Component &component, bool chosen) override;
};
