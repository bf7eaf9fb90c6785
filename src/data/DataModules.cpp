/*
 * Supplies the SQL texts that record sets are loaded with, and builds the two holders of
 * connections, record sets, queries and data sources. Each holder owns a Connection to the main
 * database, constructed with the same fixed Database value. Its record sets, direct queries and
 * data sources keep references to that connection or to the set they wrap. TDM also owns a second
 * Connection whose database is a file in the install folder. DataModuleCreate() is the step that
 * hands the main connection, the install folder and the server address to connectMainDatabase().
 */
#include "data/DataModules.h"

#include "data/ClientLocation.h"

namespace LoadSql {
// Selects every column of COMPONEN but only the rows whose GRUPO is 'EXC', ordered by component
// name.
const char *const Componentes =
    "select CODIGO, COMPONENTE, GRUPO, FAMILIA, UNID, CONTROLADA, CUSTOUNITUS, CUSTOUNITR, MULTIPLICADOR, "
    "DIVISORUNID, PRECOUS, PRECOR, QDEESTOQUE, ESTOQUECRITICO, ESTOQUEMAXIMO, TRIBUTACAO, ICMS, FABRICANTE, "
    "FORNECEDOR, LOTE, FATORCORRECAO, DENSIDADE, USAEXCIPIENTE, DOSAGEMMIN, DOSAGEMMAX, DOSEMINPERC, "
    "DOSEMAXPERC, FICHATECNICA, EXCIPIENTE, VALIDADE, DCB, LISTA, USOCONTINUO, VALIDADEPRODMANIP, "
    "FATORDILUICAO, CORCAPSULA, COMISSAO, MEQ, GRUPOF, TEMPOMANIP, BC, UNID_VENDA, CUSTOFIXO, USAR_FORMPRECO, "
    "GRUPOS, TIPORECEITA, REGMSMEDICAM, EXCIPIENTE2, EXCIPIENTE3, EXCIPIENTE4, EXCIPIENTE5, CLASSE, DESCONTO, "
    "CONDARMAZENA, ALIQIPI, ALIQISS, BASEICMS, SUBSTRIB, LUCROST, ICMSECF, CST, NOMECIENTIFICO, GRUPOPRECO "
    "from COMPONEN where GRUPO = 'EXC' order by COMPONENTE";
// All components, with only the four columns a name lookup needs.
const char *const CompNome = "select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN order by COMPONENTE";
// No order by here, unlike the name lists: rows come in whatever order the server returns them.
const char *const Sinonimos = "select APELIDO, CODIGO, GRUPO from SINONIMO";
const char *const Incompat = "select SUBSTANCIA, CODIGO, CODIGODOINCOMPAT from INCOMPAT";
const char *const ItensAss =
    "select SUBSTANCIA, CODIGOCOMP, QUANTIDADE, UNIDADE, APLICARSOBRE, CODIGODOITEMASS from ITENSASS";
// Every station with its paths and label settings, ordered by station.
const char *const Estacoes =
    "select ESTACAO, DATBASNAM, TIPO, ATCAIXA, ESVAZIAR, EMUSO, CAMINHOREQUISICAO, CAMINHOOM, CAMINHOECF, "
    "CAMINHOSEQUENCIAL1, CAMINHO2, ROTULO1, ROTULO2, ROTULO3, ROTULO4, ROTULO5, ROTULO6, USUARIO "
    "from ESTACOES order by ESTACAO";
// Built per call rather than fixed: the ensaios definition produces the SQL for the given
// component code.
QString Ensaios(const QString &componentCode)
{
    return SetDefinitions::ensaios().sqlFor(componentCode);
}
const char *const Tutorial = "select ASSUNTO, PAGINA, TEXTO from TUTORIAL";
// DCB entries, ordered by description.
const char *const DCB =
    "select DCB, DESCRICAO, CONTROLADA, LISTA, GRUPO, UNIDADE, DOSEMIN, DOSEMAX, DENSIDADE, FC, CODIGO "
    "from DCB order by DESCRICAO";
} // namespace LoadSql

namespace {
// The Database value both main connections are constructed with; DataModuleCreate() later passes
// the connection on to connectMainDatabase() together with the server address.
const QString designDatabase = QStringLiteral("c:\\telvorim\\Dados\\Telvorim.bd");

} // namespace

// Initialisers must follow the member order in DataModules.h. mainDatabase and manualDatabase come
// first because every RecordSet and DirectQuery stores a reference to one of them, and each DS_
// source comes after the set it wraps. Sinonimos and SinoNome share one definition but are
// separate sets. Tutorial and SQLQueryTutorial use the manual connection; every other set uses the
// main one.
TDM::TDM(const QString &installFolder)
    : mainDatabase(QStringLiteral("TelvDados"), designDatabase),
      manualDatabase(QStringLiteral("IBConnection"), installFolder + QLatin1String(ManualDatabaseFileName)),
      Componentes(QStringLiteral("Componentes"), mainDatabase, SetDefinitions::componentes()),
      CompNome(QStringLiteral("CompNome"), mainDatabase, SetDefinitions::compNome()),
      Sinonimos(QStringLiteral("Sinonimos"), mainDatabase, SetDefinitions::sinonimos()),
      SinoNome(QStringLiteral("SinoNome"), mainDatabase, SetDefinitions::sinonimos()),
      Incompat(QStringLiteral("Incompat"), mainDatabase, SetDefinitions::incompat()),
      ItensAss(QStringLiteral("ItensAss"), mainDatabase, SetDefinitions::itensAss()),
      Unidades(QStringLiteral("Unidades"), mainDatabase, SetDefinitions::unidades()),
      CorCap(QStringLiteral("CorCap"), mainDatabase, SetDefinitions::corCap()),
      CDS_SQLDataSet1(QStringLiteral("CDS_SQLDataSet1"), mainDatabase, SetDefinitions::scratch()),
      Usuarios(QStringLiteral("Usuarios"), mainDatabase, SetDefinitions::usuarios()),
      Estacoes(QStringLiteral("Estacoes"), mainDatabase, SetDefinitions::estacoes()),
      Ensaios(QStringLiteral("Ensaios"), mainDatabase, SetDefinitions::ensaios()),
      Tutorial(QStringLiteral("Tutorial"), manualDatabase, SetDefinitions::tutorial()),
      SQLQuery1(mainDatabase),
      SQLQueryTutorial(manualDatabase),
      DS_Componentes(QStringLiteral("DS_Componentes"), Componentes),
      DS_CompNome(QStringLiteral("DS_CompNome"), CompNome),
      DS_Sinonimos(QStringLiteral("DS_Sinonimos"), Sinonimos),
      DS_SinoNome(QStringLiteral("DS_SinoNome"), SinoNome),
      DS_Incompat(QStringLiteral("DS_Incompat"), Incompat),
      DS_ItensAss(QStringLiteral("DS_ItensAss"), ItensAss),
      DS_Unidades(QStringLiteral("DS_Unidades"), Unidades),
      DS_CorCap(QStringLiteral("DS_CorCap"), CorCap),
      DS_SQLDataSet1(QStringLiteral("DS_SQLDataSet1"), CDS_SQLDataSet1),
      DS_Usuarios(QStringLiteral("DS_Usuarios"), Usuarios),
      DS_Ensaios(QStringLiteral("DS_Ensaios"), Ensaios),
      DS_Tutorial(QStringLiteral("DS_Tutorial"), Tutorial),
      m_installFolder(installFolder)
{
}

// Only mainDatabase is handed over here; a ConnectionFailure from connectMainDatabase() propagates
// to the caller.
void TDM::DataModuleCreate(const QString &serverAddress)
{
    connectMainDatabase(mainDatabase, m_installFolder, serverAddress);
}

// Owns its own Connection object, so it attaches separately from TDM even with the same name and
// database; Listas gets no data source.
TDM2::TDM2(const QString &installFolder)
    : mainDatabase(QStringLiteral("TelvDados"), designDatabase),
      DCB(QStringLiteral("DCB"), mainDatabase, SetDefinitions::dcb()),
      CotDolar(QStringLiteral("CotDolar"), mainDatabase, SetDefinitions::cotDolar()),
      Forneced(QStringLiteral("Forneced"), mainDatabase, SetDefinitions::forneced()),
      Fabric(QStringLiteral("Fabric"), mainDatabase, SetDefinitions::fabric()),
      Listas(QStringLiteral("Listas"), mainDatabase, SetDefinitions::listas()),
      DS_DCB(QStringLiteral("DS_DCB"), DCB),
      DS_CotDolar(QStringLiteral("DS_CotDolar"), CotDolar),
      DS_Fornec(QStringLiteral("DS_Fornec"), Forneced),
      DS_Fabric(QStringLiteral("DS_Fabric"), Fabric),
      m_installFolder(installFolder)
{
}

// The same attach step as TDM's, applied to this holder's own connection.
void TDM2::DataModuleCreate(const QString &serverAddress)
{
    connectMainDatabase(mainDatabase, m_installFolder, serverAddress);
}
