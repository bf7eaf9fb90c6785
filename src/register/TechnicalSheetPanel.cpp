/*
 * Shows the current excipient's FICHATECNICA in a memo bound to DS_Componentes. Opening the sheet
 * puts the row into editing, and "Salvar" posts it and closes the sheet.
 */
#include "register/TechnicalSheetPanel.h"

#include "data/DataModules.h"
#include "platform/ErrorReport.h"
#include "register/MainPanel.h"
#include "widgets/BoundControls.h"

#include <QLabel>
#include <QPushButton>

TechnicalSheetPanel::TechnicalSheetPanel(MainPanel &mainPanel, TDM &dm)
    : OverlayPanel("PainelFichaTecnica", QRect(89, 117, 685, 418), &mainPanel), m_main(mainPanel), m_dm(dm)
{
    Panel58 = addTitleBar("Panel58", QStringLiteral("Ficha Técnica"), 22);
    DBFichaTec = new BoundMemo(this);
    DBFichaTec->setObjectName(QStringLiteral("DBFichaTec"));
    DBFichaTec->setGeometry(101, 39, 496, 325);
    DBFichaTec->bind(&dm.DS_Componentes, QStringLiteral("FICHATECNICA"));
    BotFecharFT = new QPushButton(QStringLiteral("Salvar"), this);
    BotFecharFT->setObjectName(QStringLiteral("BotFecharFT"));
    BotFecharFT->setGeometry(229, 376, 235, 28);
    setCancelButton(BotFecharFT);
    connect(BotFecharFT, &QPushButton::clicked, this, [this] { runGuarded([this] { BotFecharFTClick(); }); });
}

void TechnicalSheetPanel::BotFichaTecClick()
{
    m_main.SideButtonsOff();
    showPanel();
    // The row goes into editing before anything is typed, so the memo's changes land in it.
    m_dm.Componentes.edit();
    // Focus is set only when the memo can actually take it.
    if (DBFichaTec->isVisible() && DBFichaTec->isEnabled())
        DBFichaTec->setFocus();
}

void TechnicalSheetPanel::BotFecharFTClick()
{
    // If post throws, the exception is swallowed and the sheet still closes with the side buttons
    // back on.
    try {
        m_dm.Componentes.post();
    } catch (...) {
        // The record rules have said what went wrong; the row stays in editing.
    }
    m_main.SideButtonsOn();
    hidePanel();
}
