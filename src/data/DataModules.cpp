#include "data/DataModules.h"

#include "data/ClientLocation.h"

namespace {
const QString designDatabase = QStringLiteral("c:\\telvorim\\Dados\\Telvorim.bd");
}

TDM::TDM(const QString &installFolder)
    : sqlcon1(QStringLiteral("TelvDados"), designDatabase),
      SQLConnection1(QStringLiteral("IBConnection"), installFolder + QLatin1String(ManualDatabaseFileName)),
      m_installFolder(installFolder)
{
}

void TDM::DataModuleCreate(const QString &serverAddress)
{
    connectMainDatabase(sqlcon1, m_installFolder, serverAddress);
}

TDM2::TDM2(const QString &installFolder)
    : SQLConnection1(QStringLiteral("TelvDados"), designDatabase), m_installFolder(installFolder)
{
}

void TDM2::DataModuleCreate(const QString &serverAddress)
{
    connectMainDatabase(SQLConnection1, m_installFolder, serverAddress);
}
