// The specifications editor on its own connection beside the register: the
// catalogue, new entries, linking and unlinking, and the register's
// quality-control list showing the editor's links by itself.
#include "data/Connection.h"
#include "data/DataModules.h"
#include "details/QualityControlPanel.h"
#include "editor/EditorLogin.h"
#include "editor/EditorWindow.h"
#include "support/WindowFixture.h"
#include "widgets/BoundGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {
// Fixture that seeds two catalogue entries with codes 1 and 7, then opens a second Connection from
// the installation for the editor to use.
class Editor : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // Codes 1 and 7 leave a gap on purpose: a new entry must get 8, one above the highest
        // code, and not 3, which would be the count of entries plus one.
        exec(QStringLiteral(
            "insert into ESPECIFICACOES (CODIGOESPEC, ENSAIO, ESPECIFICACAO) values (1, 'Umidade', 'Máximo 5%')"));
        exec(QStringLiteral(
            "insert into ESPECIFICACOES (CODIGOESPEC, ENSAIO, ESPECIFICACAO) values (7, 'Aspecto', 'Pó branco')"));
        db = installation->connect();
    }
    void TearDown() override
    {
        // The editor holds a reference to *db, so it is destroyed before the connection, and both
        // go before the base fixture tears down the installation.
        editor.reset();
        db.reset();
        WindowFixture::TearDown();
    }
    EditorWindow &start(const QString &code)
    {
        // load() decides whether the window is shown. For an unknown code it stays hidden and
        // records an error. The editor is returned either way, so a test can check that it is not
        // visible.
        editor = std::make_unique<EditorWindow>(*db, code);
        if (editor->load())
            editor->show();
        return *editor;
    }
    // Takes column 0 of every model row, in model order. An empty model gives an empty list.
    QStringList rows(BoundGrid *grid)
    {
        QStringList names;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            names << grid->model()->index(row, 0).data().toString();
        return names;
    }
    // Read from the register window's quality-control grid, never from the editor, so a match
    // proves the register picked up the editor's change by itself.
    QStringList registerList() { return rows(window->PainelEspecificacoes->DBGrid2); }

    std::unique_ptr<Connection> db; // the editor's own attachment, as its own process has
    std::unique_ptr<EditorWindow> editor;
};

TEST_F(Editor, ATestLinkedInTheEditorAppearsInTheRegister)
{
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    // After this click the register's list for component 000001 must start empty, so that anything
    // seen later comes from the editor.
    QTest::mouseClick(panel()->BitBtn6, Qt::LeftButton);
    EXPECT_TRUE(registerList().isEmpty());

    start(QStringLiteral("000001"));
    EXPECT_EQ(editor->LabelComponente->text(), QStringLiteral("Componente: 000001 - Amido"));
    // The catalogue is in name order here: Aspecto (code 7) comes before Umidade (code 1), so row
    // 1 below is Umidade.
    EXPECT_EQ(rows(editor->GradeCatalogo), (QStringList{"Aspecto", "Umidade"}));
    // With no test linked to the component yet, BotDesligar has nothing to unlink and is disabled.
    EXPECT_FALSE(editor->BotDesligar->isEnabled());
    editor->GradeCatalogo->selectRow(1);
    QTest::mouseClick(editor->BotLigar, Qt::LeftButton);
    EXPECT_EQ(rows(editor->GradeEnsaios), QStringList{"Umidade"});
    EXPECT_TRUE(editor->BotDesligar->isEnabled());

    // The register's next re-reading shows it; nobody touches the register.
    EXPECT_TRUE(QTest::qWaitFor([&] { return registerList() == QStringList{"Umidade"}; }, 10000));

    // Linking it again adds nothing.
    QTest::mouseClick(editor->BotLigar, Qt::LeftButton);
    // A second link of the same test records exactly one information message and adds no row, so
    // ENSAIOS still counts 1.
    EXPECT_EQ(shownMessages.shown,
              QStringList{QStringLiteral("information: ") + QString::fromUtf8(AlreadyLinkedMessage)});
    EXPECT_EQ(count(QStringLiteral("select count(*) from ENSAIOS")), 1);

    // Unlinking deletes only the ENSAIOS link. Both catalogue entries survive, so ESPECIFICACOES
    // still counts 2.
    QTest::mouseClick(editor->BotDesligar, Qt::LeftButton);
    EXPECT_TRUE(rows(editor->GradeEnsaios).isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return registerList().isEmpty(); }, 10000));
    EXPECT_EQ(count(QStringLiteral("select count(*) from ESPECIFICACOES")), 2);
}

TEST_F(Editor, ANewCatalogueEntryTakesTheNextNumberAndCanBeLinkedAtOnce)
{
    start(QStringLiteral("000002"));
    // With EditEnsaio empty, BotIncluir records an information message and inserts nothing.
    QTest::mouseClick(editor->BotIncluir, Qt::LeftButton); // no name yet
    EXPECT_EQ(shownMessages.shown,
              QStringList{QStringLiteral("information: ") + QString::fromUtf8(MissingTestNameMessage)});
    EXPECT_EQ(count(QStringLiteral("select count(*) from ESPECIFICACOES")), 2);

    editor->EditEnsaio->setText(QStringLiteral("Perda por dessecação"));
    editor->EditEspecificacao->setText(QStringLiteral("Até 0,5% (105 °C, 2 h) d'água"));
    // Return in the specification field stores the entry as the button does. The text, with a
    // comma, a degree sign and an apostrophe, comes back unchanged under code 8, which is 7 plus
    // 1.
    QTest::keyClick(editor->EditEspecificacao, Qt::Key_Return);
    EXPECT_EQ(scalar(dm->mainDatabase, QStringLiteral("select ESPECIFICACAO from ESPECIFICACOES where CODIGOESPEC = 8"))
                  .toString(),
              QStringLiteral("Até 0,5% (105 °C, 2 h) d'água"));
    // After storing, the name field is cleared and Catalogo's current record is the new entry, so
    // the BotLigar click right after links code 8.
    EXPECT_TRUE(editor->EditEnsaio->text().isEmpty());
    EXPECT_EQ(editor->Catalogo.fieldByName(QStringLiteral("ENSAIO")).asString(),
              QStringLiteral("Perda por dessecação"));
    QTest::mouseClick(editor->BotLigar, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ENSAIOS where CODIGOCOMP = '000002' and CODIGOESPEC = 8")), 1);
}

TEST_F(Editor, AnUnknownComponentIsRefused)
{
    start(QStringLiteral("999999"));
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(shownMessages.shown, QStringList{QStringLiteral("error: Componente 999999 não encontrado.")});
}
} // namespace

namespace {
// Ensidor opens behind the register's own login and workstation claim: a
// user without the register right, a wrong password or a user without a
// workstation never reaches the specifications.
TEST_F(Editor, OnlyAUserWithTheRegisterRightAtTheirStationGetsIn)
{
    // Each case gives the login name, the password, whether acceptance is expected, and the
    // information message expected on refusal.
    const struct {
        QString name;
        QString password;
        bool accepted;
        QString message;
    } cases[] = {
        {QStringLiteral("carla"), QStringLiteral("4321"), false, QStringLiteral("Usuário carla não autorizado")},
        {QStringLiteral("ana"), QStringLiteral("9999"), false, QStringLiteral("Senha incorreta. Tente novamente.")},
        {QStringLiteral("nobody"), QStringLiteral("1"), false, QStringLiteral("Usuário nobody não autorizado")},
        {QStringLiteral("bruno"), QStringLiteral("5678"), true, QString()},
    };
    // Each attempt gets a fresh Operator, a fresh EditorLogin and a cleared message list, so no
    // state carries over from the previous case.
    for (const auto &c : cases) {
        shownMessages.shown.clear();
        Operator op;
        EditorLogin editorLogin(*dm, op);
        int accepted = 0;
        // Counts accepted signals: a refusal must emit none and keep the dialog visible.
        QObject::connect(&editorLogin, &EditorLogin::accepted, [&] { ++accepted; });
        editorLogin.show();
        editorLogin.PainelLogin->EditNome->setText(c.name);
        editorLogin.PainelLogin->EditSenhaU->setText(c.password);
        QTest::keyClick(editorLogin.PainelLogin->EditSenhaU, Qt::Key_Return);
        EXPECT_EQ(accepted, c.accepted ? 1 : 0) << c.name.toStdString();
        EXPECT_EQ(editorLogin.loggedIn(), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
            // On acceptance the operator holds station 02, and that station's EMUSO column in
            // ESTACOES reads S.
            EXPECT_EQ(op.CurrentStation, QStringLiteral("02"));
            EXPECT_EQ(scalar(dm->mainDatabase, QStringLiteral("select EMUSO from ESTACOES where ESTACAO = '02'")).toString(),
                      QStringLiteral("S"));
        } else {
            EXPECT_EQ(shownMessages.shown, QStringList{QStringLiteral("information: ") + c.message});
            EXPECT_TRUE(editorLogin.isVisible());
        }
    }
    // DORA has the right but no workstation: the claim's message, and the login closes.
    shownMessages.shown.clear();
    Operator op;
    EditorLogin editorLogin(*dm, op);
    editorLogin.show();
    editorLogin.PainelLogin->EditNome->setText(QStringLiteral("dora"));
    editorLogin.PainelLogin->EditSenhaU->setText(QStringLiteral("1"));
    // ValidateLogin is called directly rather than through Return. The dialog ends hidden, not
    // logged in, and with two messages recorded instead of one.
    editorLogin.PainelLogin->ValidateLogin();
    EXPECT_FALSE(editorLogin.loggedIn());
    EXPECT_FALSE(editorLogin.isVisible());
    EXPECT_EQ(shownMessages.shown.size(), 2);
}
} // namespace
