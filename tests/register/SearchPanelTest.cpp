// The name search driven through the window with the keyboard, on real
// Firebird: the box, its two lists, every way out and what each leaves
// behind (current excipient, side buttons, focus, the Esc role).
#include "data/DataModules.h"
#include "data/SqlText.h"
#include "platform/Win1252.h"
#include "register/SearchPanel.h"
#include "support/WindowFixture.h"
#include "widgets/BoundGrid.h"

#include <QClipboard>
#include <QHeaderView>
#include <QLabel>

#include <functional>

namespace {
// Wraps the search box Panel9 and its two list panels, with helpers that add rows through SQL and
// describe the screen in one comparable string.
class Search : public WindowFixture {
protected:
    SearchPanel *box() { return window->Panel9; }
    NameListPanel *names() { return box()->PainelPesqComp; }
    SynonymListPanel *synonyms() { return box()->PainelPesqSino; }

    void addExcipient(const char *code, const QString &name, const char *group = "EXC")
    {
        // The name goes through sqlQuoted, so an apostrophe in it is stored as it stands. Code and
        // group are spliced in unquoted.
        exec(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('%1', %2, '%3')")
                 .arg(QLatin1String(code), sqlQuoted(name), QLatin1String(group)));
    }
    void addSynonym(const QString &name, const char *code, const char *group = "EXC")
    {
        exec(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values (%1, '%2', '%3')")
                 .arg(sqlQuoted(name), QLatin1String(code), QLatin1String(group)));
    }
    // Logs in with the rows added so far read into the excipient set.
    void start()
    {
        // Rows added by exec reach the excipient set only through this refresh, so each test adds
        // its rows before calling it.
        dm->Componentes.refresh();
        login(QStringLiteral("ana"), QStringLiteral("1234"));
    }
    // Key by key; letters beyond ASCII go as key events with their text.
    static void type(QWidget *widget, const QString &text)
    {
        for (QChar c : text) {
            // Characters below 128 go as key clicks. Others go as Key_unknown events that carry
            // the text, so letters without a Qt key still arrive.
            if (c.unicode() < 128)
                QTest::keyClick(widget, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // "Pes&quisar", the text typed over the previous one, Enter.
    void search(const QString &typed)
    {
        QTest::mouseClick(panel()->BotPesqcomp, Qt::LeftButton);
        type(box()->NomeComponente, typed);
        QTest::keyClick(box()->NomeComponente, Qt::Key_Return);
    }
    QString current() { return dm->Componentes.fieldByName(QStringLiteral("COMPONENTE")).asString(); }
    void makeCurrent(const char *code)
    {
        ASSERT_TRUE(dm->Componentes.locate(QStringLiteral("CODIGO"), QLatin1String(code)));
    }
    // The name list shows the description in column 1 and the synonym list in column 0, matching
    // their column titles.
    QStringList gridRows(BoundGrid *grid)
    {
        QStringList rows;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            rows << grid->model()->index(r, grid == names()->GradeCompNomes ? 1 : 0).data().toString();
        return rows;
    }
    // What the operator sees of the search: the open panels, the enabled
    // side buttons, the focus, what Esc presses, and the current excipient.
    std::string screen()
    {
        // A panel counts as open only while it is visible, and it is listed by its objectName.
        QStringList open;
        for (OverlayPanel *p : {static_cast<OverlayPanel *>(box()), static_cast<OverlayPanel *>(names()),
                                static_cast<OverlayPanel *>(synonyms())})
            if (p->isVisible())
                open << p->objectName();
        const QAbstractButton *esc = window->cancelButton();
        return QStringLiteral("open=[%1] buttons=%2 focus=%3 esc=%4 current=%5")
            .arg(open.join(QLatin1Char(',')))
            .arg(enabledSideButtons().size())
            .arg(focused(), esc ? esc->objectName() : QStringLiteral("none"), current())
            .toStdString();
    }
    // The expected screen once a search has ended: no panel open, eight side buttons enabled and
    // the focus on BotPesqcomp.
    static std::string ended(const char *current, const char *esc = "none")
    {
        return QStringLiteral("open=[] buttons=8 focus=BotPesqcomp esc=%1 current=%2")
            .arg(QLatin1String(esc), QString::fromUtf8(current))
            .toStdString();
    }
    // Quotes the text as the box shows it after normalising, not as it was typed.
    static QString notFound(const QString &text)
    {
        return QStringLiteral("information: Não foi encontrado nenhum componente com a descrição iniciada por \"")
             + text + QStringLiteral("\".");
    }
};

TEST_F(Search, TheBoxAndTheListsAtTheirRectanglesWithTheirControls)
{
    addExcipient("000011", QStringLiteral("Celulose 101"));
    addExcipient("000012", QStringLiteral("Celulose 102"));
    addSynonym(QStringLiteral("Po de talco"), "000002");
    addSynonym(QStringLiteral("Po de arroz"), "000001");
    start();

    QTest::mouseClick(panel()->BotPesqcomp, Qt::LeftButton);
    // Exact pixel rectangle and colours are expected for the box.
    EXPECT_EQ(box()->geometry(), QRect(61, 85, 641, 98));
    EXPECT_EQ(box()->palette().color(QPalette::Window), QApplication::palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(box()->Label41->text(), QStringLiteral("Digite o nome do componente desejado e tecle <ENTER>"));
    EXPECT_EQ(box()->Label41->textFormat(), Qt::PlainText);
    EXPECT_EQ(box()->NomeComponente->size(), QSize(538, 26));
    EXPECT_EQ(box()->NomeComponente->palette().color(QPalette::Base), QColor(0, 0, 128));
    EXPECT_EQ(box()->NomeComponente->palette().color(QPalette::Text), QColor(Qt::white));
    // Esc closes the box before the lists are opened below.
    QTest::keyClick(box()->NomeComponente, Qt::Key_Escape);

    int manualCalls = 0;
    // Replaced with a counter, so F1 is counted and nothing else opens.
    box()->openManual = [&] { ++manualCalls; };
    const struct {
        const char *typed;
        SearchListPanel *panel;
        QRect rectangle;
        const char *title;
        QSize gridSize;
        QStringList titles;
        QPushButton *enter, *esc;
    } lists[] = {
        {"cel",
         names(),
         {13, 72, 548, 464},
         "Opções mais próximas",
         {521, 377},
         {"CODIGO", "COMPONENTE", "GRUPO", "UNID"},
         names()->AceitaComp,
         names()->AbandonaPesqComp},
        {"po de",
         synonyms(),
         {107, 80, 366, 321},
         "Sinônimos mais próximos",
         {356, 233},
         {"Sinônimo"},
         synonyms()->BitBtn10,
         synonyms()->BitBtn11},
    };
    for (const auto &l : lists) {
        SCOPED_TRACE(l.typed);
        search(QLatin1String(l.typed));
        ASSERT_TRUE(l.panel->isVisible());
        EXPECT_EQ(l.panel->geometry(), l.rectangle);
        QStringList labels;
        for (const QLabel *label : l.panel->findChildren<QLabel *>())
            labels << label->text();
        EXPECT_TRUE(labels.contains(QString::fromUtf8(l.title))) << labels.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(labels.contains(QStringLiteral("Tecle  ENTER  para confirmar ou   ESC   para cancelar")));
        BoundGrid *grid = l.panel->grid();
        EXPECT_EQ(grid->size(), l.gridSize);
        EXPECT_TRUE(grid->isReadOnly());
        EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
        QStringList titles;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            titles << grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_EQ(titles, l.titles);
        EXPECT_EQ(l.enter->text(), QStringLiteral("Enter"));
        EXPECT_TRUE(l.enter->isDefault());
        EXPECT_EQ(l.esc->text(), QStringLiteral("Esc"));
        // While a list is open its own Esc button is the window's cancel button.
        EXPECT_EQ(window->cancelButton(), l.esc);
        EXPECT_EQ(focused(), grid->objectName());

        // F1 in the grid asks for the manual and chooses nothing.
        const int before = manualCalls;
        QTest::keyClick(grid, Qt::Key_F1);
        EXPECT_EQ(manualCalls, before + 1);
        EXPECT_TRUE(l.panel->isVisible());
        // Closes the list so the next case starts from the panel.
        QTest::keyClick(grid, Qt::Key_Escape);
    }
}

TEST_F(Search, TheTypedTextIsNormalisedFirst)
{
    addExcipient("000011", QStringLiteral("Acetato de celulose"));
    // The name is stored without accents and starting in lower case.
    addExcipient("000012", QStringLiteral("acido citrico")); // "Ácido cítrico" as stored
    start();
    const struct {
        QString typed;
        QString shown;   // the box after the search
        QString current; // empty: nothing was found
    } cases[] = {
        {QStringLiteral("ace"), QStringLiteral("Ace"), QStringLiteral("Acetato de celulose")},
        {QStringLiteral("ACE"), QStringLiteral("Ace"), QStringLiteral("Acetato de celulose")},
        // Every spelling finds the name stored by the former rule.
        {QStringLiteral("Ácido"), QStringLiteral("Acido"), QStringLiteral("acido citrico")},
        {QStringLiteral("ácido cítrico"), QStringLiteral("Acido citrico"), QStringLiteral("acido citrico")},
        {QStringLiteral("Acido"), QStringLiteral("Acido"), QStringLiteral("acido citrico")},
        {QStringLiteral("ACIDO"), QStringLiteral("Acido"), QStringLiteral("acido citrico")},
        {QStringLiteral("acidx"), QStringLiteral("Acidx"), QString()},
    };
    // Typed text gets a capital first letter, the rest in lower case and no accents: "ácido
    // cítrico" becomes "Acido citrico", and that still finds the lower-case stored name.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Row 000001 is "Amido", so a failed search must leave "Amido" current.
        makeCurrent("000001");
        shownMessages.shown.clear();
        search(c.typed);
        EXPECT_EQ(box()->NomeComponente->text(), c.shown);
        if (c.current.isEmpty()) {
            EXPECT_EQ(shownMessages.shown, QStringList{notFound(c.shown)});
            EXPECT_EQ(current(), QStringLiteral("Amido"));
            // A failed search leaves the box open, so Esc closes it before the next case.
            QTest::keyClick(box()->NomeComponente, Qt::Key_Escape);
        } else {
            EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(screen(), ended(c.current.toUtf8().constData()));
        }
    }
}

TEST_F(Search, OneHitBecomesCurrentAtOnceEvenWhenSynonymsMatch)
{
    addExcipient("000011", QStringLiteral("Lactose"));
    addSynonym(QStringLiteral("Lactose de talco"), "000002");
    addSynonym(QStringLiteral("Lactose de amido"), "000001");
    start();
    // "lac" matches one name, so it becomes current at once and the synonym set is not opened,
    // even though two synonyms match.
    search(QStringLiteral("lac"));
    EXPECT_EQ(screen(), ended("Lactose"));
    EXPECT_FALSE(dm->SinoNome.active());
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();

    // The search took "&Fechar"'s Esc role and no hit gives it back.
    QTest::keyClick(panel()->BotPesqcomp, Qt::Key_Escape);
    // The window staying visible shows that Esc no longer closes it, since ended() expects no Esc
    // button.
    EXPECT_TRUE(window->isVisible());
}

TEST_F(Search, ListsShowTheClosestAndChangeNothingUntilChosen)
{
    addExcipient("000011", QStringLiteral("Celulose microcristalina 101"));
    addExcipient("000012", QStringLiteral("Celulose microcristalina 102"));
    addExcipient("000013", QStringLiteral("Celulose em po"));
    addExcipient("000014", QStringLiteral("Celulose ativa"), "ATV"); // not an excipient
    addSynonym(QStringLiteral("Po branco"), "000002");
    addSynonym(QStringLiteral("Po de milho"), "000001");
    addSynonym(QStringLiteral("Po de celulose"), "000014", "ATV");
    start();

    using Way = std::function<void()>;
    // The two builders wrap a key press in a grid or a button click as a way out of a list.
    auto key = [](SearchListPanel *p, Qt::Key k) { return Way([p, k] { QTest::keyClick(p->grid(), k); }); };
    auto click = [](QPushButton *b) { return Way([b] { QTest::mouseClick(b, Qt::LeftButton); }); };
    const struct {
        const char *typed;
        SearchListPanel *list;
        QStringList rows;
        Way wayOut;
        const char *current; // after the second row was selected and the way out taken
    } cases[] = {
        {"celulose",
         names(),
         {"Celulose em po", "Celulose microcristalina 101", "Celulose microcristalina 102"},
         key(names(), Qt::Key_Return),
         "Celulose microcristalina 101"},
        {"celulose", names(), {}, key(names(), Qt::Key_Enter), "Celulose microcristalina 101"},
        {"celulose", names(), {}, click(names()->AceitaComp), "Celulose microcristalina 101"},
        {"celulose", names(), {}, key(names(), Qt::Key_Escape), "Talco"},
        {"celulose", names(), {}, click(names()->AbandonaPesqComp), "Talco"},
        {"po", synonyms(), {"Po branco", "Po de milho"}, key(synonyms(), Qt::Key_Return), "Amido"},
        {"po", synonyms(), {}, click(synonyms()->BitBtn10), "Amido"},
        {"po", synonyms(), {}, key(synonyms(), Qt::Key_Escape), "Talco"},
        {"po", synonyms(), {}, click(synonyms()->BitBtn11), "Talco"},
    };
    int i = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(i++);
        // Row 000002 is "Talco". Choosing the second row changes it, and every other way out keeps
        // it.
        makeCurrent("000002");
        search(QLatin1String(c.typed));
        // While a list is open every side button is off, the focus is in its grid and Esc belongs
        // to the list.
        EXPECT_EQ(screen(),
                  QStringLiteral("open=[%1] buttons=0 focus=%2 esc=%3 current=Talco")
                      .arg(c.list->objectName(), c.list->grid()->objectName(), c.list->cancelButton()->objectName())
                      .toStdString());
        if (!c.rows.isEmpty()) {
            EXPECT_EQ(gridRows(c.list->grid()), c.rows);
        }
        // Moving down the list does not change the current excipient; only a way out that chooses
        // does.
        QTest::keyClick(c.list->grid(), Qt::Key_Down);
        EXPECT_EQ(current(), QStringLiteral("Talco"));
        c.wayOut();
        EXPECT_EQ(screen(), ended(c.current));
        if (c.list == names()) {
            // After the name list ends, its set is closed again.
            EXPECT_FALSE(dm->CompNome.active());
        }
    }
}

TEST_F(Search, OneSynonymMakesItsExcipientCurrent)
{
    addSynonym(QStringLiteral("Fecula"), "000001");
    // The ATV synonym also matches "FEC" but is not counted, so the single EXC synonym makes
    // 000001 ("Amido") current.
    addSynonym(QStringLiteral("Fecula de batata"), "000002", "ATV");
    start();
    makeCurrent("000002");
    search(QStringLiteral("FEC"));
    EXPECT_EQ(screen(), ended("Amido"));
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
}

TEST_F(Search, NothingFoundIsReportedAndTheBoxStaysOpen)
{
    addSynonym(QStringLiteral("Pedra sabao"), "000002");
    start();
    makeCurrent("000002");
    search(QStringLiteral("xyz"));
    EXPECT_EQ(shownMessages.shown, QStringList{notFound(QStringLiteral("Xyz"))});
    // After nothing is found the box stays open with the side buttons on and no Esc button.
    EXPECT_EQ(screen(), "open=[Panel9] buttons=8 focus=NomeComponente esc=none current=Talco");
    EXPECT_EQ(box()->NomeComponente->text(), QStringLiteral("Xyz"));
    EXPECT_FALSE(dm->CompNome.active());
    EXPECT_FALSE(dm->SinoNome.active());

    // The text corrected, Enter again.
    box()->NomeComponente->setText(QStringLiteral("ami"));
    QTest::keyClick(box()->NomeComponente, Qt::Key_Return);
    EXPECT_EQ(screen(), ended("Amido"));

    // A character the database cannot hold is refused at the keystroke, as
    // in every other field; pasted, with its message. The box stays as it was.
    shownMessages.shown.clear();
    QTest::mouseClick(panel()->BotPesqcomp, Qt::LeftButton);
    box()->NomeComponente->clear();
    // The typed Ω and the emoji are dropped without a message, so "Ωta", the emoji and "l" leave
    // "tal".
    type(box()->NomeComponente, QStringLiteral("Ωta"));
    QTest::sendKeyEvent(QTest::Click, box()->NomeComponente, Qt::Key_unknown, QStringLiteral("😀"), Qt::NoModifier);
    type(box()->NomeComponente, QStringLiteral("l"));
    EXPECT_EQ(box()->NomeComponente->text(), QStringLiteral("tal"));
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
    // Pasted text with a character outside Windows-1252, or with a tab, is refused whole: the box
    // keeps "tal" and each paste adds a message.
    for (const QString &pasted : {QStringLiteral("Ω"), QStringLiteral("co\tx")}) {
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(box()->NomeComponente, QKeySequence::Paste);
        EXPECT_EQ(box()->NomeComponente->text(), QStringLiteral("tal"));
    }
    ASSERT_EQ(shownMessages.shown.size(), 2);
    EXPECT_TRUE(shownMessages.shown.at(0).contains(nonWin1252Message(QChar(0x03A9))))
        << shownMessages.shown.at(0).toStdString();
    // The box still holds "tal", which finds "Talco".
    QTest::keyClick(box()->NomeComponente, Qt::Key_Return);
    EXPECT_EQ(screen(), ended("Talco"));
}

// "%" and "_" typed by the operator are wildcards of the prefix match, as
// operators of the original may rely on ("%cido" finds "acido citrico"); an
// apostrophe is quoted and a backslash is a plain character.
TEST_F(Search, WildcardsTypedActAsWildcardsAndQuotesAreQuoted)
{
    // The rows pair each wildcard or quote with a near neighbour, such as "Sal_a" with "Salva" and
    // "Mistura a\b" with "Mistura ab", so a wrong reading of the typed text lists both.
    addExcipient("000011", QStringLiteral("acido citrico"));
    addExcipient("000012", QStringLiteral("Sal_a"));
    addExcipient("000013", QStringLiteral("Salva"));
    addExcipient("000014", QStringLiteral("Oleo d'agua"));
    addExcipient("000015", QStringLiteral("Oleo de milho"));
    addExcipient("000016", QStringLiteral("Mistura a\\b"));
    addExcipient("000017", QStringLiteral("Mistura ab"));
    start();
    const struct {
        const char *typed;
        QStringList listed; // empty: one hit, made current at once
        const char *current;
    } cases[] = {
        {"%cido", {}, "acido citrico"}, {"%ci%tri", {}, "acido citrico"}, {"sal_a", {"Sal_a", "Salva"}, "Amido"},
        {"_alc", {}, "Talco"},          {"oleo d'", {}, "Oleo d'agua"},   {"mistura a\\", {}, "Mistura a\\b"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        makeCurrent("000001");
        shownMessages.shown.clear();
        search(QString::fromUtf8(c.typed));
        EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
        if (c.listed.isEmpty()) {
            EXPECT_EQ(screen(), ended(c.current));
        } else {
            EXPECT_EQ(gridRows(names()->GradeCompNomes), c.listed);
            // Esc from the list leaves "Amido", which was made current before the search.
            QTest::keyClick(names()->GradeCompNomes, Qt::Key_Escape);
            EXPECT_EQ(current(), QLatin1String(c.current));
        }
    }
}

// After a search that found its excipient the focus is on "Pes&quisar";
// Edit turns that button off. The description is then entered by the edit
// step, as the field rules say, and stays read-only: typing renames nothing.
TEST_F(Search, ASearchThenEditLeavesTheNameAsItWas)
{
    start();
    search(QStringLiteral("tal"));
    ASSERT_EQ(screen(), ended("Talco"));
    // After Edit the focus goes to DBEdit1, which stays read-only.
    QTest::mouseClick(navigator(RecordNavigator::Edit), Qt::LeftButton);
    EXPECT_EQ(dm->Componentes.state(), DataSetState::Edit);
    EXPECT_EQ(focused(), QStringLiteral("DBEdit1"));
    EXPECT_TRUE(panel()->DBEdit1->isReadOnly());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Renamed"));
    EXPECT_EQ(panel()->DBEdit1->text(), QStringLiteral("Talco"));
    QTest::mouseClick(navigator(RecordNavigator::Post), Qt::LeftButton);
    // Exactly one "Talco" row after Post shows the typing neither renamed nor added a row.
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPONEN where COMPONENTE = 'Talco'")), 1);
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
}

TEST_F(Search, EscOrEnterOnAnEmptyBoxEndsTheSearchAndGivesEscBack)
{
    start();
    const struct {
        const char *typed;
        Qt::Key key;
    } cases[] = {
        {"", Qt::Key_Return},
        {"tal", Qt::Key_Escape},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        QTest::mouseClick(panel()->BotPesqcomp, Qt::LeftButton);
        // While the box is open every side button is off and no button holds the Esc role.
        EXPECT_EQ(screen(), "open=[Panel9] buttons=0 focus=NomeComponente esc=none current=Amido");
        // Cleared first, because the box keeps the text of the previous search.
        box()->NomeComponente->clear();
        type(box()->NomeComponente, QLatin1String(c.typed));
        QTest::keyClick(box()->NomeComponente, c.key);
        // Ending this way gives the Esc role back to BotFecharComp, unlike a search that found
        // something, where ended() expects "none".
        EXPECT_EQ(screen(), ended("Amido", "BotFecharComp"));
        EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
    }
    // The box keeps the text of the previous search.
    QTest::mouseClick(panel()->BotPesqcomp, Qt::LeftButton);
    // The "tal" left by the Esc case is still in the box.
    EXPECT_EQ(box()->NomeComponente->text(), QStringLiteral("tal"));
}

TEST_F(Search, TheBoxBelongsToTheFieldSets)
{
    start();
    // The box is locked along with the fields until the search is opened.
    EXPECT_FALSE(box()->NomeComponente->isEnabled()); // locked at activation
    QTest::mouseClick(panel()->BotPesqcomp, Qt::LeftButton);
    EXPECT_TRUE(box()->NomeComponente->isEnabled());
    panel()->LockFields();
    EXPECT_FALSE(box()->NomeComponente->isEnabled());
    panel()->UnlockFields();
    EXPECT_TRUE(box()->NomeComponente->isEnabled());

    // A new excipient hides the box; cancelling locks the box with the fields.
    panel()->DBNavigator1->click(RecordNavigator::Insert);
    // Insert hides the open box and puts the focus on DBEdit1.
    EXPECT_FALSE(box()->isVisible());
    EXPECT_EQ(focused(), QStringLiteral("DBEdit1"));
    panel()->DBNavigator1->click(RecordNavigator::Cancel);
    // Cancel locks the box again with the fields, although it is hidden.
    EXPECT_FALSE(box()->NomeComponente->isEnabled());
}
} // namespace
