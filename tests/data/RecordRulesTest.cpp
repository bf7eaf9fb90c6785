// The excipient and detail rules on real Firebird, acting on a recording screen.
#include "data/DbError.h"
#include "support/DataFixture.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QThread>
#include <QVariant>

#include <thread>

namespace {
// Fixture for the excipient rules; unlike Fields it opens nothing, so each test adds its rows
// first and then opens the set to read them.
class Rules : public DataFixture {
protected:
    // Bound parameters carry the values, so codes and names with quotes need no escaping; the
    // group defaults to EXC.
    void addComponent(const QString &code, const QString &name, const QString &group = QStringLiteral("EXC"))
    {
        dm->mainDatabase.executeDirect(
            QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values (?, ?, ?)"), {code, name, group});
    }
    Field field(const char *name) { return dm->Componentes.fieldByName(QLatin1String(name)); }
    // The current record's value of a column, as text.
    QString current(const char *name) { return field(name).asString(); }

    // Inserts an excipient through the set, as the navigator and the fields would.
    void insertExcipient(const QString &name)
    {
        // The insert runs the insert rules, which propose a code and fill defaults; the post then
        // runs the post rules.
        dm->Componentes.insert();
        field("COMPONENTE").setAsString(name);
        dm->Componentes.post();
    }
};

// One proposed-code case: a label for the output, the rows that already exist as code and group
// pairs, and the code the insert must propose.
struct CodeCase {
    const char *what;
    QList<QPair<QString, QString>> existing; // code, group
    QString expected;
};
// Lets gtest print a case by its label instead of by its bytes.
void PrintTo(const CodeCase &c, std::ostream *os)
{
    *os << c.what;
}

class NewCode : public Rules, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(NewCode, IsOneMoreThanTheHighestCodeOfTheWholeTable)
{
    // The rows go straight into the table, in any group, before the set is opened.
    for (const auto &[code, group] : GetParam().existing)
        addComponent(code, QStringLiteral("Componente ") + code, group);
    dm->Componentes.open();
    dm->Componentes.insert();
    // The proposed code is in the field as soon as the insert is done.
    EXPECT_EQ(current("CODIGO"), GetParam().expected);
}

// The maximum spans every group: 000123 in ATV gives 000124. It is a text maximum, so "1000" beats
// "000999" and the next code is 1001 padded to 001001. 999999 grows to seven digits, and a maximum
// "X12" that is not a number starts again at 000001.
INSTANTIATE_TEST_SUITE_P(
    Codes, NewCode,
    ::testing::Values(
        CodeCase{"empty table", {}, QStringLiteral("000001")},
        CodeCase{"another group holds the highest",
                 {{QStringLiteral("000100"), QStringLiteral("EXC")}, {QStringLiteral("000123"), QStringLiteral("ATV")}},
                 QStringLiteral("000124")},
        CodeCase{"the maximum is taken over the text",
                 {{QStringLiteral("000999"), QStringLiteral("EXC")}, {QStringLiteral("1000"), QStringLiteral("EXC")}},
                 QStringLiteral("001001")},
        CodeCase{"past six digits", {{QStringLiteral("999999"), QStringLiteral("EXC")}}, QStringLiteral("1000000")},
        CodeCase{"a maximum that is no whole number",
                 {{QStringLiteral("X12"), QStringLiteral("REV")}},
                 QStringLiteral("000001")}));

TEST_F(Rules, NewExcipientGetsItsDefaultsAndIsWrittenAtPost)
{
    dm->Componentes.open();
    // Cleared so only the calls made by the insert are recorded.
    calls->clear();
    dm->Componentes.insert();
    // The screen calls and their order on insert: side buttons off, fields unlocked, the
    // description focused and made writable, the search panel hidden, then the description focused
    // again.
    EXPECT_EQ(*calls, (QStringList{"SideButtonsOff", "UnlockFields", "focusDescription", "descriptionWritable",
                                   "hideSearchPanel", "focusDescription"}));
    const QList<QPair<const char *, QString>> defaults = {
        {"GRUPO", "EXC"},        {"UNID", "g"},          {"UNID_VENDA", "mg"},   {"DIVISORUNID", "1"},
        {"USAR_FORMPRECO", "S"}, {"FATORCORRECAO", "1"}, {"FATORDILUICAO", "1"}, {"DENSIDADE", "1"},
        {"GRUPOF", "N"},         {"USOCONTINUO", "N"},   {"USAEXCIPIENTE", "S"}, {"CONTROLADA", QStringLiteral("Não")}};
    for (const auto &[column, value] : defaults)
        EXPECT_EQ(current(column), value) << column;
    // The unit cost starts null rather than zero.
    EXPECT_TRUE(field("CUSTOUNITR").isNull());
    // The new excipient's detail lists are loaded, empty.
    EXPECT_TRUE(dm->Sinonimos.active() && dm->Sinonimos.isEmpty());
    EXPECT_TRUE(dm->Incompat.active() && dm->ItensAss.active());
    // The insert has written nothing, so another station reading the table would still propose the
    // same code.
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPONEN")), 0); // the code is not reserved

    // Typed all in capitals; the post writes it back as "Amido de milho", capital first letter and
    // the rest lower case.
    field("COMPONENTE").setAsString(QStringLiteral("AMIDO DE MILHO"));
    calls->clear();
    dm->Componentes.post();
    // The post puts the normalized description on screen, locks the fields and turns the side
    // buttons back on.
    EXPECT_EQ(*calls, (QStringList{"description := Amido de milho", "LockFields", "SideButtonsOn"}));
    // The defaults reach the server as well: CONTROLADA keeps its accent and DIVISORUNID has eight
    // decimals.
    EXPECT_EQ(scalar(dm->mainDatabase, QStringLiteral("select COMPONENTE || '|' || CONTROLADA || '|' || DIVISORUNID"
                                                      " from COMPONEN where CODIGO = '000001'"))
                  .toString(),
              QStringLiteral("Amido de milho|Não|1.00000000"));
    // Nothing is left in the change log after the post; the set is back in Browse.
    EXPECT_FALSE(dm->Componentes.hasPendingChanges());
    EXPECT_EQ(dm->Componentes.state(), DataSetState::Browse);
}

TEST_F(Rules, BlankDescriptionCancelsAndWritesNothing)
{
    addComponent(QStringLiteral("000007"), QStringLiteral("Talco"));
    dm->Componentes.open();
    dm->Componentes.insert();
    // One more than the only code, 000007.
    EXPECT_EQ(current("CODIGO"), QStringLiteral("000008"));
    calls->clear();
    // Posting with a blank description shows a message, cancels the insert and ends the post with
    // SilentAbort.
    EXPECT_THROW(dm->Componentes.post(), SilentAbort);
    EXPECT_EQ(shownMessages.shown,
              QStringList{QStringLiteral("information: Descrição e/ou Código em branco. Cadastro será Cancelado.")});
    // The screen still gets the post's calls, with an empty description.
    EXPECT_EQ(*calls, (QStringList{"description := ", "LockFields", "SideButtonsOn"}));
    EXPECT_EQ(dm->Componentes.state(), DataSetState::Browse);
    // The cancelled row is gone from the set, which holds only Talco again.
    EXPECT_EQ(dm->Componentes.recordCount(), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPONEN")), 1);

    // A description of blanks is not blank; the next insert proposes the same code.
    dm->Componentes.insert();
    // Nothing was written, so the same code is proposed again.
    EXPECT_EQ(current("CODIGO"), QStringLiteral("000008"));
    field("COMPONENTE").setAsString(QStringLiteral("   "));
    dm->Componentes.post();
    // The three blanks are written as the description; only an empty one cancels.
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPONEN where COMPONENTE = '   '")), 1);
}

// After a post the refresh keeps the row number, which may now hold another
// excipient; the detail lists then follow the excipient at that row, as they
// do whenever the rows are read again or dropped without a scroll.
TEST_F(Rules, TheDetailListsFollowTheExcipientAtTheRowNumber)
{
    addComponent(QStringLiteral("000001"), QStringLiteral("Amido"));
    addComponent(QStringLiteral("000002"), QStringLiteral("Caolim"));
    addComponent(QStringLiteral("000003"), QStringLiteral("Talco"));
    // One synonym per excipient, so the list for any excipient holds exactly its own code.
    for (const char *row : {"'Maisena', '000001'", "'Argila branca', '000002'", "'Po de talco', '000003'"})
        exec(
            QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values (%1, 'EXC')").arg(QLatin1String(row)));
    // After the open, row 0 is Amido.
    dm->Componentes.open();
    // A second workstation with its own connection, used to change the table behind this one's
    // back.
    auto other = connectStation();
    const struct {
        const char *what;
        std::function<void()> change;
        const char *current;
    } cases[] = {
        {"a rename moves the row away",
         [&] {
             dm->Componentes.edit();
             // The new name sorts after Talco, so row 0 now holds Caolim.
             field("COMPONENTE").setAsString(QStringLiteral("zinco, oxido"));
             dm->Componentes.post();
         },
         "Caolim"},
        {"a new excipient posted on the first row", [&] { insertExcipient(QStringLiteral("zeolita")); }, "Caolim"},
        {"a refresh after another workstation removed the current one",
         [&] {
             // Caolim, now row 0, is deleted elsewhere; after the refresh Talco is at row 0.
             other->dm->mainDatabase.executeDirect(QStringLiteral("delete from COMPONEN where CODIGO = '000002'"));
             dm->Componentes.refresh();
         },
         "Talco"},
        {"a refused new row dropped",
         [&] {
             // The insert proposes a code, which the other station then stores for an active
             // component before this post.
             dm->Componentes.insert();
             other->dm->mainDatabase.executeDirect(
                 QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values (?, 'Xarope', 'ATV')"),
                 {current("CODIGO")}); // its code is taken meanwhile
             field("COMPONENTE").setAsString(QStringLiteral("Anis"));
             // The refused post shows a retry message, which the loop cleared beforehand; the new
             // row is dropped and row 0 is Talco again.
             dm->Componentes.post(); // refused, and dropped
         },
         "Talco"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        shownMessages.shown.clear();
        c.change();
        // Every case must leave the cursor on row 0; otherwise the checks below would test some
        // other row.
        ASSERT_EQ(dm->Componentes.recNo(), 0);
        EXPECT_EQ(current("COMPONENTE"), QLatin1String(c.current));
        QStringList listed;
        // The synonym list must hold exactly one row, carrying the current excipient's code.
        for (dm->Sinonimos.first(); !dm->Sinonimos.eof(); dm->Sinonimos.next())
            listed << dm->Sinonimos.fieldByName(QStringLiteral("CODIGO")).asString();
        EXPECT_EQ(listed, QStringList{current("CODIGO")});
        // A row added now belongs to the excipient shown.
        dm->Incompat.append();
        EXPECT_EQ(dm->Incompat.fieldByName(QStringLiteral("CODIGO")).asString(), current("CODIGO"));
        dm->Incompat.cancel();
    }
}

// The three lists come from one statement; each must still get exactly the
// columns, values, nulls and order its own read gives.
TEST_F(Rules, TheDetailListsReadTogetherHoldWhatTheirOwnReadsGive)
{
    // 0000031 begins with 000003, so the lists of 000003 must take none of its rows.
    addComponent(QStringLiteral("000001"), QStringLiteral("Amido"));
    addComponent(QStringLiteral("000002"), QStringLiteral("Caolim"));
    addComponent(QStringLiteral("000003"), QStringLiteral("Talco d'Itália"));
    addComponent(QStringLiteral("0000031"), QStringLiteral("Talco fino"));
    // The rows cover nulls, apostrophes, accents and decimals, in each of the three detail tables.
    for (const char *row : {
             "insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Maisena', '000001', 'EXC')",
             "insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Goma', '000001', null)",
             "insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Pó d''água', '000003', 'EXC')",
             "insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Outro talco', '0000031', 'EXC')",
             "insert into INCOMPAT (SUBSTANCIA, CODIGO, CODIGODOINCOMPAT) values ('Ácido', '000001', null)",
             "insert into INCOMPAT (SUBSTANCIA, CODIGO, CODIGODOINCOMPAT) values ('Base', '000001', '000003')",
             "insert into INCOMPAT (SUBSTANCIA, CODIGO, CODIGODOINCOMPAT) values ('Sal', '000003', '000001')",
             "insert into ITENSASS (SUBSTANCIA, CODIGOCOMP, QUANTIDADE, UNIDADE, APLICARSOBRE, CODIGODOITEMASS)"
             " values ('Água', '000003', 12.5, 'ML', null, '000002')",
             "insert into ITENSASS (SUBSTANCIA, CODIGOCOMP, QUANTIDADE, UNIDADE, APLICARSOBRE, CODIGODOITEMASS)"
             " values ('Corante', '000003', null, 'G', 'T', null)",
             "insert into ITENSASS (SUBSTANCIA, CODIGOCOMP, QUANTIDADE, UNIDADE, APLICARSOBRE, CODIGODOITEMASS)"
             " values ('Essência', '000001', 0.0001, 'ML', 'Q', '000002')",
         })
        exec(QString::fromUtf8(row));
    dm->Componentes.open();
    // Prints a set's column definitions (name, type as a number, size, scale, required), then each
    // row with <null> kept apart from empty text, so two sets compare line by line.
    auto dump = [](RecordSet &set) {
        QStringList lines;
        for (int f = 0; f < set.fieldCount(); ++f) {
            const FieldDef &d = set.fieldDef(f);
            lines << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(d.name)
                         .arg(int(d.type))
                         .arg(d.size)
                         .arg(d.scale)
                         .arg(d.required);
        }
        for (int r = 0; r < set.recordCount(); ++r) {
            QStringList cells;
            for (int f = 0; f < set.fieldCount(); ++f) {
                const QVariant v = set.valueAt(r, f);
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            lines << cells.join(QLatin1Char('|'));
        }
        return lines.join(QLatin1Char('\n')).toStdString();
    };
    int shown = 0;
    // Each scroll loads the details for the new excipient; every excipient is visited.
    for (dm->Componentes.first(); !dm->Componentes.eof(); dm->Componentes.next(), ++shown) {
        SCOPED_TRACE(current("COMPONENTE").toStdString());
        for (RecordSet *detail : {&dm->Incompat, &dm->ItensAss, &dm->Sinonimos}) {
            // A set built from the same name and definition, filtered on the current code and
            // opened alone, gives the reference read.
            RecordSet own(detail->name(), dm->mainDatabase, detail->definition());
            own.setFilterValue(current("CODIGO"));
            own.open();
            // Same columns, values and nulls, in the same order, as the separate read.
            EXPECT_EQ(dump(*detail), dump(own)) << detail->name().toStdString();
            EXPECT_EQ(detail->commandText(), own.commandText());
            // The shared read must leave the cursor where the separate read does.
            EXPECT_EQ(detail->recNo(), own.recNo());
        }
    }
    // All four excipients were visited.
    EXPECT_EQ(shown, 4);
}

TEST_F(Rules, DeletingAnExcipientDeletesItsDetailsFirstInOrder)
{
    // Triggers number the deletions as the server performs them.
    exec(QStringLiteral("create sequence DELSEQ"));
    // Each delete trigger writes its table's name with the next number of the sequence, so DELLOG
    // holds the order the server performed the deletions.
    exec(QStringLiteral("create table DELLOG (N integer, T varchar(10))"));
    for (const char *table : {"SINONIMO", "INCOMPAT", "ITENSASS", "COMPONEN"})
        exec(QStringLiteral("create trigger TD_%1 for %1 after delete as begin"
                            " insert into DELLOG values (next value for DELSEQ, '%1'); end")
                 .arg(QLatin1String(table)));
    // A code with an apostrophe, passed only as a bound parameter.
    const QString code = QStringLiteral("0'1"); // quotes in a value never break a statement
    addComponent(code, QStringLiteral("Oleo de amendoa d'agua"));
    addComponent(QStringLiteral("000002"), QStringLiteral("Talco"));
    // One row in each detail table for that code.
    dm->mainDatabase.executeDirect(
        QStringLiteral("insert into SINONIMO (APELIDO, CODIGO) values ('Amendoa d''agua', ?)"), {code});
    dm->mainDatabase.executeDirect(QStringLiteral("insert into INCOMPAT (SUBSTANCIA, CODIGO) values ('Agua', ?)"),
                                   {code});
    dm->mainDatabase.executeDirect(QStringLiteral("insert into ITENSASS (SUBSTANCIA, CODIGOCOMP) values ('Talco', ?)"),
                                   {code});

    dm->Componentes.open();
    // findKey searches by description, the key the set is ordered on.
    ASSERT_TRUE(dm->Componentes.findKey({QStringLiteral("Oleo de amendoa d'agua")}));
    // The synonyms of the found excipient are loaded.
    EXPECT_EQ(dm->Sinonimos.recordCount(), 1);
    dm->Componentes.remove();

    QStringList order;
    for (const auto &row : dm->mainDatabase.selectRows(QStringLiteral("select T from DELLOG order by N")))
        order << row.at(0).toString();
    // Every detail table first, in this order, and the excipient last.
    EXPECT_EQ(order, (QStringList{"SINONIMO", "INCOMPAT", "ITENSASS", "COMPONEN"}));
    // After the removal Talco becomes current.
    EXPECT_EQ(current("COMPONENTE"), QStringLiteral("Talco"));
    // The synonym list now belongs to Talco, which has none.
    EXPECT_TRUE(dm->Sinonimos.isEmpty()); // reloaded for the excipient now current
    for (const char *table : {"SINONIMO", "INCOMPAT", "ITENSASS", "COMPONEN"})
        exec(QStringLiteral("drop trigger TD_%1").arg(QLatin1String(table)));
}

TEST_F(Rules, DetailRowsTakeTheCurrentExcipientAndAreWrittenAtOnce)
{
    addComponent(QStringLiteral("000124"), QStringLiteral("Lactose"));
    dm->Componentes.open();
    // An appended synonym takes the current excipient's code; the lower-case column name also
    // finds it.
    dm->Sinonimos.append();
    EXPECT_EQ(dm->Sinonimos.fieldByName(QStringLiteral("codigo")).asString(), QStringLiteral("000124"));
    dm->Sinonimos.fieldByName(QStringLiteral("APELIDO")).setAsString(QStringLiteral("Açúcar do leite"));
    dm->Sinonimos.post();
    // The post wrote the row at once, as a separate count shows.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SINONIMO where CODIGO = '000124'")), 1);

    dm->ItensAss.append();
    dm->ItensAss.fieldByName(QStringLiteral("SUBSTANCIA")).setAsString(QStringLiteral("Talco d'Itália"));
    dm->ItensAss.fieldByName(QStringLiteral("QUANTIDADE")).setAsString(QStringLiteral("2"));
    // This post also writes at once; CODIGOCOMP takes the current code and QUANTIDADE comes back
    // with two decimals.
    dm->ItensAss.post();
    EXPECT_EQ(scalar(dm->mainDatabase,
                     QStringLiteral("select CODIGOCOMP || '|' || SUBSTANCIA || '|' || QUANTIDADE from ITENSASS"))
                  .toString(),
              QStringLiteral("000124|Talco d'Itália|2.00"));

    // A duplicate synonym is refused by the database: the post fails with
    // the reason, the row is dropped and the list read again, so nothing
    // stays pending to hold up the next post.
    exec(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000200', 'Caolim', 'EXC')"));
    // Argila already exists for another excipient, so the same text appended here is a duplicate.
    exec(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO) values ('Argila', '000200')"));
    dm->Sinonimos.append();
    dm->Sinonimos.fieldByName(QStringLiteral("APELIDO")).setAsString(QStringLiteral("Argila"));
    try {
        dm->Sinonimos.post();
        FAIL() << "a refused synonym was reported as written";
    } catch (const RecordSetError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Não foi possível gravar \"Argila\": já está cadastrado."));
    }
    // After the refusal nothing is pending, and the list, read again, holds only the first
    // synonym.
    EXPECT_EQ(dm->Sinonimos.pendingCount(), 0);
    EXPECT_EQ(dm->Sinonimos.recordCount(), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SINONIMO where CODIGO = '000124'")), 1);
    dm->Sinonimos.append();
    dm->Sinonimos.fieldByName(QStringLiteral("APELIDO")).setAsString(QStringLiteral("Lactosum"));
    // This post goes through; the refused one does not hold it up.
    dm->Sinonimos.post();
    EXPECT_EQ(count(QStringLiteral("select count(*) from SINONIMO where CODIGO = '000124'")), 2);

    // A removal is written at once; one of a row already gone elsewhere is no failure.
    exec(QStringLiteral("delete from SINONIMO where APELIDO = 'Lactosum'"));
    // The set still lists Lactosum, which has already been deleted from the table.
    ASSERT_TRUE(dm->Sinonimos.locate(QStringLiteral("APELIDO"), QStringLiteral("Lactosum")));
    // Deleting that row finds nothing on the server and is not treated as an error; nothing stays
    // pending.
    dm->Sinonimos.remove();
    EXPECT_EQ(dm->Sinonimos.pendingCount(), 0);
    dm->Sinonimos.first();
    // The remaining synonym is removed and written at once.
    dm->Sinonimos.remove();
    EXPECT_TRUE(dm->Sinonimos.isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from SINONIMO where CODIGO = '000124'")), 0);
}

TEST_F(Rules, TwoWorkstationsProposingTheSameCode)
{
    addComponent(QStringLiteral("000010"), QStringLiteral("Talco"));
    auto other = connectStation();
    dm->Componentes.open();
    other->dm->Componentes.open();
    // Both stations insert before either posts; the insert reserves nothing, so both propose
    // 000011.
    dm->Componentes.insert();
    other->dm->Componentes.insert();
    EXPECT_EQ(current("CODIGO"), QStringLiteral("000011"));
    EXPECT_EQ(other->dm->Componentes.fieldByName(QStringLiteral("CODIGO")).asString(), QStringLiteral("000011"));

    field("COMPONENTE").setAsString(QStringLiteral("Lactose"));
    // This post is first and takes 000011.
    dm->Componentes.post();
    // The second write is refused: the operator is told why, and cancelling
    // drops it, so the next post of that station is not held up by it.
    RecordingMessages otherMessages;
    other->dm->Componentes.fieldByName(QStringLiteral("COMPONENTE")).setAsString(QStringLiteral("Manitol"));
    // The other station's post is refused; with no retries set, the message recorded by
    // otherMessages is shown once and the row dropped.
    other->dm->Componentes.post();
    ASSERT_EQ(otherMessages.shown.size(), 1);
    EXPECT_TRUE(otherMessages.shown.at(0).startsWith(QStringLiteral(
        "retry: Não foi possível incluir o excipiente \"Manitol\" (código 000011): o código 000011 já está em uso"
        " por outro componente.")))
        << otherMessages.shown.at(0).toStdString();
    // The dropped row leaves nothing in the other station's change log.
    EXPECT_EQ(other->dm->Componentes.pendingCount(), 0);
    EXPECT_EQ(
        scalar(dm->mainDatabase, QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = '000011'")).toString(),
        QStringLiteral("Lactose"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPONEN where COMPONENTE = 'Manitol'")), 0);
    other->dm->Componentes.insert();
    // With 000011 now stored, the next insert proposes 000012.
    EXPECT_EQ(other->dm->Componentes.fieldByName(QStringLiteral("CODIGO")).asString(), QStringLiteral("000012"));
    other->dm->Componentes.fieldByName(QStringLiteral("COMPONENTE")).setAsString(QStringLiteral("Manitol"));
    other->dm->Componentes.post();
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPONEN where COMPONENTE = 'Manitol'")), 1);
}

// The rows of a detail list are keyed by their text; a row without text
// must never take the nameless rows of other excipients with it.
TEST_F(Rules, ANamelessDetailRowIsWrittenBackAlone)
{
    addComponent(QStringLiteral("000001"), QStringLiteral("Amido"));
    addComponent(QStringLiteral("000002"), QStringLiteral("Talco"));
    // Three nameless synonyms: two for 000001 and one for 000002.
    for (const char *code : {"000001", "000001", "000002"})
        exec(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values (null, '%1', 'EXC')")
                 .arg(QLatin1String(code)));
    dm->Componentes.open();
    // Amido, code 000001, is current, so its list holds its two nameless rows.
    ASSERT_EQ(dm->Sinonimos.recordCount(), 2);
    // Removing one nameless row deletes exactly one on the server: one remains for each code.
    dm->Sinonimos.remove();
    EXPECT_EQ(count(QStringLiteral("select count(*) from SINONIMO where CODIGO = '000001'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SINONIMO where CODIGO = '000002'")), 1);

    // The nameless row still listed is renamed; only that one row gets the name.
    dm->Sinonimos.edit();
    dm->Sinonimos.fieldByName(QStringLiteral("APELIDO")).setAsString(QStringLiteral("Maisena"));
    dm->Sinonimos.post();
    EXPECT_EQ(count(QStringLiteral("select count(*) from SINONIMO where APELIDO = 'Maisena' and CODIGO = '000001'")),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SINONIMO where APELIDO is null")), 1);
    // The one null left is the synonym of 000002.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SINONIMO where APELIDO is null and CODIGO = '000002'")), 1);
}

// Another workstation took the proposed code; the row stays unsaved here.
// Deleting it may not touch the details of the excipient stored under that code.
TEST_F(Rules, DeletingARowNeverStoredDeletesNoDetails)
{
    addComponent(QStringLiteral("000010"), QStringLiteral("Talco"));
    dm->Componentes.open();
    dm->Componentes.insert();
    ASSERT_EQ(current("CODIGO"), QStringLiteral("000011"));
    // The proposed 000011 is taken directly in the table, with details of its own.
    addComponent(QStringLiteral("000011"), QStringLiteral("Lactose"));
    exec(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Leite', '000011', 'EXC')"));
    exec(QStringLiteral("insert into INCOMPAT (SUBSTANCIA, CODIGO) values ('Agua', '000011')"));
    exec(QStringLiteral("insert into ITENSASS (SUBSTANCIA, CODIGOCOMP) values ('Talco', '000011')"));

    field("COMPONENTE").setAsString(QStringLiteral("Manitol"));
    // Without the after-post rule the post stays in the change log; std::exchange leaves the hook
    // empty and keeps the old one to put back.
    const auto rule = std::exchange(dm->Componentes.hooks.afterPost, {});
    dm->Componentes.post();
    // With maxErrors of -1 the apply keeps going past errors; the one error is the taken code, and
    // the row stays pending.
    EXPECT_EQ(dm->Componentes.applyUpdates(-1), 1); // the code is taken: it stays pending
    dm->Componentes.hooks.afterPost = rule;
    ASSERT_EQ(current("COMPONENTE"), QStringLiteral("Manitol"));
    // This row was never stored; removing it drops the pending insert.
    dm->Componentes.remove();

    EXPECT_EQ(dm->Componentes.pendingCount(), 0);
    // The details stored under 000011 for Lactose are all still there.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SINONIMO where CODIGO = '000011'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from INCOMPAT where CODIGO = '000011'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITENSASS where CODIGOCOMP = '000011'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPONEN")), 2);
}

// The database refuses the deletion of a detail row: the operator is told
// why, the row is back in the list, and nothing waits behind the next post.
TEST_F(Rules, ARefusedDetailDeletionIsReportedAndLeavesNothingPending)
{
    addComponent(QStringLiteral("000001"), QStringLiteral("Amido"));
    // An item with a UNIDADE of 'g' belongs to Amido.
    exec(QStringLiteral("insert into ITENSASS (SUBSTANCIA, CODIGOCOMP, UNIDADE) values ('Talco', '000001', 'g')"));
    exec(QStringLiteral("create exception E_ITEM 'Item em uso'"));
    // The trigger refuses every deletion from ITENSASS.
    exec(QStringLiteral("create trigger TG_ITEM for ITENSASS before delete as begin exception E_ITEM; end"));
    // Drops the trigger and the exception when the test leaves scope, even when a failed ASSERT
    // returns early.
    const auto dropGuard = qScopeGuard([this] {
        exec(QStringLiteral("drop trigger TG_ITEM"));
        exec(QStringLiteral("drop exception E_ITEM"));
    });
    dm->Componentes.open();
    try {
        // The refusal comes back as RecordSetError, with the item's text and the database's reason
        // in the message.
        dm->ItensAss.remove();
        FAIL() << "a refused deletion was reported as done";
    } catch (const RecordSetError &error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Não foi possível excluir \"Talco\": ")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("Item em uso"))) << error.message().toStdString();
    }
    // The refused deletion is not left in the log; the row is back and current.
    EXPECT_EQ(dm->ItensAss.pendingCount(), 0);
    EXPECT_EQ(dm->ItensAss.fieldByName(QStringLiteral("SUBSTANCIA")).asString(), QStringLiteral("Talco"));
    dm->ItensAss.append();
    dm->ItensAss.fieldByName(QStringLiteral("SUBSTANCIA")).setAsString(QStringLiteral("Lactose"));
    // The next post goes through and writes at once: two items for Amido.
    dm->ItensAss.post();
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITENSASS where CODIGOCOMP = '000001'")), 2);
}

// The database refuses the deletion of an excipient: its details stay, and
// the excipient comes back on the screen with the reason.
TEST_F(Rules, ARefusedDeletionKeepsTheDetails)
{
    addComponent(QStringLiteral("000001"), QStringLiteral("Amido"));
    addComponent(QStringLiteral("000002"), QStringLiteral("Talco"));
    exec(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Maisena', '000001', 'EXC')"));
    exec(QStringLiteral("insert into INCOMPAT (SUBSTANCIA, CODIGO) values ('Agua', '000001')"));
    exec(QStringLiteral("insert into ITENSASS (SUBSTANCIA, CODIGOCOMP) values ('Talco', '000001')"));
    exec(QStringLiteral("create exception E_GUARDADO 'Amido em uso'"));
    exec(QStringLiteral("create trigger TG_GUARDADO for COMPONEN before delete as begin"
                        " if (old.CODIGO = '000001') then exception E_GUARDADO; end"));
    const auto dropGuard = qScopeGuard([this] {
        exec(QStringLiteral("drop trigger TG_GUARDADO"));
        exec(QStringLiteral("drop exception E_GUARDADO"));
    });

    dm->Componentes.open();
    // The retry prompt is answered "retry" once and then cancelled, so it shows twice.
    shownMessages.retries = 1; // tried twice, then cancelled
    dm->Componentes.remove();
    ASSERT_EQ(shownMessages.shown.size(), 2);
    // The second message is checked; it starts with the excipient and its code.
    EXPECT_TRUE(shownMessages.shown.at(1).startsWith(
        QStringLiteral("retry: Não foi possível excluir o excipiente \"Amido\" (código 000001): ")))
        << shownMessages.shown.at(1).toStdString();
    EXPECT_TRUE(shownMessages.shown.at(1).contains(QStringLiteral("Amido em uso")));
    // After the cancel Amido is current again, the set holds both rows and nothing is pending.
    EXPECT_EQ(current("COMPONENTE"), QStringLiteral("Amido"));
    EXPECT_EQ(dm->Componentes.recordCount(), 2);
    EXPECT_EQ(dm->Componentes.pendingCount(), 0);
    // Each detail of Amido is still stored, though the details are deleted before the excipient.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SINONIMO where CODIGO = '000001'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from INCOMPAT where CODIGO = '000001'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITENSASS where CODIGOCOMP = '000001'")), 1);

    // The other excipient goes with its details as before.
    dm->Componentes.next();
    // Added straight to the table while Talco is current, and deleted with it by the remove below.
    exec(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Po de talco', '000002', 'EXC')"));
    dm->Componentes.remove();
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPONEN")), 1);
    // Only Amido and its Maisena synonym remain.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SINONIMO")), 1);
}

// The same refusal in an apply that commits whatever else it wrote
// (maxErrors = -1): the details deleted with the refused excipient are
// undone with it, not committed with the rest.
TEST_F(Rules, ARefusedDeletionInAnApplyThatCommitsKeepsTheDetails)
{
    addComponent(QStringLiteral("000001"), QStringLiteral("Amido"));
    addComponent(QStringLiteral("000002"), QStringLiteral("Talco"));
    exec(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Maisena', '000001', 'EXC')"));
    exec(QStringLiteral("insert into INCOMPAT (SUBSTANCIA, CODIGO) values ('Agua', '000001')"));
    exec(QStringLiteral("insert into ITENSASS (SUBSTANCIA, CODIGOCOMP) values ('Talco', '000001')"));
    exec(QStringLiteral("create exception E_GUARDADO 'Amido em uso'"));
    exec(QStringLiteral("create trigger TG_GUARDADO for COMPONEN before delete as begin"
                        " if (old.CODIGO = '000001') then exception E_GUARDADO; end"));
    const auto dropGuard = qScopeGuard([this] {
        exec(QStringLiteral("drop trigger TG_GUARDADO"));
        exec(QStringLiteral("drop exception E_GUARDADO"));
    });

    dm->Componentes.open();
    // The rules apply at once; here the changes stay in the log until the apply.
    const RecordSetHooks rules = dm->Componentes.hooks;
    // With both rules cleared, the remove and the post below stay in the change log until
    // applyUpdates.
    dm->Componentes.hooks.afterDelete = nullptr;
    dm->Componentes.hooks.afterPost = nullptr;
    // Amido is removed; Talco becomes current and is edited next.
    dm->Componentes.remove();
    dm->Componentes.edit(); // a change that is written
    field("LOTE").setAsString(QStringLiteral("L7"));
    dm->Componentes.post();
    dm->Componentes.hooks = rules;
    // One error, the refused deletion of Amido; the Talco change is still committed.
    EXPECT_EQ(dm->Componentes.applyUpdates(-1), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPONEN where LOTE = 'L7'")), 1);
    // Amido and all three of its details are still stored: what was deleted with it was undone.
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPONEN where CODIGO = '000001'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SINONIMO where CODIGO = '000001'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from INCOMPAT where CODIGO = '000001'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITENSASS where CODIGOCOMP = '000001'")), 1);
}

// An excipient removed elsewhere while being edited here: the operator is
// told once per attempt, and the posts after it go on as usual.
TEST_F(Rules, ARowRemovedElsewhereIsExplainedAndDoesNotJamThePosts)
{
    addComponent(QStringLiteral("000001"), QStringLiteral("Amido"));
    addComponent(QStringLiteral("000002"), QStringLiteral("Talco"));
    dm->Componentes.open();
    auto other = connectStation();
    other->dm->Componentes.open();
    // Amido is removed on the other station while it is still shown here.
    other->dm->Componentes.remove(); // Amido, on the other workstation

    dm->Componentes.edit();
    field("CUSTOUNITR").setAsString(QStringLiteral("1"));
    // The change to the removed row fails; with no retries set the message is shown once and the
    // change cancelled.
    dm->Componentes.post();
    ASSERT_EQ(shownMessages.shown.size(), 1);
    EXPECT_EQ(shownMessages.shown.at(0),
              QStringLiteral("retry: Não foi possível gravar a alteração do excipiente \"Amido\" (código 000001): este"
                             " excipiente foi removido por outra estação.\r\r"
                             "Tente de novo, ou cancele para desfazer a alteração e ver o que está gravado no banco"
                             " de dados."));
    // Cancelling empties the log and reads the list again, so row 0 is now Talco.
    EXPECT_EQ(dm->Componentes.pendingCount(), 0);
    EXPECT_EQ(current("COMPONENTE"), QStringLiteral("Talco")); // the list as stored

    shownMessages.shown.clear();
    dm->Componentes.edit();
    field("CUSTOUNITR").setAsString(QStringLiteral("2"));
    // A change to Talco is written with no message, so the failed change left nothing in the way.
    dm->Componentes.post();
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(
        scalar(dm->mainDatabase, QStringLiteral("select CUSTOUNITR from COMPONEN where CODIGO = '000002'")).toDouble(),
        2.0);
}

TEST_F(Rules, ClosingSavesAnEditInProgress)
{
    addComponent(QStringLiteral("000001"), QStringLiteral("Talco"));
    dm->Componentes.open();
    dm->Componentes.edit();
    field("CUSTOUNITR").setAsFloat(0.5);
    // Closing with an edit open posts it; the server holds 0.5 afterwards.
    dm->Componentes.close();
    EXPECT_EQ(scalar(dm->mainDatabase, QStringLiteral("select CUSTOUNITR from COMPONEN")).toDouble(), 0.5);

    // A blank code at close: the post rule speaks, the close goes on, nothing is written.
    dm->Componentes.open();
    dm->Componentes.edit();
    // A blank code makes the post rule show its message and cancel.
    field("CODIGO").clear();
    dm->Componentes.close();
    // The close still finishes, and the stored row keeps its code.
    EXPECT_EQ(dm->Componentes.state(), DataSetState::Closed);
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPONEN where CODIGO = '000001'")), 1);
}
} // namespace

namespace {
// A sheet is read when shown: a short one in the statement's answer, a long
// one as a blob; both come whole, with their accents.
TEST_F(Rules, TechnicalSheetsOfEveryLengthAreReadWhole)
{
    const QString line = QStringLiteral("Preço: 12 € — Müller\r\n");
    const struct {
        const char *code;
        QString sheet;
    } cases[] = {
        {"000001", QString()},
        {"000002", QStringLiteral("")},
        {"000003", QStringLiteral("ç")},
        {"000004", QString(32000, QChar(u'é'))},
        {"000005", QString(32000, QLatin1Char('a')) + QStringLiteral("€")},
        {"000006", line.repeated(4000)},
    };
    // A null sheet is sent as an empty QVariant, so the column is stored as null, not as empty
    // text.
    for (const auto &c : cases)
        dm->mainDatabase.executeDirect(
            QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, FICHATECNICA) values (?, ?, 'EXC', ?)"),
            {QString::fromLatin1(c.code), QStringLiteral("Excipiente ") + QLatin1String(c.code),
             c.sheet.isNull() ? QVariant() : QVariant(c.sheet)});
    dm->Componentes.open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Found by code, since the set is ordered by description.
        ASSERT_TRUE(dm->Componentes.locate(QStringLiteral("CODIGO"), QLatin1String(c.code)));
        // Null and empty must stay apart, and each text must come back whole with its accents.
        EXPECT_EQ(field("FICHATECNICA").isNull(), c.sheet.isNull());
        EXPECT_EQ(field("FICHATECNICA").asString(), c.sheet);
    }
}

TEST_F(Rules, RefreshShowsTechnicalSheetsChangedElsewhere)
{
    exec(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, FICHATECNICA) values ('000001', 'Amido', "
                        "'EXC', 'Ficha do amido')"));
    exec(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, FICHATECNICA) values ('000002', 'Talco', "
                        "'EXC', 'Ficha do talco')"));
    exec(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000003', 'Zinco', 'EXC')"));
    dm->Componentes.open();
    // Reads every sheet in the set's order; a null sheet reads as empty text.
    auto sheets = [this] {
        QStringList all;
        for (dm->Componentes.first(); !dm->Componentes.eof(); dm->Componentes.next())
            all << dm->Componentes.fieldByName(QStringLiteral("FICHATECNICA")).asString();
        return all;
    };
    EXPECT_EQ(sheets(), (QStringList{"Ficha do amido", "Ficha do talco", ""}));

    auto other = connectStation();
    other->dm->ExecuteDirect(
        QStringLiteral("update COMPONEN set FICHATECNICA = 'Nova ficha: €' where CODIGO = '000002'"));
    other->dm->ExecuteDirect(QStringLiteral("update COMPONEN set FICHATECNICA = null where CODIGO = '000001'"));
    other->dm->ExecuteDirect(QStringLiteral("update COMPONEN set FICHATECNICA = 'Agora tem' where CODIGO = '000003'"));
    // The refresh shows all three changes made elsewhere: the new text, the cleared sheet and the
    // sheet added where there was none.
    dm->Componentes.refresh();
    EXPECT_EQ(sheets(), (QStringList{"", QStringLiteral("Nova ficha: €"), "Agora tem"}));

    // Reopened, and after a change of another column of the row, still what is stored.
    other->dm->ExecuteDirect(
        QStringLiteral("update COMPONEN set LOTE = 'L1', FICHATECNICA = 'Ficha 3' where CODIGO = '000003'"));
    // After a close and open the sheet reflects the latest update, made together with a change to
    // another column.
    dm->Componentes.close();
    dm->Componentes.open();
    EXPECT_EQ(sheets(), (QStringList{"", QStringLiteral("Nova ficha: €"), "Ficha 3"}));
}
} // namespace

namespace {
TEST_F(Rules, NamesWithApostrophesAreStoredFoundDetailedAndDeleted)
{
    dm->Componentes.open();
    // The description is stored without its accents, as the next check shows; the apostrophe
    // stays.
    insertExcipient(QStringLiteral("Óleo de amêndoa d'água"));
    const QString stored = QStringLiteral("Oleo de amendoa d'agua");
    EXPECT_EQ(scalar(dm->mainDatabase, QStringLiteral("select COMPONENTE from COMPONEN")).toString(), stored);

    dm->Componentes.close();
    dm->Componentes.open();
    // The excipient is found by its stored, unaccented name.
    ASSERT_TRUE(dm->Componentes.findKey({stored}));
    dm->Sinonimos.append();
    // Detail texts keep their accents and apostrophes.
    dm->Sinonimos.fieldByName(QStringLiteral("APELIDO")).setAsString(QStringLiteral("Óleo d'amêndoas"));
    dm->Sinonimos.post();
    dm->Incompat.append();
    dm->Incompat.fieldByName(QStringLiteral("SUBSTANCIA")).setAsString(QStringLiteral("Água d'cal"));
    dm->Incompat.post();
    // In the literal the apostrophe is doubled; the count finds the text as typed.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SINONIMO where APELIDO = 'Óleo d''amêndoas'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from INCOMPAT where SUBSTANCIA = 'Água d''cal'")), 1);

    // Removing the excipient deletes its details with it.
    dm->Componentes.remove();
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPONEN")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SINONIMO")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from INCOMPAT")), 0);
}
} // namespace

namespace {
// Another workstation deletes an excipient in a transaction still open
// when this one writes a synonym for it: the write waits for that delete
// and is refused once it commits, so no synonym outlives its excipient.
TEST_F(Rules, ADetailWrittenWhileItsExcipientIsBeingDeletedIsRefused)
{
    addComponent(QStringLiteral("000001"), QStringLiteral("Amido"));
    dm->Componentes.open();
    auto other = connectStation();
    // The deletion runs in a transaction on the other station and stays uncommitted until the
    // thread below commits it.
    Transaction removal(other->dm->mainDatabase);
    removal.run(QStringLiteral("delete from COMPONEN where CODIGO = '000001'"));
    // Commits the deletion only once the synonym's write is waiting on the server, so that write
    // is sure to wait for the delete.
    std::thread committer([&] {
        // Once the synonym's write waits on the server for the excipient's row.
        Connection watch(QStringLiteral("watch"), other->dm->mainDatabase.param(QStringLiteral("Database")));
        // Polls for up to sixty seconds, then commits anyway so the test cannot hang.
        const QDeadlineTimer limit(60000);
        while (!limit.hasExpired()
               && watch.selectValue(QStringLiteral("select count(*) from mon$statements where mon$state = 1"
                                                   " and mon$attachment_id <> current_connection"
                                                   " and mon$sql_text containing 'with lock'"))
                          .toInt()
                      == 0)
            QThread::msleep(10);
        // The commit releases the waiting write, which then finds its excipient gone.
        removal.commit();
    });
    dm->Sinonimos.append();
    dm->Sinonimos.fieldByName(QStringLiteral("APELIDO")).setAsString(QStringLiteral("Goma"));
    // The post waits for the other transaction and is refused once it commits.
    EXPECT_THROW(dm->Sinonimos.post(), RecordSetError);
    // Joined before the counts, so the deletion is committed when they run.
    committer.join();
    EXPECT_EQ(count(QStringLiteral("select count(*) from SINONIMO")), 0);
    // The synonym and its excipient are both gone.
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMPONEN")), 0);
}
} // namespace
