/*
 * Shows every excipient in a read-only grid bound to DS_Componentes, the same set the main panel
 * edits, so moving in the grid moves the main panel's current row. botgradecompClick turns off the
 * side buttons and the navigator and locks the fields before showing the grid. BitBtn13Click turns
 * them back on, hides the grid and returns focus to the description.
 */
#include "register/TableViewPanel.h"

#include "data/DataModules.h"
#include "platform/ErrorReport.h"
#include "register/MainPanel.h"
#include "widgets/BoundGrid.h"

#include <QLabel>
#include <QPushButton>

TableViewPanel::TableViewPanel(MainPanel &mainPanel, TDM &dm)
    : OverlayPanel("pnlTabelaComp", QRect(5, 79, 769, 483), &mainPanel), m_main(mainPanel)
{
    Panel2 = addTitleBar("Panel2", QStringLiteral("Tabela de Componentes."), 28);

    GradeComponentes = new BoundGrid(this);
    GradeComponentes->setObjectName(QStringLiteral("GradeComponentes"));
    GradeComponentes->setGeometry(9, 35, 753, 414);
    // Cells cannot be edited, but rows can still be deleted.
    GradeComponentes->setReadOnly(true);
    GradeComponentes->setDeletable(true); // Ctrl+Delete, after the confirmation
    GradeComponentes->setCellStyle(&BoundGrid::tintEvenRows);

    BitBtn13 = new QPushButton(QStringLiteral("&Fechar Tabela de Componentes"), this);
    BitBtn13->setObjectName(QStringLiteral("BitBtn13"));
    BitBtn13->setGeometry(9, 451, 750, 25);
    connect(BitBtn13, &QPushButton::clicked, this, [this] { runGuarded([this] { BitBtn13Click(); }); });

    // COMPONENTE is as wide as its 70 characters; the others 64 pixels.
    const int nameWidth = GradeComponentes->fontMetrics().averageCharWidth() * 70 + 8;
    // With an average character width of 7 pixels, COMPONENTE is 7 × 70 + 8 = 498 pixels wide.
    QList<GridColumn> columns = {{QStringLiteral("COMPONENTE"), QString(), nameWidth, {}},
                                 {QStringLiteral("CODIGO"), QStringLiteral("Código"), 64, {}}};
    // These columns follow CODIGO in this order, each 64 pixels wide.
    for (const char *name :
         {"CUSTOUNITR", "MULTIPLICADOR", "UNID", "DIVISORUNID", "PRECOR", "FORNECEDOR", "LOTE", "VALIDADE",
          "USOCONTINUO", "FATORCORRECAO", "DENSIDADE", "USAEXCIPIENTE", "LISTA", "DCB", "DOSAGEMMIN", "DOSAGEMMAX"})
        columns.append({QLatin1String(name), QString(), 64, {}});
    GradeComponentes->setColumns(columns);
    GradeComponentes->setDataSource(&dm.DS_Componentes);
}

void TableViewPanel::botgradecompClick()
{
    m_main.SideButtonsOff();
    m_main.LockFields();
    showPanel();
    // The navigator stays off while the grid is open, and BitBtn13Click turns it back on.
    m_main.setNavigatorEnabled(false);
    GradeComponentes->setFocus();
}

void TableViewPanel::BitBtn13Click()
{
    m_main.SideButtonsOn();
    m_main.LockFields();
    m_main.setNavigatorEnabled(true);
    hidePanel();
    m_main.focusDescription();
}
