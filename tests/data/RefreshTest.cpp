// A refresh reads only what changed, and shows exactly what a full re-read
// would: the same rows, in the same order, with the same values, and the
// same row number kept. Changes come from a second connection.
#include "data/FirebirdRowSource.h"
#include "support/DataFixture.h"

#include <QVariant>

namespace {
// Each case lists what the other station runs and what the refresh should then read: how many rows
// it fetches whole, and whether it reads only the changes.
struct RefreshCase {
    // A description of the case, which PrintTo gives GoogleTest so that a failing parameter is
    // shown by this text.
    const char *what;
    QStringList statements; // run by the other workstation
    int fetched;            // rows read whole by the refresh
    bool byChanges;         // only the changes read; else the keys of every row
};
void PrintTo(const RefreshCase &c, std::ostream *os)
{
    *os << c.what;
}

// Each test starts with 40 excipients seeded on the fixture's connection.
class IncrementalRefresh : public DataFixture, public ::testing::WithParamInterface<RefreshCase> {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        // The codes run from 000001 to 000040. The names come from mod(i * 7, 41): i = 1 gives 007
        // and i = 6 gives 001, so COMPONENTE order differs from code order. All 40 names are
        // distinct because 7 and 41 share no factor. Every third row, such as i = 3 or 6, has a
        // null sheet.
        exec(QStringLiteral(
            "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, CUSTOUNITR, LOTE, VALIDADE, FICHATECNICA)"
            " with recursive n (i) as (select 1 from rdb$database union all select i + 1 from n where i < 40)"
            " select lpad(i, 6, '0'), 'Excipiente ' || lpad(mod(i * 7, 41), 3, '0'), 'EXC', i * 1.5, 'L' || i,"
            " timestamp '2024-03-01 10:00:00', iif(mod(i, 3) = 0, null, 'Ficha ' || i) from n"));
    }
    // Every row with every value, the sheets included, in the set's order.
    static QStringList contents(RecordSet &set)
    {
        QStringList rows;
        // The reading is by row and field index through valueAt, so every column of every row, the
        // sheet included, takes part in the comparison.
        for (int r = 0; r < set.recordCount(); ++r) {
            QStringList values;
            for (int f = 0; f < set.fieldCount(); ++f)
                values << set.valueAt(r, f).toString();
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }
};

TEST_P(IncrementalRefresh, ShowsWhatAFullReadShows)
{
    // The source is kept outside the set so the test can read lastRead() to see how the refresh
    // read.
    auto source = std::make_shared<FirebirdRowSource>(dm->mainDatabase);
    RecordSet set(QStringLiteral("Componentes"), source, std::make_shared<SqlChangeWriter>(dm->mainDatabase),
                  SetDefinitions::componentes());
    set.open();
    // Row 17 checks that the refresh keeps the row number and does not follow the row.
    set.moveToRow(17);
    const QStringList before = contents(set); // every sheet read once

    auto other = connectStation();
    for (const QString &sql : GetParam().statements)
        other->dm->ExecuteDirect(sql);
    // The refresh runs after another connection has committed the case's statements.
    set.refresh();
    // Every case expects the read by versions. Whether it reads only the changes or the keys of
    // every row is up to the case.
    EXPECT_TRUE(source->lastRead().byVersions);
    EXPECT_EQ(source->lastRead().byChanges, GetParam().byChanges);
    EXPECT_EQ(source->lastRead().fetchedRows, GetParam().fetched);

    // A new set, opened from scratch on the other connection, is what a full read shows. The
    // refreshed set must match it row for row.
    RecordSet whole(QStringLiteral("Componentes"), other->dm->mainDatabase, SetDefinitions::componentes());
    whole.open();
    EXPECT_EQ(contents(set), contents(whole));
    // The row number stays 17 unless fewer rows remain; it is then the last row. A case deleting
    // two rows still leaves 38.
    EXPECT_EQ(set.recNo(), std::min(17, whole.recordCount() - 1));
    // With no statements run, the refresh must also change nothing that was shown before.
    if (GetParam().statements.isEmpty()) {
        EXPECT_EQ(contents(set), before);
    }
}

// Plain inserts and changed values, the sheet included, expect only the changes read. Any case
// that deletes, moves a row out of GRUPO 'EXC', changes CODIGO, or gives a name equal to
// another's, even with trailing blanks, expects the keys of every row instead. An update that
// writes a value unchanged still fetches that row.
INSTANTIATE_TEST_SUITE_P(
    Changes, IncrementalRefresh,
    ::testing::Values(
        RefreshCase{"nothing changed", {}, 0, true},
        RefreshCase{"inserted",
                    {"insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000100', 'Aaa novo', 'EXC')"},
                    1,
                    true},
        RefreshCase{"a value changed", {"update COMPONEN set CUSTOUNITR = 99.125 where CODIGO = '000005'"}, 1, true},
        RefreshCase{
            "renamed, so it moves", {"update COMPONEN set COMPONENTE = 'Zzz' where CODIGO = '000001'"}, 1, true},
        RefreshCase{"renamed as another one is named",
                    {"update COMPONEN set COMPONENTE = (select COMPONENTE from COMPONEN where CODIGO = '000002')"
                     " where CODIGO = '000001'"},
                    1,
                    false},
        RefreshCase{
            "renamed with trailing blanks",
            {"update COMPONEN set COMPONENTE = (select COMPONENTE || '  ' from COMPONEN where CODIGO = '000002')"
             " where CODIGO = '000001'"},
            1,
            false},
        RefreshCase{"its code changed", {"update COMPONEN set CODIGO = '000500' where CODIGO = '000002'"}, 1, false},
        RefreshCase{"deleted", {"delete from COMPONEN where CODIGO in ('000003', '000004')"}, 0, false},
        RefreshCase{"moved to another group", {"update COMPONEN set GRUPO = 'ATV' where CODIGO = '000006'"}, 0, false},
        RefreshCase{"deleted and another inserted",
                    {"delete from COMPONEN where CODIGO = '000009'",
                     "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000102', 'Bbb', 'EXC')"},
                    1,
                    false},
        RefreshCase{"sheet changed", {"update COMPONEN set FICHATECNICA = 'Nova: €' where CODIGO = '000007'"}, 1, true},
        RefreshCase{"written again unchanged", {"update COMPONEN set LOTE = LOTE where CODIGO = '000008'"}, 1, true},
        RefreshCase{"all at once",
                    {"insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000101', 'Mmm', 'EXC')",
                     "update COMPONEN set COMPONENTE = 'Aaa' where CODIGO = '000010'",
                     "delete from COMPONEN where CODIGO = '000011'",
                     "update COMPONEN set CODIGO = '000600' where CODIGO = '000012'"},
                    3,
                    false}));

// A workstation's transaction that began before the last read and commits
// after it: its rows carry a transaction number older than that read, and
// the next refresh shows them all the same.
TEST_F(IncrementalRefresh, ShowsWhatATransactionOlderThanTheLastReadCommitted)
{
    auto source = std::make_shared<FirebirdRowSource>(dm->mainDatabase);
    RecordSet set(QStringLiteral("Componentes"), source, std::make_shared<SqlChangeWriter>(dm->mainDatabase),
                  SetDefinitions::componentes());
    auto other = connectStation();
    // The other station's transaction updates LOTE but does not commit, so the open and the first
    // refresh below cannot see it.
    Transaction late(other->dm->mainDatabase);
    late.run(QStringLiteral("update COMPONEN set LOTE = 'tarde' where CODIGO = '000020'"));
    set.open();
    set.refresh();
    // The commit comes after the last read, by a transaction that began before it.
    late.commit();
    set.refresh();
    EXPECT_TRUE(source->lastRead().byChanges);
    // The late row is the only one fetched.
    EXPECT_EQ(source->lastRead().fetchedRows, 1);
    ASSERT_TRUE(set.locate(QStringLiteral("CODIGO"), QStringLiteral("000020")));
    EXPECT_EQ(set.fieldByName(QStringLiteral("LOTE")).asString(), QStringLiteral("tarde"));
}

// The list of changes comes in the statement's answer while it is short, and
// as a blob past 32,000 bytes: both ways the refresh reads only the changes.
TEST_F(IncrementalRefresh, ReadsAShortAndALongListOfChanges)
{
    // The 3,000 extra rows are coded M000001 to M003000, since i runs from 1 to 1000 and k from 0
    // to 2, on top of the 40 seeded ones.
    exec(QStringLiteral(
        "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, LOTE)"
        " with recursive n (i) as (select 1 from rdb$database union all select i + 1 from n where i < 1000)"
        " select 'M' || lpad(i + 1000 * k.k, 6, '0'), 'Muitos ' || lpad(i + 1000 * k.k, 6, '0'), 'EXC', 'L'"
        " from n cross join (select 0 k from rdb$database union all select 1 from rdb$database"
        " union all select 2 from rdb$database) k"));
    auto source = std::make_shared<FirebirdRowSource>(dm->mainDatabase);
    RecordSet set(QStringLiteral("Componentes"), source, std::make_shared<SqlChangeWriter>(dm->mainDatabase),
                  SetDefinitions::componentes());
    set.open();
    auto other = connectStation();
    // Both rounds run on the same set, so the second refresh lists what has been written since the
    // first.
    for (const char *codes : {"'M000001', 'M002000'", "'M000001', 'M001500', 'M002999'"}) {
        // The first change is short; the second rewrites every row, so the
        // list of everything written since the set was read is long.
        SCOPED_TRACE(codes);
        other->dm->ExecuteDirect(
            QStringLiteral("update COMPONEN set LOTE = 'novo' where CODIGO in (%1)").arg(QLatin1String(codes)));
        // The first list of codes has 20 characters and the second 31. Only the second round
        // passes 22, so only it rewrites every EXC row.
        if (QLatin1String(codes).size() > 22)
            other->dm->ExecuteDirect(QStringLiteral("update COMPONEN set CUSTOUNITR = 2 where GRUPO = 'EXC'"));
        set.refresh();
        EXPECT_TRUE(source->lastRead().byChanges);
        RecordSet whole(QStringLiteral("Componentes"), other->dm->mainDatabase, SetDefinitions::componentes());
        whole.open();
        // Both the short list and the long one must leave the set equal to a full read.
        EXPECT_EQ(contents(set), contents(whole));
    }
}

// Rows the set cannot find again by its key (a null or repeated key) are
// read whole, as they always were.
TEST_F(DataFixture, ASetWithoutUsableKeysIsReadWhole)
{
    exec(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000001', 'Amido', 'EXC')"));
    for (const char *name : {"Maisena", "Fecula"})
        exec(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO) values ('%1', '000001')").arg(QLatin1String(name)));
    // The row with a null APELIDO cannot be found again by its key.
    exec(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO) values (null, '000001')"));
    auto source = std::make_shared<FirebirdRowSource>(dm->mainDatabase);
    RecordSet synonyms(QStringLiteral("Sinonimos"), source, std::make_shared<SqlChangeWriter>(dm->mainDatabase),
                       SetDefinitions::sinonimos());
    // The filter value is quoted and added to the text as a where on CODIGO.
    synonyms.setFilterValue(QStringLiteral("000001"));
    EXPECT_EQ(synonyms.commandText(),
              QStringLiteral("select APELIDO, CODIGO, GRUPO from SINONIMO where CODIGO = '000001'"));
    synonyms.open();
    // Written after the open, on the fixture's own connection.
    exec(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO) values ('Goma', '000001')"));
    synonyms.refresh();
    // Because of the null-keyed row, the refresh reads whole and not by versions. It still shows
    // the new row: 3 + 1 = 4.
    EXPECT_FALSE(source->lastRead().byVersions);
    EXPECT_EQ(synonyms.recordCount(), 4);
}

// Each declared set reads, as loaded, the SQL text its rules give, written
// out here as they give it.
TEST(SetDefinitions, RenderTheTextsOfTheRules)
{
    // Each declared set is paired with the exact SQL its definition must give.
    const struct {
        SetDefinition definition;
        const char *sql;
    } cases[] = {
        {SetDefinitions::componentes(),
         "select CODIGO, COMPONENTE, GRUPO, FAMILIA, UNID, CONTROLADA, CUSTOUNITUS, CUSTOUNITR, MULTIPLICADOR,"
         " DIVISORUNID, PRECOUS, PRECOR, QDEESTOQUE, ESTOQUECRITICO, ESTOQUEMAXIMO, TRIBUTACAO, ICMS, FABRICANTE,"
         " FORNECEDOR, LOTE, FATORCORRECAO, DENSIDADE, USAEXCIPIENTE, DOSAGEMMIN, DOSAGEMMAX, DOSEMINPERC,"
         " DOSEMAXPERC, FICHATECNICA, EXCIPIENTE, VALIDADE, DCB, LISTA, USOCONTINUO, VALIDADEPRODMANIP,"
         " FATORDILUICAO, CORCAPSULA, COMISSAO, MEQ, GRUPOF, TEMPOMANIP, BC, UNID_VENDA, CUSTOFIXO, USAR_FORMPRECO,"
         " GRUPOS, TIPORECEITA, REGMSMEDICAM, EXCIPIENTE2, EXCIPIENTE3, EXCIPIENTE4, EXCIPIENTE5, CLASSE, DESCONTO,"
         " CONDARMAZENA, ALIQIPI, ALIQISS, BASEICMS, SUBSTRIB, LUCROST, ICMSECF, CST, NOMECIENTIFICO, GRUPOPRECO"
         " from COMPONEN where GRUPO = 'EXC' order by COMPONENTE"},
        {SetDefinitions::compNome(), "select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN order by COMPONENTE"},
        {SetDefinitions::sinonimos(), "select APELIDO, CODIGO, GRUPO from SINONIMO"},
        {SetDefinitions::incompat(), "select SUBSTANCIA, CODIGO, CODIGODOINCOMPAT from INCOMPAT"},
        {SetDefinitions::itensAss(),
         "select SUBSTANCIA, CODIGOCOMP, QUANTIDADE, UNIDADE, APLICARSOBRE, CODIGODOITEMASS from ITENSASS"},
        {SetDefinitions::unidades(), "select UNIDADE from UNIDADES order by UNIDADE"},
        {SetDefinitions::corCap(), "select COR from CORCAP order by COR"},
        {SetDefinitions::usuarios(),
         "select USUARIO, CODIGO, SENHA, ACESSO, ARQUIVO, LOGADO, ESTACAO, CONSIST_INICIAL, DEFVIDEOZOR"
         " from USUARIOS order by USUARIO"},
        {SetDefinitions::estacoes(),
         "select ESTACAO, DATBASNAM, TIPO, ATCAIXA, ESVAZIAR, EMUSO, CAMINHOREQUISICAO, CAMINHOOM, CAMINHOECF,"
         " CAMINHOSEQUENCIAL1, CAMINHO2, ROTULO1, ROTULO2, ROTULO3, ROTULO4, ROTULO5, ROTULO6, USUARIO"
         " from ESTACOES order by ESTACAO"},
        {SetDefinitions::ensaios(),
         "select A.CODIGOCOMP, A.CODIGOESPEC, B.ENSAIO, B.ESPECIFICACAO from ENSAIOS A, ESPECIFICACOES B"
         " WHERE (A.CODIGOCOMP = '000005') AND (A.CODIGOESPEC=B.CODIGOESPEC) ORDER BY B.ENSAIO"},
        {SetDefinitions::tutorial(), "select ASSUNTO, PAGINA, TEXTO from TUTORIAL"},
        {SetDefinitions::dcb(),
         "select DCB, DESCRICAO, CONTROLADA, LISTA, GRUPO, UNIDADE, DOSEMIN, DOSEMAX, DENSIDADE, FC, CODIGO"
         " from DCB order by DESCRICAO"},
        {SetDefinitions::cotDolar(), "select COTDOLAR from COTDOLAR"},
        {SetDefinitions::forneced(),
         "select CODIGO, NOME, NOMEFANTASIA, ENDERECO, COMPLEMENTO, CEP, CIDADE, ESTADO, TEL, FAX, E_MAIL, SITE,"
         " CNPJ, IE, IM, PRAZO_PAGAMENTO from FORNECED order by NOMEFANTASIA"},
        {SetDefinitions::fabric(),
         "select CODIGO, NOME, NOMEFANTASIA, ENDERECO, COMPLEMENTO, CEP, CIDADE, ESTADO, TEL, FAX, E_MAIL, SITE,"
         " CNPJ, IE, IM, PRAZO_PAGAMENTO, COMISSAO from FABRIC order by NOMEFANTASIA"},
        {SetDefinitions::listas(), "select LISTA, REGULAMENTACAO from LISTAS order by LISTA"},
    };
    // The texts must match exactly, spacing and case of the keywords included.
    for (const auto &c : cases)
        EXPECT_EQ(c.definition.sql(), QString::fromUtf8(c.sql));
    // A value goes in quoted, in the place of the design value.
    EXPECT_EQ(SetDefinitions::ensaios().sqlFor(QStringLiteral("0'1")),
              QStringLiteral("select A.CODIGOCOMP, A.CODIGOESPEC, B.ENSAIO, B.ESPECIFICACAO from ENSAIOS A,"
                             " ESPECIFICACOES B WHERE (A.CODIGOCOMP = '0''1') AND (A.CODIGOESPEC=B.CODIGOESPEC)"
                             " ORDER BY B.ENSAIO"));
    // The plain itensAss text has no where clause, yet sqlFor adds one on CODIGOCOMP. The quote in
    // 0'1 is doubled there too.
    EXPECT_EQ(SetDefinitions::itensAss().sqlFor(QStringLiteral("0'1")),
              QStringLiteral("select SUBSTANCIA, CODIGOCOMP, QUANTIDADE, UNIDADE, APLICARSOBRE, CODIGODOITEMASS"
                             " from ITENSASS where CODIGOCOMP = '0''1'"));
    // What the data modules load is the same.
    EXPECT_EQ(QString::fromUtf8(LoadSql::Componentes), SetDefinitions::componentes().sql());
    // The SQL the data modules load must be the same text that the definitions give.
    EXPECT_EQ(QString::fromUtf8(LoadSql::DCB), SetDefinitions::dcb().sql());
}
} // namespace
