/*
 * Builds the SQL texts of a declared record set out of its select, tail and filtered tail, and
 * declares each named set of the data modules. A read is select plus the tail in use, and the
 * change texts (versionsSql, changesSql, changeListSql) wrap that same tail, so they see the rows
 * and filter of the current read. rowsByKeySql instead reads chosen rows back from the write-back
 * table by the first key column. The factories fill the struct directly or through plain() and
 * detail(); the detail sets share a link column, a filtered tail on it and a lock on the master in
 * COMPONEN.
 */
#include "data/SetDefinition.h"

#include "data/Schema.h"
#include "data/SqlText.h"

// The quoted value replaces %1; for sinonimos and the value O'X this gives " from SINONIMO where
// CODIGO = 'O''X'".
QString SetDefinition::tailFor(const QString &value) const
{
    return filteredTail.arg(sqlQuoted(value));
}

QString SetDefinition::sqlFor(const QString &value) const
{
    return select + tailFor(value);
}

// Each entry is cut at its first space: "DESCRICAO DESC" gives "DESCRICAO", while an entry without
// a space stays whole.
QStringList SetDefinition::orderColumns() const
{
    QStringList columns;
    for (const QString &part : order)
        columns << part.section(QLatin1Char(' '), 0, 0);
    return columns;
}

// The list starts after the first space, past the word "select". The loop runs one step past the
// end and treats that step as a comma, so the last item is kept too: "select A, f(B, C), D" gives
// "A", "f(B, C)", "D".
QStringList SetDefinition::columns() const
{
    // Commas inside parentheses belong to an item.
    const QString list = select.mid(select.indexOf(QLatin1Char(' ')) + 1);
    QStringList items;
    int depth = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= list.size(); ++i) {
        const QChar c = i < list.size() ? list.at(i) : QLatin1Char(',');
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            items << list.mid(from, i - from).trimmed();
            from = i + 1;
        }
    }
    return items;
}

// Only the first key column is read, so the key must not be empty; incremental() demands exactly
// one.
QString SetDefinition::versionsSql(const QString &tailInUse) const
{
    // The tail keeps the set's own filter and ORDER BY, so the keys come back
    // in the order a full read would give them.
    return QStringLiteral("select ") + key.first() + QStringLiteral(", RDB$RECORD_VERSION") + tailInUse;
}

namespace {
// Counting and finding changes need no order: when the tail ends with the
// declared order's own clause, the rows are read without it.
QString unordered(const SetDefinition &d, const QString &tailInUse)
{
    // The clause is rebuilt from the declared order and compared exactly and case-sensitively. For
    // componentes, " ... where GRUPO = 'EXC' order by COMPONENTE" loses its last clause; ensaios'
    // tail, ending "ORDER BY B.ENSAIO", is kept as it is. An empty order leaves every tail
    // unchanged.
    const QString orderClause = QStringLiteral(" order by ") + d.order.join(QStringLiteral(", "));
    return !d.order.isEmpty() && tailInUse.endsWith(orderClause) ? tailInUse.chopped(orderClause.size()) : tailInUse;
}
} // namespace

QString SetDefinition::changesSql(const QString &tailInUse) const
{
    // The set's own tail inside derived tables: no SQL is taken apart. The
    // count is a derived table of its own, computed once, not per row.
    const QString rows = unordered(*this, tailInUse);
    // C always has one row, so the left join returns at least one row. With 10 rows of which 2
    // have a version at or above the parameter, the result is two rows, each with N = 10; with
    // none, it is one row (null, null, 10). The single ? is that lower version bound.
    return QStringLiteral("select D.K, D.V, C.N from (select count(*) as N from (select 1 as ONE") + rows
         + QStringLiteral(")) C left join (select ") + key.first() + QStringLiteral(" as K, RDB$RECORD_VERSION as V")
         + rows + QStringLiteral(") D on D.V >= ?");
}

QString SetDefinition::changeListSql(const QString &tailInUse) const
{
    const QString rows = unordered(*this, tailInUse);
    // The result is empty whenever there is a declared order and the tail does not end with
    // exactly its clause, including a tail with no order clause at all. Callers must treat the
    // empty text as "not available".
    if (!order.isEmpty() && rows == tailInUse)
        return {}; // an order clause of its own: no aggregate over it
    // A short list comes as a text, in the statement's own answer; only a
    // long one as a blob, which costs two round trips more to read.
    const QString items = QStringLiteral("(select iif(RDB$RECORD_VERSION >= ?, ") + key.first()
                        + QStringLiteral(" || ascii_char(2) || RDB$RECORD_VERSION, null) as I") + rows
                        + QLatin1Char(')');
    // Each item counts its octets plus one for its separator. Rows outside the change give a null
    // I, which sum() and list() skip, and coalesce turns "no changed row" into 0. With two items
    // such as key "7", separator 2 and version "15" (4 octets each), the size is 10, so the text
    // column is filled and the blob column is null. count(*) still counts every row of the set.
    const QString size = QStringLiteral("coalesce(sum(octet_length(I) + 1), 0)");
    return QStringLiteral("select count(*), iif(") + size
         + QStringLiteral(" <= 32000, cast(list(I, ascii_char(1)) as varchar(32000)), null), iif(") + size
         + QStringLiteral(" > 32000, list(I, ascii_char(1)), null) from ") + items;
}

// Reads from the table itself, not through the tail, so the set's filter does not apply here. With
// keys = 3 the end is "where CODIGO in (?,?,?)".
QString SetDefinition::rowsByKeySql(int keys) const
{
    QStringList marks(keys, QStringLiteral("?"));
    return select + QStringLiteral(", RDB$RECORD_VERSION from ") + table + QStringLiteral(" where ") + key.first()
         + QStringLiteral(" in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

namespace SetDefinitions {
namespace {
// Nothing is trimmed, so names are written without spaces after the commas: "SUBSTANCIA,CODIGO".
QStringList list(const char *names)
{
    return QString::fromLatin1(names).split(QLatin1Char(','));
}

// Only table, select, tail, key and order are set here; filteredTail, link, required and the
// column properties stay empty unless the caller fills them.
SetDefinition plain(const char *table, const char *select, const char *tail, QStringList key = {},
                    QStringList order = {})
{
    SetDefinition d;
    d.table = QLatin1String(table);
    d.select = QString::fromUtf8(select);
    d.tail = QString::fromUtf8(tail);
    d.key = std::move(key);
    d.order = std::move(order);
    return d;
}
} // namespace

// The select list comes from componentColumns(); UNID is declared 4 wide, five stock and cost
// columns get one display format, and FICHATECNICA is read on demand.
SetDefinition componentes()
{
    SetDefinition d;
    d.table = QStringLiteral("COMPONEN");
    d.select = QStringLiteral("select ") + componentColumns().join(QStringLiteral(", "));
    d.tail = QStringLiteral(" from COMPONEN where GRUPO = 'EXC' order by COMPONENTE");
    d.key = {QStringLiteral("CODIGO")};
    d.order = {QStringLiteral("COMPONENTE")};
    d.required = {QStringLiteral("CODIGO")};
    d.sizes = {{QStringLiteral("UNID"), 4}};
    d.displayFormats = {
        {list("CUSTOUNITUS,CUSTOUNITR,QDEESTOQUE,ESTOQUECRITICO,ESTOQUEMAXIMO"), QStringLiteral("#,##0.0000")}};
    d.onDemandBlob = QStringLiteral("FICHATECNICA");
    return d;
}

SetDefinition compNome()
{
    SetDefinition d = plain("COMPONEN", "select CODIGO, COMPONENTE, GRUPO, UNID", " from COMPONEN order by COMPONENTE",
                            {QStringLiteral("CODIGO")}, {QStringLiteral("COMPONENTE")});
    d.required = {QStringLiteral("CODIGO")};
    return d;
}

namespace {
// A detail's plain tail has neither filter nor order, and its filtered tail adds "where LINK =
// %1". The lock statement is the same COMPONEN row for every detail, bound with the link's value.
// The key is also the required list.
SetDefinition detail(const char *table, const char *select, const char *link, QStringList key)
{
    SetDefinition d = plain(table, select, "", key);
    d.tail = QStringLiteral(" from ") + d.table;
    d.filteredTail = d.tail + QStringLiteral(" where ") + QLatin1String(link) + QStringLiteral(" = %1");
    d.link = QLatin1String(link);
    d.lockMaster = QStringLiteral("select CODIGO from COMPONEN where CODIGO = ? with lock");
    d.required = key;
    return d;
}
} // namespace

SetDefinition sinonimos()
{
    // One key column, so incremental() holds for this set; incompat and itensAss declare two, and
    // their refreshes read everything.
    return detail("SINONIMO", "select APELIDO, CODIGO, GRUPO", "CODIGO", {QStringLiteral("APELIDO")});
}

SetDefinition incompat()
{
    return detail("INCOMPAT", "select SUBSTANCIA, CODIGO, CODIGODOINCOMPAT", "CODIGO", list("SUBSTANCIA,CODIGO"));
}

SetDefinition itensAss()
{
    return detail("ITENSASS", "select SUBSTANCIA, CODIGOCOMP, QUANTIDADE, UNIDADE, APLICARSOBRE, CODIGODOITEMASS",
                  "CODIGOCOMP", list("SUBSTANCIA,CODIGOCOMP"));
}

SetDefinition unidades()
{
    // No key: all columns identify a row, and incremental() is false.
    SetDefinition d =
        plain("UNIDADES", "select UNIDADE", " from UNIDADES order by UNIDADE", {}, {QStringLiteral("UNIDADE")});
    d.required = {QStringLiteral("UNIDADE")};
    return d;
}

SetDefinition corCap()
{
    return plain("CORCAP", "select COR", " from CORCAP order by COR", {}, {QStringLiteral("COR")});
}

SetDefinition scratch()
{
    // An empty table and select make incremental() false until its user gives it SQL.
    return {};
}

SetDefinition usuarios()
{
    SetDefinition d = plain(
        "USUARIOS", "select USUARIO, CODIGO, SENHA, ACESSO, ARQUIVO, LOGADO, ESTACAO, CONSIST_INICIAL, DEFVIDEOZOR",
        " from USUARIOS order by USUARIO", {QStringLiteral("USUARIO")}, {QStringLiteral("USUARIO")});
    d.required = {QStringLiteral("USUARIO")};
    return d;
}

SetDefinition estacoes()
{
    SetDefinition d =
        plain("ESTACOES",
              "select ESTACAO, DATBASNAM, TIPO, ATCAIXA, ESVAZIAR, EMUSO, CAMINHOREQUISICAO, CAMINHOOM,"
              " CAMINHOECF, CAMINHOSEQUENCIAL1, CAMINHO2, ROTULO1, ROTULO2, ROTULO3, ROTULO4, ROTULO5,"
              " ROTULO6, USUARIO",
              " from ESTACOES order by ESTACAO", {QStringLiteral("ESTACAO")}, {QStringLiteral("ESTACAO")});
    // The server's upper() also raises accented letters, the program's does
    // not: the query gathers the candidates and the claim's own comparison
    // picks the station.
    d.filteredTail = QStringLiteral(" from ESTACOES where upper(USUARIO) = upper(%1)");
    d.required = {QStringLiteral("ESTACAO")};
    return d;
}

SetDefinition ensaios()
{
    // No table: the set is read only and never incremental. The unfiltered tail fixes one
    // component code, while the filtered tail takes the component as %1.
    SetDefinition d = plain("", "select A.CODIGOCOMP, A.CODIGOESPEC, B.ENSAIO, B.ESPECIFICACAO",
                            " from ENSAIOS A, ESPECIFICACOES B WHERE (A.CODIGOCOMP = '000005') AND"
                            " (A.CODIGOESPEC=B.CODIGOESPEC) ORDER BY B.ENSAIO",
                            {}, {QStringLiteral("ENSAIO")});
    d.filteredTail = QStringLiteral(" from ENSAIOS A, ESPECIFICACOES B WHERE (A.CODIGOCOMP = %1) AND"
                                    " (A.CODIGOESPEC=B.CODIGOESPEC) ORDER BY B.ENSAIO");
    return d;
}

SetDefinition especificacoes()
{
    // Neither a filtered tail nor required columns are declared.
    SetDefinition d;
    d.table = QStringLiteral("ESPECIFICACOES");
    d.key = {QStringLiteral("CODIGOESPEC")};
    d.order = {QStringLiteral("ENSAIO")};
    d.select = QStringLiteral("select CODIGOESPEC, ENSAIO, ESPECIFICACAO");
    d.tail = QStringLiteral(" from ESPECIFICACOES order by ENSAIO");
    return d;
}

SetDefinition tutorial()
{
    // Two key columns and no order, so the rows come in the server's order and refresh whole.
    SetDefinition d = plain("TUTORIAL", "select ASSUNTO, PAGINA, TEXTO", " from TUTORIAL", list("ASSUNTO,PAGINA"));
    d.required = {QStringLiteral("PAGINA")};
    return d;
}

SetDefinition dcb()
{
    SetDefinition d = plain(
        "DCB", "select DCB, DESCRICAO, CONTROLADA, LISTA, GRUPO, UNIDADE, DOSEMIN, DOSEMAX, DENSIDADE, FC, CODIGO",
        " from DCB order by DESCRICAO", {QStringLiteral("DCB")}, {QStringLiteral("DESCRICAO")});
    d.required = {QStringLiteral("DCB")};
    return d;
}

SetDefinition cotDolar()
{
    // No key and no order: every column identifies the row.
    return plain("COTDOLAR", "select COTDOLAR", " from COTDOLAR");
}

SetDefinition forneced()
{
    SetDefinition d =
        plain("FORNECED",
              "select CODIGO, NOME, NOMEFANTASIA, ENDERECO, COMPLEMENTO, CEP, CIDADE, ESTADO, TEL, FAX,"
              " E_MAIL, SITE, CNPJ, IE, IM, PRAZO_PAGAMENTO",
              " from FORNECED order by NOMEFANTASIA", {QStringLiteral("CODIGO")}, {QStringLiteral("NOMEFANTASIA")});
    d.required = {QStringLiteral("CODIGO")};
    return d;
}

SetDefinition fabric()
{
    SetDefinition d =
        plain("FABRIC",
              "select CODIGO, NOME, NOMEFANTASIA, ENDERECO, COMPLEMENTO, CEP, CIDADE, ESTADO, TEL, FAX,"
              " E_MAIL, SITE, CNPJ, IE, IM, PRAZO_PAGAMENTO, COMISSAO",
              " from FABRIC order by NOMEFANTASIA", {QStringLiteral("CODIGO")}, {QStringLiteral("NOMEFANTASIA")});
    d.required = {QStringLiteral("CODIGO")};
    return d;
}

SetDefinition listas()
{
    SetDefinition d = plain("LISTAS", "select LISTA, REGULAMENTACAO", " from LISTAS order by LISTA",
                            {QStringLiteral("LISTA")}, {QStringLiteral("LISTA")});
    d.required = {QStringLiteral("LISTA")};
    return d;
}
} // namespace SetDefinitions
