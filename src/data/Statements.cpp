/*
 * Builds the SQL texts the screens use and runs the few writes of the test catalogue. Values enter
 * either as quoted literals or as ? parameters. Name look-ups expand a name into the forms
 * StoredNameForms returns, through whereNamed for equality and startsWith for prefixes. openWith
 * reuses a caller's DirectQuery for each look-up. linkTest and addTest hand their bodies to
 * Connection::writing, and each body opens its own Transaction, whose destructor rolls back
 * whatever was not committed; the other writes go straight through executeDirect.
 */
#include "data/Statements.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/SqlText.h"
#include "data/Transaction.h"
#include "platform/NameNormalisation.h"

#include <QStringList>

namespace {
// The manual keeps the empty subject as no subject at all (an empty text
// clears a column), so it must find those pages too.
QString subjectCondition(const QString &subject)
{
    // An empty subject matches both the empty text and null, so pages saved either way are found.
    if (subject.isEmpty())
        return QStringLiteral("(Assunto = '' or Assunto is null)");
    return QStringLiteral("Assunto = ") + sqlQuoted(subject);
}

void openWith(DirectQuery &query, const QString &sql)
{
    // The query is closed before its text changes, so one query serves successive look-ups.
    query.close();
    query.setSql(sql);
    query.open();
}

// "where COLUMN = 'name'", or with the name's other stored forms too (see
// StoredNameForms), the normal form's row first.
QString whereNamed(const char *column, const QString &normalName)
{
    // With one form the text is a plain equality without ordering. With forms {'a', 'b'} it
    // becomes " where C in ('a', 'b') order by case C when 'a' then 0 when 'b' then 1 end", so
    // rows sort by the form's position. Because the text can end with an order by, it must come
    // last in the statement, as in every open...Named below.
    const QStringList forms = StoredNameForms(normalName);
    const QString name = QLatin1String(column);
    if (forms.size() == 1)
        return QStringLiteral(" where ") + name + QStringLiteral(" = ") + sqlQuoted(normalName);
    QStringList quoted, preference;
    for (int i = 0; i < forms.size(); ++i) {
        quoted << sqlQuoted(forms.at(i));
        preference << QStringLiteral("when %1 then %2").arg(quoted.last()).arg(i);
    }
    return QStringLiteral(" where ") + name + QStringLiteral(" in (") + quoted.join(QStringLiteral(", "))
         + QStringLiteral(") order by case ") + name + QLatin1Char(' ') + preference.join(QLatin1Char(' '))
         + QStringLiteral(" end");
}

// "COLUMN LIKE 'text%'": names stored by the former normal form ("acido
// citrico") start with one of the text's other stored forms, and are found too.
QString startsWith(const char *column, const QString &text)
{
    // One LIKE per form, joined by "or" and parenthesised when there are several, so a following "
    // and GRUPO = 'EXC'" applies to the whole disjunction.
    QStringList tests;
    for (const QString &form : StoredNameForms(text))
        tests << QLatin1String(column) + QStringLiteral(" LIKE ") + sqlLikePrefix(form);
    return tests.size() == 1 ? tests.first() : QLatin1Char('(') + tests.join(QStringLiteral(" or ")) + QLatin1Char(')');
}
} // namespace

namespace Sql {
// Declared ahead so that linkTest and addTest can pass them to writing before their definitions.
static bool linkTestOnce(Connection &db, const QString &component, int test);
static int addTestOnce(Connection &db, const QString &name, const QString &requirement);

const char *const IncompatibleCandidates =
    "select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN where GRUPO <> 'REV' order by COMPONENTE";
const char *const AssociatedItemCandidates =
    "select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN where GRUPO = 'EXC' order by COMPONENTE";
const char *const RemoveNamelessSynonyms = "Delete from Sinonimo where Apelido is null";
const char *const RemoveIncompleteItems = "delete from ItensAss where Substancia is null or Unidade is null";
const char *const RemoveNamelessIncompatibles = "delete from Incompat where substancia is null";

QString excipientsStartingWith(const QString &prefix)
{
    return QStringLiteral("select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN where ")
         + startsWith("COMPONENTE", prefix) + QStringLiteral(" and GRUPO = 'EXC' order by COMPONENTE");
}

QString excipientSynonymsStartingWith(const QString &prefix)
{
    return QStringLiteral("select CODIGO, APELIDO, GRUPO from SINONIMO where ") + startsWith("APELIDO", prefix)
         + QStringLiteral(" and GRUPO = 'EXC' order by APELIDO");
}

QString dcbByDescription(const QString &description)
{
    return QStringLiteral("select DCB, DESCRICAO, CONTROLADA, LISTA, GRUPO, UNIDADE, DOSEMIN, DOSEMAX,"
                          " DENSIDADE, FC, CODIGO from DCB where DESCRICAO = ")
         + sqlQuoted(description);
}

QString manualPagesOf(const QString &subject)
{
    return QStringLiteral("Select Assunto, Pagina, Texto from TUTORIAL where ") + subjectCondition(subject)
         + QStringLiteral(" order by ASSUNTO, PAGINA");
}

QString purchasesOf(const QString &upperName)
{
    // The telephone comes from the first supplier whose upper-cased trade name equals the
    // purchase's supplier. Purchases are joined to their invoice by date, number and supplier, and
    // prices are cast to numeric(15,2) and then to text, so they show two decimals. Newest first.
    return QStringLiteral(
               "Select CP.LABORATORIO \"Loja\", CP.NOTAFISCAL \"Nota Fiscal\", CP.FORNECEDOR \"Fornecedor\", "
               "(Select First 1 forneced.tel from forneced where upper(forneced.nomefantasia) = upper(CP.fornecedor))"
               " Tel, "
               "CP.DATA \"Data\", CP.QUANTIDADE \"Qde\", CP.UNIDADE \"Unid\", "
               "cast(cast(CP.PRECOUNITR as numeric(15,2)) as Varchar(15)) \"Preco Unit\", "
               "cast(cast(CP.SALDO as numeric(15,2)) as Varchar(15)) \"Total\" "
               "from COMPRAS CP, NFISCAL NF where NF.DATA=CP.DATA AND NF.NOTAFISCAL=CP.NOTAFISCAL AND "
               "NF.FORNECEDOR=CP.FORNECEDOR AND UPPER(CP.COMPONENTE) = ")
         + QStringLiteral("upper(") + sqlQuoted(upperName) + QStringLiteral(") order by CP.Data desc");
}

void openComponentNamed(DirectQuery &query, const QString &name)
{
    openWith(query, QStringLiteral("Select Componente from Componen") + whereNamed("Componente", name));
}

void openSynonymNamed(DirectQuery &query, const QString &name)
{
    openWith(query, QStringLiteral("Select Apelido, Codigo from Sinonimo") + whereNamed("Apelido", name));
}

void openComponentCoded(DirectQuery &query, const QString &code)
{
    openWith(query, QStringLiteral("Select Codigo, Componente from Componen where Codigo = ") + sqlQuoted(code));
}

void openComponentAndUnitNamed(DirectQuery &query, const QString &name)
{
    openWith(query, QStringLiteral("Select Codigo, Componente, Unid from Componen") + whereNamed("Componente", name));
}

void openHighestManualPage(DirectQuery &query, const QString &subject)
{
    openWith(query,
             QStringLiteral("Select Max(Pagina) as QdePaginas from Tutorial where ") + subjectCondition(subject));
}

void openHighestComponentCode(DirectQuery &query)
{
    openWith(query, QStringLiteral("select Max(CODIGO) as UltCod from Componen"));
}

void removeTestLink(Connection &db, const QString &component, int test)
{
    // This deletes the same rows as unlinkTest, but with the code as a quoted literal and the test
    // number written into the text.
    db.executeDirect(QStringLiteral("Delete from ENSAIOS where CODIGOCOMP=") + sqlQuoted(component)
                     + QStringLiteral(" and CODIGOESPEC=") + QString::number(test));
}

QVariant componentName(Connection &db, const QString &code)
{
    return db.selectValue(QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = ?"), {code});
}

bool linkTest(Connection &db, const QString &component, int test)
{
    // Whatever linkTestOnce returns, or throws, passes through writing to the caller.
    return db.writing([&] { return linkTestOnce(db, component, test); });
}

static bool linkTestOnce(Connection &db, const QString &component, int test)
{
    // The check and the insert share one transaction. On the early return nothing is committed,
    // and the destructor rolls back.
    Transaction transaction(db);
    const QVector<QVariant> row = transaction.firstRow(
        QStringLiteral("select count(*) from ENSAIOS where CODIGOCOMP = ? and CODIGOESPEC = ?"), {component, test});
    if (!row.isEmpty() && row.first().toInt() > 0)
        return false;
    transaction.run(QStringLiteral("insert into ENSAIOS (CODIGOCOMP, CODIGOESPEC) values (?, ?)"), {component, test});
    transaction.commit();
    return true;
}

void unlinkTest(Connection &db, const QString &component, int test)
{
    db.executeDirect(QStringLiteral("delete from ENSAIOS where CODIGOCOMP = ? and CODIGOESPEC = ?"), {component, test});
}

int addTest(Connection &db, const QString &name, const QString &requirement)
{
    return db.writing([&] { return addTestOnce(db, name, requirement); });
}

// Each attempt opens a fresh transaction and reads the highest number again. If the insert fails,
// the catch ends the iteration and the destructor rolls that transaction back. For example, a
// maximum of 41 gives 42; if another station stored 42 first, the next attempt reads 42 and tries
// 43. The third failure, or a lost connection, is rethrown. An error in the read itself is not
// caught and ends the loop at once. An empty requirement is stored as null.
static int addTestOnce(Connection &db, const QString &name, const QString &requirement)
{
    // The catalogue has no generator: the next number, taken again when
    // another station took it first.
    for (int attempt = 1;; ++attempt) {
        Transaction transaction(db);
        const QVector<QVariant> row =
            transaction.firstRow(QStringLiteral("select coalesce(max(CODIGOESPEC), 0) + 1 from ESPECIFICACOES"));
        const int code = row.isEmpty() ? 1 : row.first().toInt();
        try {
            transaction.run(
                QStringLiteral("insert into ESPECIFICACOES (CODIGOESPEC, ENSAIO, ESPECIFICACAO) values (?, ?, ?)"),
                {code, name, requirement.isEmpty() ? QVariant() : QVariant(requirement)});
            transaction.commit();
            return code;
        } catch (const DbError &error) {
            if (attempt == 3 || error.connectionLost())
                throw;
        }
    }
}
} // namespace Sql
