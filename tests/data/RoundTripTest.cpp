// Round trips to the server per action, counted by the relay of
// tools/rtt-relay.py put between a workstation and the private server: an
// action that takes one more round trip than its budget fails here. The
// counts are printed; they are what an action costs over a network.
#include "Installation.h"
#include "access/LoginPanel.h"
#include "app/RegisterWindow.h"
#include "register/MainPanel.h"
#include "widgets/RecordNavigator.h"
#include "support/DataFixture.h"
#include "support/RttRelay.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QToolButton>
#include <QTest>
#include <QThread>

#include <cstdio>

namespace {
class RoundTrips : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        for (int i = 1; i <= 30; ++i) {
            const QString code = QString::number(i).rightJustified(6, QLatin1Char('0'));
            exec(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, CUSTOUNITR, FICHATECNICA)"
                                " values ('%1', 'Excipiente %1', 'EXC', %2, 'Ficha %1')")
                     .arg(code)
                     .arg(i));
            exec(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Apelido %1', '%1', 'EXC')")
                     .arg(code));
        }
        startRelay();
    }
    void TearDown() override
    {
        remote.reset();
        relay.reset();
        DataFixture::TearDown();
    }
    void startRelay()
    {
        relay = std::make_unique<RttRelay>(QStringLiteral(RTT_RELAY), installation->serverAddress(), 0);
        ASSERT_TRUE(relay->started()) << "the relay did not start";
        address = relay->address;
    }
    // A workstation whose connections go through the relay.
    void connectRemote() { remote = connectStation(address); }
    int counted() { return relay->trips(); }
    // Round trips action costs.
    template <typename Action>
    int cost(const char *name, Action action)
    {
        const int before = counted();
        action();
        const int trips = counted() - before;
        std::printf("round trips: %-40s %d\n", name, trips);
        RecordProperty(name, trips);
        return trips;
    }

    std::unique_ptr<RttRelay> relay;
    QString address;
    std::unique_ptr<Station> remote;
};

TEST_F(RoundTrips, OfTheRegistersActions)
{
    int attach = 0;
    attach = cost("attach both modules", [&] { connectRemote(); });
    TDM &rdm = *remote->dm;
    const int open = cost("open the excipients", [&] { rdm.Componentes.open(); });
    const int next = cost("next excipient (detail lists read)", [&] { rdm.Componentes.next(); });
    const int post = cost("post cycle (edit, post, apply, refresh)", [&] {
        rdm.Componentes.edit();
        rdm.Componentes.fieldByName(QStringLiteral("LOTE")).setAsString(QStringLiteral("L1"));
        rdm.Componentes.post();
    });
    const int again = cost("post cycle, statements kept", [&] {
        rdm.Componentes.edit();
        rdm.Componentes.fieldByName(QStringLiteral("LOTE")).setAsString(QStringLiteral("L2"));
        rdm.Componentes.post();
    });
    const int refresh = cost("refresh with nothing changed", [&] { rdm.Componentes.refresh(); });
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
    // The budgets: today's counts. Lower them as actions get cheaper.
    EXPECT_LE(attach, 8);
    EXPECT_LE(open, 6);
    EXPECT_LE(next, 1);
    EXPECT_LE(post, 8);
    EXPECT_LE(again, 5);
    EXPECT_LE(refresh, 1);
}

// The change check lists only what was written lately, whatever the size of
// the set: thousands of excipients cost the same round trips as thirty.
TEST_F(RoundTrips, OfARefreshOverThousandsOfExcipients)
{
    exec(QStringLiteral(
        "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO)"
        " with recursive n (i) as (select 1 from rdb$database union all select i + 1 from n where i < 1000)"
        " select 'M' || lpad(i + 1000 * k.k, 6, '0'), 'Muitos ' || lpad(i + 1000 * k.k, 6, '0'), 'EXC'"
        " from n cross join (select 0 k from rdb$database union all select 1 from rdb$database"
        " union all select 2 from rdb$database) k"));
    connectRemote();
    TDM &rdm = *remote->dm;
    rdm.Componentes.open();
    auto post = [&](const QString &lot) {
        rdm.Componentes.edit();
        rdm.Componentes.fieldByName(QStringLiteral("LOTE")).setAsString(lot);
        rdm.Componentes.post();
    };
    post(QStringLiteral("L1"));
    const int again = cost("post cycle, 3,030 excipients", [&] { post(QStringLiteral("L2")); });
    const int refresh = cost("refresh with nothing changed, 3,030 excipients", [&] { rdm.Componentes.refresh(); });
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_LE(again, 5);
    EXPECT_LE(refresh, 1);
}

// What the program itself does over the network, from its start to the
// register behind the login: its two modules attach, the window opens and
// is activated (it reads the first excipients, then shows the login panel,
// and reads the rest behind it), and
// an operator logs in.
TEST_F(RoundTrips, OfTheProgramsStartAndLogin)
{
    addUnit(dm->mainDatabase, QStringLiteral("g"));
    addUser(dm->mainDatabase, QStringLiteral("ANA"), QStringLiteral("1234"), true, true);
    addStation(dm->mainDatabase, QStringLiteral("01"), QStringLiteral("Ana"), QStringLiteral("INTERFAC01"));
    qputenv("TELVORIM_HOME", installation->folder().toUtf8());
    std::unique_ptr<TDM> rdm;
    std::unique_ptr<TDM2> rdm2;
    std::unique_ptr<TFormCadCaps> window;
    const int start = cost("start-up to the login panel", [&] {
        window = std::make_unique<TFormCadCaps>();
        ASSERT_TRUE(window->FormCreate());
        rdm = std::make_unique<TDM>(installation->folder());
        rdm2 = std::make_unique<TDM2>(installation->folder());
        rdm->DataModuleCreate(address);
        rdm2->DataModuleCreate(address);
        window->attachModules(*rdm, *rdm2);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(window->PainelLogin->isVisible());
    });
    const int login = cost("login (to the register)", [&] {
        window->PainelLogin->EditNome->setText(QStringLiteral("ANA"));
        window->PainelLogin->EditSenhaU->setText(QStringLiteral("1234"));
        window->PainelLogin->ValidateLogin();
        ASSERT_TRUE(window->PainelLogin->isHidden());
    });
    // On the register, the next excipient reads its lists and the sheet shown.
    const int next = cost("next excipient, on the register", [&] {
        QTest::mouseClick(window->PainelComponentes->DBNavigator1->button(RecordNavigator::Next), Qt::LeftButton);
        ASSERT_EQ(rdm->Componentes.recNo(), 1);
        ASSERT_EQ(rdm->Componentes.fieldByName(QStringLiteral("FICHATECNICA")).asString(),
                  rdm->Componentes.fieldByName(QStringLiteral("CODIGO")).asString().prepend(QStringLiteral("Ficha ")));
    });
    window.reset();
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_LE(start, 18);
    EXPECT_LE(login, 8);
    EXPECT_LE(next, 2);
}
} // namespace
