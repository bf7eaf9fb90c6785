#pragma once
// The window-less holders of the connections (and, with them, the record sets).
#include "data/Connection.h"

#include <QString>

class TDM {
public:
    // installFolder ends with a separator; it holds the manual database.
    explicit TDM(const QString &installFolder);

    // Attaches the main database at serverAddress; throws ConnectionFailure.
    void DataModuleCreate(const QString &serverAddress);

    Connection sqlcon1;          // main database
    Connection SQLConnection1;   // manual database, embedded, attached on first use

private:
    QString m_installFolder;
};

class TDM2 {
public:
    explicit TDM2(const QString &installFolder);

    // A second, separate attachment to the main database; throws ConnectionFailure.
    void DataModuleCreate(const QString &serverAddress);

    Connection SQLConnection1;   // main database

private:
    QString m_installFolder;
};

inline const char *const ManualDatabaseFileName = "TUTORIAL.BD";
