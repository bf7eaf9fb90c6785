// Context help driven through the register window as the pointer and the
// keyboard reach it: subjects, the "Ajuda" menu, F1 and the manual window.
#include "data/DataModules.h"
#include "details/LastPurchasesPanel.h"
#include "details/QualityControlPanel.h"
#include "help/ContextHelp.h"
#include "help/ManualWindow.h"
#include "register/SearchPanel.h"
#include "register/TableViewPanel.h"
#include "support/WindowFixture.h"
#include "widgets/BoundGrid.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTimer>

namespace {
QString subject(const char *text)
{
    return QString::fromUtf8(text);
}

class Help : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The manual window only says which subject it was opened at.
        help()->showManual = [this](TForm2 &form) { opened << form.subject(); };
    }
    ContextHelp *help() { return window->contextHelp; }
    QPoint at(QWidget *w, QPoint inside = QPoint(-1, -1))
    {
        return w->mapTo(window.get(), inside == QPoint(-1, -1) ? w->rect().center() : inside);
    }
    // As the operator's mouse does it: through the window, to whatever lies there.
    void rightClick(QWidget *w) { QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at(w)); }
    void leftClick(QWidget *w) { QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at(w)); }
    void pointAt(QWidget *w, QPoint inside = QPoint(-1, -1))
    {
        QTest::mouseMove(window->windowHandle(), at(w, inside));
    }
    QMenu *popup() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }
    void closePopup()
    {
        if (QMenu *menu = popup())
            menu->close();
    }
    // "Ajuda" of the menu now shown: the subject the manual opened at.
    QString ajuda()
    {
        QMenu *menu = popup();
        if (menu != help()->PopupMenu1)
            return menu ? QStringLiteral("<another menu>") : QStringLiteral("<no menu>");
        EXPECT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions().value(0)->text(), QStringLiteral("Ajuda"));
        opened.clear();
        help()->ManualdeOperao1->trigger();
        menu->close();
        return opened.size() == 1 ? opened.first() : QStringLiteral("<opened %1 times>").arg(opened.size());
    }

    QStringList opened;
};

TEST_F(Help, EveryFieldAndButtonAnswersAjudaWithItsSubject)
{
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    MainPanel *m = panel();
    const QList<QPair<QWidget *, const char *>> controls = {
        {m->DBEdit2, "CUSTO UNITÁRIO R$"},
        {m->DBEdit1, "MATÉRIAS PRIMAS ALOPÁTICAS - CAMPO DESCRIÇÃ"}, // held cut to 43 characters
        {m->DBEdit50, "CÓDIGO"},
        {m->DBEdit5, "MULTIPLICADOR"},
        {m->DBEdit6, "DIVISOR DE UNIDADE"},
        {m->DBEdit8, "VALOR UNITÁRIO DE VENDA"},
        {m->DBEdit25, "ESTOQUE MÍNIMO"},
        {m->DBEdit90, "ESTOQUE MÁXIMO"},
        {m->DBEdit9, "FATOR DE CORREÇÃO"},
        {m->DBDensidade, "DENSIDADE"},
        {m->DBEdit16, "CUSTO FIXO"},
        {m->DBCBUnid, "UNIDADE"},
        {m->DBCBUnidVenda, "UNIDADE DE VENDA"},
        {m->DBComboBox1, "DETALHA EXCIP"},
        {m->DBComboBox2, "USAR PARÂMETROS DE FORMAÇÃO DE PRECO"},
        {navigator(RecordNavigator::Next), "NAVEGADOR"},
        {m->BotPesqcomp, "PESQUISAR"},
        {m->botgradecomp, "TABELA"},
        {m->BotFecharComp, "FECHAR - Cad. Matérias Primas"},
        {m->BotFichaTec, "FICHA TÉCNICA"},
        {m->BotItens, "ITENS ASSOCIADOS"},
        {m->BotIncompat, "INCOMPATÍVEIS"},
        {m->botsinonimos, "SINÔNIMOS"},
    };
    // Browsing, the fields are disabled: a right-click still reaches them.
    ASSERT_FALSE(m->DBEdit2->isEnabled());
    for (const auto &[control, text] : controls) {
        rightClick(control);
        EXPECT_EQ(help()->HelpSubject(), subject(text)) << control->objectName().toStdString();
        EXPECT_EQ(ajuda(), subject(text)) << control->objectName().toStdString();
    }
    // No right-click pressed a button or ended the program.
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->pnlTabelaComp->isVisible());
    EXPECT_TRUE(shownMessages.shown.isEmpty());
}

// The sale price of the last purchases has the sale price's subject and the menu.
TEST_F(Help, TheSalePriceOfTheLastPurchasesAnswersAjuda)
{
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    QTest::mouseClick(panel()->BitBtnUltimaCompra, Qt::LeftButton);
    ASSERT_TRUE(window->pnl_UltimaCompra->isVisible());
    rightClick(window->pnl_UltimaCompra->DBEdit4);
    EXPECT_EQ(help()->HelpSubject(), QStringLiteral("VALOR UNITÁRIO DE VENDA"));
    EXPECT_EQ(ajuda(), QStringLiteral("VALOR UNITÁRIO DE VENDA"));
    EXPECT_TRUE(shownMessages.shown.isEmpty());
}

TEST_F(Help, AjudaOnTheCostFieldWhileEditingAndWithoutTheFinancialRight)
{
    for (const char *user : {"ana", "bruno"}) {
        login(QLatin1String(user),
              QLatin1String(user) == QLatin1String("ana") ? QStringLiteral("1234") : QStringLiteral("5678"));
        navigator(RecordNavigator::Edit)->click();
        ASSERT_TRUE(panel()->DBEdit2->isEnabled()) << user;
        rightClick(panel()->DBEdit2);
        EXPECT_EQ(ajuda(), subject("CUSTO UNITÁRIO R$")) << user;
        // A right-click is no click: the access message is for clicks.
        EXPECT_TRUE(shownMessages.shown.isEmpty()) << user;
        navigator(RecordNavigator::Cancel)->click();
        window.reset();
        window = std::make_unique<TFormCadCaps>();
        ASSERT_TRUE(window->FormCreate());
        window->attachModules(*dm, *dm2);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        help()->showManual = [this](TForm2 &form) { opened << form.subject(); };
    }
}

TEST_F(Help, AnEmptyPartOfThePanelThenAControlWithoutSubject)
{
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    rightClick(panel()->DBEdit2);
    closePopup();
    EXPECT_EQ(help()->HelpSubject(), subject("CUSTO UNITÁRIO R$"));
    pointAt(panel(), QPoint(600, 300)); // nothing lies there
    EXPECT_EQ(help()->HelpSubject(), subject("CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS"));
    // A caption, a button and a panel laid over the main panel have no subject and no menu of their own.
    rightClick(panel()->findChild<QLabel *>(QStringLiteral("Label357")));
    EXPECT_EQ(ajuda(), subject("CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS"));
    rightClick(panel()->BitBtn6);
    EXPECT_EQ(ajuda(), subject("CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS"));
    QTest::mouseClick(panel()->BitBtn6, Qt::LeftButton);
    rightClick(window->PainelEspecificacoes->BitBtn7);
    EXPECT_EQ(ajuda(), subject("CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS"));
    // The quality-control list has its own menu.
    rightClick(window->PainelEspecificacoes->DBGrid2->viewport());
    EXPECT_EQ(popup(), window->PainelEspecificacoes->PopupMenu2);
    closePopup();
}

TEST_F(Help, TheLoginFieldsSetTheSubjectWithoutAMenu)
{
    EXPECT_TRUE(help()->HelpSubject().isEmpty());
    for (QWidget *field : QList<QWidget *>{login()->EditSenhaU, login()->EditNome}) {
        rightClick(field);
        EXPECT_EQ(popup(), nullptr);
        EXPECT_EQ(help()->HelpSubject(), subject("IDENTIFICAÇÃO DO USUÁRIO"));
    }
    help()->ManualdeOperao1Click();
    EXPECT_EQ(opened, QStringList{subject("IDENTIFICAÇÃO DO USUÁRIO")});
}

TEST_F(Help, AjudaBeforeAnySubjectOpensTheManualAtTheEmptySubject)
{
    // The real manual window, modal: the register waits until it is closed.
    help()->showManual = {};
    const auto write = [this](const QString &text, QString *shown) {
        QTimer::singleShot(0, [this, text, shown] {
            auto *form = qobject_cast<TForm2 *>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            // Its pages are read once it is active.
            ASSERT_TRUE(QTest::qWaitFor([this] { return dm->Tutorial.active(); }));
            opened << form->subject();
            *shown = form->DBRichEdit1->toPlainText();
            QTest::keyClicks(form->DBRichEdit1, text);
            form->close();
        });
        help()->ManualdeOperao1Click();
    };
    QString shown;
    write(QStringLiteral("Sem assunto"), &shown);
    EXPECT_EQ(opened, QStringList{QString()});
    EXPECT_TRUE(shown.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed window is released
    EXPECT_TRUE(window->findChildren<TForm2 *>().isEmpty());

    write(QString(), &shown);
    EXPECT_EQ(shown, QStringLiteral("Sem assunto"));
    // Closing the manual window sets no subject: the register regaining the focus is no entering.
    EXPECT_TRUE(help()->HelpSubject().isEmpty());
}

TEST_F(Help, F1InTheUnitListAndThePointerOverTheSearchLists)
{
    exec(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000003', 'Amido de milho', 'EXC')"));
    dm->Componentes.refresh();
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    navigator(RecordNavigator::Edit)->click();
    leftClick(panel()->DBCBUnid); // a click sets its subject
    EXPECT_EQ(help()->HelpSubject(), subject("UNIDADE"));
    closePopup();
    panel()->DBCBUnid->setFocus();
    QTest::keyClick(panel()->DBCBUnid, Qt::Key_F1);
    EXPECT_EQ(opened, QStringList{subject("UNIDADE")});
    navigator(RecordNavigator::Cancel)->click();

    QTest::mouseClick(panel()->BotPesqcomp, Qt::LeftButton);
    QTest::keyClicks(window->Panel9->NomeComponente, QStringLiteral("ami"));
    QTest::keyClick(window->Panel9->NomeComponente, Qt::Key_Return);
    BoundGrid *names = window->Panel9->PainelPesqComp->GradeCompNomes;
    ASSERT_TRUE(names->isVisible());
    pointAt(names->viewport(), QPoint(20, 10));
    EXPECT_EQ(help()->HelpSubject(), subject("OPÇÕES MAIS PRÓXIMAS"));
    opened.clear();
    QTest::keyClick(names, Qt::Key_F1);
    EXPECT_EQ(opened, QStringList{subject("OPÇÕES MAIS PRÓXIMAS")});
}

TEST_F(Help, AGridHookedInAsTheAssociatedItemsGridIs)
{
    // The associated-items grid joins with one line; a stand-in grid on the main panel here.
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    auto *grid = new BoundGrid(panel());
    grid->setObjectName(QStringLiteral("GradeItens"));
    grid->setGeometry(400, 150, 300, 200);
    grid->setDataSource(&dm->DS_Componentes);
    grid->setColumns({{QStringLiteral("COMPONENTE"), QString(), 200, {}}});
    grid->show();
    help()->addSubject(grid, subject("ITENS ASSOCIADOS - Preenchimento dos campos"),
                       ContextHelp::FocusEnters | ContextHelp::PointerOver | ContextHelp::F1Opens);

    pointAt(panel(), QPoint(600, 450));
    EXPECT_EQ(help()->HelpSubject(), subject("CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS"));
    pointAt(grid->viewport(), QPoint(30, 30));
    EXPECT_EQ(help()->HelpSubject(), subject("ITENS ASSOCIADOS - Preenchimento dos campos"));
    pointAt(panel(), QPoint(600, 450));
    grid->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(help()->HelpSubject(), subject("ITENS ASSOCIADOS - Preenchimento dos campos"));
    QTest::keyClick(grid, Qt::Key_F2); // only F1 opens the manual
    QTest::keyClick(grid, Qt::Key_F1);
    EXPECT_EQ(opened, QStringList{subject("ITENS ASSOCIADOS - Preenchimento dos campos")});
}
} // namespace
