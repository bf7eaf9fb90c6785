// The last purchases of the current excipient on real Firebird: matched by
// name without regard to case, only lines with their invoice, newest first,
// with the supplier's telephone.
#include "data/DataModules.h"
#include "details/LastPurchasesPanel.h"
#include "support/Arrivals.h"
#include "support/WindowFixture.h"
#include "widgets/BoundControls.h"
#include "widgets/BoundGrid.h"
#include "widgets/RecordNavigator.h"

#include <QHeaderView>
#include <QLabel>

namespace {
class LastPurchases : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        exec(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000003', 'Lactose', 'EXC')"));
        exec(QStringLiteral("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, TEL) values ('0001', 'Fornecedor A "
                            "Ltda', 'FORNEC A', '(11) 4002-1234')"));
        exec(QStringLiteral("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, TEL) values ('0002', 'Outro', 'OUTRO', "
                            "'(21) 0000-0000')"));
        purchase("Matriz", "0001", "Fornec B", "2025-01-10", "10", "kg", "1.5", "15", "AMIDO", true);
        purchase("Filial 1", "0002", "fornec a", "2025-03-01", "5", "g", "2.345", "11.725", "amido", true);
        // The newest line has no invoice: it is not listed.
        purchase("Matriz", "0003", "FORNEC A", "2025-05-01", "1", "kg", "9", "9", "Amido", false);
        purchase("Matriz", "0004", "FORNEC A", "2024-01-01", "2", "kg", "3", "6", "Talco", true);
        dm->Componentes.refresh();
        login(QStringLiteral("ana"), QStringLiteral("1234"));
    }
    void purchase(const char *store, const char *invoice, const char *supplier, const char *date, const char *quantity,
                  const char *unit, const char *price, const char *total, const char *component, bool withInvoice)
    {
        if (withInvoice)
            exec(QStringLiteral("insert into NFISCAL (DATA, NOTAFISCAL, FORNECEDOR) values ('%1', '%2', '%3')")
                     .arg(QLatin1String(date), QLatin1String(invoice), QLatin1String(supplier)));
        exec(QStringLiteral("insert into COMPRAS (LABORATORIO, NOTAFISCAL, FORNECEDOR, DATA, QUANTIDADE, UNIDADE,"
                            " PRECOUNITR, SALDO, COMPONENTE) values ('%1', '%2', '%3', '%4', %5, '%6', %7, %8, '%9')")
                 .arg(QLatin1String(store), QLatin1String(invoice), QLatin1String(supplier), QLatin1String(date),
                      QLatin1String(quantity), QLatin1String(unit), QLatin1String(price), QLatin1String(total),
                      QString::fromUtf8(component)));
    }
    LastPurchasesPanel *purchases() { return window->pnl_UltimaCompra; }
    BoundGrid *grid() { return purchases()->DBGridUltimaCompra; }
    QString cell(int row, int column) { return grid()->model()->index(row, column).data().toString(); }
    void show() { QTest::mouseClick(panel()->BitBtnUltimaCompra, Qt::LeftButton); }
};

TEST_F(LastPurchases, TheExcipientsPurchasesWithTheirInvoicesNewestFirst)
{
    show();
    ASSERT_TRUE(purchases()->isVisible());
    EXPECT_EQ(purchases()->geometry(), QRect(252, 105, 525, 375));
    EXPECT_EQ(purchases()->PanelTituloUltCompra->geometry(), QRect(2, 3, 522, 26));
    EXPECT_EQ(purchases()->PanelTituloUltCompra->text(), QStringLiteral("Ultimas Compras"));
    EXPECT_EQ(grid()->geometry(), QRect(3, 27, 520, 296));
    EXPECT_EQ(purchases()->BitBtnOcultarUltCompra->geometry(), QRect(354, 341, 167, 30));
    // Only "&Fechar" and "Pes&quisar" stay on.
    EXPECT_EQ(enabledSideButtons(), (QStringList{"BotFecharComp", "BotPesqcomp"}));

    // Both spellings of the name; the line without its invoice and the other excipient's are left out.
    ASSERT_EQ(grid()->model()->rowCount(), 2);
    EXPECT_EQ(cell(0, 0), QStringLiteral("Filial 1"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("0002"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("0001"));
    EXPECT_EQ(cell(0, 6), QStringLiteral("g"));
    EXPECT_EQ(cell(0, 7), QStringLiteral("2.35"));
    EXPECT_EQ(cell(0, 8), QStringLiteral("11.73"));
    // The newest purchase's supplier, and its telephone found without regard to case.
    EXPECT_EQ(purchases()->lblFornecUltimaCompra->text(), QStringLiteral("Fornecedor: fornec a"));
    EXPECT_EQ(purchases()->lblTelUltimaCompra->text(), QStringLiteral("Telefone....: (11) 4002-1234"));

    const QStringList titles = {"Local", "Nota Fiscal", "Fornecedor", "TEL",  "Data",
                                "Qde",   "Unid",        "Preco Unit", "Total"};
    const int widths[] = {70, 60, 80, 0, 60, 60, 30, 60, 60};
    ASSERT_EQ(grid()->model()->columnCount(), titles.size());
    for (int c = 0; c < titles.size(); ++c) {
        EXPECT_EQ(grid()->model()->headerData(c, Qt::Horizontal).toString(), titles.at(c)) << c;
        EXPECT_EQ(grid()->isColumnHidden(c), c == 3) << c;
        if (c != 3) {
            EXPECT_EQ(grid()->columnWidth(c), widths[c]) << c;
        }
        const int alignment = grid()->model()->index(0, c).data(Qt::TextAlignmentRole).toInt();
        EXPECT_EQ(bool(alignment & Qt::AlignRight), c >= 5) << c;
    }
    // Even rows, counted from 1, on light grey unless selected.
    for (const auto &[row, selected, grey] : QList<std::tuple<int, bool, bool>>{
             {0, false, false}, {1, false, true}, {1, true, false}, {2, false, false}, {3, false, true}}) {
        QStyleOptionViewItem option;
        grid()->cellStyle()(row, selected, option);
        EXPECT_EQ(option.backgroundBrush.color() == QColor(212, 212, 212), grey) << row << selected;
    }
    EXPECT_TRUE(grid()->isReadOnly());
}

TEST_F(LastPurchases, NoPurchaseLeavesTheLabelsBare)
{
    dm->Componentes.locate(QStringLiteral("CODIGO"), QStringLiteral("000003"));
    show();
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    EXPECT_EQ(purchases()->lblFornecUltimaCompra->text(), QStringLiteral("Fornecedor: "));
    EXPECT_EQ(purchases()->lblTelUltimaCompra->text(), QStringLiteral("Telefone....: "));
}

TEST_F(LastPurchases, TheNameIsTheTextShownEvenWhenNotStored)
{
    // Amido renamed on screen, not posted (the side buttons are off while
    // editing, so the handler runs by itself).
    navigator(RecordNavigator::Edit)->click();
    panel()->DBEdit1->setTypedText(QStringLiteral("talco"));
    purchases()->BitBtnUltimaCompraClick();
    EXPECT_EQ(dm->Componentes.state(), DataSetState::Edit);
    ASSERT_EQ(grid()->model()->rowCount(), 1);
    EXPECT_EQ(cell(0, 1), QStringLiteral("0004"));
    EXPECT_EQ(purchases()->lblTelUltimaCompra->text(), QStringLiteral("Telefone....: (11) 4002-1234"));
}

// The server upper-cases accented letters, the program only a to z: both
// sides of the match go through the server's upper(), so a name with a
// small accented letter that the normal form keeps finds its purchases.
TEST_F(LastPurchases, ANameWithASmallAccentedLetterFindsItsPurchases)
{
    exec(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000004', 'Caolim crème', 'EXC')"));
    purchase("Matriz", "0005", "FORNEC A", "2025-02-01", "3", "kg", "4", "12", "CAOLIM CRÈME", true);
    purchase("Matriz", "0006", "FORNEC A", "2025-02-02", "1", "kg", "4", "4", "Caolim crème", true);
    purchase("Matriz", "0007", "FORNEC A", "2025-02-03", "1", "kg", "4", "4", "Caolim creme", true);
    dm->Componentes.refresh();
    ASSERT_TRUE(dm->Componentes.locate(QStringLiteral("CODIGO"), QStringLiteral("000004")));
    show();
    ASSERT_EQ(grid()->model()->rowCount(), 2);
    EXPECT_EQ(cell(0, 1), QStringLiteral("0006"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("0005"));
}

// While the panel is open another excipient becomes current (a search, the
// navigator): the list is that excipient's.
TEST_F(LastPurchases, TheListFollowsTheCurrentExcipient)
{
    show();
    ASSERT_EQ(grid()->model()->rowCount(), 2);
    ASSERT_TRUE(panel()->BotPesqcomp->isEnabled());
    QTest::mouseClick(panel()->BotPesqcomp, Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("talco"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(dm->Componentes.fieldByName(QStringLiteral("COMPONENTE")).asString(), QStringLiteral("Talco"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid()->model()->rowCount() == 1; }, 2000));
    EXPECT_EQ(cell(0, 1), QStringLiteral("0004"));
    EXPECT_EQ(purchases()->lblFornecUltimaCompra->text(), QStringLiteral("Fornecedor: FORNEC A"));
    navigator(RecordNavigator::First)->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid()->model()->rowCount() == 2; }, 2000));
    EXPECT_EQ(cell(0, 1), QStringLiteral("0002"));
    EXPECT_TRUE(purchases()->isVisible());
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
}

// DBEdit4 shows the excipient's sale price, under the sale price's rules:
// without the financial right it is passed over and a click says why.
TEST_F(LastPurchases, TheSalePriceIsShownAndGatedAsTheRegistersOwn)
{
    exec(QStringLiteral("update COMPONEN set PRECOR = 12.5 where CODIGO = '000001'"));
    dm->Componentes.refresh();
    for (const char *user : {"ana", "bruno"}) {
        SCOPED_TRACE(user);
        const bool financial = QLatin1String(user) == QLatin1String("ana");
        openWindow();
        login(QLatin1String(user), financial ? QStringLiteral("1234") : QStringLiteral("5678"));
        ASSERT_TRUE(dm->Componentes.locate(QStringLiteral("CODIGO"), QStringLiteral("000001")));
        show();
        BoundEdit *price = purchases()->DBEdit4;
        EXPECT_EQ(price->parentWidget(), purchases());
        EXPECT_EQ(price->text(), panel()->DBEdit8->text());
        EXPECT_FALSE(price->text().isEmpty());
        EXPECT_FALSE(price->isEnabled()); // browsing: the field sets are locked
        navigator(RecordNavigator::Edit)->click();
        ASSERT_TRUE(price->isEnabled());
        shownMessages.shown.clear();
        QTest::mouseClick(price, Qt::LeftButton);
        if (financial) {
            EXPECT_TRUE(shownMessages.shown.isEmpty());
            EXPECT_TRUE(price->hasFocus());
        } else {
            EXPECT_EQ(shownMessages.shown,
                      QStringList{QStringLiteral("information: Acesso negado. Você precisar ter permissão de acesso ao"
                                                 " módulo financeiro para acessar este campo.")});
            EXPECT_FALSE(price->hasFocus());
            price->setFocus(Qt::TabFocusReason);
            EXPECT_FALSE(price->hasFocus());
            // Nor does a value reach it by any other way: a middle-button
            // paste, a drop or keys sent to it.
            using namespace arrivals;
            const QString shown = price->text();
            pasteByKeys(price, QStringLiteral("888"));
            pasteByMenu(price, QStringLiteral("888"));
            drop(price, QStringLiteral("888"));
            compose(price, QStringLiteral("888"));
            QTest::keyClicks(price, QStringLiteral("9"));
            EXPECT_EQ(price->text(), shown);
            EXPECT_TRUE(price->isReadOnly());
        }
        navigator(RecordNavigator::Post)->click();
        EXPECT_EQ(scalar(dm->mainDatabase,
                         QStringLiteral("select cast(PRECOR as varchar(20)) from COMPONEN where CODIGO = '000001'"))
                      .toString(),
                  QStringLiteral("12.50000000"));
    }
}

TEST_F(LastPurchases, HidingGivesTheButtonsBackAndClosesTheList)
{
    show();
    QTest::keyClick(grid(), Qt::Key_Escape); // Esc presses "Ocultar - Ultimas Compras"
    EXPECT_FALSE(purchases()->isVisible());
    EXPECT_EQ(enabledSideButtons().size(), 8);
    EXPECT_EQ(panel()->BitBtnUltimaCompra->text(), QStringLiteral("Ultima Compra"));
    EXPECT_FALSE(dm->CDS_SQLDataSet1.active());
}

TEST_F(LastPurchases, AFailedQueryPutsTheButtonsBackAndSaysWhy)
{
    // A name the database cannot take (no Windows-1252 character), as a paste
    // from elsewhere could leave it before the field's rules run.
    panel()->DBEdit1->setText(QStringLiteral("Ωmega"));
    purchases()->BitBtnUltimaCompraClick();
    EXPECT_FALSE(purchases()->isVisible());
    EXPECT_EQ(enabledSideButtons().size(), 8);
    ASSERT_EQ(shownMessages.shown.size(), 1);
    EXPECT_TRUE(
        shownMessages.shown.first().startsWith(QStringLiteral("error: Não foi possível ler as últimas compras deste excipiente.")));
}
} // namespace
