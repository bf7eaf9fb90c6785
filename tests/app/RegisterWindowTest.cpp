// The register window headless on real Firebird: activation, login, the
// cost and price gate, screen states, the table view, closing.
#include "Installation.h"
#include "access/LoginPanel.h"
#include "access/ScrambleText.h"
#include "app/RegisterWindow.h"
#include "platform/OsUser.h"
#include "register/MainPanel.h"
#include "register/TableViewPanel.h"
#include "support/WindowFixture.h"
#include "widgets/BoundControls.h"
#include "widgets/BoundGrid.h"
#include "widgets/RecordNavigator.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVariant>

namespace {
using Window = WindowFixture;

TEST_F(Window, ActivationLoadsTheDataAndShowsTheLogin)
{
    // Checks the state the fixture leaves right after opening the window: the login panel over a
    // hidden register, nothing in the register usable, and the excipient set already open.
    EXPECT_TRUE(panel()->isHidden());
    EXPECT_TRUE(login()->isVisible());
    EXPECT_EQ(login()->geometry(), QRect(152, 109, 331, 130));
    // The name field starts filled with the operating system's user name, so an operator whose
    // login matches can go straight to the password.
    EXPECT_EQ(login()->EditNome->text(), GetOsUserName());
    EXPECT_EQ(focused(), QStringLiteral("EditNome"));
    // While the login panel is up, the window's cancel button (the one Esc reaches) is the login's
    // Cancela; after a login it becomes BotFecharComp, as checked further down.
    EXPECT_EQ(window->cancelButton(), login()->BotCancSenha);
    EXPECT_FALSE(panel()->DBNavigator1->isEnabled());
    EXPECT_FALSE(panel()->DBEdit1->isEnabled());
    // No side button is enabled before a login; a logged-in operator gets eight.
    EXPECT_TRUE(enabledSideButtons().isEmpty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("  Cadastro de Excipientes"));
    EXPECT_EQ(window->size(), QSize(800, 600));
    // Both unit combos must offer the same three units in the same order, read item by item
    // through count() and itemText().
    for (BoundComboBox *units : {panel()->DBCBUnid, panel()->DBCBUnidVenda}) {
        QStringList items;
        for (int i = 0; i < units->count(); ++i)
            items << units->itemText(i);
        EXPECT_EQ(items, (QStringList{"g", "kg", "mg"}));
    }
    // With only two excipients the whole set is already read here; LargeSetWindow below covers a
    // set bigger than the first read.
    EXPECT_EQ(dm->Componentes.recordCount(), 2);
    EXPECT_EQ(dm->Componentes.fieldByName(QStringLiteral("COMPONENTE")).asString(), QStringLiteral("Amido"));
}

// A window whose excipients are more than it reads before its login panel:
// Amido, Talco and then ZZ00000 on, by name.
class LargeSetWindow : public WindowFixture {
protected:
    // Enough rows that the read cannot finish in the first read or in two more steps. For
    // instance, with a first read of 100 and steps of 50, Added would be 207 and the set would
    // hold 209 rows with Amido and Talco.
    static constexpr int Added = ExcipientsReadFirst + 2 * ExcipientsReadPerStep + 7;
    void SetUp() override
    {
        // The base set-up opens a window, which is dropped at once so that a new one can be built
        // after the extra rows exist.
        WindowFixture::SetUp();
        window.reset();
        // Closing the set means the window built in showCounting opens it again and sees the rows
        // inserted below.
        dm->Componentes.close();
        // Inserts Added rows in one Firebird block. Row i gets code i + 3 padded to six digits,
        // after the existing 000001 and 000002, and the name ZZ plus i padded to five digits. For
        // example, i = 0 gives 000003 ZZ00000 and i = 12 gives 000015 ZZ00012. Every new name
        // starts with ZZ, so all of them sort after Amido and Talco.
        exec(QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                            "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values (lpad(:i + 3, 6, '0'), "
                            "'ZZ' || lpad(:i, 5, '0'), 'EXC'); i = i + 1; end end")
                 .arg(Added));
    }
    // Shown as the program shows it, keeping what was read when the login panel appeared.
    void showCounting()
    {
        // Built in the same order as the program: create, attach the data modules, then show.
        window = std::make_unique<TFormCadCaps>();
        ASSERT_TRUE(window->FormCreate());
        window->attachModules(*dm, *dm2);
        // The filter must be in place before show(), or the login panel's first Show event would
        // pass unseen.
        login()->installEventFilter(&counter);
        // Set before show(), since eventFilter dereferences it on the first Show.
        counter.set = &dm->Componentes;
        window->show();
    }
    // Event filter that records how many excipients the set holds when the login panel is first
    // shown; -1 means no Show has been seen yet.
    struct Counter : QObject {
        RecordSet *set = nullptr;
        int atShow = -1;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // Only the first Show is recorded; later ones leave atShow as it was.
            if (event->type() == QEvent::Show && atShow < 0)
                atShow = set->recordCount();
            // Returning false lets the login panel still receive every event.
            return false;
        }
    } counter;
};

TEST_F(LargeSetWindow, TheLoginPanelShowsBeforeTheExcipientsAreRead)
{
    showCounting();
    ASSERT_TRUE(login()->isVisible());
    // Some rows were read before the login appeared, but not all Added + 2 of them, so the rest of
    // the read happens afterwards.
    EXPECT_GT(counter.atShow, 0);
    EXPECT_LT(counter.atShow, Added + 2);
    // The first excipient by name is current, its details loaded, as after a whole read.
    EXPECT_EQ(dm->Componentes.fieldByName(QStringLiteral("COMPONENTE")).asString(), QStringLiteral("Amido"));
    // Record 0 is the first by name, so the current record is the same as after a full read.
    EXPECT_EQ(dm->Componentes.recNo(), 0);
    // The rest come while the operator types.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !dm->Componentes.readPending(); }));
    EXPECT_EQ(dm->Componentes.recordCount(), Added + 2);
    // The background read adds rows without moving the current record.
    EXPECT_EQ(dm->Componentes.recNo(), 0);
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(panel()->DBEdit1->text(), QStringLiteral("Amido"));
}

TEST_F(LargeSetWindow, ALoginBeforeTheReadEndsWaitsForEveryExcipient)
{
    showCounting();
    // The login below must happen while rows are still unread, which is what this test is about.
    ASSERT_TRUE(dm->Componentes.readPending());
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(panel()->isHidden());
    EXPECT_FALSE(dm->Componentes.readPending());
    // The login finished the read before showing the register, so every row is present without any
    // wait.
    EXPECT_EQ(dm->Componentes.recordCount(), Added + 2);
    EXPECT_EQ(panel()->DBEdit1->text(), QStringLiteral("Amido"));
    // The table view shows every excipient from the first look.
    QTest::mouseClick(panel()->botgradecomp, Qt::LeftButton);
    EXPECT_EQ(window->pnlTabelaComp->GradeComponentes->model()->rowCount(), Added + 2);
    // The last row by name is the final ZZ row. Its number is Added - 1, padded to five digits
    // with zeros: with Added at 207 it would be ZZ00206.
    dm->Componentes.last();
    EXPECT_EQ(dm->Componentes.fieldByName(QStringLiteral("COMPONENTE")).asString(),
              QStringLiteral("ZZ%1").arg(Added - 1, 5, 10, QLatin1Char('0')));
}

// "Cancela" while the rest is being read closes the window as before (the
// close's refresh takes the rest first), with no message; the set opens again whole.
TEST_F(LargeSetWindow, CancelaWhileTheRestIsReadEndsAtOnce)
{
    // Cancela is clicked straight away, so the read is still pending when the window closes.
    showCounting();
    ASSERT_TRUE(dm->Componentes.readPending());
    login()->BotCancSenha->click(); // no turn of the event loop before it
    EXPECT_FALSE(window->isVisible());
    // The close leaves the set closed and with no read pending, so nothing keeps running after the
    // window is gone.
    EXPECT_FALSE(dm->Componentes.active());
    EXPECT_FALSE(dm->Componentes.readPending());
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
    // Reopening reads the whole set, including every row inserted in SetUp.
    dm->Componentes.open();
    EXPECT_EQ(dm->Componentes.recordCount(), Added + 2);
}

// The window and the main panel take their background colour from the settings file; without a
// colour entry both use the system's button face.
TEST_F(Window, TheSettingsColourPaintsTheWindowAndThePanel)
{
    // The system's button face: the palette's button colour.
    const QColor face = QApplication::palette().color(QPalette::Button);
    EXPECT_EQ(window->palette().color(QPalette::Window), face);
    EXPECT_EQ(panel()->palette().color(QPalette::Window), face);

    QFile ini(installation->folder() + QLatin1String(SettingsFileName));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The original contents are kept so that the file can be put back at the end.
    const QByteArray original = ini.readAll();
    ini.close();
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The colour line is added after the existing settings, so every other setting stays as it
    // was.
    ini.write(original + QByteArray(ScreenColourLabel) + " $0080FF\r\n"); // red 255, green 128, blue 0
    ini.close();
    // A second window is built after the file is written, because the fixture's window was created
    // before the colour existed.
    TFormCadCaps coloured;
    ASSERT_TRUE(coloured.FormCreate());
    coloured.attachModules(*dm, *dm2);
    coloured.show();
    // Waits until the window is exposed before its palette is read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&coloured));
    EXPECT_EQ(coloured.palette().color(QPalette::Window), QColor(255, 128, 0));
    EXPECT_EQ(coloured.PainelComponentes->palette().color(QPalette::Window), QColor(255, 128, 0));
    // Writes the original bytes back, so later tests read an unchanged settings file; the QFile
    // closes when it goes out of scope.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(original);
}

// Each row gives a name, a password, the one message expected, and where the focus must land. Name
// problems send the focus back to the name field; password problems send it to the password field.
TEST_F(Window, LoginRefusals)
{
    const struct {
        const char *name;
        const char *password;
        QString message;
        const char *focus;
    } cases[] = {
        {"", "1234", QStringLiteral("Não foi informado o Nome do Usuário."), "EditNome"},
        {"zeca", "1234", QStringLiteral("Usuário zeca não autorizado"), "EditNome"},
        {"ana", "4321", QStringLiteral("Senha incorreta. Tente novamente."), "EditSenhaU"},
        {"ana", "1234567", QStringLiteral("Senha incorreta. Tente novamente."), "EditSenhaU"},
        {"carla", "4321", QStringLiteral("Usuário carla não autorizado"), "EditNome"},
    };
    for (const auto &c : cases) {
        shownMessages.shown.clear();
        login(QLatin1String(c.name), QLatin1String(c.password));
        // Exactly one message per attempt, recorded with an "information: " prefix.
        EXPECT_EQ(shownMessages.shown, QStringList{QStringLiteral("information: ") + c.message}) << c.name;
        EXPECT_EQ(focused(), QLatin1String(c.focus)) << c.name;
        EXPECT_TRUE(panel()->isHidden());
        // No refused attempt leaves the user set open.
        EXPECT_FALSE(dm->Usuarios.active());
    }
    // After the last case the password field still holds what was typed, 4321, even though the
    // refusal was about the name.
    EXPECT_EQ(login()->EditSenhaU->text(), QStringLiteral("4321"));
}

// Each case runs in a freshly opened window and drives the login one way. It records whether the
// register appeared, what messages were shown, where the focus ended up, and how the name reads
// afterwards.
TEST_F(Window, LoginButtonAndEnterKeys)
{
    const auto click = [](QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); };
    const auto enter = [](QWidget *w) {
        // The focus is set first so that the key lands where an operator's would, and so the
        // resulting focus change can be checked.
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
    };
    const auto keypadEnter = [](QWidget *w) {
        w->setFocus();
        // A keypad Enter carries the keypad modifier, as it does from a real keypad.
        QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier);
    };
    const struct {
        const char *what;
        const char *name;
        const char *password;
        std::function<void(LoginPanel *)> act;
        bool loggedIn;
        QStringList shown;
        const char *focus;
        const char *nameShown; // EditNome afterwards
    } cases[] = {
        {"OK clicked", "ana", "1234", [&](LoginPanel *l) { click(l->BotOkSenha); }, true, {}, "DBEdit1", "ANA"},
        {"OK clicked, wrong password",
         "ana",
         "4321",
         [&](LoginPanel *l) { click(l->BotOkSenha); },
         false,
         {"information: Senha incorreta. Tente novamente."},
         "EditSenhaU",
         "ANA"},
        {"Enter in the password",
         "ana",
         "1234",
         [&](LoginPanel *l) { enter(l->EditSenhaU); },
         true,
         {},
         "DBEdit1",
         "ANA"},
        {"keypad Enter in the password",
         "bruno",
         "5678",
         [&](LoginPanel *l) { keypadEnter(l->EditSenhaU); },
         true,
         {},
         "DBEdit1",
         "BRUNO"},
        {"Enter in the password, wrong password",
         "ana",
         "4321",
         [&](LoginPanel *l) { enter(l->EditSenhaU); },
         false,
         {"information: Senha incorreta. Tente novamente."},
         "EditSenhaU",
         "ANA"},
        // Enter in the name moves on to the password and checks nothing, not even an unknown name.
        {"Enter in the name", "zeca", "", [&](LoginPanel *l) { enter(l->EditNome); }, false, {}, "EditSenhaU", "ZECA"},
        {"keypad Enter in the name",
         "ana",
         "1234",
         [&](LoginPanel *l) { keypadEnter(l->EditNome); },
         false,
         {},
         "EditSenhaU",
         "ANA"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each case, so a login in one case cannot carry over into the next.
        openWindow();
        shownMessages.shown.clear();
        ASSERT_EQ(focused(), QStringLiteral("EditNome"));
        login()->EditNome->setText(QLatin1String(c.name));
        login()->EditSenhaU->setText(QLatin1String(c.password));
        c.act(login());
        // The register and the login panel are never both shown: one is visible exactly when the
        // other is hidden.
        EXPECT_EQ(!panel()->isHidden(), c.loggedIn);
        EXPECT_EQ(login()->isHidden(), c.loggedIn);
        EXPECT_EQ(shownMessages.shown, c.shown);
        EXPECT_EQ(focused(), QLatin1String(c.focus));
        // The name is upper-cased whichever way the login is driven, including when the login is
        // refused.
        EXPECT_EQ(login()->EditNome->text(), QLatin1String(c.nameShown));
    }
}

// Leaving the name field upper-cases only the letters a to z. In "ana é ç" the accented letters
// stay as typed, giving "ANA é ç".
TEST_F(Window, LeavingTheNameUpperCasesItsLettersAToZ)
{
    login()->EditNome->setText(QStringLiteral("ana é ç"));
    QTest::keyClick(login()->EditNome, Qt::Key_Tab);
    EXPECT_EQ(focused(), QStringLiteral("EditSenhaU"));
    EXPECT_EQ(login()->EditNome->text(), QStringLiteral("ANA é ç"));
    EXPECT_TRUE(shownMessages.shown.isEmpty());
}

// A good login shows the register, hands Esc to BotFecharComp, and puts the focus in the
// description. It also marks station 01 as in use and writes an activity line into its ATCAIXA
// column.
TEST_F(Window, ALoggedInOperatorGetsTheRegisterAndHisStation)
{
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(panel()->isHidden());
    EXPECT_TRUE(login()->isHidden());
    EXPECT_EQ(window->cancelButton(), panel()->BotFecharComp);
    EXPECT_TRUE(panel()->DBNavigator1->isEnabled());
    EXPECT_EQ(focused(), QStringLiteral("DBEdit1"));
    EXPECT_EQ(enabledSideButtons().size(), 8);
    // ANA has the financial right, so the cost and price fields are open to her; bruno's test
    // below covers an operator without it.
    EXPECT_TRUE(window->op.FinancialAccess);
    EXPECT_EQ(window->op.CurrentUser, QStringLiteral("ANA"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("  CAD. DE EXCIPIENTES  -  Usuário: \"ANA\"   Estação: 01"));
    EXPECT_EQ(scalar(dm->mainDatabase, QStringLiteral("select EMUSO from ESTACOES where ESTACAO = '01'")).toString(),
              QStringLiteral("S"));
    EXPECT_TRUE(scalar(dm->mainDatabase, QStringLiteral("select ATCAIXA from ESTACOES where ESTACAO = '01'"))
                    .toString()
                    .startsWith(QStringLiteral("Ultima atividade: ")));

    // A screenshot for people to look at; nothing is asserted about its pixels.
    const QString shot = QDir::current().absoluteFilePath(QStringLiteral("register-window.png"));
    // The screenshot is saved in the working directory; only the success of the save is checked.
    EXPECT_TRUE(window->grab().save(shot));
}

// DORA has a valid login but no station, which produces two messages, the first of which need only
// contain the given text. The window is then closed.
TEST_F(Window, WithoutAWorkstationTheProgramEnds)
{
    login(QStringLiteral("dora"), QStringLiteral("1"));
    ASSERT_EQ(shownMessages.shown.size(), 2);
    EXPECT_TRUE(shownMessages.shown.at(0).contains(QStringLiteral("Não foi possível selecionar uma área de trabalho")));
    EXPECT_EQ(shownMessages.shown.at(1),
              QStringLiteral("information: Não foi identificada uma área de trabalho para o usuáro DORA"));
    EXPECT_FALSE(window->isVisible());
}

// Both ways of leaving the login close the window quietly, and each starts from a freshly opened
// window.
TEST_F(Window, EscOrCancelaOnTheLoginEndsTheProgram)
{
    const struct {
        const char *what;
        std::function<void()> act;
    } cases[] = {
        {"Esc", [&] { QTest::keyClick(login()->EditNome, Qt::Key_Escape); }},
        {"Cancela clicked", [&] { QTest::mouseClick(login()->BotCancSenha, Qt::LeftButton); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        openWindow();
        c.act();
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(panel()->isHidden());
        EXPECT_TRUE(shownMessages.shown.isEmpty());
    }
}

// bruno lacks the financial right. Tabbing fourteen times from the description in edit mode must
// never land on the five cost and price controls, but must still reach their neighbours.
TEST_F(Window, WithoutTheFinancialRightCostAndPriceFieldsArePassedOver)
{
    login(QStringLiteral("bruno"), QStringLiteral("5678"));
    ASSERT_FALSE(window->op.FinancialAccess);
    panel()->DBNavigator1->click(RecordNavigator::Edit);
    panel()->DBEdit1->setFocus();
    QStringList visited;
    for (int i = 0; i < 14; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focused();
    }
    for (const char *gated : {"DBEdit2", "DBEdit5", "DBEdit8", "DBComboBox2", "DBEdit16"})
        EXPECT_FALSE(visited.contains(QLatin1String(gated)))
            << gated << " in " << visited.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(visited.contains(QStringLiteral("DBCBUnid")));
    EXPECT_TRUE(visited.contains(QStringLiteral("DBComboBox1")));

    // Reaching a gated field moves on; clicking it also says why. The values stay visible.
    const QString denied = QStringLiteral("information: Acesso negado. Você precisar ter permissão de acesso ao"
                                          " módulo financeiro para acessar este campo.");
    // Each gated control, paired with the control that takes the focus in its place. A focus
    // change reaching a gated control passes on without a message; a click also shows the denial.
    const struct {
        QWidget *gated;
        const char *next;
    } cases[] = {
        {panel()->DBEdit2, "DBCBUnid"},        {panel()->DBEdit5, "DBCBUnid"},     {panel()->DBEdit8, "DBCBUnid"},
        {panel()->DBComboBox2, "DBComboBox1"}, {panel()->DBEdit16, "DBComboBox1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gated->objectName().toStdString());
        // Starting from the description each time ensures that setFocus really moves the focus
        // onto the gated control.
        panel()->DBEdit1->setFocus();
        shownMessages.shown.clear();
        c.gated->setFocus();
        EXPECT_EQ(focused(), QLatin1String(c.next));
        EXPECT_TRUE(shownMessages.shown.isEmpty());

        panel()->DBEdit1->setFocus();
        QTest::mouseClick(c.gated, Qt::LeftButton);
        EXPECT_EQ(shownMessages.shown, QStringList{denied});
        EXPECT_EQ(focused(), QLatin1String(c.next));
    }
    // The gated value is still shown, formatted with a dot for thousands and four decimals after a
    // comma: 1234.5 reads as "1.234,5000".
    EXPECT_EQ(panel()->DBEdit2->text(), QStringLiteral("1.234,5000"));
}

TEST_F(Window, NavigatorButtonsMoveThroughTheExcipients)
{
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    // Inserted straight into the database, so only the navigator's Refresh makes it appear in the
    // set.
    exec(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000003', 'Lactose', 'EXC')"));
    QTest::mouseClick(navigator(RecordNavigator::Refresh), Qt::LeftButton);
    // Refresh keeps Amido as the current record.
    EXPECT_EQ(panel()->DBEdit1->text(), QStringLiteral("Amido"));
    // In the set's order: Amido 000001, Lactose 000003, Talco 000002.
    const struct {
        RecordNavigator::Button button;
        const char *name;
        const char *code;
    } steps[] = {
        {RecordNavigator::Next, "Lactose", "000003"},  {RecordNavigator::Next, "Talco", "000002"},
        {RecordNavigator::Prior, "Lactose", "000003"}, {RecordNavigator::First, "Amido", "000001"},
        {RecordNavigator::Last, "Talco", "000002"},    {RecordNavigator::Prior, "Lactose", "000003"},
        {RecordNavigator::Prior, "Amido", "000001"},
    };
    // The set is ordered by name, not by code. Next from Amido reaches Lactose 000003 before Talco
    // 000002, and Last followed by two Prior steps walks back through Lactose to Amido.
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        QTest::mouseClick(navigator(step.button), Qt::LeftButton);
        EXPECT_EQ(panel()->DBEdit1->text(), QLatin1String(step.name));
        EXPECT_EQ(panel()->DBEdit50->text(), QLatin1String(step.code));
    }
}

TEST_F(Window, NavigatorDrivesTheScreenStatesAndTheDatabase)
{
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    // Insert disables every side button, opens the financial DBEdit2 to ANA, and blocks synonyms.
    // It puts the focus in the description with the next code, 000003, already filled in.
    panel()->DBNavigator1->click(RecordNavigator::Insert);
    EXPECT_TRUE(enabledSideButtons().isEmpty());
    EXPECT_TRUE(panel()->DBEdit2->isEnabled());
    EXPECT_FALSE(panel()->botsinonimos->isEnabled());
    EXPECT_EQ(focused(), QStringLiteral("DBEdit1"));
    EXPECT_EQ(panel()->DBEdit50->text(), QStringLiteral("000003"));
    QTest::keyClicks(panel()->DBEdit1, QStringLiteral("LACTOSE"));
    panel()->DBNavigator1->click(RecordNavigator::Post);
    // Typed as LACTOSE, the name is stored as Lactose.
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPONEN where COMPONENTE = 'Lactose' and CODIGO = '000003'")),
              1);
    EXPECT_EQ(enabledSideButtons().size(), 8);
    // After a post, DBEdit2 is disabled again while the description stays enabled.
    EXPECT_FALSE(panel()->DBEdit2->isEnabled());
    EXPECT_TRUE(panel()->DBEdit1->isEnabled());

    panel()->DBNavigator1->click(RecordNavigator::Insert);
    panel()->DBNavigator1->click(RecordNavigator::Cancel);
    EXPECT_EQ(enabledSideButtons().size(), 8);
    // An insert that is cancelled writes nothing, so the table still has the two starting rows
    // plus Lactose.
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPONEN")), 3);

    ASSERT_TRUE(dm->Componentes.locate(QStringLiteral("COMPONENTE"), QStringLiteral("Lactose")));
    // The confirmation is answered yes, so the delete goes through.
    shownMessages.answer = true;
    panel()->DBNavigator1->click(RecordNavigator::Delete);
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPONEN where COMPONENTE = 'Lactose'")), 0);
}

// The table view covers the main panel at a fixed place and disables the navigator. It leaves only
// the synonyms button among the side buttons. Closing it with BitBtn13 restores the register and
// returns the focus to the description.
TEST_F(Window, TableViewOpensOverTheMainPanel)
{
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    QTest::mouseClick(panel()->botgradecomp, Qt::LeftButton);
    TableViewPanel *table = window->pnlTabelaComp;
    EXPECT_TRUE(table->isVisible());
    EXPECT_EQ(table->geometry(), QRect(5, 79, 769, 483));
    EXPECT_EQ(enabledSideButtons(), QStringList{QStringLiteral("botsinonimos")});
    EXPECT_FALSE(panel()->DBNavigator1->isEnabled());
    EXPECT_EQ(table->GradeComponentes->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Código"));
    // Column 1 holds the code and is 64 pixels wide.
    EXPECT_EQ(table->GradeComponentes->columnWidth(1), 64);
    EXPECT_EQ(table->GradeComponentes->model()->rowCount(), 2);

    QTest::mouseClick(table->BitBtn13, Qt::LeftButton);
    EXPECT_FALSE(table->isVisible());
    EXPECT_EQ(enabledSideButtons().size(), 8);
    EXPECT_TRUE(panel()->DBNavigator1->isEnabled());
    EXPECT_EQ(focused(), QStringLiteral("DBEdit1"));
}

// Closing the window during an edit posts the change instead of dropping it; the typed 5 reaches
// DIVISORUNID in the database.
TEST_F(Window, ClosingTheWindowSavesAChangedEdit)
{
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    panel()->DBNavigator1->click(RecordNavigator::Edit);
    panel()->DBEdit6->setFocus();
    QTest::keyClicks(panel()->DBEdit6, QStringLiteral("5"));
    window->close();
    EXPECT_EQ(
        scalar(dm->mainDatabase, QStringLiteral("select DIVISORUNID from COMPONEN where CODIGO = '000001'")).toDouble(),
        5.0);
}
} // namespace

namespace {
// Names and passwords as people type them: accented names, characters
// outside Windows-1252, and access strings holding any byte.
TEST_F(Window, OperatorsWithAccentedNamesLogInAtTheirStation)
{
    // Users and stations are added with the names in different cases. The login must match the
    // station through the same a-to-z upper-casing the login applies.
    addUser(dm->mainDatabase, QStringLiteral("José"), QStringLiteral("1"), true, true);
    addUser(dm->mainDatabase, QStringLiteral("joão"), QStringLiteral("2"), true, false);
    addStation(dm->mainDatabase, QStringLiteral("05"), QStringLiteral("josé"), QStringLiteral("INTERFAC05"));
    addStation(dm->mainDatabase, QStringLiteral("06"), QStringLiteral("JOãO"), QStringLiteral("INTERFAC06"));
    login(QStringLiteral("josé"), QStringLiteral("1"));
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(window->isVisible());
    // Only the j, o and s are upper-cased, so "josé" becomes "JOSé"; station 05 is then the one
    // found.
    EXPECT_EQ(window->op.CurrentUser, QStringLiteral("JOSé"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("  CAD. DE EXCIPIENTES  -  Usuário: \"JOSé\"   Estação: 05"));
    EXPECT_EQ(scalar(dm->mainDatabase, QStringLiteral("select EMUSO from ESTACOES where ESTACAO = '05'")).toString(),
              QStringLiteral("S"));
}

// Station 06 is stored for JOÃO with a capital Ã, which the upper-casing never produces from
// "joão" (that gives "JOãO"). So the login must pass over 06 and take 07.
TEST_F(Window, TheStationIsFoundByTheProgramsOwnUpperCasing)
{
    addUser(dm->mainDatabase, QStringLiteral("joão"), QStringLiteral("2"), true, false);
    // Stored with a capital Ã, which the program never makes from a small ã.
    // (the set-up tool refuses a station for a user it does not know, so the row goes in by hand)
    exec(QStringLiteral("insert into ESTACOES (ESTACAO, DATBASNAM, TIPO, EMUSO, USUARIO)"
                        " values ('06', 'INTERFAC06', 'ESTACAO', 'N', 'JOÃO')"));
    addStation(dm->mainDatabase, QStringLiteral("07"), QStringLiteral("joão"), QStringLiteral("INTERFAC07"));
    login(QStringLiteral("joão"), QStringLiteral("2"));
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(window->op.CurrentStation, QStringLiteral("07"));
}

// Characters that Windows-1252 cannot hold make the name an unknown user or the password a wrong
// one; they never cause a different failure.
TEST_F(Window, CharactersOutsideWindows1252AtTheLoginAreUnknownNamesOrWrongPasswords)
{
    const struct {
        QString name;
        QString password;
        QString message;
        const char *focus;
    } cases[] = {
        {QStringLiteral("ana😀"), QStringLiteral("1234"), QStringLiteral("Usuário ana😀 não autorizado"), "EditNome"},
        {QStringLiteral("Ωmega"), QStringLiteral("1234"), QStringLiteral("Usuário Ωmega não autorizado"), "EditNome"},
        {QStringLiteral("ana"), QStringLiteral("12😀"), QStringLiteral("Senha incorreta. Tente novamente."),
         "EditSenhaU"},
    };
    for (const auto &c : cases) {
        shownMessages.shown.clear();
        // The focus starts in the password each time, so the focus check shows where the refusal
        // actually moves it.
        login()->EditSenhaU->setFocus();
        login(c.name, c.password);
        EXPECT_EQ(shownMessages.shown, QStringList{QStringLiteral("information: ") + c.message})
            << c.name.toStdString();
        EXPECT_EQ(focused(), QLatin1String(c.focus)) << c.name.toStdString();
        EXPECT_FALSE(dm->Usuarios.active());
        EXPECT_TRUE(panel()->isHidden());
    }
}

TEST_F(Window, EveryByteOfTheAccessStringCounts)
{
    // Initial "~" (126): the register right at position 2 is byte 129 and the
    // financial right at position 24 is byte 151, one that Windows-1252 leaves
    // unassigned and one it gives to "—".
    exec(QStringLiteral(
             "insert into USUARIOS (USUARIO, SENHA, ACESSO) values ('%1', '%2',"
             " cast(x'308130303030303030303030303030303030303030303097' as varchar(100) character set win1252))")
             .arg(ScrambleText(QStringLiteral("~LU")), ScrambleText(QStringLiteral("9"))));
    // The station is made for the user whose name and password were stored above in the form
    // ScrambleText gives.
    addStation(dm->mainDatabase, QStringLiteral("09"), QStringLiteral("~lu"), QStringLiteral("INTERFAC09"));
    login(QStringLiteral("~lu"), QStringLiteral("9"));
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(panel()->isHidden());
    // The financial right is read from its byte, however Windows-1252 treats that byte.
    EXPECT_TRUE(window->op.FinancialAccess);
}
} // namespace

namespace {
// The description is read-only whenever it is entered, so browsing can never
// rename an excipient: not by typing after the login, not under the table view.
TEST_F(Window, TheDescriptionCannotBeOvertypedWhileBrowsing)
{
    // In browse mode typing into the description changes nothing, and the set stays in Browse. The
    // same holds for typing into the table view's grid and for moving down a row there. Neither
    // starting name in the database is changed.
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    ASSERT_EQ(focused(), QStringLiteral("DBEdit1"));
    QTest::keyClicks(panel()->DBEdit1, QStringLiteral("zz"));
    EXPECT_EQ(panel()->DBEdit1->text(), QStringLiteral("Amido"));
    EXPECT_EQ(dm->Componentes.state(), DataSetState::Browse);

    QTest::mouseClick(panel()->botgradecomp, Qt::LeftButton);
    EXPECT_EQ(focused(), QStringLiteral("GradeComponentes"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("zz"));
    EXPECT_EQ(dm->Componentes.state(), DataSetState::Browse);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::mouseClick(window->pnlTabelaComp->BitBtn13, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPONEN where COMPONENTE in ('Amido', 'Talco')")), 2);

    // After an insert is posted with the focus still in it, browsing again.
    panel()->DBNavigator1->click(RecordNavigator::Insert);
    QTest::keyClicks(panel()->DBEdit1, QStringLiteral("LACTOSE"));
    panel()->DBNavigator1->click(RecordNavigator::Post);
    ASSERT_EQ(focused(), QStringLiteral("DBEdit1"));
    // Even with the focus left in the description after a post, typing does not start an edit.
    QTest::keyClicks(panel()->DBEdit1, QStringLiteral("zz"));
    EXPECT_EQ(dm->Componentes.state(), DataSetState::Browse);

    // Edit with the focus already in the description: it may be renamed on purpose.
    panel()->DBNavigator1->click(RecordNavigator::Edit);
    panel()->DBEdit1->selectAll();
    // During an explicit edit the description can be replaced. "LACTOSE MONOIDRATADA" is stored as
    // "Lactose monoidratada": the first letter capital and the rest lower case.
    QTest::keyClicks(panel()->DBEdit1, QStringLiteral("LACTOSE MONOIDRATADA"));
    panel()->DBNavigator1->click(RecordNavigator::Post);
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPONEN where COMPONENTE = 'Lactose monoidratada'")), 1);
}

// Two DCB rows differ in case from what is typed: "Lactose" matches the normalised name exactly,
// while "manitol" does not match "Manitol".
TEST_F(Window, TheDescriptionsEnterAndExitRules)
{
    exec(QStringLiteral("insert into DCB (DCB, DESCRICAO) values ('05133', 'Lactose')"));
    exec(QStringLiteral("insert into DCB (DCB, DESCRICAO) values ('07001', 'manitol')"));
    login(QStringLiteral("ana"), QStringLiteral("1234"));

    // Enter normalises and moves on; the 40th character is the last.
    panel()->DBNavigator1->click(RecordNavigator::Insert);
    QTest::keyClicks(panel()->DBEdit1, QStringLiteral("MANITOL") + QString(40, QLatin1Char('x')));
    // Forty-seven characters typed leave forty in the field.
    EXPECT_EQ(panel()->DBEdit1->text().size(), 40);
    panel()->DBEdit1->setText(QStringLiteral("MANITOL"));
    panel()->DBEdit1->markTyped();
    QTest::keyClick(panel()->DBEdit1, Qt::Key_Return);
    EXPECT_EQ(panel()->DBEdit1->text(), QStringLiteral("Manitol"));
    EXPECT_EQ(focused(), QStringLiteral("DBEdit2"));
    // "manitol" differs in case: no code, the insert goes on.
    EXPECT_EQ(dm->Componentes.state(), DataSetState::Insert);
    panel()->DBNavigator1->click(RecordNavigator::Post);
    EXPECT_EQ(
        scalar(dm->mainDatabase, QStringLiteral("select coalesce(DCB, '-') from COMPONEN where COMPONENTE = 'Manitol'"))
            .toString(),
        QStringLiteral("-"));

    // An exact match takes its code and posts at once.
    panel()->DBNavigator1->click(RecordNavigator::Insert);
    QTest::keyClicks(panel()->DBEdit1, QStringLiteral("LACTOSE"));
    QTest::keyClick(panel()->DBEdit1, Qt::Key_Return);
    // An exact DCB match fills in the code and posts at once, so the set is back in Browse and the
    // financial field is disabled again.
    EXPECT_EQ(dm->Componentes.state(), DataSetState::Browse);
    EXPECT_FALSE(panel()->DBEdit2->isEnabled());
    EXPECT_EQ(
        scalar(dm->mainDatabase, QStringLiteral("select DCB from COMPONEN where COMPONENTE = 'Lactose'")).toString(),
        QStringLiteral("05133"));
    // The lookup leaves the DCB set's query as it was loaded.
    EXPECT_EQ(dm2->DCB.commandText(), QString::fromUtf8(LoadSql::DCB));

    // Left empty while a code is shown: the description is asked for.
    panel()->DBNavigator1->click(RecordNavigator::Insert);
    shownMessages.shown.clear();
    // Tabbing out of an empty description on a new record asks for it. The focus stays in the
    // field, which remains editable.
    QTest::keyClick(panel()->DBEdit1, Qt::Key_Tab);
    EXPECT_EQ(shownMessages.shown, QStringList{QStringLiteral("information: Favor digitar a Descrição do Produto.")});
    EXPECT_EQ(focused(), QStringLiteral("DBEdit1"));
    EXPECT_FALSE(panel()->DBEdit1->isReadOnly());
}

// A disabled field stays silent when clicked, whether or not the operator has the financial right.
// bruno needs a new window because ana is already logged in.
TEST_F(Window, AGreyedOutFieldSaysNothingWhenClicked)
{
    for (const char *user : {"ana", "bruno"}) {
        SCOPED_TRACE(user);
        if (QLatin1String(user) == QLatin1String("bruno"))
            openWindow();
        login(QLatin1String(user), QLatin1String(QLatin1String(user) == QLatin1String("ana") ? "1234" : "5678"));
        shownMessages.shown.clear();
        ASSERT_FALSE(panel()->DBEdit2->isEnabled());
        QTest::mouseClick(panel()->DBEdit2, Qt::LeftButton);
        QTest::mouseClick(panel()->DBEdit16, Qt::LeftButton);
        EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(Window, CtrlDeleteInTheTableViewDeletesAfterTheConfirmation)
{
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    QTest::mouseClick(panel()->botgradecomp, Qt::LeftButton);
    BoundGrid *grid = window->pnlTabelaComp->GradeComponentes;
    // The last row by name is Talco, code 000002, so the row counted below is the current record.
    dm->Componentes.last();
    // The first answer is no and leaves the row in place; the second is yes and deletes it. The
    // same confirmation text is shown both times.
    for (const bool ok : {false, true}) {
        shownMessages.answer = ok;
        shownMessages.shown.clear();
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(shownMessages.shown, QStringList{QStringLiteral("confirm: Delete record?")});
        EXPECT_EQ(count(QStringLiteral("select count(*) from COMPONEN where CODIGO = '000002'")), ok ? 0 : 1);
    }
}
} // namespace

namespace {
// However the operator moves, no control under an open panel keeps the focus.
TEST_F(Window, TabNeverReachesAControlUnderAnOpenPanel)
{
    // With the table view open, eight Tab presses must keep the focus inside the table panel,
    // never on the register beneath it.
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    QTest::mouseClick(panel()->botgradecomp, Qt::LeftButton);
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        EXPECT_TRUE(window->pnlTabelaComp->isAncestorOf(focus)) << focus->objectName().toStdString();
    }
    // Esc belongs to "&Fechar" again once the table is closed.
    QTest::mouseClick(window->pnlTabelaComp->BitBtn13, Qt::LeftButton);
    // Closing the table hands Esc back to the register's close button and returns the focus to the
    // description.
    EXPECT_EQ(window->cancelButton(), panel()->BotFecharComp);
    EXPECT_EQ(focused(), QStringLiteral("DBEdit1"));
}
} // namespace
