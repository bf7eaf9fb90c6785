/*
 * Builds the search box overlay (Panel9) and its two choice lists, and runs a name search through
 * them. Enter in the box goes through eventFilter and NomeComponenteKeyPress to SearchByName,
 * which normalises the text and hands a prefix query to offerMatches, first for names (CompNome)
 * and then for synonyms (SinoNome). One match makes that excipient current in Componentes, several
 * show the matching list and hide the box, and none reports the text and leaves the box open.
 * BotPesqcompClick stops Esc from closing the window, and endSearch lets it do so again.
 */
#include "register/SearchPanel.h"

#include "data/DataModules.h"
#include "data/Statements.h"
#include "data/SqlText.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "register/MainPanel.h"
#include "platform/NameNormalisation.h"
#include "widgets/BoundControls.h"
#include "widgets/BoundGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Makes a plain-text label owned by parent through Qt's parent chain, so the caller never deletes
// it.
QLabel *plainLabel(const QString &text, const QRect &geometry, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText); // "<ENTER>" is no tag
    label->setGeometry(geometry);
    return label;
}

const char *const PromptText = "Tecle  ENTER  para confirmar ou   ESC   para cancelar";
} // namespace

// ---------------------------------------------------------------- the search box

SearchPanel::SearchPanel(MainPanel &mainPanel, TDM &dm)
    : OverlayPanel("Panel9", QRect(61, 85, 641, 98), &mainPanel), m_main(mainPanel), m_dm(dm)
{
    // The box takes the application's tooltip background so it stands out over the main panel.
    QPalette info = palette();
    info.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
    setPalette(info);

    Label41 =
        plainLabel(QStringLiteral("Digite o nome do componente desejado e tecle <ENTER>"), {51, 12, 538, 20}, this);
    Label41->setObjectName(QStringLiteral("Label41"));
    QFont bold = Label41->font();
    bold.setBold(true);
    Label41->setFont(bold);

    NomeComponente = new QLineEdit(this);
    NomeComponente->setObjectName(QStringLiteral("NomeComponente"));
    NomeComponente->setGeometry(51, 40, 538, 26);
    QPalette navy = NomeComponente->palette();
    navy.setColor(QPalette::Base, QColor(0, 0, 128));
    navy.setColor(QPalette::Text, Qt::white);
    NomeComponente->setPalette(navy);
    NomeComponente->setFont(bold);
    // Key presses in the box reach eventFilter before the line edit, so Enter and Esc can be taken
    // there.
    NomeComponente->installEventFilter(this);
    // Also refuses text that could never be stored, although the box is bound to no column.
    refuseUnstorableText(NomeComponente);
    // The box belongs to the main panel's field sets.
    mainPanel.addToFieldSets(NomeComponente);

    // The lists are children of the main panel, not of this box, so they stay visible when
    // offerMatches hides the box.
    QWidget *parent = &mainPanel;
    PainelPesqComp = new NameListPanel(*this, dm, parent);
    PainelPesqSino = new SynonymListPanel(*this, dm, parent);
}

bool SearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the box are handled here; everything else goes to the base filter.
    if (watched == NomeComponente && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        bool used = false;
        // The key counts as used only when the handler returns true, and a used key never reaches
        // the line edit.
        runGuarded([&] { used = NomeComponenteKeyPress(key); });
        return used;
    }
    return OverlayPanel::eventFilter(watched, event);
}

void SearchPanel::BotPesqcompClick()
{
    // Esc must reach the box, not close the window.
    m_main.setEscapeCloses(false);
    showPanel();
    m_main.SideButtonsOff();
    NomeComponente->setEnabled(true);
    NomeComponente->setFocus();
    // The previous search stays; typing replaces it.
    NomeComponente->selectAll();
}

bool SearchPanel::NomeComponenteKeyPress(int key)
{
    // Enter on an empty box closes it, just as Esc does.
    if (isEnterKey(key)) {
        if (NomeComponente->text().isEmpty())
            endSearch();
        else
            SearchByName();
        return true;
    }
    if (key == Qt::Key_Escape) {
        endSearch();
        return true;
    }
    return false;
}

void SearchPanel::endSearch()
{
    // Side buttons and focus come back before the box hides, and Esc closes the window again only
    // at the end.
    backToSearchButton();
    hidePanel();
    m_main.setEscapeCloses(true);
}

void SearchPanel::backToSearchButton()
{
    m_main.SideButtonsOn();
    m_main.BotPesqcomp->setFocus();
}

void SearchPanel::makeCurrent(const QString &code)
{
    // Moves the main record set to the row whose CODIGO equals code.
    m_dm.Componentes.locate(QStringLiteral("CODIGO"), code);
}

bool SearchPanel::offerMatches(RecordSet &matches, const QString &sql, ChoiceListPanel &list)
{
    // The set is closed before its SQL changes, so open runs the new query.
    matches.close();
    matches.setCommandText(sql);
    matches.open();
    // For example, three names starting with the text show the list with its grid focused, while
    // the box hides and keeps its text. A single row becomes current at once and the set stays
    // open. Zero returns false.
    const int n = matches.recordCount();
    if (n >= 2) {
        // The operator chooses.
        list.showPanel();
        list.grid()->setFocus();
        hidePanel();
        return true;
    }
    if (n == 1) {
        makeCurrent(matches.fieldByName(QStringLiteral("CODIGO")).asString());
        backToSearchButton();
        // The name list is hidden even when matches come from synonyms.
        PainelPesqComp->hidePanel();
        hidePanel();
        return true;
    }
    return false;
}

void SearchPanel::SearchByName()
{
    // Stored names are normalised, so the typed text is too and a plain,
    // case-sensitive prefix match compares like with like.
    NomeComponente->setText(NormalizeName(NomeComponente->text()));
    // The text is read again after normalising, so the queries and the message use the normalised
    // form.
    const QString text = NomeComponente->text();

    RecordSet &names = m_dm.CompNome;
    if (offerMatches(names, Sql::excipientsStartingWith(text), *PainelPesqComp))
        return;
    // No name starts so: the synonyms.
    RecordSet &synonyms = m_dm.SinoNome;
    // Synonyms are searched only when no name matched.
    if (offerMatches(synonyms, Sql::excipientSynonymsStartingWith(text), *PainelPesqSino))
        return;
    // No list is showing, so both sets are closed here.
    synonyms.close();
    names.close();
    messages().information(QString::fromUtf8(NameNotFoundMessage) + QStringLiteral(" \"") + text
                           + QStringLiteral("\"."));
    // The box stays open with its text, to be corrected.
    m_main.SideButtonsOn();
}

// ---------------------------------------------------------------- the lists

NameListPanel::NameListPanel(SearchPanel &search, TDM &dm, QWidget *parent)
    : ChoiceListPanel({"PainelPesqComp", "", "Opções mais próximas", "GradeCompNomes", "", PromptText, "AceitaComp",
                       "AbandonaPesqComp", QRect(13, 72, 548, 464), QRect(13, 32, 521, 377), QRect(13, 420, 345, 20),
                       QRect(372, 416, 78, 27), QRect(456, 416, 78, 27)},
                      parent),
      m_search(search),
      m_dm(dm)
{
    // The base's grid and buttons, under this panel's own names.
    GradeCompNomes = m_grid;
    AceitaComp = m_enter;
    AbandonaPesqComp = m_esc;
    // F1 in this list opens the search's manual. The search panel is captured by reference, so it
    // must outlive this list.
    openManual = [&search] { search.openManual(); };
    GradeCompNomes->setColumns({{QStringLiteral("CODIGO"), QString(), 64, {}},
                                {QStringLiteral("COMPONENTE"), QString(), 330, {}},
                                {QStringLiteral("GRUPO"), QString(), 50, {}},
                                {QStringLiteral("UNID"), QString(), 50, {}}});
    GradeCompNomes->setDataSource(&dm.DS_CompNome);
    connect(AceitaComp, &QPushButton::clicked, this, [this] { runGuarded([this] { AceitaCompClick(); }); });
    connect(AbandonaPesqComp, &QPushButton::clicked, this, [this] { runGuarded([this] { AbandonaPesqCompClick(); }); });
}

// The chosen row's code is read before names is closed, because closing first would lose the
// current row.
void NameListPanel::AceitaCompClick()
{
    RecordSet &names = m_dm.CompNome;
    m_search.makeCurrent(names.fieldByName(QStringLiteral("CODIGO")).asString());
    hidePanel();
    names.close();
    m_search.backToSearchButton();
}

void NameListPanel::AbandonaPesqCompClick()
{
    hidePanel();
    m_dm.CompNome.close();
    m_search.backToSearchButton();
}

SynonymListPanel::SynonymListPanel(SearchPanel &search, TDM &dm, QWidget *parent)
    : ChoiceListPanel({"PainelPesqSino", "", "Sinônimos mais próximos", "GradeSinoNomes", "", PromptText, "BitBtn10",
                       "BitBtn11", QRect(107, 80, 366, 321), QRect(5, 30, 356, 233), QRect(5, 268, 356, 18),
                       QRect(100, 288, 78, 27), QRect(188, 288, 78, 27)},
                      parent),
      m_search(search),
      m_dm(dm)
{
    GradeSinoNomes = m_grid;
    BitBtn10 = m_enter;
    BitBtn11 = m_esc;
    openManual = [&search] { search.openManual(); };
    GradeSinoNomes->setColumns({{QStringLiteral("APELIDO"), QStringLiteral("Sinônimo"), 310, {}}});
    GradeSinoNomes->setDataSource(&dm.DS_SinoNome);
    connect(BitBtn10, &QPushButton::clicked, this, [this] { runGuarded([this] { BitBtn10Click(); }); });
    connect(BitBtn11, &QPushButton::clicked, this, [this] { runGuarded([this] { BitBtn11Click(); }); });
}

void SynonymListPanel::BitBtn10Click()
{
    // A synonym row carries the excipient's CODIGO, and that excipient becomes current.
    m_search.makeCurrent(m_dm.SinoNome.fieldByName(QStringLiteral("CODIGO")).asString());
    m_search.backToSearchButton();
    hidePanel();
    m_search.hidePanel();
}

void SynonymListPanel::BitBtn11Click()
{
    // Leaves everything as it was and returns focus to the search button.
    m_search.backToSearchButton();
    hidePanel();
    m_search.hidePanel();
}
