/*
 * Builds the associated-items panel on the shared substance-list base. The panel has a grid of
 * substance, percentage and what the row applies to, bound to DS_ItensAss, and closing cleans it
 * up with Sql::RemoveIncompleteItems. An options panel offers candidates from
 * Sql::AssociatedItemCandidates. Enter in the grid and leaving a column both lead to
 * ResolveSubstanciaItem, which acts only in the substance column. take writes a resolved component
 * into the current row and posts it as already checked. Closing first posts a row still being
 * edited, so the base's check sees it before the clean-up statement runs.
 */
#include "details/AssociatedItemsPanel.h"

#include "data/DataModules.h"
#include "data/Statements.h"
#include "platform/ErrorReport.h"
#include "widgets/ChoiceListPanel.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

AssociatedItemsPanel::AssociatedItemsPanel(QWidget *mainPanel, TDM &dm, RegisterScreen &screen)
    : SubstanceListPanel({"PainelItens",
                          QRect(72, 136, 633, 361),
                          "Panel6",
                          "Itens Associados",
                          "GradeItens",
                          QRect(8, 32, 617, 280),
                          {{QStringLiteral("SUBSTANCIA"), QStringLiteral("Substância"), 360, {}},
                           {QStringLiteral("QUANTIDADE"), QStringLiteral(" % "), 80, {}},
                           {QStringLiteral("APLICARSOBRE"),
                            QStringLiteral("Aplicar sobre"),
                            130,
                            {QStringLiteral("Tudo"), QStringLiteral("Componente")}}},
                          true,
                          "BotFechaItens",
                          "&OK",
                          QRect(258, 320, 117, 32),
                          &dm.DS_ItensAss,
                          "CODIGOCOMP",
                          "SUBSTANCIA",
                          Sql::RemoveIncompleteItems},
                         mainPanel, dm, screen)
{
    // The base class built the grid, title and close button; these members only give them the
    // names the panel's handlers use.
    GradeItens = m_grid;
    Panel6 = m_title;
    BotFechaItens = m_close;
    PainelOpCompItens = new ChoiceListPanel({"PainelOpCompItens", "Panel60", "Opções mais próximas", "GradeOpCompItens",
                                             "Label258", OptionsPrompt, "BotEnterOpItens", "BotEscOpItens",
                                             QRect(144, 88, 414, 314), QRect(8, 32, 398, 220), QRect(8, 258, 398, 18),
                                             QRect(120, 280, 78, 27), QRect(216, 280, 78, 27)},
                                            mainPanel);
    // Must follow the options panel's construction, since the pointer is handed over here; the
    // accessors below read the widgets that panel built.
    setSubstanceValues({PainelOpCompItens, Sql::AssociatedItemCandidates, "QUANTIDADE"});
    GradeOpCompItens = PainelOpCompItens->grid();
    Panel60 = PainelOpCompItens->titleBar();
    Label258 = PainelOpCompItens->prompt();
    BotEnterOpItens = PainelOpCompItens->enterButton();
    BotEscOpItens = PainelOpCompItens->escButton();

    // Leaving any column fires this; ResolveSubstanciaItem ignores every column but the substance
    // one.
    connect(GradeItens, &BoundGrid::columnExited, this, [this] { runGuarded([this] { GradeItensColExit(); }); });
}

bool AssociatedItemsPanel::gridKeyPress(int key)
{
    // F1 is tried first, so Enter only reaches GradeItensKeyPress when the key was not F1; the
    // result tells the base whether the key was used.
    return GradeItensKeyDown(key) || GradeItensKeyPress(key);
}

bool AssociatedItemsPanel::GradeItensKeyDown(int key)
{
    if (key != Qt::Key_F1)
        return false;
    openManual();
    return true;
}

bool AssociatedItemsPanel::GradeItensKeyPress(int key)
{
    if (!isEnterKey(key))
        return false;
    // Resolution runs while the substance column is still selected; the move then wraps, e.g. from
    // column 2 to (2 + 1) % 3 = 0.
    ResolveSubstanciaItem();
    // "Substância", " % ", "Aplicar sobre" and round again, on the same row;
    // the resolution has run, so this move is no column exit.
    GradeItens->selectColumn((GradeItens->selectedColumn() + 1) % GradeItens->gridModel()->columnCount());
    return true;
}

void AssociatedItemsPanel::ResolveSubstanciaItem()
{
    // Compared upper-cased, so the case of the field name does not matter.
    if (GradeItens->selectedField().toUpper() == QLatin1String("SUBSTANCIA"))
        resolve();
}

void AssociatedItemsPanel::take(const Component &component, bool)
{
    // Whether the component was chosen or typed makes no difference here; postChecked marks the
    // post as checked, so beforePost does not call typedRowLeft on it again.
    RecordSet &items = set();
    items.edit();
    items.fieldByName(QStringLiteral("SUBSTANCIA")).setAsString(component.name);
    items.fieldByName(QStringLiteral("UNIDADE")).setAsString(component.unit);
    items.fieldByName(QStringLiteral("CODIGODOITEMASS")).setAsString(component.code);
    postChecked();
}

void AssociatedItemsPanel::beforeCleanUp()
{
    // A row still in edit was never posted; posting it passes through beforePost, which cancels a
    // nameless row and checks a changed name while closing() is true.
    try {
        // A substance typed and not resolved is resolved first, or not kept.
        if (set().editing())
            set().post();
    } catch (...) {
        // The clean-up and the closing go on.
    }
}
