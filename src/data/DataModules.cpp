#include "data/DataModules.h"

#include "data/ClientLocation.h"

namespace LoadSql {
const char *const Componentes =
    "select CODIGO, COMPONENTE, GRUPO, FAMILIA, UNID, CONTROLADA, CUSTOUNITUS, CUSTOUNITR, MULTIPLICADOR, "
    "DIVISORUNID, PRECOUS, PRECOR, QDEESTOQUE, ESTOQUECRITICO, ESTOQUEMAXIMO, TRIBUTACAO, ICMS, FABRICANTE, "
    "FORNECEDOR, LOTE, FATORCORRECAO, DENSIDADE, USAEXCIPIENTE, DOSAGEMMIN, DOSAGEMMAX, DOSEMINPERC, "
    "DOSEMAXPERC, FICHATECNICA, EXCIPIENTE, VALIDADE, DCB, LISTA, USOCONTINUO, VALIDADEPRODMANIP, "
    "FATORDILUICAO, CORCAPSULA, COMISSAO, MEQ, GRUPOF, TEMPOMANIP, BC, UNID_VENDA, CUSTOFIXO, USAR_FORMPRECO, "
    "GRUPOS, TIPORECEITA, REGMSMEDICAM, EXCIPIENTE2, EXCIPIENTE3, EXCIPIENTE4, EXCIPIENTE5, CLASSE, DESCONTO, "
    "CONDARMAZENA, ALIQIPI, ALIQISS, BASEICMS, SUBSTRIB, LUCROST, ICMSECF, CST, NOMECIENTIFICO, GRUPOPRECO "
    "from COMPONEN where GRUPO = 'EXC' order by COMPONENTE";
const char *const CompNome = "select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN order by COMPONENTE";
const char *const Sinonimos = "select APELIDO, CODIGO, GRUPO from SINONIMO";
const char *const Incompat = "select SUBSTANCIA, CODIGO, CODIGODOINCOMPAT from INCOMPAT";
const char *const ItensAss =
    "select SUBSTANCIA, CODIGOCOMP, QUANTIDADE, UNIDADE, APLICARSOBRE, CODIGODOITEMASS from ITENSASS";
const char *const Estacoes =
    "select ESTACAO, DATBASNAM, TIPO, ATCAIXA, ESVAZIAR, EMUSO, CAMINHOREQUISICAO, CAMINHOOM, CAMINHOECF, "
    "CAMINHOSEQUENCIAL1, CAMINHO2, ROTULO1, ROTULO2, ROTULO3, ROTULO4, ROTULO5, ROTULO6, USUARIO "
    "from ESTACOES order by ESTACAO";
QString Ensaios(const QString &componentCode)
{
    return SetDefinitions::ensaios().sqlFor(componentCode);
}
const char *const Tutorial = "select ASSUNTO, PAGINA, TEXTO from TUTORIAL";
const char *const DCB =
    "select DCB, DESCRICAO, CONTROLADA, LISTA, GRUPO, UNIDADE, DOSEMIN, DOSEMAX, DENSIDADE, FC, CODIGO "
    "from DCB order by DESCRICAO";
} // namespace LoadSql

namespace {
const QString designDatabase = QStringLiteral("c:\\telvorim\\Dados\\Telvorim.bd");

} // namespace

TDM::TDM(const QString &installFolder)
    : sqlcon1(QStringLiteral("TelvDados"), designDatabase),
      SQLConnection1(QStringLiteral("IBConnection"), installFolder + QLatin1String(ManualDatabaseFileName)),
      Componentes(QStringLiteral("Componentes"), sqlcon1, SetDefinitions::componentes()),
      CompNome(QStringLiteral("CompNome"), sqlcon1, SetDefinitions::compNome()),
      Sinonimos(QStringLiteral("Sinonimos"), sqlcon1, SetDefinitions::sinonimos()),
      SinoNome(QStringLiteral("SinoNome"), sqlcon1, SetDefinitions::sinonimos()),
      Incompat(QStringLiteral("Incompat"), sqlcon1, SetDefinitions::incompat()),
      ItensAss(QStringLiteral("ItensAss"), sqlcon1, SetDefinitions::itensAss()),
      Unidades(QStringLiteral("Unidades"), sqlcon1, SetDefinitions::unidades()),
      CorCap(QStringLiteral("CorCap"), sqlcon1, SetDefinitions::corCap()),
      CDS_SQLDataSet1(QStringLiteral("CDS_SQLDataSet1"), sqlcon1, SetDefinitions::scratch()),
      Usuarios(QStringLiteral("Usuarios"), sqlcon1, SetDefinitions::usuarios()),
      Estacoes(QStringLiteral("Estacoes"), sqlcon1, SetDefinitions::estacoes()),
      Ensaios(QStringLiteral("Ensaios"), sqlcon1, SetDefinitions::ensaios()),
      Tutorial(QStringLiteral("Tutorial"), SQLConnection1, SetDefinitions::tutorial()),
      SQLQuery1(sqlcon1),
      SQLQueryTutorial(SQLConnection1),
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

void TDM::DataModuleCreate(const QString &serverAddress)
{
    connectMainDatabase(sqlcon1, m_installFolder, serverAddress);
}

TDM2::TDM2(const QString &installFolder)
    : SQLConnection1(QStringLiteral("TelvDados"), designDatabase),
      DCB(QStringLiteral("DCB"), SQLConnection1, SetDefinitions::dcb()),
      CotDolar(QStringLiteral("CotDolar"), SQLConnection1, SetDefinitions::cotDolar()),
      Forneced(QStringLiteral("Forneced"), SQLConnection1, SetDefinitions::forneced()),
      Fabric(QStringLiteral("Fabric"), SQLConnection1, SetDefinitions::fabric()),
      Listas(QStringLiteral("Listas"), SQLConnection1, SetDefinitions::listas()),
      DS_DCB(QStringLiteral("DS_DCB"), DCB),
      DS_CotDolar(QStringLiteral("DS_CotDolar"), CotDolar),
      DS_Fornec(QStringLiteral("DS_Fornec"), Forneced),
      DS_Fabric(QStringLiteral("DS_Fabric"), Fabric),
      m_installFolder(installFolder)
{
}

void TDM2::DataModuleCreate(const QString &serverAddress)
{
    connectMainDatabase(SQLConnection1, m_installFolder, serverAddress);
}
