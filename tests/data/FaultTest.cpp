// Faults against a private server of this test program's own, which the
// cases stop and start: a server gone during an apply or while browsing,
// two workstations on one excipient, and the program ended by the system or
// killed in the middle of its posts.
#include "FirebirdServer.h"
#include "app/RegisterWindow.h"
#include "app/SystemEnd.h"
#include "Installation.h"
#include "data/ClientLocation.h"
#include "data/DbError.h"
#include "data/Transaction.h"
#include "support/DataFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWidget>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <QVariant>

#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <future>
#include <thread>

namespace {
class Faults : public DataFixture {
protected:
    static void SetUpTestSuite()
    {
        own = std::make_unique<TestInstallation>();
        installation = own.get();
    }
    static void TearDownTestSuite() { own.reset(); }
    void SetUp() override
    {
        server().start(); // a case may have left it stopped
        DataFixture::SetUp();
        exec(QStringLiteral(
            "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, CUSTOUNITR) values ('000001', 'Amido', 'EXC', 1)"));
        exec(QStringLiteral(
            "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, CUSTOUNITR) values ('000002', 'Talco', 'EXC', 2)"));
        exec(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Maisena', '000001', 'EXC')"));
    }
    static FirebirdServer server() { return FirebirdServer(installation->folder()); }
    Field field(const char *name) { return dm->Componentes.fieldByName(QLatin1String(name)); }
    // What another attachment finds (the fixture's own ones may be dead).
    QString stored(const QString &sql)
    {
        auto db = installation->connect();
        return scalar(*db, sql).toString();
    }
    bool toldConnectionLost() const
    {
        return !shownMessages.shown.isEmpty()
            && shownMessages.shown.last().startsWith(QStringLiteral("error: ")
                                                     + QStringLiteral("Não foi possível gravar: a conexão com o"
                                                                      " servidor de banco de dados foi perdida. A"
                                                                      " alteração continua pendente nesta estação"
                                                                      " e será gravada na próxima gravação ou"
                                                                      " atualização, quando o servidor voltar a"
                                                                      " responder."));
    }
    // Returns once another attachment's update of COMPONEN is under way on
    // the server (there it waits for the row this one holds), or after a minute.
    static void waitForBlockedUpdate(Connection &db)
    {
        const QDeadlineTimer limit(60000);
        while (!limit.hasExpired()
               && db.selectValue(QStringLiteral("select count(*) from mon$statements where mon$state = 1"
                                                " and mon$attachment_id <> current_connection"
                                                " and mon$sql_text starting with 'update COMPONEN'"))
                          .toInt()
                      == 0)
            QThread::msleep(10);
    }
    static std::unique_ptr<TestInstallation> own;
};
std::unique_ptr<TestInstallation> Faults::own;

// Where the random moments of a case come from: TELVORIM_FAULT_SEED replays
// a run; otherwise a new seed, printed so that a failure can be replayed.
quint32 faultSeed()
{
    bool given = false;
    const quint32 seed = qEnvironmentVariable("TELVORIM_FAULT_SEED").toUInt(&given);
    const quint32 used = given ? seed : QRandomGenerator::system()->generate();
    std::printf("random moments from TELVORIM_FAULT_SEED=%u\n", used);
    ::testing::Test::RecordProperty("TELVORIM_FAULT_SEED", std::to_string(used));
    return used;
}

// The deletion of an excipient takes its synonyms with it in one
// transaction; the server goes away in the middle of that transaction.
TEST_F(Faults, ServerStoppedDuringAnApply)
{
    dm->Componentes.open();
    auto companions = dm->Componentes.hooks.deleteStatements;
    dm->Componentes.hooks.deleteStatements = [&](const QVector<QVariant> &row) {
        const QStringList statements = companions(row);
        server().stop();
        return statements;
    };
    try {
        dm->Componentes.remove();
        ADD_FAILURE() << "the deletion was reported as written";
    } catch (const SilentAbort &) {
    } catch (const std::exception &error) {
        ADD_FAILURE() << error.what() << " " << typeid(error).name();
    }
    dm->Componentes.hooks.deleteStatements = companions;
    EXPECT_TRUE(toldConnectionLost()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dm->Componentes.pendingCount(), 1);

    server().start();
    // Nothing was half-written: the excipient and its synonym are both there.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from COMPONEN where CODIGO = '000001'")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("select count(*) from SINONIMO")), QStringLiteral("1"));
    // The program goes on: the next post writes the deletion with it, once.
    ASSERT_EQ(field("COMPONENTE").asString(), QStringLiteral("Talco"));
    dm->Componentes.edit();
    field("CUSTOUNITR").setAsString(QStringLiteral("5"));
    dm->Componentes.post();
    EXPECT_EQ(dm->Componentes.pendingCount(), 0);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from COMPONEN")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("select count(*) from SINONIMO")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("select CUSTOUNITR from COMPONEN")).toDouble(), 5.0);
}

TEST_F(Faults, ConnectionLostWhileBrowsingLosesNothingTyped)
{
    dm->Componentes.open();
    server().stop();
    dm->Componentes.edit();
    field("CUSTOUNITR").setAsString(QStringLiteral("3,5").replace(QLatin1Char(','), QLocale::system().decimalPoint()));
    EXPECT_THROW(dm->Componentes.post(), SilentAbort);
    EXPECT_TRUE(toldConnectionLost());
    EXPECT_EQ(field("CUSTOUNITR").asFloat(), 3.5); // kept, pending
    // The next action that needs the server says so.
    EXPECT_THROW(dm->Componentes.next(), DbError);

    server().start();
    dm->Componentes.first();
    dm->Componentes.edit();
    field("LOTE").setAsString(QStringLiteral("L1"));
    dm->Componentes.post();
    EXPECT_EQ(dm->Componentes.pendingCount(), 0);
    EXPECT_EQ(stored(QStringLiteral("select CUSTOUNITR || ' ' || LOTE from COMPONEN where CODIGO = '000001'")),
              QStringLiteral("3.50000000 L1"));
}

TEST_F(Faults, TwoWorkstationsOnOneExcipient)
{
    auto other = connectStation();
    dm->Componentes.open();
    other->dm->Componentes.open();
    // One after the other: the later write wins; the earlier station sees it at its next refresh.
    dm->Componentes.edit();
    field("CUSTOUNITR").setAsString(QStringLiteral("10"));
    other->dm->Componentes.edit();
    other->dm->Componentes.fieldByName(QStringLiteral("CUSTOUNITR")).setAsString(QStringLiteral("20"));
    dm->Componentes.post();
    other->dm->Componentes.post();
    EXPECT_EQ(stored(QStringLiteral("select CUSTOUNITR from COMPONEN where CODIGO = '000001'")).toDouble(), 20.0);
    dm->Componentes.refresh();
    EXPECT_EQ(field("CUSTOUNITR").asFloat(), 20.0);

    // At the same time: a third workstation's write is still open when this
    // one writes. It waits for the other to commit, then is refused and told.
    std::promise<void> holding;
    std::thread third([&] {
        Connection db(QStringLiteral("third"), mainDatabaseName(installation->serverAddress()));
        Transaction update(db);
        update.run(QStringLiteral("update COMPONEN set CUSTOUNITR = 30 where CODIGO = '000001'"));
        holding.set_value();
        waitForBlockedUpdate(db);
        update.commit();
    });
    holding.get_future().wait();
    dm->Componentes.edit();
    field("CUSTOUNITR").setAsString(QStringLiteral("40"));
    dm->Componentes.post();
    third.join();
    ASSERT_FALSE(shownMessages.shown.isEmpty());
    EXPECT_TRUE(
        shownMessages.shown.last().contains(QStringLiteral("outra estação está gravando este mesmo excipiente")))
        << shownMessages.shown.last().toStdString();
    EXPECT_EQ(stored(QStringLiteral("select CUSTOUNITR from COMPONEN where CODIGO = '000001'")).toDouble(), 30.0);
    EXPECT_EQ(field("CUSTOUNITR").asFloat(), 30.0); // dropped: the screen shows what is stored
}

// A row that another workstation holds and does not let go: the write
// waits a few seconds, not for ever, then is refused with the conflict
// message, and nothing of it is stored.
TEST_F(Faults, AWriteWaitsForAHeldRowOnlyAFewSeconds)
{
    dm->Componentes.open();
    std::promise<void> holding, posted;
    std::thread holder([&] {
        Connection db(QStringLiteral("holder"), mainDatabaseName(installation->serverAddress()));
        Transaction update(db);
        update.run(QStringLiteral("update COMPONEN set CUSTOUNITR = 30 where CODIGO = '000001'"));
        holding.set_value();
        // Held until the post has come back; a post that never does is let
        // go after a minute, and then writes its value, which the test sees.
        posted.get_future().wait_for(std::chrono::minutes(1));
        update.rollback();
    });
    holding.get_future().wait();
    dm->Componentes.edit();
    field("CUSTOUNITR").setAsString(QStringLiteral("40"));
    dm->Componentes.post();
    posted.set_value();
    holder.join();
    ASSERT_FALSE(shownMessages.shown.isEmpty());
    EXPECT_TRUE(
        shownMessages.shown.last().contains(QStringLiteral("outra estação está gravando este mesmo excipiente")))
        << shownMessages.shown.last().toStdString();
    EXPECT_EQ(stored(QStringLiteral("select CUSTOUNITR from COMPONEN where CODIGO = '000001'")).toDouble(), 1.0);
}

// The server restarted while the program was idle (a restart, a restore):
// the first action attaches again without a word and works.
TEST_F(Faults, TheFirstActionAfterTheServerIsBackReconnectsSilently)
{
    dm->Componentes.open();
    server().stop();
    server().start();
    dm->Componentes.next();
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(field("COMPONENTE").asString(), QStringLiteral("Talco"));
    dm->Componentes.edit();
    field("LOTE").setAsString(QStringLiteral("L2"));
    dm->Componentes.post();
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored(QStringLiteral("select LOTE from COMPONEN where CODIGO = '000002'")), QStringLiteral("L2"));
}

// A set read in steps whose cursor goes with the connection gets the rest
// by a read of its own once the server is back: every row, once, in order.
TEST_F(Faults, TheRowsOfAReadInStepsComeWholeAfterALostConnection)
{
    // More rows than the client library fetches ahead of the set.
    exec(QStringLiteral("execute block as declare i integer = 0; begin while (i < 3000) do begin "
                        "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values (lpad(:i + 3, 6, '0'), "
                        "'Z' || lpad(:i, 4, '0'), 'EXC'); i = i + 1; end end"));
    dm->Componentes.openProgressively(1);
    ASSERT_TRUE(dm->Componentes.readPending());
    EXPECT_EQ(field("COMPONENTE").asString(), QStringLiteral("Amido"));
    server().stop();
    server().start();
    dm->Componentes.finishRead();
    EXPECT_FALSE(dm->Componentes.readPending());
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(dm->Componentes.recordCount(), 3002);
    EXPECT_EQ(dm->Componentes.recNo(), 0);
    QStringList names;
    for (dm->Componentes.first(); !dm->Componentes.eof(); dm->Componentes.next())
        names << field("COMPONENTE").asString();
    QStringList expected{"Amido", "Talco"};
    for (int i = 0; i < 3000; ++i)
        expected << QStringLiteral("Z%1").arg(i, 4, 10, QLatin1Char('0'));
    EXPECT_EQ(names, expected);
}

// A write runs again on a new attachment only when the old attachment was
// found dead before anything of the write reached the server. Lost after
// that (a commit whose answer never came back), it may have been written
// already: the failure goes to the caller and the write is not run twice.
TEST_F(Faults, AWriteRunsAgainOnlyWhenNothingOfItReachedTheServer)
{
    Connection &db = dm->mainDatabase;
    QVariant id;
    auto attachment = [&] { return db.selectValue(QStringLiteral("select current_connection from rdb$database")); };
    // Ended by the server, as an administrator does; the end is under way
    // once the attachment has left the monitoring table.
    auto kill = [&] {
        auto other = installation->connect();
        other->executeDirect(QStringLiteral("delete from mon$attachments where mon$attachment_id = ?"), {id});
        const QDeadlineTimer limit(10000);
        while (!limit.hasExpired()
               && other->selectValue(QStringLiteral("select count(*) from mon$attachments where mon$attachment_id = ?"),
                                     {id})
                          .toInt()
                      > 0)
            QThread::msleep(10);
    };
    int runs = 0;
    auto insertUnit = [&](const QString &unit, bool killBeforeCommit) {
        ++runs;
        Transaction transaction(db);
        transaction.run(QStringLiteral("insert into UNIDADES (UNIDADE) values (?)"), {unit});
        if (killBeforeCommit)
            kill();
        transaction.commit();
        return 0;
    };
    id = attachment();
    kill(); // dead while idle: found so at the transaction's start
    db.writing([&] { return insertUnit(QStringLiteral("zz"), false); });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from UNIDADES where UNIDADE = 'zz'")), QStringLiteral("1"));

    runs = 0;
    id = attachment(); // the new one
    try {
        db.writing([&] { return insertUnit(QStringLiteral("yy"), true); });
        ADD_FAILURE() << "the lost commit was not reported";
    } catch (const DbError &error) {
        EXPECT_TRUE(error.connectionLost()) << error.what();
    }
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from UNIDADES where UNIDADE = 'yy'")), QStringLiteral("0"));
}

// A change left pending by a lost connection is written by the first
// refresh once the server is back; only rows the database refused stop a
// refresh with the record set's own message.
TEST_F(Faults, AChangeLeftByALostConnectionIsWrittenByTheRefresh)
{
    dm->Componentes.open();
    server().stop();
    dm->Componentes.edit();
    field("LOTE").setAsString(QStringLiteral("L9"));
    EXPECT_THROW(dm->Componentes.post(), SilentAbort);
    EXPECT_TRUE(toldConnectionLost());
    EXPECT_EQ(dm->Componentes.pendingCount(), 1);

    server().start();
    shownMessages.shown.clear();
    dm->Componentes.refresh();
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dm->Componentes.pendingCount(), 0);
    EXPECT_EQ(stored(QStringLiteral("select LOTE from COMPONEN where CODIGO = '000001'")), QStringLiteral("L9"));
}

// Closing the register while the server is away: the edit cannot be written.
// The operator is asked, never told that it will be written later: trying
// again asks again while the server is away; keeping the program open keeps
// the edit, which the next close writes once the server is back; dropping
// it closes without it.
TEST_F(Faults, AClosingThatCannotWriteAsksTheOperator)
{
    qputenv("TELVORIM_HOME", installation->folder().toUtf8());
    const QString question =
        QStringLiteral("choose: Não foi possível gravar as alterações pendentes: a conexão com o servidor de banco de"
                       " dados foi perdida. Se o programa for fechado agora, essas alterações serão perdidas.\r\r"
                       "Tente de novo quando o servidor voltar a responder, ou mantenha o programa aberto com as"
                       " alterações pendentes.\r\r");
    const QString buttons = QStringLiteral(" [Tentar de novo|Manter o programa aberto|Fechar sem gravar]");
    const struct {
        const char *what;
        QList<int> choices; // the operator's answers while the server is away
        int questions;      // how many times asked
        bool closed;        // the window closed then
        const char *stored; // LOTE at the end, the server back
    } cases[] = {
        {"tried again, then kept open", {0, 1}, 2, false, "L7"},
        {"the box closed", {}, 1, false, "L7"},
        {"dropped", {2}, 1, true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("update COMPONEN set LOTE = null"));
        TFormCadCaps window;
        ASSERT_TRUE(window.FormCreate());
        window.attachModules(*dm, *dm2);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(dm->Componentes.active());
        dm->Componentes.edit();
        field("LOTE").setAsString(QStringLiteral("L7"));
        server().stop();
        shownMessages.shown.clear();
        shownMessages.choices = c.choices;
        EXPECT_EQ(window.close(), c.closed);
        ASSERT_EQ(shownMessages.shown.size(), c.questions) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
        for (const QString &shown : shownMessages.shown) {
            EXPECT_TRUE(shown.startsWith(question)) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith(buttons)) << shown.toStdString();
        }
        EXPECT_EQ(window.isVisible(), !c.closed);
        server().start();
        if (!c.closed) {
            // Kept: the edit is there, and the next close writes it.
            EXPECT_EQ(dm->Componentes.pendingCount(), 1);
            shownMessages.shown.clear();
            EXPECT_TRUE(window.close());
            EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(stored(QStringLiteral("select LOTE from COMPONEN where CODIGO = '000001'")), QLatin1String(c.stored));
    }
}

// A shutdown that the Firebird client library starts on a signal (as its own
// handlers do) is vetoed: the window closes its own way instead, and the
// connections go on working.
TEST_F(Faults, AShutdownOfTheClientLibraryIsVetoedAndClosesTheWindow)
{
    const int caught[] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction saved[3];
    for (int i = 0; i < 3; ++i)
        sigaction(caught[i], nullptr, &saved[i]);
    QWidget window;
    window.show();
    endWithTheSystem(window, QString());
    using Shutdown = int (*)(unsigned int, int);
    const auto shutdown = reinterpret_cast<Shutdown>(dlsym(RTLD_DEFAULT, "fb_shutdown"));
    ASSERT_NE(shutdown, nullptr);
    EXPECT_NE(shutdown(5000, -5 /* fb_shutrsn_signal */), 0);
    const QDeadlineTimer patience(10000);
    while (window.isVisible() && !patience.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (int i = 0; i < 3; ++i)
        sigaction(caught[i], &saved[i], nullptr);
    EXPECT_FALSE(window.isVisible());
    dm->Componentes.open();
    EXPECT_EQ(dm->Componentes.recordCount(), 2);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from SINONIMO")), QStringLiteral("1"));
}

// --- the whole program, as a process

class WholeProgram : public Faults {
protected:
    void SetUp() override
    {
        Faults::SetUp();
        for (const char *unit : {"mg", "g"})
            addUnit(dm->mainDatabase, QLatin1String(unit));
        addUser(dm->mainDatabase, QStringLiteral("ANA"), QStringLiteral("1234"), true, true);
        addStation(dm->mainDatabase, QStringLiteral("01"), QStringLiteral("Ana"), QStringLiteral("INTERFAC01"));
        station.reset(); // the program under test is the only workstation
    }
    void start(QProcess &program, const char *mode)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TELVORIM_HOME"), installation->folder());
        env.insert(QStringLiteral("TELVORIM_MESSAGES"), QStringLiteral("stderr"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(WORKING_PROGRAM), {QLatin1String(mode)});
        ASSERT_TRUE(program.waitForStarted());
    }
    // Waits for the next line of the program's output.
    static QString nextLine(QProcess &program)
    {
        const QDeadlineTimer patience(60000);
        while (!program.canReadLine() && program.state() == QProcess::Running && !patience.hasExpired())
            program.waitForReadyRead(100);
        return QString::fromUtf8(program.readLine()).trimmed();
    }
};

struct SystemEndCase {
    const char *name;
    int signal;
};
void PrintTo(const SystemEndCase &c, std::ostream *os)
{
    *os << c.name;
}
class EndedByTheSystem : public WholeProgram, public ::testing::WithParamInterface<SystemEndCase> {};

// Asked to end while an edit is in progress, the program closes as its
// window's close does: the edit is posted and written, and it exits cleanly.
TEST_P(EndedByTheSystem, SavesTheEditAndEndsCleanly)
{
    QProcess program;
    start(program, "edit");
    ASSERT_EQ(nextLine(program), QStringLiteral("ready")) << program.readAllStandardError().toStdString();
    ::kill(pid_t(program.processId()), GetParam().signal);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(stored(QStringLiteral("select DIVISORUNID from COMPONEN where CODIGO = '000001'")).toDouble(), 7.0);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedByTheSystem,
                         ::testing::Values(SystemEndCase{"SIGTERM", SIGTERM}, SystemEndCase{"SIGHUP", SIGHUP},
                                           SystemEndCase{"SIGINT", SIGINT}));

class LosingTheDisplay : public WholeProgram, public ::testing::WithParamInterface<const char *> {};

// The program's display goes away (the desktop session ends, Ctrl+C in the
// demo stops its Xvfb) while an edit is in progress: the program closes as
// its window's close does, the edit written, and ends cleanly (it once
// crashed, a connection closed after the client library had shut down).
// Once the manual has been read, its embedded engine shuts the client down
// at exit before the window's close had written the edit.
TEST_P(LosingTheDisplay, ClosesAsTheWindowDoes)
{
    QProcess display;
    display.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("1024x768x24")});
    if (!display.waitForStarted())
        GTEST_SKIP() << "no Xvfb here";
    const QDeadlineTimer patience(30000);
    while (!display.canReadLine() && display.state() == QProcess::Running && !patience.hasExpired())
        display.waitForReadyRead(100);
    const QString number = QString::fromUtf8(display.readLine()).trimmed();
    ASSERT_FALSE(number.isEmpty());

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TELVORIM_HOME"), installation->folder());
    env.insert(QStringLiteral("TELVORIM_MESSAGES"), QStringLiteral("stderr"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + number);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(WORKING_PROGRAM), {QLatin1String(GetParam())});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_EQ(nextLine(program), QStringLiteral("ready")) << program.readAllStandardError().toStdString();

    display.terminate();
    ASSERT_TRUE(display.waitForFinished(10000));
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(stored(QStringLiteral("select DIVISORUNID from COMPONEN where CODIGO = '000001'")).toDouble(), 7.0);
}

INSTANTIATE_TEST_SUITE_P(Modes, LosingTheDisplay, ::testing::Values("edit", "manual"));

// Killed at any moment of its posts, the program leaves every excipient
// whole, and a deleted one gone with all its synonyms or there with them.
TEST_F(WholeProgram, KilledInTheMiddleOfItsPostsLeavesNoPartialRow)
{
    QRandomGenerator moments(faultSeed());
    for (int round = 0; round < 3; ++round) {
        QProcess program;
        start(program, "post");
        const int posts = 2 + int(moments.bounded(4));
        for (int i = 0; i < posts; ++i)
            ASSERT_FALSE(nextLine(program).isEmpty()) << program.readAllStandardError().toStdString();
        QThread::msleep(moments.bounded(30));
        program.kill();
        program.waitForFinished();
    }
    auto db = installation->connect();
    EXPECT_EQ(scalar(*db, QStringLiteral(
                              "select count(*) from COMPONEN where COMPONENTE starting with 'Carga' and"
                              " (LOTE is distinct from 'L-' || CODIGO or FABRICANTE is distinct from 'F-' || CODIGO"
                              " or CUSTOUNITR is null)"))
                  .toInt(),
              0);
    // A synonym never outlives its excipient.
    EXPECT_EQ(scalar(*db, QStringLiteral("select count(*) from SINONIMO s where not exists"
                                         " (select 1 from COMPONEN c where c.CODIGO = s.CODIGO)"))
                  .toInt(),
              0);
    EXPECT_GT(scalar(*db, QStringLiteral("select count(*) from COMPONEN")).toInt(), 2);
}
} // namespace
