// The quality-control panel on real Firebird: the excipient's tests by name,
// read again every 3 seconds while open, removal, and "Adicionar" starting
// the specifications editor from the installation folder.
#include "data/Connection.h"
#include "data/DataModules.h"
#include "details/QualityControlPanel.h"
#include "support/WindowFixture.h"
#include "widgets/BoundControls.h"
#include "widgets/BoundGrid.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QMenu>
#include <QTimer>

namespace {
class QualityControl : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        for (const auto &[code, name, requirement] :
             QList<std::tuple<int, const char *, const char *>>{{1, "Umidade", "Máximo 5%"},
                                                                {2, "Aspecto", "Pó branco"},
                                                                {3, "pH", "5,0 a 7,0"},
                                                                {4, "Identificação", "Positiva"}})
            exec(QStringLiteral(
                     "insert into ESPECIFICACOES (CODIGOESPEC, ENSAIO, ESPECIFICACAO) values (%1, '%2', '%3')")
                     .arg(code)
                     .arg(QString::fromUtf8(name), QString::fromUtf8(requirement)));
        link("000001", 1);
        link("000001", 2);
        link("000002", 3);
        login(QStringLiteral("ana"), QStringLiteral("1234"));
    }
    void link(const char *component, int test)
    {
        exec(QStringLiteral("insert into ENSAIOS (CODIGOCOMP, CODIGOESPEC) values ('%1', %2)")
                 .arg(QLatin1String(component))
                 .arg(test));
    }
    QualityControlPanel *qc() { return window->PainelEspecificacoes; }
    QStringList listed()
    {
        QStringList tests;
        const QAbstractItemModel *model = qc()->DBGrid2->model();
        for (int row = 0; row < model->rowCount(); ++row)
            tests << model->index(row, 0).data().toString() + QLatin1Char('|') + model->index(row, 1).data().toString();
        return tests;
    }
    void open() { QTest::mouseClick(panel()->BitBtn6, Qt::LeftButton); }
};

// Checks the panel's look and its re-reading. The fourth link is stored through a separate
// connection from installation->connect(), so nothing in the window knows of it, and only the 3000
// ms timer can bring it in. The 10000 ms wait leaves room for about three ticks.
TEST_F(QualityControl, TheExcipientsTestsByNameAndALinkFromElsewhereAppearsByItself)
{
    // The button is green and bold.
    EXPECT_EQ(panel()->BitBtn6->text(), QStringLiteral("Especificações para o C.Q."));
    EXPECT_TRUE(panel()->BitBtn6->font().bold());
    EXPECT_EQ(panel()->BitBtn6->palette().color(QPalette::ButtonText), QColor(0, 128, 0));
    open();
    EXPECT_TRUE(qc()->isVisible());
    EXPECT_EQ(qc()->geometry(), QRect(15, 78, 745, 447));
    EXPECT_EQ(qc()->palette().color(QPalette::Window), QColor(255, 251, 240));
    EXPECT_EQ(qc()->Panel4->text(), QStringLiteral("Especificações para Controle de Qualidade"));
    EXPECT_EQ(qc()->DBText4->text(), QStringLiteral("Amido"));
    // While the panel is open, every side button of the register is off.
    EXPECT_TRUE(enabledSideButtons().isEmpty());
    EXPECT_EQ(qc()->DBGrid2->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Ensaio"));
    EXPECT_EQ(qc()->DBGrid2->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Especificação"));
    EXPECT_EQ(listed(), (QStringList{"Aspecto|Pó branco", "Umidade|Máximo 5%"}));
    EXPECT_TRUE(qc()->Timer1->isActive());
    EXPECT_EQ(qc()->Timer1->interval(), 3000);
    EXPECT_TRUE(qc()->PainelAguarde->isHidden());

    // Another program links a test; nobody touches the register.
    installation->connect()->executeDirect(
        QStringLiteral("insert into ENSAIOS (CODIGOCOMP, CODIGOESPEC) values ('000001', 4)"));
    // Identificação sorts between Aspecto and Umidade, so the re-read list also shows the by-name
    // order.
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed().size() == 3; }, 10000));
    EXPECT_EQ(listed(), (QStringList{"Aspecto|Pó branco", "Identificação|Positiva", "Umidade|Máximo 5%"}));
}

// Removal takes only the link. The Umidade link of Amido goes, no question is asked, and
// ESPECIFICACOES still holds all four catalogue rows.
TEST_F(QualityControl, RemovalAsksNothingAndKeepsTheCatalogueEntry)
{
    open();
    // Rows come by name, so row 0 is Aspecto and row 1 is Umidade.
    qc()->DBGrid2->selectRow(1); // Umidade
    qc()->Excluir1->trigger();
    EXPECT_TRUE(shownMessages.shown.isEmpty());
    EXPECT_EQ(listed(), QStringList{"Aspecto|Pó branco"});
    // One link stays for Amido (Aspecto), and test 1 is linked to no component at all.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ENSAIOS where CODIGOCOMP = '000001'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ENSAIOS where CODIGOESPEC = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ESPECIFICACOES")), 4);
}

// The operator points at a link; before the choice in the menu the list is
// read again with a link added elsewhere that shifts the rows. The link
// pointed at goes, found by its key, and the re-read kept it current.
TEST_F(QualityControl, TheRemovalRemovesTheLinkPointedAtAfterAReread)
{
    open();
    ASSERT_EQ(listed(), (QStringList{"Aspecto|Pó branco", "Umidade|Máximo 5%"}));
    BoundGrid *grid = qc()->DBGrid2;
    // The right click selects the row, and the emitted signal opens PopupMenu2 just as the grid's
    // context-menu request would.
    const QPoint umidade = grid->visualRect(grid->model()->index(1, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, umidade);
    emit grid->customContextMenuRequested(umidade);
    ASSERT_TRUE(qc()->PopupMenu2->isVisible());
    // The link is stored without the panel knowing, and Timer1Timer is then called directly
    // instead of waiting for a tick.
    link("000001", 4); // "Identificação", between the two
    qc()->Timer1Timer();
    ASSERT_EQ(listed(), (QStringList{"Aspecto|Pó branco", "Identificação|Positiva", "Umidade|Máximo 5%"}));
    // The row the operator acts on is still the one pointed at.
    EXPECT_EQ(dm->Ensaios.fieldByName(QStringLiteral("ENSAIO")).asString(), QStringLiteral("Umidade"));
    // After the re-read, Umidade moved from row 1 to row 2, and both the dataset's current record
    // and the grid's current row moved with it.
    EXPECT_EQ(grid->currentIndex().row(), 2);
    qc()->Excluir1->trigger();
    qc()->PopupMenu2->hide();
    EXPECT_EQ(listed(), (QStringList{"Aspecto|Pó branco", "Identificação|Positiva"}));
    // Only the (000001, 1) link went, so Aspecto and Identificação leave two links for Amido.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ENSAIOS where CODIGOCOMP = '000001' and CODIGOESPEC = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ENSAIOS where CODIGOCOMP = '000001'")), 2);

    // The link pointed at is removed elsewhere meanwhile: no other goes instead.
    const QPoint identificacao = grid->visualRect(grid->model()->index(1, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, identificacao);
    emit grid->customContextMenuRequested(identificacao);
    installation->connect()->executeDirect(
        QStringLiteral("delete from ENSAIOS where CODIGOCOMP = '000001' and CODIGOESPEC = 4"));
    qc()->Timer1Timer();
    ASSERT_EQ(listed(), QStringList{"Aspecto|Pó branco"});
    qc()->Excluir1->trigger();
    qc()->PopupMenu2->hide();
    // The trigger then finds its link gone, and Aspecto is not removed in its place: Amido keeps
    // its one link and no message is shown.
    EXPECT_EQ(listed(), QStringList{"Aspecto|Pó branco"});
    EXPECT_EQ(count(QStringLiteral("select count(*) from ENSAIOS where CODIGOCOMP = '000001'")), 1);
    EXPECT_TRUE(shownMessages.shown.isEmpty());
}

// Whatever makes another excipient current while the panel is open, the
// panel lists its tests, and "Adicionar" starts the editor for it.
TEST_F(QualityControl, ThePanelFollowsTheCurrentExcipient)
{
    // Writes an executable shell script named Ensidor into the installation folder. It echoes its
    // arguments into started.txt, so the test can read what the panel started it with.
    const QString folder = installation->folder();
    const QString started = folder + QStringLiteral("started.txt");
    QFile::remove(started);
    QFile editor(folder + QStringLiteral("Ensidor"));
    ASSERT_TRUE(editor.open(QIODevice::WriteOnly));
    editor.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(started).toUtf8());
    editor.close();
    editor.setPermissions(editor.permissions() | QFile::ExeOwner);
    // The guard removes both files even when an ASSERT ends the test early.
    const auto cleanUp = qScopeGuard([&] {
        QFile::remove(started);
        QFile::remove(folder + QStringLiteral("Ensidor"));
    });

    open();
    ASSERT_EQ(listed(), (QStringList{"Aspecto|Pó branco", "Umidade|Máximo 5%"}));
    navigator(RecordNavigator::Next)->click();
    // The 2000 ms wait is shorter than the 3000 ms timer, so the list must follow from the record
    // change itself, not from a tick.
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed() == QStringList{"pH|5,0 a 7,0"}; }, 2000));
    EXPECT_EQ(qc()->DBText4->text(), QStringLiteral("Talco"));
    // "Adicionar" at once after the change, before anything else runs.
    navigator(RecordNavigator::Prior)->click();
    QTest::mouseClick(qc()->BitBtn8, Qt::LeftButton);
    EXPECT_EQ(listed(), (QStringList{"Aspecto|Pó branco", "Umidade|Máximo 5%"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(started) && QFile(started).size() > 0; }, 10000));
    QFile args(started);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // echo "$@" writes the arguments with one newline, so "000001\n" means exactly one argument:
    // the excipient's code.
    EXPECT_EQ(args.readAll(), QByteArray("000001\n"));
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
}

// With Amido's links deleted, the menu disables Excluir1 as it is about to show. Calling the
// handler directly must still delete nothing and leave the panel open.
TEST_F(QualityControl, RemovalWithNoRowRunsNoStatement)
{
    exec(QStringLiteral("delete from ENSAIOS where CODIGOCOMP = '000001'"));
    open();
    EXPECT_TRUE(listed().isEmpty());
    emit qc()->PopupMenu2->aboutToShow();
    EXPECT_FALSE(qc()->Excluir1->isEnabled());
    qc()->Excluir1Click();
    EXPECT_TRUE(shownMessages.shown.isEmpty());
    // The one remaining ENSAIOS row is Talco's pH link, untouched.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ENSAIOS")), 1);
    EXPECT_TRUE(qc()->isVisible());
}

// Esc presses Voltar. The timer stops, Ensaios closes, and all eight side buttons come back.
TEST_F(QualityControl, VoltarStopsTheReadingAndGivesTheButtonsBack)
{
    open();
    QTest::keyClick(qc()->DBGrid2, Qt::Key_Escape); // Esc presses "Voltar"
    EXPECT_FALSE(qc()->isVisible());
    EXPECT_FALSE(qc()->Timer1->isActive());
    EXPECT_FALSE(dm->Ensaios.active());
    EXPECT_EQ(enabledSideButtons().size(), 8);
    // A tick with the list closed changes nothing and says nothing.
    qc()->Timer1Timer();
    EXPECT_TRUE(shownMessages.shown.isEmpty());
    // Opening again reads the current excipient's tests and reads them again.
    dm->Componentes.next();
    open();
    EXPECT_EQ(listed(), QStringList{"pH|5,0 a 7,0"});
    EXPECT_TRUE(qc()->Timer1->isActive());
}

// Four cases, in order: an executable Ensidor, an executable Ensidor.exe, no file (an information
// message naming Ensidor.exe), and a non-executable Ensidor (an error saying it could not start).
TEST_F(QualityControl, AdicionarStartsTheEditorOfTheProgramFolderWithTheCode)
{
    const QString folder = installation->folder();
    const QString started = folder + QStringLiteral("started.txt");
    const struct {
        const char *file; // what lies in the folder, or nothing
        bool executable;
        const char *message; // what the operator is told, if anything
    } cases[] = {
        {"Ensidor", true, nullptr},
        {"Ensidor.exe", true, nullptr},
        {nullptr, false,
         "information: Atenção: \"Ensidor.exe\" não encontrado, favor entrar em contato com a ZOR Sistemas"},
        {"Ensidor", false, "error: Não foi possível iniciar"},
    };
    open();
    for (const auto &c : cases) {
        QFile::remove(started);
        // Both names are removed before each case, so a file left by the previous case cannot be
        // started instead.
        for (const char *name : {"Ensidor", "Ensidor.exe"})
            QFile::remove(folder + QLatin1String(name));
        shownMessages.shown.clear();
        if (c.file) {
            QFile editor(folder + QLatin1String(c.file));
            ASSERT_TRUE(editor.open(QIODevice::WriteOnly));
            editor.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(started).toUtf8());
            editor.close();
            if (c.executable)
                editor.setPermissions(editor.permissions() | QFile::ExeOwner);
        }
        QTest::mouseClick(qc()->BitBtn8, Qt::LeftButton);
        // The panel shows the button colour until the colour timer's next tick.
        EXPECT_EQ(qc()->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button)) << c.file;
        if (c.message) {
            ASSERT_EQ(shownMessages.shown.size(), 1) << c.file;
            EXPECT_TRUE(shownMessages.shown.first().startsWith(QString::fromUtf8(c.message)))
                << shownMessages.shown.first().toStdString();
        } else {
            EXPECT_TRUE(shownMessages.shown.isEmpty()) << c.file;
            EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(started) && QFile(started).size() > 0; }, 10000))
                << c.file;
            QFile args(started);
            ASSERT_TRUE(args.open(QIODevice::ReadOnly));
            EXPECT_EQ(args.readAll(), QByteArray("000001\n")) << c.file;
        }
        // Each case waits for the background to return to 255, 251, 240 before the next one
        // begins.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return qc()->palette().color(QPalette::Window) == QColor(255, 251, 240); }, 10000));
    }
    QFile::remove(started);
}
} // namespace
