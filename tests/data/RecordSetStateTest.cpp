// The record set's states, events and change log on an in-memory table:
// no server, so every case runs in microseconds.
#include "data/EventCases.h"
#include "support/MemoryTable.h"

namespace {
std::vector<FieldDef> unitFields()
{
    FieldDef unit;
    unit.name = QStringLiteral("UNIDADE");
    unit.size = 4;
    unit.required = true;
    return {unit};
}

class EventOrderInMemory : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventOrderInMemory, HooksRunInTheirOrder)
{
    const EventCase &c = GetParam();
    MemorySet units(QStringLiteral("Units"), unitFields(), SetDefinitions::unidades());
    if (c.withRows)
        for (const char *u : {"mg", "g", "kg"})
            units.table->add({QString::fromLatin1(u)});
    checkEventCase(c, *units.set);
}

INSTANTIATE_TEST_SUITE_P(Operations, EventOrderInMemory, ::testing::ValuesIn(eventCases()));

// A keyed set of names and prices, ordered by name.
struct Priced {
    Priced() : data(QStringLiteral("Priced"), fields(), definition())
    {
        for (const char *name : {"Amido", "Caolim", "Talco"})
            data.table->add({QString::fromLatin1(name), QVariant(qint64(100))});
        data.set->open();
    }
    static std::vector<FieldDef> fields()
    {
        FieldDef name{QStringLiteral("NOME"), FieldType::Text, 40, 0, true, {}, false};
        FieldDef price{QStringLiteral("PRECO"), FieldType::Decimal, 0, 2, false, QStringLiteral("#,##0.0000"), false};
        return {name, price};
    }
    static SetDefinition definition()
    {
        SetDefinition d;
        d.table = QStringLiteral("PRECOS");
        d.key = {QStringLiteral("NOME")};
        d.order = {QStringLiteral("NOME")};
        return d;
    }
    QString name() { return data.set->fieldByName(QStringLiteral("nome")).asString(); }
    MemorySet data;
};

TEST(ChangeLog, CancelUpdatesPutsEveryRowBackAsFetched)
{
    Priced p;
    RecordSet &set = *p.data.set;
    set.edit();
    set.fieldByName(QStringLiteral("PRECO")).setAsFloat(2.5);
    set.post();
    set.next();
    set.remove(); // Caolim
    set.append();
    set.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Zinco"));
    set.post();
    EXPECT_EQ(set.pendingCount(), 3);

    set.cancelUpdates();
    EXPECT_EQ(set.pendingCount(), 0);
    EXPECT_EQ(set.recordCount(), 3);
    QStringList names;
    for (set.first(); !set.eof(); set.next())
        names << p.name() + QLatin1Char('=') + set.fieldByName(QStringLiteral("PRECO")).asString();
    EXPECT_EQ(names, (QStringList{"Amido=1", "Caolim=1", "Talco=1"}));
    EXPECT_EQ(p.data.table->rows().size(), 3); // nothing was written
}

TEST(ChangeLog, RefreshKeepsTheRowNumberNotTheRow)
{
    Priced p;
    RecordSet &set = *p.data.set;
    set.edit();
    set.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Zinco")); // Amido moves last
    set.post();
    EXPECT_EQ(set.applyUpdates(0), 0);
    set.refresh();
    EXPECT_EQ(set.recNo(), 0);
    EXPECT_EQ(p.name(), QStringLiteral("Caolim"));
    // A refresh with changes pending is refused and moves nothing.
    set.edit();
    set.fieldByName(QStringLiteral("PRECO")).setAsString(QStringLiteral("3"));
    set.post();
    EXPECT_THROW(set.refresh(), RecordSetError);
    EXPECT_EQ(p.name(), QStringLiteral("Caolim"));
}

// A list the operator types into keeps the row written, wherever the new
// read puts it; a row gone meanwhile leaves the row number.
TEST(ChangeLog, ARefreshThatKeepsTheRowFollowsItsKey)
{
    Priced p;
    RecordSet &set = *p.data.set;
    set.edit();
    set.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Zinco")); // Amido moves last
    set.post();
    EXPECT_EQ(set.applyUpdates(0), 0);
    set.refresh(RecordSet::Keep::Row);
    EXPECT_EQ(set.recNo(), 2);
    EXPECT_EQ(p.name(), QStringLiteral("Zinco"));
    set.remove();
    EXPECT_EQ(set.applyUpdates(0), 0);
    set.refresh(RecordSet::Keep::Row);
    EXPECT_EQ(set.recNo(), 1);
}

TEST(ChangeLog, AnEditThatChangesNothingIsNoChange)
{
    Priced p;
    RecordSet &set = *p.data.set;
    set.edit();
    set.fieldByName(QStringLiteral("PRECO")).setAsString(QStringLiteral("1")); // as stored
    set.post();
    EXPECT_EQ(set.pendingCount(), 0);
}
} // namespace
