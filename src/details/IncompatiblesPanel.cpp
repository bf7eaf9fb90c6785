/*
 * Builds the incompatible-substances panel on the shared substance-list base. It has a one-column
 * grid bound to DS_Incompat, cleaned up on closing by Sql::RemoveNamelessIncompatibles, with
 * options from Sql::IncompatibleCandidates. Enter resolves the typed substance, and take then
 * writes the component into the current row, refusing the current excipient itself.
 */
#include "details/IncompatiblesPanel.h"

#include "data/DataModules.h"
#include "data/Statements.h"
#include "platform/Messages.h"
#include "widgets/ChoiceListPanel.h"

IncompatiblesPanel::IncompatiblesPanel(QWidget *mainPanel, TDM &dm, RegisterScreen &screen)
    : SubstanceListPanel({"PainelIncompat",
                          QRect(72, 136, 625, 361),
                          "Panel8",
                          "Substâncias Incompatíveis",
                          "GradeIncompat",
                          QRect(8, 32, 609, 280),
                          {{QStringLiteral("SUBSTANCIA"), QStringLiteral("Substância"), 400, {}}},
                          true,
                          "BotFechInc",
                          "&OK",
                          QRect(254, 320, 117, 32),
                          &dm.DS_Incompat,
                          "CODIGO",
                          "SUBSTANCIA",
                          Sql::RemoveNamelessIncompatibles},
                         mainPanel, dm, screen)
{
    GradeIncompat = m_grid;
    Panel8 = m_title;
    BotFechInc = m_close;
    PainelOpCompIncom = new ChoiceListPanel({"PainelOpCompIncom", "Panel62", "Opções mais próximas", "GradeOpCompIncom",
                                             "Label277", OptionsPrompt, "BotOpIncom", "BotEscOpIncom",
                                             QRect(158, 88, 406, 321), QRect(8, 32, 390, 226), QRect(8, 264, 390, 18),
                                             QRect(116, 287, 78, 27), QRect(212, 287, 78, 27)},
                                            mainPanel);
    setSubstanceValues({PainelOpCompIncom, Sql::IncompatibleCandidates, "SUBSTANCIA"});
    GradeOpCompIncom = PainelOpCompIncom->grid();
    Panel62 = PainelOpCompIncom->titleBar();
    Label277 = PainelOpCompIncom->prompt();
    BotOpIncom = PainelOpCompIncom->enterButton();
    BotEscOpIncom = PainelOpCompIncom->escButton();
}

bool IncompatiblesPanel::GradeIncompatKeyPress(int key)
{
    if (!isEnterKey(key))
        return false;
    resolve();
    return true;
}

void IncompatiblesPanel::take(const Component &component, bool chosen)
{
    RecordSet &incompatibles = set();
    // Matched by name against the current excipient's COMPONENTE, so any component carrying that
    // same name is refused as well.
    if (component.name == excipient("COMPONENTE")) {
        messages().information(QString::fromUtf8(SelfIncompatibleMessage));
        // Typed, the row keeps what was typed; chosen, it goes.
        if (chosen)
            dropTypedRow();
        return;
    }
    incompatibles.edit();
    incompatibles.fieldByName(QStringLiteral("SUBSTANCIA")).setAsString(component.name);
    // Only a chosen component sets CODIGO, the owner's code, from the current excipient; for a
    // typed component the row's CODIGO is left as it is.
    if (chosen)
        incompatibles.fieldByName(QStringLiteral("CODIGO")).setAsString(excipient("CODIGO"));
    incompatibles.fieldByName(QStringLiteral("CODIGODOINCOMPAT")).setAsString(component.code);
    // postChecked marks this post as checked, so beforePost does not call typedRowLeft on it
    // again.
    postChecked();
}
