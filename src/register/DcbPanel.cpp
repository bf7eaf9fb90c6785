/*
 * Lets the operator look up a substance's standard description and DCB code in the reference list
 * and copy the code into the current excipient. A double click on the main panel's "Descrição"
 * caption opens the reference set, locks the main panel's fields and side buttons, and puts the
 * current description in the search box. Each change to the box moves the list to the nearest
 * description. Focusing the list enables the copy button. "Usar Código DCB" and "Voltar" both end
 * in close(), which undoes the locks and closes the reference set.
 */
#include "register/DcbPanel.h"

#include "data/DataModules.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "register/MainPanel.h"
#include "widgets/BoundControls.h"
#include "widgets/BoundGrid.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DcbPanel::DcbPanel(MainPanel &mainPanel, TDM &dm, TDM2 &dm2)
    : OverlayPanel("PainelDCB", QRect(12, 68, 760, 471), &mainPanel), m_main(mainPanel), m_dm(dm), m_dm2(dm2)
{
    setBackgroundRole(QPalette::ToolTipBase); // the system's info colour
    Panel1 = addTitleBar("Panel1", QStringLiteral("Descrição Padrão e Código DCB"), 22);

    EditDescr = new QLineEdit(this);
    EditDescr->setObjectName(QStringLiteral("EditDescr"));
    EditDescr->setGeometry(12, 33, 340, 25);
    refuseUnstorableText(EditDescr);
    BitBtn1 = new QPushButton(QStringLiteral("&Voltar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(562, 32, 185, 29);
    setCancelButton(BitBtn1);

    DBGrid1 = new BoundGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(10, 67, 738, 346);
    // What is typed into the other columns stays in the list, never written.
    DBGrid1->setColumns({{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 324, {}, true},
                         {QStringLiteral("DCB"), {}, 64, {}, true},
                         {QStringLiteral("GRUPO"), QStringLiteral("Grupo"), 70, {}},
                         {QStringLiteral("UNIDADE"), QStringLiteral("Unidade"), 54, {}},
                         {QStringLiteral("DOSEMIN"), QStringLiteral("Dose Mín."), 62, {}},
                         {QStringLiteral("DOSEMAX"), QStringLiteral("Dose Máx."), 62, {}},
                         {QStringLiteral("FC"), QStringLiteral("Fat. Corr."), 56, {}}});
    // Rows of the reference list cannot be deleted from this grid.
    DBGrid1->setDeletable(false);
    DBGrid1->setDataSource(&dm2.DS_DCB);

    BitBtn4 = new QPushButton(QStringLiteral("Usar Código &DCB"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setGeometry(164, 423, 446, 32);

    // Both filters feed eventFilter: the box for its Enter key, the grid for its focus and typed
    // characters.
    EditDescr->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    connect(EditDescr, &QLineEdit::textChanged, this, [this] { runGuarded([this] { EditDescrChange(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { runGuarded([this] { BitBtn1Click(); }); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { runGuarded([this] { BitBtn4Click(); }); });
    connect(&m_main, &MainPanel::descriptionCaptionDoubleClicked, this,
            [this] { runGuarded([this] { Label2DblClick(); }); });
}

void DcbPanel::Label2DblClick()
{
    // The set must be open before the setText calls below, because EditDescrChange searches only
    // while the set is active.
    m_dm2.DCB.open();
    showPanel();
    m_main.LockFields();
    m_main.SideButtonsOff();
    // A blank first, so that the list moves even when the box already held
    // this description.
    EditDescr->setText(QStringLiteral(" "));
    EditDescr->setFocus();
    EditDescr->setText(m_main.DBEdit1->text());
    // The copy button stays off until the grid takes the focus (DBGrid1Enter), so a code is copied
    // only after the operator has reached the list.
    BitBtn4->setEnabled(false);
}

void DcbPanel::EditDescrChange()
{
    // While the set is closed, typing in the box moves nothing.
    if (m_dm2.DCB.active())
        m_dm2.DCB.findNearest({EditDescr->text()});
}

void DcbPanel::DBGrid1Enter()
{
    BitBtn4->setEnabled(true);
}

bool DcbPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::FocusIn) {
        DBGrid1Enter();
        // Returning false lets the grid still handle its own focus change.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Enter or Return in the box moves to the list and is consumed, so the box does no other Enter
    // handling.
    if (watched == EditDescr && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        DBGrid1->setFocus(Qt::TabFocusReason); // EditDescrKeyPress
        return true;
    }
    // DBGrid1KeyPress: a character typed in the descriptions goes on with the search.
    const QString typed = key->text();
    // Only in the description column, and only for one character from space to 'z'. Typing "a"
    // replaces the box text with "a", which fires textChanged and findNearest("a"). The cursor
    // goes after it, so the next keys add to the search. Characters above 'z' stay with the grid.
    if (watched == DBGrid1 && DBGrid1->currentIndex().column() == 0 && typed.size() == 1 && typed.at(0) >= u' '
        && typed.at(0) <= u'z') {
        EditDescr->setText(typed);
        EditDescr->setFocus(Qt::OtherFocusReason);
        EditDescr->setCursorPosition(1);
        return true;
    }
    return false;
}

void DcbPanel::BitBtn4Click()
{
    RecordSet &excipients = m_dm.Componentes;
    // The code of the row the operator chose, taken before anything else
    // runs: the edit's own rules may move the focus and read the list again.
    const QString chosen = m_dm2.DCB.fieldByName(QStringLiteral("DCB")).asString();
    // The edit, the new value and the post share one try, so a failure at any step shows the same
    // message.
    try {
        excipients.edit();
        excipients.fieldByName(QStringLiteral("DCB")).setAsString(chosen);
        excipients.post();
    } catch (const std::exception &) {
        // The row stays in editing; the panel closes all the same.
        messages().information(QString::fromUtf8(DcbNotSavedMessage));
    }
    close();
}

void DcbPanel::BitBtn1Click()
{
    close();
}

void DcbPanel::close()
{
    // Undoes Label2DblClick in reverse order, with the reference set closed last.
    m_main.UnlockFields();
    m_main.SideButtonsOn();
    hidePanel();
    m_dm2.DCB.close();
}
