#pragma once
// A detail list of substances (associated items, incompatible substances):
// a typed name is resolved to a registered component, through a synonym when
// it is one; a name that matches no component opens a list of the closest
// candidates to choose from. Each panel gives its candidates and its own
// rule for the component found.
#include "details/DetailListPanel.h"

class ChoiceListPanel;

inline const char *const OptionsPrompt = "Tecle  ENTER  para confirmar ou   ESC   para cancelar.";

// "Erro nos dados. Não encontrei o Código 000077 de SINONIMOS (apelido: Po de arroz) no Cadastro de DM.Componentes."
QString synonymDataErrorMessage(const QString &code, const QString &name);

struct SubstanceValues {
    ChoiceListPanel *options;      // the list of the closest candidates
    const char *candidates;        // its query, ordered by COMPONENTE
    const char *columnAfterChoice; // where the operator goes on after choosing
};

class SubstanceListPanel : public DetailListPanel {
    Q_OBJECT
public:
    ChoiceListPanel *options() const { return m_values.options; }

    // Resolves SUBSTANCIA of the current row: a blank or space-led one
    // removes the row; a synonym stands for its component; a registered
    // name is taken by the panel's rule; anything else opens the options.
    void resolve();
    // The synonym step: the registered name a synonym stands for, else the name.
    QString synonymStep(const QString &name);
    // The candidates, at the first name not before the given one.
    void showOptions(const QString &name);
    void optionChosen();     // Enter in the options
    void optionsAbandoned(); // Esc in the options

protected:
    SubstanceListPanel(const DetailListValues &values, QWidget *mainPanel, TDM &dm, RegisterScreen &screen);
    // The options list is made by the panel (its parent is the main panel).
    void setSubstanceValues(const SubstanceValues &values);

    struct Component {
        QString code, name, unit;
    };
    // The panel's own rule for a component typed (chosen false) or chosen
    // from the options (chosen true).
    virtual void take(const Component &component, bool chosen) = 0;
    // A substance typed and left is resolved as Enter resolves it; the
    // operator stays on the row while the options are open or the name was
    // refused. Closing keeps only what resolves without the options.
    void typedRowLeft() override;

private:
    // The typed name resolved: taken by the panel's rule when it names a
    // component, else the options (when allowed).
    void resolveTyped(const QString &typed, bool optionsAllowed);
    // The options answered: the list closed, the panel usable again with
    // "OK" as its Esc button from now on, the grid at the column given.
    void backFromOptions(const char *column);

    SubstanceValues m_values{};
};
