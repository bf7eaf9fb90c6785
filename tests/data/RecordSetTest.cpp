// The record-set contract on real Firebird: event order, write-back,
// refresh, searches.
#include "data/DbError.h"
#include "data/RecordSet.h"
#include "data/EventCases.h"
#include "support/DataFixture.h"

#include <QVariant>
#include <functional>

namespace {
// Builds a set definition from its table, its select list and the text that follows that list. The
// key and order lists are moved in and stay empty when not given, as for the descending and broken
// sets below.
SetDefinition declared(const char *table, const char *select, const char *tail, QStringList key = {},
                       QStringList order = {})
{
    SetDefinition d;
    d.table = QLatin1String(table);
    d.select = QLatin1String(select);
    d.tail = QLatin1String(tail);
    d.key = std::move(key);
    d.order = std::move(order);
    return d;
}

// Runs each case of eventCases() once against the fixture's Firebird connection, one test per
// case, as the in-memory suite does on a table in memory.
class EventOrder : public DataFixture, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventOrder, HooksRunInTheirOrder)
{
    const EventCase &c = GetParam();
    // The units go in before the set is built, so a case with rows finds all three on open. Their
    // order of insertion does not matter: the unidades text orders by UNIDADE.
    if (c.withRows)
        for (const char *u : {"g", "kg", "mg"})
            exec(QStringLiteral("insert into UNIDADES values ('%1')").arg(QLatin1String(u)));
    RecordSet units(QStringLiteral("Units"), dm->mainDatabase, SetDefinitions::unidades());
    checkEventCase(c, units);
}

INSTANTIATE_TEST_SUITE_P(Operations, EventOrder, ::testing::ValuesIn(eventCases()));

TEST_F(DataFixture, NavigationEofAndFieldsByNameWithoutCase)
{
    for (const char *u : {"g", "kg", "mg"})
        exec(QStringLiteral("insert into UNIDADES values ('%1')").arg(QLatin1String(u)));
    RecordSet units(QStringLiteral("Units"), dm->mainDatabase, SetDefinitions::unidades());
    RecordedSet r(units);
    r.set.open();
    EXPECT_EQ(r.set.recordCount(), 3);
    EXPECT_FALSE(r.set.eof());
    // "Unidade" finds the UNIDADE column, so names match without regard to case; the first row is
    // g because the set reads in UNIDADE order.
    EXPECT_EQ(r.set.fieldByName(QStringLiteral("Unidade")).asString(), QStringLiteral("g"));
    r.set.next();
    r.set.next();
    EXPECT_FALSE(r.set.eof());
    // The third next from the first of three rows goes past the last one: eof turns true, while
    // the fields still show the last row, mg.
    r.set.next();
    EXPECT_TRUE(r.set.eof());
    EXPECT_EQ(r.unit().asString(), QStringLiteral("mg"));
    r.set.first();
    EXPECT_EQ(r.unit().asString(), QStringLiteral("g"));
    // Each of the next three calls raises RecordSetError: an unknown field name, a write while the
    // set is only browsing, and a new command text for this open set.
    EXPECT_THROW(r.set.fieldByName(QStringLiteral("nada")), RecordSetError);
    EXPECT_THROW(r.unit().setAsString(QStringLiteral("x")), RecordSetError); // not editing
    EXPECT_THROW(r.set.setCommandText(QStringLiteral("select 1 from rdb$database")), RecordSetError);
    // locate compares values with case, so "KG" finds nothing, and the failed search leaves the
    // set on kg, row 1.
    EXPECT_TRUE(r.set.locate(QStringLiteral("UNIDADE"), QStringLiteral("kg")));
    EXPECT_FALSE(r.set.locate(QStringLiteral("UNIDADE"), QStringLiteral("KG")));
    EXPECT_EQ(r.set.recNo(), 1);
}

// A set over DCB, whose key DCB is also the table's primary key.
struct DcbSet {
    // The key DCB is what updates and deletes are written by; DESCRICAO is the order that findKey
    // and findNearest search.
    explicit DcbSet(Connection &connection)
        : set(QStringLiteral("DCB"), connection,
              declared("DCB", "select DCB, DESCRICAO, DOSEMIN", " from DCB order by DESCRICAO", {QStringLiteral("DCB")},
                       {QStringLiteral("DESCRICAO")}))
    {
    }
    // Each call leaves one more row in the change log; nothing reaches the database until
    // applyUpdates.
    void add(const QString &code, const QString &name)
    {
        set.append();
        set.fieldByName(QStringLiteral("DCB")).setAsString(code);
        set.fieldByName(QStringLiteral("DESCRICAO")).setAsString(name);
        set.post();
    }
    RecordSet set;
};

TEST_F(DataFixture, ApplyWritesAllOrNothingWithinItsErrorLimit)
{
    exec(QStringLiteral("insert into DCB (DCB, DESCRICAO) values ('002', 'Ja existe')"));
    DcbSet d(dm->mainDatabase);
    d.set.open();
    d.add(QStringLiteral("001"), QStringLiteral("Amido"));
    // '002' is already in the table, so the database refuses this insert when the changes are
    // applied.
    d.add(QStringLiteral("002"), QStringLiteral("Caolim")); // the database refuses this one
    d.add(QStringLiteral("003"), QStringLiteral("Talco"));
    EXPECT_EQ(d.set.pendingCount(), 3);

    // With an error limit of 0, the one refused insert undoes the whole apply. It returns 1 error,
    // the table still holds only the old row, and all three changes stay pending.
    EXPECT_EQ(d.set.applyUpdates(0), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from DCB")), 1);
    EXPECT_EQ(d.set.pendingCount(), 3);
    try {
        d.set.refresh();
        FAIL() << "refreshed with pending changes";
    } catch (const RecordSetError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Must apply updates before refreshing data"));
    }
    // The old row plus the three appended ones are still shown: 1 + 3 = 4.
    EXPECT_EQ(d.set.recordCount(), 4);

    // A limit of -1 lets the apply go on past errors. The two good inserts are written (1 + 2 = 3
    // rows), and only the refused one stays pending.
    EXPECT_EQ(d.set.applyUpdates(-1), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from DCB")), 3);
    EXPECT_EQ(d.set.pendingCount(), 1);

    // Once the obstacle is gone the next apply writes the row that stayed pending.
    exec(QStringLiteral("delete from DCB where DCB = '002' and DESCRICAO = 'Ja existe'"));
    // Only the pending insert of 002 is left, so the apply has no error and the log empties, which
    // lets the refresh below run.
    EXPECT_EQ(d.set.applyUpdates(0), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from DCB where DESCRICAO = 'Caolim'")), 1);
    d.set.refresh();
    EXPECT_EQ(d.set.recordCount(), 3);
}

TEST_F(DataFixture, UpdatesAndDeletesThatFindNoRowAreRejected)
{
    exec(QStringLiteral("insert into DCB (DCB, DESCRICAO, DOSEMIN) values ('001', 'Amido', 1.5)"));
    exec(QStringLiteral("insert into DCB (DCB, DESCRICAO) values ('002', 'Talco')"));
    DcbSet d(dm->mainDatabase);
    d.set.open();
    // In DESCRICAO order the first row is Amido, which is edited, and the second is Talco, which
    // is removed.
    d.set.edit();
    d.set.fieldByName(QStringLiteral("DOSEMIN")).setAsFloat(2.25);
    d.set.post();
    d.set.next();
    d.set.remove();
    // Another workstation removes both rows first.
    auto other = connectStation();
    other->dm->ExecuteDirect(QStringLiteral("delete from DCB"));
    // Once the other station has deleted both rows, the update and the delete each touch no row.
    // Both count as errors, 2 in all, and both stay in the log.
    EXPECT_EQ(d.set.applyUpdates(-1), 2);
    EXPECT_EQ(d.set.pendingCount(), 2);
}

// A table of the suite may lack the unique key the set writes by: an update
// and a delete by that key then change every row that has it, as they always did.
TEST_F(DataFixture, AKeyThatIsNotUniqueInTheDatabaseWritesEveryRowWithIt)
{
    // DUPLOS has no primary key, and each K appears twice.
    exec(QStringLiteral("create table DUPLOS (K varchar(3), V integer)"));
    exec(QStringLiteral("insert into DUPLOS (K, V) values ('A', 1)"));
    exec(QStringLiteral("insert into DUPLOS (K, V) values ('A', 1)"));
    exec(QStringLiteral("insert into DUPLOS (K, V) values ('B', 2)"));
    exec(QStringLiteral("insert into DUPLOS (K, V) values ('B', 2)"));
    RecordSet set(
        QStringLiteral("DUPLOS"), dm->mainDatabase,
        declared("DUPLOS", "select K, V", " from DUPLOS order by K", {QStringLiteral("K")}, {QStringLiteral("K")}));
    set.open();
    // The set starts on an A row, whose V is changed, and last() moves to a B row, which is
    // removed.
    set.edit();
    set.fieldByName(QStringLiteral("V")).setAsFloat(5);
    set.post();
    set.last();
    set.remove();
    EXPECT_EQ(set.applyUpdates(0), 0);
    EXPECT_EQ(set.pendingCount(), 0);
    // Writing by K alone reaches both copies: both A rows now have V = 5, and both B rows are
    // gone.
    EXPECT_EQ(count(QStringLiteral("select count(*) from DUPLOS where K = 'A' and V = 5")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from DUPLOS where K = 'B'")), 0);
}

// A set closed while its rows are still being read lets the read go: the
// same statement reads again from the start at the next open.
TEST_F(DataFixture, ASetClosedInTheMiddleOfItsReadOpensAgainWhole)
{
    // More rows than the client library fetches ahead of the set.
    exec(QStringLiteral("execute block as declare i integer = 0; begin while (i < 3000) do begin "
                        "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values (lpad(:i, 6, '0'), "
                        "'Z' || lpad(:i, 4, '0'), 'EXC'); i = i + 1; end end"));
    dm->Componentes.hooks.beforeClose = nullptr; // whose refresh would read the rest first
    for (int round = 0; round < 2; ++round) {
        // Each round reads the first 10 rows, then 100 more, then closes with the read unfinished.
        // The second round starting again at 10 rows shows that the close dropped the read rather
        // than kept its place.
        dm->Componentes.openProgressively(10);
        ASSERT_TRUE(dm->Componentes.readPending());
        EXPECT_EQ(dm->Componentes.recordCount(), 10);
        EXPECT_TRUE(dm->Componentes.readOn(100));
        EXPECT_EQ(dm->Componentes.recordCount(), 110);
        dm->Componentes.close();
        EXPECT_FALSE(dm->Componentes.readPending());
    }
    // A plain open reads all the rows. The last one in COMPONENTE order is Z2999, because i runs
    // from 0 to 2999.
    dm->Componentes.open();
    EXPECT_FALSE(dm->Componentes.readPending());
    EXPECT_EQ(dm->Componentes.recordCount(), 3000);
    dm->Componentes.last();
    EXPECT_EQ(dm->Componentes.fieldByName(QStringLiteral("COMPONENTE")).asString(), QStringLiteral("Z2999"));
}

TEST_F(DataFixture, UpdateWritesOnlyChangedColumnsWhereTheKeyWasFetched)
{
    exec(QStringLiteral("insert into DCB (DCB, DESCRICAO, DOSEMIN) values ('001', 'Amido', 1.5)"));
    DcbSet d(dm->mainDatabase);
    d.set.open();
    d.set.edit();
    // Only the key DCB changes, from 001 to 009.
    d.set.fieldByName(QStringLiteral("DCB")).setAsString(QStringLiteral("009"));
    d.set.post();
    // Meanwhile another workstation changes a column this one did not touch.
    exec(QStringLiteral("update DCB set DOSEMIN = 7 where DCB = '001'"));
    // The update finds the row by the key as fetched, '001', and sets only DCB. The other
    // station's DOSEMIN = 7 therefore survives, giving 009:7.000000.
    EXPECT_EQ(d.set.applyUpdates(0), 0);
    EXPECT_EQ(scalar(dm->mainDatabase, QStringLiteral("select DCB || ':' || cast(DOSEMIN as varchar(20)) from DCB"))
                  .toString(),
              QStringLiteral("009:7.000000"));
}

TEST_F(DataFixture, FindKeyAndFindNearestUseTheOrderKey)
{
    for (const char *name : {"Amido", "Caolim", "Lactose", "Talco"})
        exec(QStringLiteral("insert into DCB (DCB, DESCRICAO) values ('%1', '%1')").arg(QLatin1String(name)));
    DcbSet d(dm->mainDatabase);
    d.set.open();
    EXPECT_EQ(d.set.orderKey(), QStringList{QStringLiteral("DESCRICAO")});
    // In DESCRICAO order the rows are Amido 0, Caolim 1, Lactose 2 and Talco 3. findKey wants an
    // exact match, so the prefix "Lacto" is not found.
    EXPECT_TRUE(d.set.findKey({QStringLiteral("Lactose")}));
    EXPECT_EQ(d.set.recNo(), 2);
    EXPECT_FALSE(d.set.findKey({QStringLiteral("Lacto")}));
    // findNearest lands on the first row at or after the value. "D" falls between Caolim and
    // Lactose, and "Zinco" falls past every row, onto the last one, 3.
    d.set.findNearest({QStringLiteral("D")});
    EXPECT_EQ(d.set.fieldByName(QStringLiteral("descricao")).asString(), QStringLiteral("Lactose"));
    d.set.findNearest({QStringLiteral("Zinco")});
    EXPECT_EQ(d.set.recNo(), 3);

    // An order given with DESC reverses the search, so the order key keeps the DESC word. The key
    // list is empty here.
    RecordSet descending(QStringLiteral("d"), dm->mainDatabase,
                         declared("DCB", "select DCB, DESCRICAO", " from DCB order by DESCRICAO desc", {},
                                  {QStringLiteral("DESCRICAO DESC")}));
    descending.open();
    EXPECT_EQ(descending.orderKey(), QStringList{QStringLiteral("DESCRICAO DESC")});
    // Read in descending order, the rows are Talco, Lactose, Caolim and Amido. The first row at or
    // below "D" is Caolim.
    descending.findNearest({QStringLiteral("D")});
    EXPECT_EQ(descending.fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Caolim"));
}

TEST_F(DataFixture, OpenFailureKeepsThePreviousState)
{
    // NADA is no column of DCB, so the open raises DbError and the set stays Closed.
    RecordSet broken(QStringLiteral("b"), dm->mainDatabase, declared("DCB", "select NADA", " from DCB"));
    EXPECT_THROW(broken.open(), DbError);
    EXPECT_EQ(broken.state(), DataSetState::Closed);
}
} // namespace
