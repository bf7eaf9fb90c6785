// Attaching the main database through a real private server, the failure
// message from real failed attaches, and what the server stores.
#include "data/ClientLocation.h"
#include "data/Connection.h"
#include "data/DataModules.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/SqlText.h"
#include "FirebirdServer.h"
#include "support/TestInstallation.h"

#include <QFile>
#include <QFileInfo>
#include <QVariant>
#include <gtest/gtest.h>

namespace {
// All tests share one TestInstallation, which is reset before each test.
class MainDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite() { installation = &TestInstallation::shared(); }
    void SetUp() override { installation->reset(); }
    static TestInstallation *installation;

    // Overwrites the location file in the installation folder, so the next TDM built there reads
    // this line.
    void writeLocation(const QByteArray &line)
    {
        QFile file(installation->folder() + QLatin1String(LocationFileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(line);
    }

    // The message a data module gives for serverAddress, or empty when it attached.
    QString failureFor(const QString &serverAddress)
    {
        // A fresh module on each call. Only ConnectionFailure is turned into a message; any other
        // exception escapes and fails the test.
        TDM dm(installation->folder());
        try {
            dm.DataModuleCreate(serverAddress);
        } catch (const ConnectionFailure &failure) {
            return failure.message();
        }
        return {};
    }
};
TestInstallation *MainDatabase::installation = nullptr;

// Each module makes its own remote attachment as SYSDBA, so counting remote SYSDBA attachments
// gives 2.
TEST_F(MainDatabase, BothModulesAttachSeparately)
{
    TDM dm(installation->folder());
    TDM2 dm2(installation->folder());
    dm.DataModuleCreate(installation->serverAddress());
    dm2.DataModuleCreate(installation->serverAddress());
    EXPECT_TRUE(dm.mainDatabase.isOpen());
    EXPECT_TRUE(dm2.mainDatabase.isOpen());
    // The database parameter is the server address plus ":telvorim", the same form
    // mainDatabaseName builds.
    EXPECT_EQ(dm.mainDatabase.param(QStringLiteral("database")),
              installation->serverAddress() + QStringLiteral(":telvorim"));
    EXPECT_EQ(
        scalar(dm.mainDatabase, QStringLiteral("select count(*) from mon$attachments a where a.mon$user = 'SYSDBA'"
                                               " and a.mon$remote_protocol is not null"))
            .toInt(),
        2);
    // Confirms the attachment came in over the loopback network, not through an embedded engine.
    EXPECT_TRUE(scalar(dm.mainDatabase, QStringLiteral("select trim(mon$remote_address) from mon$attachments"
                                                       " where mon$attachment_id = current_connection"))
                    .toString()
                    .startsWith(QStringLiteral("127.0.0.1/")));
    // The manual connection is not touched at start; it opens embedded on first use.
    EXPECT_FALSE(dm.manualDatabase.isOpen());
    // This first query opens the manual connection. A null remote protocol for that attachment
    // means it is embedded rather than networked.
    EXPECT_EQ(scalar(dm.manualDatabase, QStringLiteral("select count(*) from TUTORIAL")).toInt(), 0);
    EXPECT_TRUE(scalar(dm.manualDatabase, QStringLiteral("select mon$remote_protocol from mon$attachments"
                                                         " where mon$attachment_id = current_connection"))
                    .isNull());
}

TEST_F(MainDatabase, ClientLibraryFromTheLocationFile)
{
    // Uses whichever system folder holds libfbclient.so.2, trying the multiarch folder first.
    const QString systemFolder = QFileInfo(QStringLiteral("/usr/lib/x86_64-linux-gnu/libfbclient.so.2")).exists()
                                   ? QStringLiteral("/usr/lib/x86_64-linux-gnu")
                                   : QStringLiteral("/usr/lib");
    writeLocation(systemFolder.toUtf8() + "\r\n");
    // With a real client library in the location file, the attach succeeds and failureFor returns
    // an empty string.
    EXPECT_EQ(failureFor(installation->serverAddress()), QString());

    // A folder without the library fails with class ClientLibraryError. The message names the full
    // path, built from the location line plus "/libfbclient.so.2".
    writeLocation("/nonexistent/firebird\r\n");
    const QString message = failureFor(installation->serverAddress());
    EXPECT_TRUE(message.contains(QStringLiteral("Classe: ClientLibraryError\rErro: "))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("/nonexistent/firebird/libfbclient.so.2"))) << message.toStdString();
}

TEST_F(MainDatabase, FailureMessageFromRealFailedAttaches)
{
    // A port with nothing listening on it, so the attach fails with the server's network error.
    const QString wrongPort = QStringLiteral("127.0.0.1/%1").arg(freeLoopbackPort());
    const QString message = failureFor(wrongPort);
    // The message mixes "\r\n", "\r\r\n" and bare "\r" and quotes the address after "Ip: ". The
    // text is matched as it stands, wording included.
    const QString expectedStart =
        QStringLiteral("Não foi possível fazer a conexão com o servidor.\r\n"
                       "Certique que o \"Ip: %1\" informado  no arquivo de configuração TELVORIM.INI está correto."
                       "\r\r\nClasse: ConnectionError\rErro: ")
            .arg(wrongPort);
    EXPECT_TRUE(message.startsWith(expectedStart)) << message.toStdString();
    // The server's own words follow "Erro: ".
    EXPECT_TRUE(message.contains(QStringLiteral("Unable to complete network request"))) << message.toStdString();

    // With an empty address the "Ip" shows empty, and the server's error text still follows "Erro:
    // ".
    const QString empty = failureFor(QString());
    EXPECT_TRUE(empty.contains(QStringLiteral("\"Ip: \" informado"))) << empty.toStdString();
    EXPECT_TRUE(empty.contains(QStringLiteral("\rErro: ")) && !empty.endsWith(QStringLiteral("Erro: ")))
        << empty.toStdString();

    // Opens a separate connection with a wrong password and returns the server's wording, or an
    // empty string if the open succeeded.
    const QString wrongPassword = [&] {
        Connection db(QStringLiteral("TelvDados"), mainDatabaseName(installation->serverAddress()));
        db.setParam(QStringLiteral("PASSWORD"), QStringLiteral("masterkey"));
        try {
            db.open();
        } catch (const DbError &error) {
            return error.serverText();
        }
        return QString();
    }();
    EXPECT_TRUE(wrongPassword.contains(QStringLiteral("password"))) << wrongPassword.toStdString();
}

// Every character here, € and Š included, is one byte in Windows-1252. So octet_length must equal
// the QString length, and the text must come back unchanged.
TEST_F(MainDatabase, TextsAreStoredAsWindows1252Bytes)
{
    auto db = installation->connect();
    const QString name = QStringLiteral("Óleo de amêndoa d'água €Š");
    db->executeDirect(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('T1', %1, 'EXC')")
                          .arg(sqlQuoted(name)));
    // The apostrophe in d'água puts sqlQuoted's quoting to the test, both when the value is stored
    // and when it is looked up.
    EXPECT_EQ(scalar(*db, QStringLiteral("select COMPONENTE from COMPONEN where COMPONENTE = %1").arg(sqlQuoted(name)))
                  .toString(),
              name);
    EXPECT_EQ(scalar(*db, QStringLiteral("select octet_length(COMPONENTE) from COMPONEN where CODIGO = 'T1'")).toInt(),
              name.size());

    // A character Windows-1252 cannot hold is refused with a clear message and nothing is stored.
    try {
        // These Japanese characters have no Windows-1252 byte. The write must throw a
        // TextEncodingError and store nothing; the count below checks that.
        db->executeDirect(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE) values ('T2', ?)"),
                          {QStringLiteral("Chá 日本")});
        FAIL() << "stored a character outside Windows-1252";
    } catch (const DbError &error) {
        EXPECT_EQ(error.kindName(), QStringLiteral("TextEncodingError"));
        EXPECT_TRUE(error.serverText().contains(QStringLiteral("Windows-1252"))) << error.serverText().toStdString();
    }
    EXPECT_EQ(scalar(*db, QStringLiteral("select count(*) from COMPONEN where CODIGO = 'T2'")).toInt(), 0);
    // Removes the test row from the database.
    db->executeDirect(QStringLiteral("delete from COMPONEN where CODIGO = 'T1'"));
}

// A second COMPONEN row with code 000900 is refused. Rows whose key text is null are accepted and
// then removed by the same deletes the panels use. A repeated APELIDO is refused even under
// another CODIGO.
TEST_F(MainDatabase, SchemaRejectsWhatTheRegisterExpects)
{
    auto db = installation->connect();
    db->executeDirect(
        QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000900', 'Lactose', 'EXC')"));
    EXPECT_THROW(db->executeDirect(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO)"
                                                  " values ('000900', 'Talco', 'EXC')")),
                 DbError);
    // Rows without their key text may exist until the panels clean them up.
    db->executeDirect(QStringLiteral("insert into SINONIMO (CODIGO) values ('000900')"));
    db->executeDirect(QStringLiteral("insert into SINONIMO (CODIGO) values ('000900')"));
    db->executeDirect(QStringLiteral("insert into INCOMPAT (CODIGO) values ('000900')"));
    db->executeDirect(QStringLiteral("insert into ITENSASS (CODIGOCOMP) values ('000900')"));
    // executeDirect returns the number of rows affected: the two SINONIMO rows, then one row each
    // from INCOMPAT and ITENSASS.
    EXPECT_EQ(db->executeDirect(QStringLiteral("Delete from Sinonimo where Apelido is null")), 2);
    EXPECT_EQ(db->executeDirect(QStringLiteral("delete from Incompat where substancia is null")), 1);
    EXPECT_EQ(db->executeDirect(QStringLiteral("delete from ItensAss where Substancia is null or Unidade is null")), 1);
    db->executeDirect(
        QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values ('Açúcar', '000900', 'EXC')"));
    EXPECT_THROW(
        db->executeDirect(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO) values ('Açúcar', '000901')")),
        DbError);
    db->executeDirect(QStringLiteral("delete from SINONIMO"));
    db->executeDirect(QStringLiteral("delete from COMPONEN where CODIGO = '000900'"));
}

TEST_F(MainDatabase, ComponentTableHasItsColumnsInOrder)
{
    auto db = installation->connect();
    QStringList columns;
    // rdb$field_name is a blank-padded CHAR, hence the trim. Ordering by field position gives the
    // declared column order.
    for (const auto &row : db->selectRows(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields"
                                                         " where rdb$relation_name = 'COMPONEN'"
                                                         " order by rdb$field_position")))
        columns << row.at(0).toString();
    // The table has 63 columns, in exactly the order componentColumns() lists, and the database's
    // default character set is WIN1252.
    EXPECT_EQ(columns.size(), 63);
    EXPECT_EQ(columns, componentColumns());
    EXPECT_EQ(scalar(*db, QStringLiteral("select trim(rdb$character_set_name) from rdb$database")).toString(),
              QStringLiteral("WIN1252"));
}
} // namespace
