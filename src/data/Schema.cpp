/*
 * Builds the CREATE statements for the register's main and manual databases, and the list of
 * COMPONEN column names. One column array feeds both componenTable and componentColumns, so the
 * table's statement and the name list always share the same names in the same order. mainSchema
 * and manualSchema each build their list once in a function-local static and return a reference to
 * it. Every other table and index is written out as a literal statement. In the main list, each
 * CREATE INDEX comes after the CREATE TABLE it names.
 */
#include "data/Schema.h"

namespace {
// One COMPONEN column: its name, and its SQL type with any NOT NULL. Both are static C strings,
// read later through QLatin1String.
struct Column {
    const char *name;
    const char *type;
};

// COMPONEN: the suite's shared component table; excipients have GRUPO 'EXC'.
const Column componenColumns[] = {
    {"CODIGO", "VARCHAR(20) NOT NULL"},
    {"COMPONENTE", "VARCHAR(70)"},
    {"GRUPO", "VARCHAR(5)"},
    {"FAMILIA", "VARCHAR(30)"},
    {"UNID", "VARCHAR(5)"}, // read as 4 characters by the register, 5 by the name search
    {"CONTROLADA", "VARCHAR(3)"},
    {"CUSTOUNITUS", "NUMERIC(15,8)"},
    {"CUSTOUNITR", "NUMERIC(15,8)"},
    {"MULTIPLICADOR", "NUMERIC(15,8)"},
    {"DIVISORUNID", "NUMERIC(15,8)"},
    {"PRECOUS", "NUMERIC(15,8)"},
    {"PRECOR", "NUMERIC(15,8)"},
    {"QDEESTOQUE", "DOUBLE PRECISION"},
    {"ESTOQUECRITICO", "DOUBLE PRECISION"},
    {"ESTOQUEMAXIMO", "DOUBLE PRECISION"},
    {"TRIBUTACAO", "VARCHAR(3)"},
    {"ICMS", "NUMERIC(15,8)"},
    {"FABRICANTE", "VARCHAR(40)"},
    {"FORNECEDOR", "VARCHAR(40)"},
    {"LOTE", "VARCHAR(30)"},
    {"FATORCORRECAO", "NUMERIC(15,8)"},
    {"DENSIDADE", "NUMERIC(15,8)"},
    {"USAEXCIPIENTE", "VARCHAR(1)"},
    {"DOSAGEMMIN", "NUMERIC(15,8)"},
    {"DOSAGEMMAX", "NUMERIC(15,8)"},
    {"DOSEMINPERC", "NUMERIC(15,8)"},
    {"DOSEMAXPERC", "NUMERIC(15,8)"},
    {"FICHATECNICA", "BLOB SUB_TYPE TEXT"},
    {"EXCIPIENTE", "VARCHAR(40)"},
    {"VALIDADE", "TIMESTAMP"},
    {"DCB", "VARCHAR(15)"},
    {"LISTA", "VARCHAR(2)"},
    {"USOCONTINUO", "VARCHAR(1)"},
    {"VALIDADEPRODMANIP", "NUMERIC(15,8)"},
    {"FATORDILUICAO", "NUMERIC(15,8)"},
    {"CORCAPSULA", "VARCHAR(25)"},
    {"COMISSAO", "NUMERIC(15,8)"},
    {"MEQ", "NUMERIC(15,8)"},
    {"GRUPOF", "VARCHAR(1)"},
    {"TEMPOMANIP", "INTEGER"},
    {"BC", "NUMERIC(15,8)"},
    {"UNID_VENDA", "VARCHAR(4)"},
    {"CUSTOFIXO", "NUMERIC(15,8)"},
    {"USAR_FORMPRECO", "VARCHAR(1)"},
    {"GRUPOS", "VARCHAR(12)"},
    {"TIPORECEITA", "VARCHAR(5)"},
    {"REGMSMEDICAM", "VARCHAR(15)"},
    {"EXCIPIENTE2", "VARCHAR(40)"},
    {"EXCIPIENTE3", "VARCHAR(40)"},
    {"EXCIPIENTE4", "VARCHAR(40)"},
    {"EXCIPIENTE5", "VARCHAR(40)"},
    {"CLASSE", "VARCHAR(20)"},
    {"DESCONTO", "NUMERIC(15,8)"},
    {"CONDARMAZENA", "VARCHAR(240)"},
    {"ALIQIPI", "NUMERIC(15,8)"},
    {"ALIQISS", "NUMERIC(15,8)"},
    {"BASEICMS", "NUMERIC(15,8)"},
    {"SUBSTRIB", "VARCHAR(1)"},
    {"LUCROST", "NUMERIC(15,8)"},
    {"ICMSECF", "NUMERIC(15,8)"},
    {"CST", "NUMERIC(15,8)"},
    {"NOMECIENTIFICO", "VARCHAR(40)"},
    {"GRUPOPRECO", "VARCHAR(60)"},
};

// Produces one statement of the form CREATE TABLE COMPONEN ( ... ). It has one line per array
// entry, each indented by two spaces, with the lines joined by a comma and a newline. For example,
// the first line reads "  CODIGO VARCHAR(20) NOT NULL". A column added to the array therefore
// appears here and in componentColumns with no other change.
QString componenTable()
{
    QStringList defs;
    // Every name and type in the array is plain ASCII, so reading it as Latin-1 gives the same
    // text.
    for (const Column &c : componenColumns)
        defs << QStringLiteral("  %1 %2").arg(QLatin1String(c.name), QLatin1String(c.type));
    // The primary key is added as the last list item, after every column. The comma join therefore
    // puts it after the final column with no trailing comma.
    defs << QStringLiteral("  CONSTRAINT PK_COMPONEN PRIMARY KEY (CODIGO)");
    // The placeholder receives the joined lines whole. Nothing in them is a %-sequence that arg()
    // would expand again.
    return QStringLiteral("CREATE TABLE COMPONEN (\n%1\n)").arg(defs.join(QStringLiteral(",\n")));
}
} // namespace

// Returns the column names in array order: one entry per array element, 63 as the array stands.
// The list is built on the first call and the same object is returned afterwards, so the returned
// reference stays valid until program exit.
const QStringList &componentColumns()
{
    // The lambda runs once. C++ initialises a function-local static exactly once, even when
    // several threads make the first call together.
    static const QStringList names = [] {
        QStringList n;
        for (const Column &c : componenColumns)
            n << QLatin1String(c.name);
        return n;
    }();
    return names;
}

// The list is built on the first call, and componenTable is called during that build. Each CREATE
// INDEX follows the table it indexes. The last index is on the expression UPPER(COMPONENTE), so
// queries on that same expression can use it for case-insensitive lookups by name. UNIDADES,
// CORCAP, COTDOLAR, ENSAIOS and COMPRAS are created with neither a primary key nor a unique
// constraint, so duplicate rows there are not refused by the database.
const QStringList &mainSchema()
{
    // Detail keys are UNIQUE rather than PRIMARY KEY: rows without their key
    // text come from other programs of the suite and are cleaned up later.
    static const QStringList statements = {
        componenTable(),
        QStringLiteral("CREATE INDEX IX_COMPONEN_NOME ON COMPONEN (COMPONENTE)"),
        QStringLiteral("CREATE INDEX IX_COMPONEN_GRUPO ON COMPONEN (GRUPO)"),
        // The next code is the maximum: a descending index answers it at once.
        QStringLiteral("CREATE DESCENDING INDEX IX_COMPONEN_CODIGO_DESC ON COMPONEN (CODIGO)"),
        QStringLiteral("CREATE TABLE SINONIMO (APELIDO VARCHAR(40), CODIGO VARCHAR(13), GRUPO VARCHAR(5),"
                       " CONSTRAINT UQ_SINONIMO UNIQUE (APELIDO))"),
        QStringLiteral("CREATE INDEX IX_SINONIMO_CODIGO ON SINONIMO (CODIGO)"),
        QStringLiteral("CREATE TABLE INCOMPAT (SUBSTANCIA VARCHAR(40), CODIGO VARCHAR(13),"
                       " CODIGODOINCOMPAT VARCHAR(13), CONSTRAINT UQ_INCOMPAT UNIQUE (SUBSTANCIA, CODIGO))"),
        QStringLiteral("CREATE INDEX IX_INCOMPAT_CODIGO ON INCOMPAT (CODIGO)"),
        QStringLiteral("CREATE TABLE ITENSASS (SUBSTANCIA VARCHAR(40), CODIGOCOMP VARCHAR(13),"
                       " QUANTIDADE NUMERIC(15,2), UNIDADE VARCHAR(5), APLICARSOBRE VARCHAR(10),"
                       " CODIGODOITEMASS VARCHAR(13), CONSTRAINT UQ_ITENSASS UNIQUE (SUBSTANCIA, CODIGOCOMP))"),
        QStringLiteral("CREATE INDEX IX_ITENSASS_CODIGO ON ITENSASS (CODIGOCOMP)"),
        QStringLiteral("CREATE TABLE UNIDADES (UNIDADE VARCHAR(4) NOT NULL)"),
        QStringLiteral("CREATE TABLE CORCAP (COR VARCHAR(25))"),
        QStringLiteral("CREATE TABLE USUARIOS (USUARIO VARCHAR(30) NOT NULL, CODIGO VARCHAR(10),"
                       " SENHA VARCHAR(12), ACESSO VARCHAR(100), ARQUIVO VARCHAR(8), LOGADO VARCHAR(1),"
                       " ESTACAO VARCHAR(15), CONSIST_INICIAL VARCHAR(1), DEFVIDEOZOR INTEGER,"
                       " CONSTRAINT PK_USUARIOS PRIMARY KEY (USUARIO))"),
        QStringLiteral("CREATE TABLE ESTACOES (ESTACAO VARCHAR(3) NOT NULL, DATBASNAM VARCHAR(60),"
                       " TIPO VARCHAR(16), ATCAIXA VARCHAR(60), ESVAZIAR VARCHAR(3), EMUSO VARCHAR(3),"
                       " CAMINHOREQUISICAO VARCHAR(80), CAMINHOOM VARCHAR(80), CAMINHOECF VARCHAR(80),"
                       " CAMINHOSEQUENCIAL1 VARCHAR(80), CAMINHO2 VARCHAR(80),"
                       " ROTULO1 VARCHAR(80), ROTULO2 VARCHAR(80), ROTULO3 VARCHAR(80),"
                       " ROTULO4 VARCHAR(80), ROTULO5 VARCHAR(80), ROTULO6 VARCHAR(80),"
                       " USUARIO VARCHAR(60), CONSTRAINT PK_ESTACOES PRIMARY KEY (ESTACAO))"),
        QStringLiteral("CREATE TABLE ESPECIFICACOES (CODIGOESPEC INTEGER NOT NULL, ENSAIO VARCHAR(100),"
                       " ESPECIFICACAO VARCHAR(250), CONSTRAINT PK_ESPECIFICACOES PRIMARY KEY (CODIGOESPEC))"),
        QStringLiteral("CREATE TABLE ENSAIOS (CODIGOCOMP VARCHAR(10), CODIGOESPEC INTEGER)"),
        QStringLiteral("CREATE INDEX IX_ENSAIOS_COMP ON ENSAIOS (CODIGOCOMP)"),
        QStringLiteral("CREATE TABLE DCB (DCB VARCHAR(10) NOT NULL, DESCRICAO VARCHAR(60),"
                       " CONTROLADA VARCHAR(1), LISTA VARCHAR(5), GRUPO VARCHAR(50), UNIDADE VARCHAR(4),"
                       " DOSEMIN NUMERIC(15,6), DOSEMAX NUMERIC(15,6), DENSIDADE NUMERIC(15,2),"
                       " FC NUMERIC(15,2), CODIGO INTEGER, CONSTRAINT PK_DCB PRIMARY KEY (DCB))"),
        QStringLiteral("CREATE INDEX IX_DCB_DESCRICAO ON DCB (DESCRICAO)"),
        QStringLiteral("CREATE TABLE LISTAS (LISTA VARCHAR(5) NOT NULL, REGULAMENTACAO VARCHAR(250),"
                       " CONSTRAINT PK_LISTAS PRIMARY KEY (LISTA))"),
        QStringLiteral("CREATE TABLE FORNECED (CODIGO VARCHAR(4) NOT NULL, NOME VARCHAR(40),"
                       " NOMEFANTASIA VARCHAR(40), ENDERECO VARCHAR(40), COMPLEMENTO VARCHAR(40),"
                       " CEP VARCHAR(10), CIDADE VARCHAR(30), ESTADO VARCHAR(2), TEL VARCHAR(30),"
                       " FAX VARCHAR(20), E_MAIL VARCHAR(40), SITE VARCHAR(40), CNPJ VARCHAR(20),"
                       " IE VARCHAR(20), IM VARCHAR(20), PRAZO_PAGAMENTO INTEGER,"
                       " CONSTRAINT PK_FORNECED PRIMARY KEY (CODIGO))"),
        QStringLiteral("CREATE TABLE FABRIC (CODIGO INTEGER NOT NULL, NOME VARCHAR(40),"
                       " NOMEFANTASIA VARCHAR(40), ENDERECO VARCHAR(40), COMPLEMENTO VARCHAR(40),"
                       " CEP VARCHAR(10), CIDADE VARCHAR(30), ESTADO VARCHAR(2), TEL VARCHAR(20),"
                       " FAX VARCHAR(20), E_MAIL VARCHAR(40), SITE VARCHAR(40), CNPJ VARCHAR(20),"
                       " IE VARCHAR(20), IM VARCHAR(20), PRAZO_PAGAMENTO INTEGER, COMISSAO NUMERIC(15,2),"
                       " CONSTRAINT PK_FABRIC PRIMARY KEY (CODIGO))"),
        QStringLiteral("CREATE TABLE COTDOLAR (COTDOLAR NUMERIC(15,2))"),
        // Purchases and invoices belong to the suite's purchasing program;
        // the register only reads them.
        QStringLiteral("CREATE TABLE NFISCAL (DATA DATE NOT NULL, NOTAFISCAL VARCHAR(15) NOT NULL,"
                       " FORNECEDOR VARCHAR(40) NOT NULL, VALORTOTAL NUMERIC(15,2),"
                       " CONSTRAINT PK_NFISCAL PRIMARY KEY (DATA, NOTAFISCAL, FORNECEDOR))"),
        QStringLiteral("CREATE TABLE COMPRAS (LABORATORIO VARCHAR(20), NOTAFISCAL VARCHAR(15),"
                       " FORNECEDOR VARCHAR(40), DATA DATE, QUANTIDADE NUMERIC(15,4), UNIDADE VARCHAR(5),"
                       " PRECOUNITR NUMERIC(15,4), SALDO NUMERIC(15,4), COMPONENTE VARCHAR(70))"),
        QStringLiteral("CREATE INDEX IX_COMPRAS_COMPONENTE ON COMPRAS COMPUTED BY (UPPER(COMPONENTE))"),
    };
    // Callers share the one static list. Each call returns a reference to it rather than a fresh
    // copy.
    return statements;
}

// Statements for the manual database. Its single table keys pages by the UNIQUE pair ASSUNTO and
// PAGINA, so a subject can hold many pages but each page number only once. PAGINA is NOT NULL,
// while ASSUNTO may be null.
const QStringList &manualSchema()
{
    static const QStringList statements = {
        QStringLiteral("CREATE TABLE TUTORIAL (ASSUNTO VARCHAR(60), PAGINA INTEGER NOT NULL,"
                       " TEXTO VARCHAR(1000), CONSTRAINT UQ_TUTORIAL UNIQUE (ASSUNTO, PAGINA))"),
    };
    // Like mainSchema, this returns a reference to a list built once and kept for the life of the
    // program.
    return statements;
}
