#include "support/TestInstallation.h"

#include "DemoLoader.h"
#include "FirebirdServer.h"
#include "Installation.h"

#include "data/ClientLocation.h"
#include "data/Connection.h"
#include "data/DbError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <stdexcept>

TestInstallation::TestInstallation(Content content, bool startServer)
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    createInstallation(folder());
    if (startServer)
        FirebirdServer(folder()).start();
    if (content == Demo)
        loadDemoData(folder());
}

TestInstallation::~TestInstallation()
{
    FirebirdServer(folder()).stop();
}

QString TestInstallation::folder() const
{
    return m_dir.path() + QStringLiteral("/inst/");
}

int TestInstallation::port() const
{
    return FirebirdServer(folder()).port();
}

QString TestInstallation::serverAddress() const
{
    return QStringLiteral("127.0.0.1/%1").arg(port());
}

std::unique_ptr<Connection> TestInstallation::connect() const
{
    auto db = std::make_unique<Connection>(QStringLiteral("TelvDados"), mainDatabaseName(serverAddress()));
    db->open();
    return db;
}

QVariant scalar(Connection &db, const QString &sql)
{
    QSqlQuery query(db.database());
    if (!query.exec(sql))
        throw DbError::fromSql(query.lastError());
    if (!query.next())
        return {};
    return query.value(0);
}
