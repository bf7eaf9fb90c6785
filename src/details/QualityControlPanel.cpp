/*
 * Builds the quality-control specification panel. It has a bold navy heading bound to the
 * excipient's COMPONENTE, a read-only grid of tests on DS_Ensaios with a context menu to remove
 * one, an Add button that starts an external editor, and a Back button. The list is read with the
 * current excipient's code as its filter, and that code is kept in m_listed. Timer1 reads it again
 * every three seconds, keeping the current test by CODIGOESPEC, and an ExcipientWatch reads it
 * again when another excipient becomes current. The row under a right-click is remembered in
 * m_pointed, so a removal acts on that test even after a re-read.
 */
#include "details/QualityControlPanel.h"

#include "data/DataModules.h"
#include "data/Statements.h"
#include "data/SqlText.h"
#include "details/ExcipientWatch.h"
#include "platform/Desktop.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "widgets/BoundControls.h"
#include "widgets/BoundGrid.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

QualityControlPanel::QualityControlPanel(OverlayHost &host, TDM &dm, QString programFolder)
    : OverlayPanel("PainelEspecificacoes", QRect(15, 78, 745, 447), host.hostWidget()),
      m_main(host),
      m_dm(dm),
      m_programFolder(std::move(programFolder))
{
    setColour(cream());
    Panel4 = addTitleBar("Panel4", QStringLiteral("Especificações para Controle de Qualidade"), 24);

    DBText4 = new BoundText(this);
    DBText4->setObjectName(QStringLiteral("DBText4"));
    DBText4->setGeometry(12, 32, 721, 24);
    QFont bold = DBText4->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    DBText4->setFont(bold);
    QPalette navy = DBText4->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    DBText4->setPalette(navy);
    DBText4->bind(&dm.DS_Componentes, QStringLiteral("COMPONENTE"));

    DBGrid2 = new BoundGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setGeometry(12, 60, 721, 332);
    DBGrid2->setReadOnly(true);
    DBGrid2->setColumns({{QStringLiteral("ENSAIO"), QStringLiteral("Ensaio"), 250, {}},
                         {QStringLiteral("ESPECIFICACAO"), QStringLiteral("Especificação"), 430, {}}});
    DBGrid2->setDataSource(&dm.DS_Ensaios);

    PopupMenu2 = new QMenu(DBGrid2);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Excluir1 = PopupMenu2->addAction(QStringLiteral("Excluir esta especificação"));
    Excluir1->setObjectName(QStringLiteral("Excluir1"));
    connect(Excluir1, &QAction::triggered, this, [this] { runGuarded([this] { Excluir1Click(); }); });
    // Nothing to remove in an empty list.
    connect(PopupMenu2, &QMenu::aboutToShow, this,
            [this] { Excluir1->setEnabled(m_dm.Ensaios.active() && !m_dm.Ensaios.isEmpty()); });
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    // pointAt runs before the menu appears, so the aboutToShow check and m_pointed reflect the row
    // clicked; a click below the last row gives rowAt -1.
    connect(DBGrid2, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        runGuarded([this, at] { pointAt(DBGrid2->rowAt(at.y())); });
        PopupMenu2->popup(DBGrid2->viewport()->mapToGlobal(at));
    });

    BitBtn8 = new QPushButton(QStringLiteral("Adicionar"), this);
    BitBtn8->setObjectName(QStringLiteral("BitBtn8"));
    BitBtn8->setGeometry(190, 402, 170, 34);
    BitBtn7 = new QPushButton(QStringLiteral("Voltar"), this);
    BitBtn7->setObjectName(QStringLiteral("BitBtn7"));
    BitBtn7->setGeometry(385, 402, 170, 34);
    setCancelButton(BitBtn7);
    connect(BitBtn8, &QPushButton::clicked, this, [this] { runGuarded([this] { BitBtn8Click(); }); });
    connect(BitBtn7, &QPushButton::clicked, this, [this] { runGuarded([this] { BitBtn7Click(); }); });

    PainelAguarde = new QLabel(QStringLiteral("Por favor, aguarde..."), this);
    PainelAguarde->setObjectName(QStringLiteral("PainelAguarde"));
    PainelAguarde->setGeometry(272, 200, 200, 40);
    PainelAguarde->setAlignment(Qt::AlignCenter);
    PainelAguarde->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PainelAguarde->hide();

    // Both timers run from the start; the re-reading does nothing while the
    // list is closed, and the colour tick only ends a blink.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(2000);
    connect(Timer3, &QTimer::timeout, this, [this] { Timer3Timer(); });
    Timer3->start();

    new ExcipientWatch(dm.Componentes, this, [this] {
        if (isOpen() && currentExcipient() != m_listed)
            readList(currentExcipient());
    });
}

QColor QualityControlPanel::cream()
{
    return QColor(255, 251, 240);
}

void QualityControlPanel::setColour(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

QString QualityControlPanel::currentExcipient() const
{
    return m_dm.Componentes.fieldByName(QStringLiteral("CODIGO")).asString();
}

void QualityControlPanel::readList(const QString &code)
{
    RecordSet &tests = m_dm.Ensaios;
    // Cleared on each new reading, so a removal never uses a key taken from another excipient's
    // list.
    m_pointed = -1;
    tests.close();
    // The filter is set while the set is closed and takes effect on the open below.
    tests.setFilterValue(code);
    m_listed = code;
    tests.open();
}

void QualityControlPanel::BitBtn6Click()
{
    readList(currentExcipient());
    showPanel();
    m_main.SideButtonsOff();
    // Restarting makes the first re-read come a full three seconds after opening.
    Timer1->start();
}

void QualityControlPanel::readAgain()
{
    RecordSet &tests = m_dm.Ensaios;
    // Another excipient is current: a fresh reading with its code, not a refresh of the old
    // filter.
    if (currentExcipient() != m_listed) {
        readList(currentExcipient());
        return;
    }
    // The current test's key is taken before the refresh and located after it, so the cursor stays
    // on the same test if rows move; an empty list has no key to keep.
    const QVariant test = tests.isEmpty() ? QVariant() : tests.fieldByName(QStringLiteral("CODIGOESPEC")).value();
    tests.refresh();
    if (!test.isNull())
        tests.locate(QStringLiteral("CODIGOESPEC"), test);
}

void QualityControlPanel::Timer1Timer()
{
    // A closed list has nothing to read; an error (the database away for a
    // moment) is let go, and the next tick tries again.
    if (!m_dm.Ensaios.active())
        return;
    try {
        readAgain();
    } catch (...) {
    }
}

void QualityControlPanel::pointAt(int row)
{
    RecordSet &tests = m_dm.Ensaios;
    if (!tests.active() || tests.isEmpty())
        return;
    // A row outside the list, such as rowAt's -1 for empty space, leaves the cursor where it was,
    // and m_pointed takes that row's key.
    if (row >= 0 && row < tests.recordCount())
        tests.moveToRow(row);
    // Taken now: the list may be read again before the operator chooses.
    m_pointed = tests.fieldByName(QStringLiteral("CODIGOESPEC")).asInteger();
}

void QualityControlPanel::Timer3Timer()
{
    // Each tick ends a blink by turning the panel back to cream; with no blink running this
    // changes nothing visible.
    PainelAguarde->setEnabled(false);
    setColour(cream());
}

void QualityControlPanel::BitBtn8Click()
{
    // The panel blinks in the button colour until the next tick of Timer3.
    setColour(QApplication::palette().color(QPalette::Button));
    // Timer3 already runs from the constructor, so the blink lasts until its next tick, up to two
    // seconds.
    if (!Timer3->isActive())
        Timer3->start();
    // The editor is for the excipient listed, which is the one on the screen.
    if (currentExcipient() != m_listed)
        readList(currentExcipient());
    // The names are tried in order. The first that exists as a file in the program folder is
    // started with the listed code, and the loop ends whether it started or not; the message below
    // shows only when none exists.
    for (const char *name : EditorFileNames) {
        const QString editor = m_programFolder + QLatin1String(name);
        if (!QFileInfo(editor).isFile())
            continue;
        const QString failure = startProgram(editor, {m_listed});
        if (!failure.isEmpty())
            messages().error(QStringLiteral("Não foi possível iniciar \"%1\": %2").arg(editor, failure));
        return;
    }
    messages().information(QString::fromUtf8(EditorMissingMessage));
}

void QualityControlPanel::Excluir1Click()
{
    RecordSet &tests = m_dm.Ensaios;
    // Without a row there is no link to remove (and no statement to build).
    if (!tests.active() || tests.isEmpty())
        return;
    // The link pointed at, by its key: a re-read since may have put another
    // row at its row number.
    const int test = m_pointed >= 0 ? m_pointed : tests.fieldByName(QStringLiteral("CODIGOESPEC")).asInteger();
    // Cleared so that a later removal without a right-click uses the current row.
    m_pointed = -1;
    // A failure here leaves this method before the re-read; only errors of the re-read are let go.
    Sql::removeTestLink(m_dm.mainDatabase, m_listed, test);
    try {
        readAgain();
    } catch (...) {
    }
}

void QualityControlPanel::BitBtn7Click()
{
    // Timer1 stops; even if it ticked, Timer1Timer would return early on the list closed below.
    Timer1->stop();
    m_main.SideButtonsOn();
    m_dm.Ensaios.close();
    hidePanel();
}
