// The associated items and the incompatible substances on real Firebird: a
// typed name resolved through synonyms and component names, the options
// list, each panel's own rule, and what closing leaves.
#include "details/DetailsFixture.h"
#include "help/ContextHelp.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>

namespace {
// Seeds components in three groups (EXC, ATV, REV) and two synonyms. A typed name can therefore
// resolve exactly, through a synonym, or across groups. Each test sees these rows once it calls
// start().
class Substances : public DetailsFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so these inserts go through whatever connection it opens.
        DetailsFixture::SetUp();
        addComponent("000010", QStringLiteral("Lactose"), "EXC", "kg");
        addComponent("000011", QStringLiteral("Manitol"));
        addComponent("000047", QStringLiteral("Metformina"), "ATV", "mg");
        addComponent("000055", QStringLiteral("Frasco ambar"), "REV", "un");
        addSynonym(QStringLiteral("Acucar do leite"), "000010");
        // "Maisena" points at code 000001. The incompatibles tests use it to reach the excipient
        // itself through a synonym.
        addSynonym(QStringLiteral("Maisena"), "000001");
    }
    QStringList itemsOf(const char *code)
    {
        // Rows come back '|'-joined in SUBSTANCIA order, so expectations can be sorted lists.
        // QUANTIDADE is cast to varchar, so a typed 2 is compared as its stored text, "2.00". The
        // code is spliced in with arg, so callers pass only literal codes.
        return stored(QStringLiteral("select SUBSTANCIA, UNIDADE, CODIGODOITEMASS, cast(QUANTIDADE as varchar(20)),"
                                     " APLICARSOBRE from ITENSASS"
                                     " where CODIGOCOMP = '%1' order by SUBSTANCIA")
                          .arg(QLatin1String(code)));
    }
    QStringList incompatiblesOf(const char *code)
    {
        // Same shape as itemsOf, keyed on INCOMPAT.CODIGO. Each row is the substance name and the
        // resolved component code, for example "Lactose|000010".
        return stored(QStringLiteral("select SUBSTANCIA, CODIGODOINCOMPAT from INCOMPAT where CODIGO = '%1'"
                                     " order by SUBSTANCIA")
                          .arg(QLatin1String(code)));
    }
    // Reads the display text of column c for every model row, top to bottom. The tests use it to
    // compare the options grid with an ordered list.
    static QStringList column(const BoundGrid *grid, int c = 0)
    {
        QStringList cells;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            cells << grid->model()->index(r, c).data().toString();
        return cells;
    }
    // The current CompNome record is where the options grid stands, so this is the name it would
    // pick on Enter.
    QString nearest() { return dm->CompNome.fieldByName(QStringLiteral("COMPONENTE")).asString(); }
    // Which of the two panels is open and usable, where the focus is and what Esc presses.
    std::string state(SubstanceListPanel *p)
    {
        // cancelButton() may be null. In that case the string shows "none" instead of an object
        // name.
        const QAbstractButton *esc = window->cancelButton();
        // The bools go through the integer overload of arg, so they print as 1 or 0, as the
        // expected strings show.
        return QStringLiteral("list=%1 options=%2 enabled=%3 ok=%4 focus=%5 esc=%6")
            .arg(p->isVisible())
            .arg(p->options()->isVisible())
            .arg(p->isEnabled())
            .arg(p->closeButton()->isEnabled())
            .arg(focused(), esc && esc->isEnabled() ? esc->objectName() : QStringLiteral("none"))
            .toStdString();
    }
};

TEST_F(Substances, ThePanelsAndTheirOptionsLists)
{
    start();
    // Replaces the panel's manual hook so that F1 can be counted instead of opening anything.
    int manual = 0;
    items()->openManual = [&] { ++manual; };
    // One row per panel: its side button, both geometries, titles, a misspelling that matches
    // nothing, the options that misspelling offers, and the name the options stand on.
    const struct {
        QPushButton *side;
        SubstanceListPanel *panel;
        QRect rectangle, optionsRectangle;
        const char *title;
        QStringList titles;
        const char *typed;
        QStringList offered; // the options for a name that matches nothing
        const char *nearest;
    } cases[] = {
        {panel()->BotItens,
         items(),
         {72, 136, 633, 361},
         {144, 88, 414, 314},
         "Itens Associados",
         {"Substância", " % ", "Aplicar sobre"},
         "lactx",
         {"Amido", "Lactose", "Manitol", "Talco"},
         "Manitol"},
        {panel()->BotIncompat,
         incompatibles(),
         {72, 136, 625, 361},
         {158, 88, 406, 321},
         "Substâncias Incompatíveis",
         {"Substância"},
         "fr",
         {"Amido", "Lactose", "Manitol", "Metformina", "Talco"},
         "Lactose"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // Opening a panel disables every side button, as the next checks show, until the panel
        // closes.
        click(c.side);
        EXPECT_EQ(c.panel->geometry(), c.rectangle);
        EXPECT_EQ(c.panel->titleBar()->text(), QString::fromUtf8(c.title));
        QStringList titles;
        for (int i = 0; i < c.panel->grid()->model()->columnCount(); ++i)
            titles << c.panel->grid()->model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_EQ(titles, c.titles);
        EXPECT_TRUE(bool(c.panel->grid()->cellStyle())); // striped
        EXPECT_EQ(c.panel->closeButton()->text(), QStringLiteral("&OK"));
        EXPECT_EQ(enabledSideButtons(), QStringList());
        EXPECT_EQ(rows(c.panel->grid()).size(), 1); // one blank row to type in
        // Before anything is typed, Esc has no button, so the first Esc cannot close the panel.
        EXPECT_EQ(state(c.panel),
                  "list=1 options=0 enabled=1 ok=1 focus=" + c.panel->grid()->objectName().toStdString() + " esc=none");

        // A name that resolves to nothing does not store. Enter opens the options list instead.
        type(QLatin1String(c.typed));
        key(Qt::Key_Return);
        ChoiceListPanel *options = c.panel->options();
        EXPECT_EQ(options->geometry(), c.optionsRectangle);
        EXPECT_EQ(options->titleBar()->text(), QStringLiteral("Opções mais próximas"));
        EXPECT_EQ(options->prompt()->text(), QStringLiteral("Tecle  ENTER  para confirmar ou   ESC   para cancelar."));
        EXPECT_TRUE(options->enterButton()->isDefault());
        EXPECT_TRUE(options->grid()->isReadOnly());
        EXPECT_TRUE(options->grid()->horizontalHeader()->font().bold());
        // The lists differ per panel. Items leaves out Metformina, which incompatibles offers, and
        // neither lists Frasco ambar.
        EXPECT_EQ(column(options->grid()), c.offered);
        // "lactx" lands on Manitol in the items list, and "fr" lands on Lactose in the
        // incompatibles list.
        EXPECT_EQ(nearest(), QLatin1String(c.nearest));
        // While the options are open, the panel and its OK are disabled. Focus is in the options
        // grid, and Esc belongs to the options' own button.
        EXPECT_EQ(state(c.panel), "list=1 options=1 enabled=0 ok=0 focus=" + options->grid()->objectName().toStdString()
                                      + " esc=" + options->escButton()->objectName().toStdString());
        key(Qt::Key_Escape);
        // Esc gave up the typed row; "OK" is Esc's button from now on.
        EXPECT_EQ(state(c.panel), "list=1 options=0 enabled=1 ok=1 focus=" + c.panel->grid()->objectName().toStdString()
                                      + " esc=" + c.panel->closeButton()->objectName().toStdString());
        // Esc also closes the CompNome lookup the options were browsing.
        EXPECT_FALSE(dm->CompNome.active());
        // The second Esc now reaches the panel's OK button, which closes the panel. The eight side
        // buttons and the focus on DBEdit1 come back.
        key(Qt::Key_Escape);
        EXPECT_FALSE(c.panel->isVisible());
        EXPECT_EQ(enabledSideButtons().size(), 8);
        EXPECT_EQ(focused(), QStringLiteral("DBEdit1"));
    }
    // Opening the items panel sets its help subject, and F1 goes to the hook set above.
    click(panel()->BotItens);
    EXPECT_EQ(window->contextHelp->HelpSubject(), QStringLiteral("ITENS ASSOCIADOS - Preenchimento dos campos"));
    key(Qt::Key_F1);
    EXPECT_EQ(manual, 1);
}

// Enter resolves the substance and moves on through the columns of the row.
TEST_F(Substances, ItemsTypedAreStoredUnderTheRegisteredNameUnitAndCode)
{
    // The doubled quote is SQL escaping, so the stored APELIDO is "Po d'arroz", a synonym of Talco
    // (000002).
    exec(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Po d''arroz', '000002', 'EXC')"));
    start();
    click(panel()->BotItens);
    // The percentage uses the system decimal point: '#' in "0#5" becomes "." or ",". Either way it
    // is stored as 0.50.
    const QString point = QLocale::system().decimalPoint();
    const struct {
        const char *typed;
        const char *percent;
        const char *appliesTo;
        const char *stored;
    } cases[] = {
        {"açúcar do leite", "2", "Tudo", "Lactose|kg|000010|2.00|Tudo"},             // a synonym
        {"METFORMINA", "0#5", "Componente", "Metformina|mg|000047|0.50|Componente"}, // another group, exact
        {"po d'arroz", "1", "Tudo", "Talco||000002|1.00|Tudo"},                      // a synonym with an apostrophe
    };
    QStringList expected;
    // Each row is typed across all three columns, and Enter moves the cursor 0, then 1, then 2,
    // then back to 0.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(items()->GradeItens->selectedColumn(), 0);
        type(QString::fromUtf8(c.typed));
        key(Qt::Key_Return);
        // A name that resolves, even through a synonym, never opens the options.
        EXPECT_FALSE(items()->options()->isVisible());
        EXPECT_EQ(items()->GradeItens->selectedColumn(), 1);
        type(QString::fromUtf8(c.percent).replace(QLatin1Char('#'), point));
        key(Qt::Key_Return);
        EXPECT_EQ(items()->GradeItens->selectedColumn(), 2);
        type(QLatin1String(c.appliesTo));
        key(Qt::Key_Return);
        EXPECT_EQ(items()->GradeItens->selectedColumn(), 0);
        // Down posts the finished row and opens a blank one for the next case.
        key(Qt::Key_Down); // the row posted, a new one below
        expected << QLatin1String(c.stored);
        // Kept sorted because itemsOf orders by SUBSTANCIA. After the second case it holds Lactose
        // then Metformina, and Talco then sorts last.
        expected.sort();
        EXPECT_EQ(itemsOf("000001"), expected);
    }
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << said();
}

TEST_F(Substances, TheOptionsOfferExcipientsAndTheChoiceIsStored)
{
    start();
    click(panel()->BotItens);
    // "lactx" opens the options standing on Manitol.
    type(QStringLiteral("lactx"));
    key(Qt::Key_Return);
    EXPECT_EQ(nearest(), QStringLiteral("Manitol"));
    // The offered list is Amido, Lactose, Manitol, Talco, so Up from Manitol selects Lactose.
    key(Qt::Key_Up);
    key(Qt::Key_Return);
    // Enter on a choice closes the options, returns focus to GradeItens, and gives Esc to
    // BotFechaItens.
    EXPECT_EQ(state(items()), "list=1 options=0 enabled=1 ok=1 focus=GradeItens esc=BotFechaItens");
    EXPECT_EQ(items()->GradeItens->selectedColumn(), 1); // the percentage next
    // The choice is stored at once with its registered name, unit and code, while quantity and
    // applies-to are still empty.
    EXPECT_EQ(itemsOf("000001"), QStringList{"Lactose|kg|000010||"});
    EXPECT_TRUE(dm->ItensAss.editing());

    // Leaving the substance column resolves it too; "OK" posts what is being typed.
    key(Qt::Key_Down);
    // Down leaves the cursor in the percentage column of the new row, so Left is needed to reach
    // the substance cell.
    EXPECT_EQ(items()->GradeItens->selectedColumn(), 1);
    key(Qt::Key_Left);
    type(QStringLiteral("manitol"));
    // Tab out of the substance cell resolves "manitol" just as Enter would, and the cursor moves
    // on to column 1.
    key(Qt::Key_Tab);
    EXPECT_EQ(items()->GradeItens->selectedColumn(), 1);
    type(QStringLiteral("3"));
    // OK posts the row still being edited, so quantity 3 is stored as "3.00".
    click(items()->BotFechaItens);
    EXPECT_EQ(itemsOf("000001"), (QStringList{"Lactose|kg|000010||", "Manitol|g|000011|3.00|"}));
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << said();
}

// Esc in the options gives up what was typed: a new row goes (a blank one
// takes its place when it was the only one); a stored row keeps what it had.
TEST_F(Substances, EscInTheOptionsGivesUpTheTypedRow)
{
    // Gives excipient 000001 one stored item, so Esc can be checked on a stored row as well as on
    // a new one.
    exec(QStringLiteral("insert into ITENSASS (SUBSTANCIA, CODIGOCOMP, UNIDADE, CODIGODOITEMASS)"
                        " values ('Manitol', '000001', 'g', '000011')"));
    start("000002");
    const struct {
        const char *code;
        QStringList shownAfter;
        QStringList storedAfter;
        DataSetState state;
    } cases[] = {
        {"000002", {"||"}, {}, DataSetState::Insert},
        {"000001", {"Manitol||"}, {"Manitol|g|000011||"}, DataSetState::Edit},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        makeCurrent(c.code);
        click(panel()->BotItens);
        // "xyz" matches nothing, so Enter must open the options. The assertion stops the case
        // otherwise.
        type(QStringLiteral("xyz"));
        key(Qt::Key_Return);
        ASSERT_TRUE(items()->options()->isVisible());
        key(Qt::Key_Escape);
        // The grid shows substance, percentage and applies-to, so the stored row reads
        // "Manitol||".
        EXPECT_EQ(rows(items()->GradeItens), c.shownAfter);
        EXPECT_EQ(dm->ItensAss.state(), c.state);
        EXPECT_EQ(items()->GradeItens->selectedColumn(), 0);
        EXPECT_EQ(itemsOf(c.code), c.storedAfter);
        // Closes the panel so the next case opens it afresh on another excipient.
        click(items()->BotFechaItens);
    }
}

TEST_F(Substances, ClosingRemovesItemsWithoutSubstanceOrUnitOfEveryExcipient)
{
    // Both rows belong to 000002, not to the excipient the panel is opened on. One item has no
    // unit or code, and one incompatible has a null substance.
    exec(QStringLiteral("insert into ITENSASS (SUBSTANCIA, CODIGOCOMP) values ('Xarope', '000002')"));
    exec(QStringLiteral("insert into INCOMPAT (SUBSTANCIA, CODIGO) values (null, '000002')"));
    start();
    click(panel()->BotItens);
    // Typed but never resolved: without Enter the raw text must not be stored.
    type(QStringLiteral("xarope")); // no component: never stored as typed
    click(items()->BotFechaItens);
    // The whole table is empty afterwards, so closing also removed the 000002 row, not only rows
    // of the current excipient.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITENSASS")), 0);
    click(panel()->BotItens);
    EXPECT_EQ(rows(items()->GradeItens), QStringList{"||"});
    click(items()->BotFechaItens);

    click(panel()->BotIncompat);
    click(incompatibles()->BotFechInc);
    // The null-substance incompatible is removed by closing the other panel in the same way.
    EXPECT_EQ(count(QStringLiteral("select count(*) from INCOMPAT")), 0);
}

// Typed or chosen, an excipient is refused as its own incompatible substance.
TEST_F(Substances, AnExcipientIsNeverIncompatibleWithItself)
{
    start();
    click(panel()->BotIncompat);
    const QString self = QStringLiteral("information: Uma substância não pode ser incompatível com ela mesma.");
    // The excipient's own name in capitals, then its synonym. Both must be refused.
    for (const char *typed : {"AMIDO", "maisena"}) {
        SCOPED_TRACE(typed);
        shownMessages.shown.clear();
        type(QLatin1String(typed));
        key(Qt::Key_Return);
        EXPECT_EQ(shownMessages.shown, QStringList{self});
        // The row keeps what was typed, unposted.
        EXPECT_EQ(rows(incompatibles()->GradeIncompat), QStringList{QLatin1String(typed)});
        EXPECT_EQ(dm->Incompat.state(), DataSetState::Insert);
        EXPECT_TRUE(incompatiblesOf("000001").isEmpty());
    }
    shownMessages.shown.clear();
    type(QStringLiteral("amidx"));
    key(Qt::Key_Return);
    ASSERT_TRUE(incompatibles()->options()->isVisible());
    // Moves the options onto Amido directly, so the next Enter chooses the excipient itself.
    ASSERT_TRUE(dm->CompNome.locate(QStringLiteral("COMPONENTE"), QStringLiteral("Amido")));
    key(Qt::Key_Return);
    EXPECT_EQ(shownMessages.shown, QStringList{self});
    // Unlike a typed name, a refused choice leaves the row blank.
    EXPECT_EQ(rows(incompatibles()->GradeIncompat), QStringList{QString()});
    EXPECT_EQ(dm->Incompat.state(), DataSetState::Insert);
    EXPECT_TRUE(incompatiblesOf("000001").isEmpty());
}

TEST_F(Substances, IncompatiblesResolveOnEnterOrWhenLeftAndOKDoesNotPost)
{
    start();
    click(panel()->BotIncompat);
    const struct {
        const char *typed;
        const char *stored;
    } cases[] = {
        {"frasco ambar", "Frasco ambar|000055"}, // packaging, typed exactly
        {"açúcar do leite", "Lactose|000010"},   // a synonym
    };
    QStringList expected;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        type(QString::fromUtf8(c.typed));
        key(Qt::Key_Return);
        expected << QLatin1String(c.stored);
        EXPECT_EQ(incompatiblesOf("000001"), expected);
        // Down after a stored row opens a blank one for the next name.
        key(Qt::Key_Down);
    }
    // Leaving the row resolves what was typed; it is never stored as typed.
    type(QStringLiteral("manitol"));
    // Up leaves the unposted row, which resolves "manitol" and stores it under its registered name
    // and code.
    key(Qt::Key_Up);
    expected << QStringLiteral("Manitol|000011");
    EXPECT_EQ(incompatiblesOf("000001"), expected);
    // "OK" does not post.
    dm->Incompat.last();
    key(Qt::Key_Down);
    type(QStringLiteral("metformina"));
    click(incompatibles()->BotFechInc);
    EXPECT_FALSE(incompatibles()->isVisible());
    // Closing with OK leaves the typed row unposted, still in Insert.
    EXPECT_EQ(dm->Incompat.state(), DataSetState::Insert);
    EXPECT_EQ(incompatiblesOf("000001"), expected);
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << said();
}

// A row is left only with a name the resolution took: one it refused (the
// excipient itself, through a synonym) or one that matches nothing keeps the
// operator on the row, and nothing raw is stored, with or without a code.
TEST_F(Substances, LeavingARowNeverStoresANameNotResolved)
{
    start();
    const QString self =
        QStringLiteral("information: ") + QStringLiteral("Uma substância não pode ser incompatível com ela mesma.");
    click(panel()->BotIncompat);
    type(QStringLiteral("MAISENA")); // a synonym of Amido, the excipient itself
    key(Qt::Key_Return);
    EXPECT_EQ(shownMessages.shown, QStringList{self});
    // Each attempt to leave is refused again with the same message, and the row keeps "MAISENA"
    // unposted.
    for (int i = 0; i < 2; ++i) {
        shownMessages.shown.clear();
        key(Qt::Key_Down);
        EXPECT_EQ(shownMessages.shown, QStringList{self});
        EXPECT_EQ(dm->Incompat.state(), DataSetState::Insert);
        EXPECT_EQ(rows(incompatibles()->GradeIncompat), QStringList{"MAISENA"});
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from INCOMPAT")), 0);
    // Ctrl+Delete is pressed on the refused row before closing. The counts at the end show none of
    // it reached INCOMPAT.
    key(Qt::Key_Delete, Qt::ControlModifier);
    click(incompatibles()->BotFechInc);

    // A name that matches nothing opens the options when the row is left;
    // Esc there gives the typed row up.
    const struct {
        QPushButton *side;
        SubstanceListPanel *panel;
        QPushButton *close;
    } panels[] = {{panel()->BotIncompat, incompatibles(), incompatibles()->BotFechInc},
                  {panel()->BotItens, items(), items()->BotFechaItens}};
    for (const auto &p : panels) {
        SCOPED_TRACE(p.panel->objectName().toStdString());
        shownMessages.shown.clear();
        click(p.side);
        type(QStringLiteral("xarope"));
        // Down, not Enter, is what opens the options here. Leaving the row resolves too.
        key(Qt::Key_Down);
        EXPECT_TRUE(p.panel->options()->isVisible());
        EXPECT_EQ(focused(), p.panel->options()->grid()->objectName());
        key(Qt::Key_Escape);
        EXPECT_FALSE(p.panel->options()->isVisible());
        // section takes the first '|' cell, the substance, which is empty after Esc.
        EXPECT_EQ(rows(p.panel->grid()).first().section(QLatin1Char('|'), 0, 0), QString());
        click(p.close);
        EXPECT_TRUE(shownMessages.shown.isEmpty()) << said();
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from INCOMPAT")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITENSASS")), 0);
}

// Down on a blank row just added leaves it as it is: no message (the
// required name in English before) and the next keys go into the row.
TEST_F(Substances, DownOnABlankRowJustAddedKeepsTheKeys)
{
    // Excipient 000002 starts with no synonyms, incompatibles or items, so each panel opens on one
    // blank row.
    start("000002");
    const struct {
        QPushButton *side;
        DetailListPanel *panel;
        QPushButton *close;
        const char *typed;
        const char *select;
        const char *stored;
    } panels[] = {{panel()->botsinonimos, synonyms(), synonyms()->BotFechSinon, "po de talco",
                   "select APELIDO from SINONIMO where CODIGO = '000002'", "Po de talco"},
                  {panel()->BotIncompat, incompatibles(), incompatibles()->BotFechInc, "manitol",
                   "select SUBSTANCIA from INCOMPAT where CODIGO = '000002'", "Manitol"},
                  {panel()->BotItens, items(), items()->BotFechaItens, "manitol",
                   "select SUBSTANCIA from ITENSASS where CODIGOCOMP = '000002'", "Manitol"}};
    for (const auto &p : panels) {
        SCOPED_TRACE(p.panel->objectName().toStdString());
        shownMessages.shown.clear();
        click(p.side);
        // Three Downs in a row check that repeated presses still keep the single blank row.
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Down);
        EXPECT_TRUE(shownMessages.shown.isEmpty()) << said();
        EXPECT_EQ(rows(p.panel->grid()).size(), 1);
        EXPECT_EQ(focused(), p.panel->grid()->objectName());
        type(QLatin1String(p.typed));
        key(Qt::Key_Return);
        // The name is stored normalised: "po de talco" becomes "Po de talco", and "manitol"
        // becomes the registered "Manitol".
        EXPECT_EQ(stored(QLatin1String(p.select)), QStringList{QLatin1String(p.stored)});
        click(p.close);
        EXPECT_TRUE(shownMessages.shown.isEmpty()) << said();
    }
}

// A synonym naming a code no component has: the operator is told, and the
// options open at the name typed.
TEST_F(Substances, ASynonymOfNoComponentIsReportedAndTheTypedNameGoesOn)
{
    // Code 000099 has no component, so resolving this synonym can reach no record.
    addSynonym(QStringLiteral("Po estranho"), "000099");
    start();
    click(panel()->BotIncompat);
    type(QStringLiteral("PO ESTRANHO"));
    key(Qt::Key_Return);
    EXPECT_EQ(shownMessages.shown,
              QStringList{QStringLiteral("information: Erro nos dados. Não encontrei o Código 000099 de SINONIMOS"
                                         " (apelido: Po estranho) no Cadastro de DM.Componentes.")});
    ASSERT_TRUE(incompatibles()->options()->isVisible());
    // After the message, the options stand on Talco for the typed "PO ESTRANHO".
    EXPECT_EQ(nearest(), QStringLiteral("Talco"));
    key(Qt::Key_Escape);
}
} // namespace

// Another workstation deletes the excipient while a detail panel of it is
// open: what is typed next is refused in the write's own transaction, with
// the reason, nothing is stored, and the panel closes on the current list.
TEST_F(Substances, ADetailOfAnExcipientDeletedElsewhereIsRefusedAndThePanelCloses)
{
    start();
    // A second connection with its own data module plays the other workstation and writes straight
    // to the database.
    auto other = connectStation();
    const struct {
        const char *title;
        QAbstractButton *side;
        DetailListPanel *panel;
        // Each case's keys lead to a write for the excipient. The items case needs the whole row
        // plus Down before it posts.
        QStringList keys; // typed texts, "\n" for Enter, "v" for Down
        const char *table;
        const char *link;
    } cases[] = {
        {"Sinônimos", panel()->botsinonimos, synonyms(), {"magnesia alba", "\n"}, "SINONIMO", "CODIGO"},
        {"Incompatíveis", panel()->BotIncompat, incompatibles(), {"lactose", "\n"}, "INCOMPAT", "CODIGO"},
        {"Itens",
         panel()->BotItens,
         items(),
         {"lactose", "\n", "2", "\n", "Tudo", "\n", "v"},
         "ITENSASS",
         "CODIGOCOMP"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // An earlier case deleted 000001, so it is added back and the list refreshed before the
        // panel opens on it.
        if (count(QStringLiteral("select count(*) from COMPONEN where CODIGO = '000001'")) == 0)
            addComponent("000001", QStringLiteral("Amido"));
        dm->Componentes.refresh();
        makeCurrent("000001");
        shownMessages.shown.clear();
        click(c.side);
        ASSERT_TRUE(c.panel->isVisible());
        // The other station deletes the detail rows first, then the component, so the panel's next
        // write finds no excipient.
        for (const char *table : {"SINONIMO", "INCOMPAT"})
            other->dm->mainDatabase.executeDirect(
                QStringLiteral("delete from %1 where CODIGO = '000001'").arg(QLatin1String(table)));
        other->dm->mainDatabase.executeDirect(QStringLiteral("delete from ITENSASS where CODIGOCOMP = '000001'"));
        other->dm->mainDatabase.executeDirect(QStringLiteral("delete from COMPONEN where CODIGO = '000001'"));

        // Replays the case's keys: "\n" is Enter, "v" is Down, and anything else is typed text.
        for (const QString &k : c.keys) {
            if (k == QLatin1String("\n"))
                key(Qt::Key_Return);
            else if (k == QLatin1String("v"))
                key(Qt::Key_Down);
            else
                type(k);
        }
        ASSERT_FALSE(shownMessages.shown.isEmpty());
        // The last message must give the reason, that another station removed the excipient.
        EXPECT_TRUE(shownMessages.shown.last().contains(QStringLiteral("o excipiente foi removido por outra estação")))
            << said();
        // No row in the case's table links to 000001, so the refused write left nothing behind.
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where %2 = '000001'")
                            .arg(QLatin1String(c.table), QLatin1String(c.link))),
                  0);
        EXPECT_FALSE(c.panel->isVisible());
        // After closing, the current list no longer holds 000001, and the side buttons are enabled
        // again.
        EXPECT_FALSE(dm->Componentes.locate(QStringLiteral("CODIGO"), QStringLiteral("000001")));
        EXPECT_EQ(enabledSideButtons().size(), 8);
    }
}
