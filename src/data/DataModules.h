#pragma once
// The window-less holders of the connections, record sets, direct queries
// and data sources, alive for the whole run.
#include "data/Connection.h"
#include "data/RecordSet.h"

#include <QString>

inline const char *const ManualDatabaseFileName = "TUTORIAL.BD";

class TDM {
public:
    // installFolder ends with a separator; it holds the manual database.
    explicit TDM(const QString &installFolder);

    // Attaches the main database at serverAddress; throws ConnectionFailure.
    void DataModuleCreate(const QString &serverAddress);

    // ExecuteDirect on the main connection: one statement, committed.
    int ExecuteDirect(const QString &sql) { return mainDatabase.executeDirect(sql); }

    Connection mainDatabase;   // "TelvDados"
    Connection manualDatabase; // "IBConnection": embedded, attached on first use
    // The suite's own names for the two.
    Connection &sqlcon1 = mainDatabase;
    Connection &SQLConnection1 = manualDatabase;

    RecordSet Componentes;
    RecordSet CompNome;
    RecordSet Sinonimos;
    RecordSet SinoNome;
    RecordSet Incompat;
    RecordSet ItensAss;
    RecordSet Unidades;
    RecordSet CorCap;
    RecordSet CDS_SQLDataSet1;
    RecordSet Usuarios;
    RecordSet Estacoes;
    RecordSet Ensaios;
    RecordSet Tutorial;

    DirectQuery SQLQuery1;        // scratch query on the main connection
    DirectQuery SQLQueryTutorial; // one-value look-ups in the manual

    DataSource DS_Componentes, DS_CompNome, DS_Sinonimos, DS_SinoNome, DS_Incompat, DS_ItensAss, DS_Unidades, DS_CorCap,
        DS_SQLDataSet1, DS_Usuarios, DS_Ensaios, DS_Tutorial;

private:
    QString m_installFolder;
};

class TDM2 {
public:
    explicit TDM2(const QString &installFolder);

    // A second, separate attachment to the main database; throws ConnectionFailure.
    void DataModuleCreate(const QString &serverAddress);

    Connection mainDatabase;                   // "TelvDados"
    Connection &SQLConnection1 = mainDatabase; // the suite's own name for it

    RecordSet DCB;
    RecordSet CotDolar;
    RecordSet Forneced;
    RecordSet Fabric;
    RecordSet Listas;

    DataSource DS_DCB, DS_CotDolar, DS_Fornec, DS_Fabric;

private:
    QString m_installFolder;
};

// The SQL texts the sets have at load.
namespace LoadSql {
extern const char *const Componentes;
extern const char *const CompNome;
extern const char *const Sinonimos;
extern const char *const Incompat;
extern const char *const ItensAss;
extern const char *const Estacoes;
// The quality-control tests of one component; the set is designed on 000005
// and every user gives it the current excipient's code before opening it.
QString Ensaios(const QString &componentCode);
extern const char *const Tutorial;
extern const char *const DCB;
} // namespace LoadSql
