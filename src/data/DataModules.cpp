#include "data/DataModules.h"

#include "data/ClientLocation.h"
#include "data/SqlText.h"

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
    return QStringLiteral("select A.CODIGOCOMP, A.CODIGOESPEC, B.ENSAIO, B.ESPECIFICACAO from ENSAIOS A,"
                          " ESPECIFICACOES B WHERE (A.CODIGOCOMP = ")
         + sqlQuoted(componentCode) + QStringLiteral(") AND (A.CODIGOESPEC=B.CODIGOESPEC) ORDER BY B.ENSAIO");
}
const char *const Tutorial = "select ASSUNTO, PAGINA, TEXTO from TUTORIAL";
const char *const DCB =
    "select DCB, DESCRICAO, CONTROLADA, LISTA, GRUPO, UNIDADE, DOSEMIN, DOSEMAX, DENSIDADE, FC, CODIGO "
    "from DCB order by DESCRICAO";
} // namespace LoadSql

namespace {
const QString designDatabase = QStringLiteral("c:\\telvorim\\Dados\\Telvorim.bd");

QString sql(const char *text) { return QString::fromUtf8(text); }
QStringList columns(const char *list) { return QString::fromLatin1(list).split(QLatin1Char(',')); }
} // namespace

TDM::TDM(const QString &installFolder)
    : sqlcon1(QStringLiteral("TelvDados"), designDatabase),
      SQLConnection1(QStringLiteral("IBConnection"), installFolder + QLatin1String(ManualDatabaseFileName)),
      Componentes(QStringLiteral("Componentes"), sqlcon1, sql(LoadSql::Componentes), {QStringLiteral("CODIGO")}),
      CompNome(QStringLiteral("CompNome"), sqlcon1, sql(LoadSql::CompNome), {QStringLiteral("CODIGO")}),
      Sinonimos(QStringLiteral("Sinonimos"), sqlcon1, sql(LoadSql::Sinonimos), {QStringLiteral("APELIDO")}),
      SinoNome(QStringLiteral("SinoNome"), sqlcon1, sql(LoadSql::Sinonimos), {QStringLiteral("APELIDO")}),
      Incompat(QStringLiteral("Incompat"), sqlcon1, sql(LoadSql::Incompat), columns("SUBSTANCIA,CODIGO")),
      ItensAss(QStringLiteral("ItensAss"), sqlcon1, sql(LoadSql::ItensAss), columns("SUBSTANCIA,CODIGOCOMP")),
      Unidades(QStringLiteral("Unidades"), sqlcon1, QStringLiteral("select UNIDADE from UNIDADES order by UNIDADE")),
      CorCap(QStringLiteral("CorCap"), sqlcon1, QStringLiteral("select COR from CORCAP order by COR")),
      CDS_SQLDataSet1(QStringLiteral("CDS_SQLDataSet1"), sqlcon1, QString()),
      Usuarios(QStringLiteral("Usuarios"), sqlcon1,
               QStringLiteral("select USUARIO, CODIGO, SENHA, ACESSO, ARQUIVO, LOGADO, ESTACAO, CONSIST_INICIAL,"
                              " DEFVIDEOZOR from USUARIOS order by USUARIO"),
               {QStringLiteral("USUARIO")}),
      Estacoes(QStringLiteral("Estacoes"), sqlcon1, sql(LoadSql::Estacoes), {QStringLiteral("ESTACAO")}),
      Ensaios(QStringLiteral("Ensaios"), sqlcon1, LoadSql::Ensaios(QStringLiteral("000005"))),
      Tutorial(QStringLiteral("Tutorial"), SQLConnection1, sql(LoadSql::Tutorial), columns("ASSUNTO,PAGINA")),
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
    Componentes.setRequired({QStringLiteral("CODIGO")});
    Componentes.setLazyBlob(QStringLiteral("FICHATECNICA"));
    Componentes.setFieldSize(QStringLiteral("UNID"), 4);
    Componentes.setDisplayFormat(columns("CUSTOUNITUS,CUSTOUNITR,QDEESTOQUE,ESTOQUECRITICO,ESTOQUEMAXIMO"),
                                 QStringLiteral("#,##0.0000"));
    CompNome.setRequired({QStringLiteral("CODIGO")});
    Sinonimos.setRequired({QStringLiteral("APELIDO")});
    SinoNome.setRequired({QStringLiteral("APELIDO")});
    Incompat.setRequired(columns("SUBSTANCIA,CODIGO"));
    ItensAss.setRequired(columns("SUBSTANCIA,CODIGOCOMP"));
    Unidades.setRequired({QStringLiteral("UNIDADE")});
    Usuarios.setRequired({QStringLiteral("USUARIO")});
    Estacoes.setRequired({QStringLiteral("ESTACAO")});
    Tutorial.setRequired({QStringLiteral("PAGINA")});
}

void TDM::DataModuleCreate(const QString &serverAddress)
{
    connectMainDatabase(sqlcon1, m_installFolder, serverAddress);
}

TDM2::TDM2(const QString &installFolder)
    : SQLConnection1(QStringLiteral("TelvDados"), designDatabase),
      DCB(QStringLiteral("DCB"), SQLConnection1, sql(LoadSql::DCB), {QStringLiteral("DCB")}),
      CotDolar(QStringLiteral("CotDolar"), SQLConnection1, QStringLiteral("select COTDOLAR from COTDOLAR")),
      Forneced(QStringLiteral("Forneced"), SQLConnection1,
               QStringLiteral("select CODIGO, NOME, NOMEFANTASIA, ENDERECO, COMPLEMENTO, CEP, CIDADE, ESTADO, TEL,"
                              " FAX, E_MAIL, SITE, CNPJ, IE, IM, PRAZO_PAGAMENTO from FORNECED order by NOMEFANTASIA"),
               {QStringLiteral("CODIGO")}),
      Fabric(QStringLiteral("Fabric"), SQLConnection1,
             QStringLiteral("select CODIGO, NOME, NOMEFANTASIA, ENDERECO, COMPLEMENTO, CEP, CIDADE, ESTADO, TEL,"
                            " FAX, E_MAIL, SITE, CNPJ, IE, IM, PRAZO_PAGAMENTO, COMISSAO from FABRIC order by NOMEFANTASIA"),
             {QStringLiteral("CODIGO")}),
      Listas(QStringLiteral("Listas"), SQLConnection1,
             QStringLiteral("select LISTA, REGULAMENTACAO from LISTAS order by LISTA"), {QStringLiteral("LISTA")}),
      DS_DCB(QStringLiteral("DS_DCB"), DCB),
      DS_CotDolar(QStringLiteral("DS_CotDolar"), CotDolar),
      DS_Fornec(QStringLiteral("DS_Fornec"), Forneced),
      DS_Fabric(QStringLiteral("DS_Fabric"), Fabric),
      m_installFolder(installFolder)
{
    DCB.setRequired({QStringLiteral("DCB")});
    Forneced.setRequired({QStringLiteral("CODIGO")});
    Fabric.setRequired({QStringLiteral("CODIGO")});
    Listas.setRequired({QStringLiteral("LISTA")});
}

void TDM2::DataModuleCreate(const QString &serverAddress)
{
    connectMainDatabase(SQLConnection1, m_installFolder, serverAddress);
}
