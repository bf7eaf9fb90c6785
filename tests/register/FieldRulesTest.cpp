// The fields of the main panel as an operator goes through them with the
// keyboard, on real Firebird; built under a Brazilian and an English locale.
#include "data/DataModules.h"
#include "register/DcbPanel.h"
#include "register/FieldRules.h"
#include "register/Pricing.h"
#include "register/TableViewPanel.h"
#include "support/Arrivals.h"
#include "platform/Win1252.h"
#include "support/WindowFixture.h"
#include "widgets/BoundGrid.h"

#include <QLocale>
#include <QVariant>

#include <functional>

namespace {
// Each helper acts on whatever widget holds the focus, so a test follows the panel's own focus
// moves; if the focus lands somewhere unexpected, the keys go there too and later checks fail on
// that widget.
class Fields : public WindowFixture {
protected:
    // A number typed the way this machine's regional settings write it.
    static QString num(const char *text)
    {
        // Every '.' is replaced, so under pt_BR "2.5" becomes "2,5" and "1.2.3" becomes "1,2,3",
        // while under en_US the text stays as written.
        return QString::fromLatin1(text).replace(QLatin1Char('.'), QLocale::system().decimalPoint());
    }
    void type(const QString &text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    // Inserts an excipient with its name typed and Enter pressed.
    void startExcipient(const QString &name)
    {
        // After Insert the typed name goes into the focused field, and Enter leaves it, so the
        // cost field (DBEdit2) or, without the financial right, DBCBUnid holds the focus when this
        // returns.
        panel()->DBNavigator1->click(RecordNavigator::Insert);
        type(name);
        enter();
    }
    // The column text is spliced into the SQL, so an expression such as a cast works as well. The
    // default code is the row the tests insert with startExcipient and later locate as "000003".
    QString stored(const char *column, const char *code = "000003")
    {
        return scalar(dm->mainDatabase, QStringLiteral("select %1 from COMPONEN where CODIGO = '%2'")
                                            .arg(QLatin1String(column), QLatin1String(code)))
            .toString();
    }
    // Reads the value held in the dataset, which may still be unposted, unlike stored(), which
    // reads what the database holds.
    Field field(const char *column) { return dm->Componentes.fieldByName(QLatin1String(column)); }
};

// Twelve Enters from the cost field visit twelve fields and end on DBEdit2 again, so the cycle is
// exactly twelve fields long.
TEST_F(Fields, EnterMovesThroughTheFieldsInTabOrderAndBackToTheCost)
{
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    startExcipient(QStringLiteral("LACTOSE"));
    QStringList visited{focused()};
    for (int i = 0; i < 12; ++i) {
        enter();
        visited << focused();
    }
    EXPECT_EQ(visited,
              (QStringList{"DBEdit2", "DBEdit5", "DBCBUnid", "DBCBUnidVenda", "DBEdit6", "DBEdit25", "DBEdit90",
                           "DBEdit9", "DBDensidade", "DBEdit16", "DBComboBox2", "DBComboBox1", "DBEdit2"}));
    // The whole cycle runs with an empty cost and shows no message, so an empty cost is not
    // refused on leaving.
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
    panel()->DBNavigator1->click(RecordNavigator::Post);
    // The name was typed as "LACTOSE" and is stored as "Lactose".
    EXPECT_EQ(stored("COMPONENTE"), QStringLiteral("Lactose"));
}

// The cycle runs DBCBUnid through DBComboBox1, eight fields, with no DBEdit2, DBEdit5, DBEdit16 or
// DBComboBox2. The ninth Enter therefore repeats the first two entries.
TEST_F(Fields, WithoutTheFinancialRightTheEnterCyclePassesOverCostAndPrice)
{
    login(QStringLiteral("bruno"), QStringLiteral("5678"));
    startExcipient(QStringLiteral("LACTOSE"));
    QStringList visited{focused()};
    for (int i = 0; i < 9; ++i) {
        enter();
        visited << focused();
    }
    EXPECT_EQ(visited, (QStringList{"DBCBUnid", "DBCBUnidVenda", "DBEdit6", "DBEdit25", "DBEdit90", "DBEdit9",
                                    "DBDensidade", "DBComboBox1", "DBCBUnid", "DBCBUnidVenda"}));
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
}

// The test traces 10 × 2.5 / 1000 = 0.025: the cost goes into DBEdit2, the multiplier into DBEdit5
// and the divisor into DBEdit6, and the price is recomputed when DBEdit6 is left.
TEST_F(Fields, ThePriceIsCostTimesMultiplierOverTheUnitDivisor)
{
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    startExcipient(QStringLiteral("LACTOSE"));
    type(QStringLiteral("10"));
    enter();
    type(num("2.5"));
    enter(); // DBCBUnid
    enter(); // DBCBUnidVenda
    enter(); // DBEdit6
    // Without selectAll the typed "1000" would be added to the divisor already shown instead of
    // replacing it.
    panel()->DBEdit6->selectAll();
    type(QStringLiteral("1000"));
    enter();
    EXPECT_EQ(field("PRECOR").asString(), num("0.025"));
    panel()->DBNavigator1->click(RecordNavigator::Post);
    // Read through a cast, the stored price shows eight decimal places.
    EXPECT_EQ(stored("cast(PRECOR as varchar(20))"), QStringLiteral("0.02500000"));

    // A divisor of 0 leaves the price as it was, the row in editing.
    ASSERT_TRUE(dm->Componentes.locate(QStringLiteral("CODIGO"), QStringLiteral("000003")));
    // The row is reopened and the focus is put straight on the divisor, without passing through
    // the earlier fields.
    panel()->DBNavigator1->click(RecordNavigator::Edit);
    panel()->DBEdit6->setFocus();
    panel()->DBEdit6->selectAll();
    type(QStringLiteral("0"));
    enter();
    EXPECT_EQ(dm->Componentes.state(), DataSetState::Edit);
    EXPECT_EQ(field("PRECOR").asString(), num("0.025"));
    panel()->DBNavigator1->click(RecordNavigator::Cancel);
}

TEST_F(Fields, TheCostMayNotBeBelowOneTenThousandth)
{
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    const QString refused =
        QStringLiteral("information: Atenção: O Valor Unitário não pode ser menor que \"R$ 0.0001\",\rFavor Corrigir!");
    const struct {
        QString typed;
        bool accepted;
        // Refused cases expect an empty price because PRECOR is cleared before each case and must
        // not be recomputed. For example, 0.00005 × 2 / 1 gives 0.0001, and an empty cost gives a
        // price of 0.
        QString price; // with multiplier 2 and divisor 1
    } cases[] = {
        {QStringLiteral("0"), false, {}},
        {num("0.00004"), false, {}}, // shown as 0.0000
        {QStringLiteral("-5"), false, {}},
        {num("0.0001"), true, num("0.0002")},
        {num("0.00005"), true, num("0.0001")}, // shown as 0.0001
        {num("1234.5"), true, QStringLiteral("2469")},
        {QString(), true, QStringLiteral("0")},
    };
    panel()->DBNavigator1->click(RecordNavigator::Edit);
    // Set on the fields directly, not typed, so each case's price depends only on the cost typed.
    field("MULTIPLICADOR").setAsString(QStringLiteral("2"));
    field("DIVISORUNID").setAsString(QStringLiteral("1"));
    for (const auto &c : cases) {
        shownMessages.shown.clear();
        field("PRECOR").clear();
        panel()->DBEdit2->setFocus();
        panel()->DBEdit2->selectAll();
        // Delete after selectAll empties the field, so the QString() case leaves the cost truly
        // empty.
        QTest::keyClick(panel()->DBEdit2, Qt::Key_Delete);
        type(c.typed);
        enter();
        // A refused cost shows exactly one message and keeps the focus in DBEdit2. An accepted
        // cost moves the focus on to DBEdit5.
        EXPECT_EQ(shownMessages.shown, c.accepted ? QStringList() : QStringList{refused}) << c.typed.toStdString();
        EXPECT_EQ(focused(), QLatin1String(c.accepted ? "DBEdit5" : "DBEdit2")) << c.typed.toStdString();
        EXPECT_EQ(field("PRECOR").asString(), c.price) << c.typed.toStdString();
    }
    // A refused cost stays in the field and is stored if the row is posted.
    panel()->DBEdit2->selectAll();
    type(QStringLiteral("0"));
    // The focus is moved by setFocus rather than by Enter, so the leaving check does not refuse
    // the 0, and Post stores it.
    panel()->DBEdit5->setFocus();
    panel()->DBNavigator1->click(RecordNavigator::Post);
    EXPECT_EQ(stored("CUSTOUNITR", "000001").toDouble(), 0.0);
}

// Without the financial right the cost is still used: 3 × 2 / 4 = 1.5 once the divisor is left.
TEST_F(Fields, WithoutTheFinancialRightTheDivisorStillRecomputesThePrice)
{
    exec(QStringLiteral(
        "update COMPONEN set CUSTOUNITR = 3, MULTIPLICADOR = 2, DIVISORUNID = 1 where CODIGO = '000001'"));
    // Refreshed so that the dataset sees the values set through SQL before the login.
    dm->Componentes.refresh();
    login(QStringLiteral("bruno"), QStringLiteral("5678"));
    panel()->DBNavigator1->click(RecordNavigator::Edit);
    panel()->DBEdit6->setFocus();
    panel()->DBEdit6->selectAll();
    type(QStringLiteral("4"));
    enter();
    EXPECT_EQ(field("PRECOR").asString(), num("1.5"));
    panel()->DBNavigator1->click(RecordNavigator::Post);
    EXPECT_EQ(stored("PRECOR", "000001").toDouble(), 1.5);
}

TEST_F(Fields, EmptyFactorsBecomeOne)
{
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    const struct {
        // A pointer to member picks the edit for each case, so one loop covers both fields.
        BoundEdit *MainPanel::*edit;
        QString typed;
        QString shown;
    } cases[] = {
        {&MainPanel::DBEdit9, QString(), QStringLiteral("1")},
        {&MainPanel::DBEdit9, QStringLiteral("0"), QStringLiteral("1")},
        {&MainPanel::DBEdit9, num("0.00"), QStringLiteral("1")},
        {&MainPanel::DBEdit9, num("0.5"), num("0.5")},
        {&MainPanel::DBDensidade, QString(), QStringLiteral("1")},
        {&MainPanel::DBDensidade, QStringLiteral("0"), QStringLiteral("0")},
    };
    // DBEdit9 turns an empty value, 0 or 0.00 into 1 but keeps 0.5. DBDensidade turns only an
    // empty value into 1 and keeps 0.
    for (const auto &c : cases) {
        panel()->DBNavigator1->click(RecordNavigator::Edit);
        BoundEdit *edit = panel()->*c.edit;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        type(c.typed);
        enter();
        EXPECT_EQ(edit->text(), c.shown) << edit->objectName().toStdString() << " " << c.typed.toStdString();
        panel()->DBNavigator1->click(RecordNavigator::Post);
        const char *column = c.edit == &MainPanel::DBEdit9 ? "FATORCORRECAO" : "DENSIDADE";
        // Both sides are compared in '.' notation: under pt_BR a shown "0,5" becomes "0.5", and
        // the stored 0.5 printed in the C locale is also "0.5"; a stored 1.0 prints as "1".
        EXPECT_EQ(QLocale::c().toString(stored(column, "000001").toDouble()),
                  QString(c.shown).replace(QLocale::system().decimalPoint(), QStringLiteral(".")))
            << column << " " << c.typed.toStdString();
    }
}

TEST_F(Fields, TheSaleUnitFollowsTheStockUnitOnLeaving)
{
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    startExcipient(QStringLiteral("GLICERINA"));
    panel()->DBCBUnid->setFocus();
    // The combo box is editable, so its line edit is selected and retyped.
    panel()->DBCBUnid->lineEdit()->selectAll();
    type(QStringLiteral("L"));
    enter();
    // With stock unit "L" and no sale unit yet, the sale unit becomes "ml".
    EXPECT_EQ(panel()->DBCBUnidVenda->currentText(), QStringLiteral("ml"));
    panel()->DBCBUnid->setFocus();
    panel()->DBCBUnid->lineEdit()->selectAll();
    type(QStringLiteral("kg"));
    enter();
    // The sale unit was "ml", and "kg" replaces it with "mg", as in the SaleUnit table.
    EXPECT_EQ(panel()->DBCBUnidVenda->currentText(), QStringLiteral("mg"));
    panel()->DBNavigator1->click(RecordNavigator::Post);
    EXPECT_EQ(stored("UNID || '/' || UNID_VENDA"), QStringLiteral("kg/mg"));
}

// Without the financial right no value reaches a cost or price field, by
// any way a value can arrive: keys (whatever put the focus there), the
// wheel, the list's arrow and its keys, a drop, a paste by keys or by the
// menu, an input method, the table view's cells.
TEST_F(Fields, WithoutTheFinancialRightNothingReachesACostOrPriceField)
{
    using namespace arrivals;
    // Every gated column starts with a value that is not zero or empty, so any change would be
    // visible in values().
    exec(QStringLiteral("update COMPONEN set CUSTOUNITR = 12.5, MULTIPLICADOR = 2, CUSTOFIXO = 3, PRECOR = 5,"
                        " USAR_FORMPRECO = 'S' where CODIGO = '000001'"));
    dm->Componentes.refresh();
    login(QStringLiteral("bruno"), QStringLiteral("5678"));
    panel()->DBNavigator1->click(RecordNavigator::Edit);
    ASSERT_EQ(dm->Componentes.state(), DataSetState::Edit);
    const char *const columns[] = {"CUSTOUNITR", "MULTIPLICADOR", "PRECOR", "CUSTOFIXO", "USAR_FORMPRECO"};
    QStringList before;
    for (const char *column : columns)
        before << field(column).asString();
    // Snapshots the current texts of the five columns for comparison with before, after every way.
    auto values = [&] {
        QStringList now;
        for (const char *column : columns)
            now << field(column).asString();
        return now;
    };

    using Way = std::function<void(QWidget *)>;
    // For a combo box this returns its line edit; any other widget is cast to QLineEdit as it
    // stands.
    auto lineOf = [](QWidget *w) {
        auto *list = qobject_cast<QComboBox *>(w);
        return list ? list->lineEdit() : static_cast<QLineEdit *>(w);
    };
    const struct {
        const char *how;
        Way way;
    } ways[] = {
        {"typed", [](QWidget *w) { QTest::keyClicks(w, QStringLiteral("9")); }},
        {"Backspace and Delete",
         [](QWidget *w) {
             // End then Backspace and Home then Delete would each remove one character if editing
             // were allowed.
             QTest::keyClick(w, Qt::Key_End);
             QTest::keyClick(w, Qt::Key_Backspace);
             QTest::keyClick(w, Qt::Key_Home);
             QTest::keyClick(w, Qt::Key_Delete);
         }},
        {"typed in its line", [lineOf](QWidget *w) { QTest::keyClicks(lineOf(w), QStringLiteral("9")); }},
        {"Ctrl+V", [](QWidget *w) { pasteByKeys(w, QStringLiteral("9")); }},
        {"Ctrl+V in its line", [lineOf](QWidget *w) { pasteByKeys(lineOf(w), QStringLiteral("9")); }},
        {"menu paste", [lineOf](QWidget *w) { pasteByMenu(lineOf(w), QStringLiteral("9")); }},
        {"drop", [lineOf](QWidget *w) { drop(lineOf(w), QStringLiteral("9")); }},
        {"input method", [lineOf](QWidget *w) { compose(lineOf(w), QStringLiteral("9")); }},
        {"undo", [](QWidget *w) { QTest::keySequence(w, QKeySequence::Undo); }},
        {"wheel",
         [lineOf](QWidget *w) {
             // The wheel goes to the widget and to its line: two notches one way and one back.
             for (QWidget *target : {w, static_cast<QWidget *>(lineOf(w))})
                 for (int delta : {-120, -120, 120})
                     wheel(target, delta);
         }},
        {"list keys",
         [](QWidget *w) {
             // Arrow and page keys would step a combo box's entries; Alt+Down and F4 would open
             // its list.
             for (const int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home})
                 QTest::keyClick(w, Qt::Key(key));
             QTest::keyClick(w, Qt::Key_Down, Qt::AltModifier);
             QTest::keyClick(w, Qt::Key_F4);
         }},
        {"the arrow, then the list",
         [](QWidget *w) {
             // Clicks near the right edge, where a combo box's arrow sits, then opens the list
             // directly. If the list does show, it picks the next entry.
             QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() - 6, w->height() / 2));
             if (auto *list = qobject_cast<QComboBox *>(w)) {
                 list->showPopup();
                 if (list->view()->isVisible()) {
                     QTest::keyClick(list->view(), Qt::Key_Down);
                     QTest::keyClick(list->view(), Qt::Key_Return);
                 }
             }
         }},
    };
    MainPanel &p = *panel();
    // Every way is tried on each of the five widgets that show the gated columns.
    for (QWidget *gated : QList<QWidget *>{p.DBEdit2, p.DBEdit5, p.DBEdit8, p.DBEdit16, p.DBComboBox2}) {
        for (const auto &w : ways) {
            SCOPED_TRACE(gated->objectName().toStdString() + " / " + w.how);
            // Each way starts with the focus elsewhere, so a way that clicks or types is the only
            // thing that puts the focus on the gated widget.
            p.DBEdit1->setFocus();
            const QString shown = lineOf(gated)->text();
            w.way(gated);
            // Lets queued events, such as those of a drop or a menu paste, take effect before the
            // checks.
            QCoreApplication::processEvents();
            EXPECT_EQ(lineOf(gated)->text(), shown);
            EXPECT_EQ(values(), before);
            if (auto *list = qobject_cast<QComboBox *>(gated)) {
                EXPECT_FALSE(list->view()->isVisible());
                // Closes any list that did open, so the next way starts from the same state.
                list->hidePopup();
            }
        }
    }

    // The table view's cells take no typing either.
    panel()->DBNavigator1->click(RecordNavigator::Post);
    // Switches to the table view, whose grid shows the same dataset.
    QTest::mouseClick(panel()->botgradecomp, Qt::LeftButton);
    BoundGrid *grid = window->pnlTabelaComp->GradeComponentes;
    for (const int column : {2, 6}) { // CUSTOUNITR, PRECOR
        SCOPED_TRACE(column);
        // The row is taken from the dataset's recNo(), and the columns are the cost and the price.
        const QModelIndex cell = grid->model()->index(dm->Componentes.recNo(), column);
        grid->setCurrentIndex(cell);
        // Three ways to open a cell editor are tried in turn, edit(), F2 and a double-click,
        // before any typing.
        grid->edit(cell);
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QTest::keyClicks(grid, QStringLiteral("9"));
        for (const QLineEdit *editor : grid->findChildren<QLineEdit *>())
            EXPECT_FALSE(editor->isVisible()); // no cell editor opened
        // Still browsing shows that no way started an edit of the row.
        EXPECT_EQ(dm->Componentes.state(), DataSetState::Browse);
    }
    QTest::mouseClick(window->pnlTabelaComp->BitBtn13, Qt::LeftButton);
    // The stored row still holds the preset values, written with eight places: 12.5 reads as
    // "12.50000000".
    EXPECT_EQ(stored("cast(CUSTOUNITR as varchar(20)) || '/' || cast(MULTIPLICADOR as varchar(20)) || '/' ||"
                     " cast(PRECOR as varchar(20)) || '/' || cast(CUSTOFIXO as varchar(20)) || '/' || USAR_FORMPRECO",
                     "000001"),
              QStringLiteral("12.50000000/2.00000000/5.00000000/3.00000000/S"));
}

// The before-edit rule acts on the screen only while the register is shown:
// behind the login an edit changes nothing the operator sees.
TEST_F(Fields, BeforeTheLoginAnEditChangesNothingOnTheScreen)
{
    // The panel is hidden behind the login, with the focus on its name field.
    ASSERT_FALSE(panel()->isVisible());
    ASSERT_EQ(focused(), QStringLiteral("EditNome"));
    // Edit is called on the dataset itself, not through the navigator, so only the before-edit
    // rule can act.
    dm->Componentes.edit();
    // On the panel an edit would disable the side buttons and open the fields; behind the login
    // none of that happens.
    EXPECT_TRUE(enabledSideButtons().isEmpty());
    EXPECT_FALSE(panel()->DBEdit2->isEnabled());
    EXPECT_FALSE(panel()->DBEdit1->isEnabled());
    EXPECT_TRUE(panel()->DBEdit1->isReadOnly());
    EXPECT_EQ(focused(), QStringLiteral("EditNome"));
    dm->Componentes.cancel();
}

// Leaving the divisor recomputes the price, and that puts the row into
// editing first, also when it was browsing (the fields stay open after the
// DCB look-up closes): the screen switches to editing, and a divisor of 0
// leaves the price as it was.
TEST_F(Fields, LeavingTheDivisorPutsABrowsingRowIntoEditing)
{
    // With PRECOR = 7 and a divisor of 0, a recomputation would find nothing to divide by.
    exec(QStringLiteral("update COMPONEN set PRECOR = 7, DIVISORUNID = 0 where CODIGO = '000001'"));
    dm->Componentes.refresh();
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    // Opens the DCB look-up and closes it again, which leaves the row browsing with its fields
    // enabled.
    QTest::mouseDClick(panel()->Label2, Qt::LeftButton);
    QTest::mouseClick(window->PainelDCB->BitBtn1, Qt::LeftButton); // "&Voltar"
    ASSERT_EQ(dm->Componentes.state(), DataSetState::Browse);
    ASSERT_TRUE(panel()->DBEdit6->isEnabled());
    QTest::mouseClick(panel()->DBEdit6, Qt::LeftButton);
    // Enter leaves the divisor. The row goes into editing and the side buttons turn off, but the
    // price stays 7 because the divisor is 0.
    enter();
    EXPECT_EQ(dm->Componentes.state(), DataSetState::Edit);
    EXPECT_TRUE(enabledSideButtons().isEmpty());
    EXPECT_EQ(field("PRECOR").asString(), QStringLiteral("7"));
    panel()->DBNavigator1->click(RecordNavigator::Cancel);
}

// "Favor digitar a Descrição do Produto." only when a code is shown beside
// an empty description: with no excipient at all, leaving it says nothing.
TEST_F(Fields, AnEmptyDescriptionIsAskedForOnlyBesideACode)
{
    // With every row deleted there is no excipient, so the code field DBEdit50 is empty.
    exec(QStringLiteral("delete from COMPONEN"));
    dm->Componentes.refresh();
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    ASSERT_EQ(focused(), QStringLiteral("DBEdit1"));
    ASSERT_TRUE(panel()->DBEdit50->text().isEmpty());
    // Tab leaves the empty description without a message, because no code is shown beside it.
    QTest::keyClick(panel()->DBEdit1, Qt::Key_Tab);
    EXPECT_NE(focused(), QStringLiteral("DBEdit1"));
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();

    // Insert fills in a code, so the same Tab now shows the message and keeps the focus in
    // DBEdit1.
    panel()->DBNavigator1->click(RecordNavigator::Insert);
    ASSERT_FALSE(panel()->DBEdit50->text().isEmpty());
    QTest::keyClick(panel()->DBEdit1, Qt::Key_Tab);
    EXPECT_EQ(shownMessages.shown, QStringList{QStringLiteral("information: Favor digitar a Descrição do Produto.")});
    EXPECT_EQ(focused(), QStringLiteral("DBEdit1"));
    panel()->DBNavigator1->click(RecordNavigator::Cancel);
}

// A value refused on leaving its field, or text that cannot be stored, is
// reported and the operator is back in that field, to correct it; the next
// field is not entered and the price is not recomputed from the old value.
TEST_F(Fields, ARefusedValueKeepsTheFocusInItsField)
{
    using namespace arrivals;
    // The stored price 6 is consistent with 3 × 2 / 1, so an unchanged 6 shows that no
    // recomputation happened.
    exec(QStringLiteral("update COMPONEN set CUSTOUNITR = 3, MULTIPLICADOR = 2, DIVISORUNID = 1, PRECOR = 6"
                        " where CODIGO = '000001'"));
    dm->Componentes.refresh();
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    panel()->DBNavigator1->click(RecordNavigator::Edit);
    QTest::mouseClick(panel()->DBEdit6, Qt::LeftButton);
    panel()->DBEdit6->selectAll();
    // Under pt_BR this types "1,2,3", under en_US "1.2.3", and neither can be read as a number.
    type(num("1.2.3"));
    enter();
    EXPECT_EQ(shownMessages.shown,
              QStringList{QStringLiteral("error: '%1' is not a valid floating point value").arg(num("1.2.3"))});
    EXPECT_EQ(focused(), QStringLiteral("DBEdit6"));
    EXPECT_EQ(panel()->DBEdit6->text(), num("1.2.3"));
    EXPECT_EQ(field("PRECOR").asString(), QStringLiteral("6"));
    panel()->DBEdit6->selectAll();
    // After the correction 3 × 2 / 4 = 1.5, and the focus goes on to DBEdit25, the field after
    // DBEdit6 in the cycle.
    type(QStringLiteral("4"));
    enter();
    EXPECT_EQ(focused(), QStringLiteral("DBEdit25"));
    EXPECT_EQ(field("PRECOR").asString(), num("1.5"));

    // Builds the expected message for the same character that is dropped and pasted below.
    const QString omega = nonWin1252Message(QChar(0x03A9));
    panel()->DBCBUnid->setFocus(Qt::MouseFocusReason);
    const QString unit = panel()->DBCBUnid->currentText();
    shownMessages.shown.clear();
    // A dropped character outside Windows-1252 is refused with a message; the unit keeps its text
    // and the focus stays put.
    drop(panel()->DBCBUnid->lineEdit(), QStringLiteral("Ω"));
    EXPECT_EQ(shownMessages.shown, QStringList{QStringLiteral("error: ") + omega});
    EXPECT_EQ(focused(), QStringLiteral("DBCBUnid"));
    EXPECT_EQ(panel()->DBCBUnid->currentText(), unit);
    // Once the refusal is over, Enter moves on as usual.
    enter();
    EXPECT_EQ(focused(), QStringLiteral("DBCBUnidVenda"));

    QTest::mouseClick(panel()->DBEdit90, Qt::LeftButton);
    shownMessages.shown.clear();
    // The paste is refused as a whole, so the "1" does not arrive either. The divisor posted is
    // still the 4 typed earlier.
    pasteByKeys(panel()->DBEdit90, QStringLiteral("1Ω"));
    EXPECT_EQ(shownMessages.shown, QStringList{QStringLiteral("error: ") + omega});
    EXPECT_EQ(focused(), QStringLiteral("DBEdit90"));
    panel()->DBNavigator1->click(RecordNavigator::Post);
    EXPECT_EQ(stored("cast(DIVISORUNID as varchar(20))", "000001"), QStringLiteral("4.00000000"));
}
} // namespace
