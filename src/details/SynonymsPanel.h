#pragma once
// PainelSinonimos: the other names of the current excipient. Every synonym
// is stored normalised, and refused when it is itself the name of a
// registered component.
#include "details/DetailListPanel.h"

inline const char *const SynonymIsComponentMessage =
    " é um componente já cadastrado e não pode ser usado como sinônimo de outro componente";

// "Não foi possível cadastrar <Po de arroz> como sinônimo de Amido"
QString synonymNotStoredMessage(const QString &name, const QString &excipientName);

class SynonymsPanel : public DetailListPanel {
    Q_OBJECT
public:
    SynonymsPanel(QWidget *mainPanel, TDM &dm, RegisterScreen &screen);

    bool GradeSinonimosKeyPress(int key);
    // Checks the current row and stores or removes it; true when it went.
    bool GravaSinonimo();

    BoundGrid *GradeSinonimos;
    QLabel *Panel22, *Label302, *Label303, *Label304, *Label305;
    QPushButton *BotFechSinon;

protected:
    bool gridKeyPress(int key) override { return GradeSinonimosKeyPress(key); }
    // Every row checked again, then the list closed.
    void beforeCleanUp() override;
    // A synonym typed and left is checked and stored as Enter does it.
    void typedRowLeft() override { checkAndStore(); }

private:
    // The current row's synonym normalised and stored, or refused and
    // removed; true when the row went.
    bool checkAndStore();
};
