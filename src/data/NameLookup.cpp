/*
 * Three exact look-ups run on dm.SQLQuery1. Each opens a statement through Sql, reads the first
 * row's columns, and accepts it only when a row exists and matches exactly: the stored name must
 * be one of the StoredNameForms of the normal name, or the code must equal the one asked for.
 * ClosedAfter closes the query on every return and on a thrown exception.
 */
#include "data/NameLookup.h"

#include "data/DataModules.h"
#include "data/Statements.h"
#include "platform/NameNormalisation.h"

namespace {
// SQLQuery1 is closed on every way out of a look-up.
struct ClosedAfter {
    DirectQuery &query;
    ~ClosedAfter() { query.close(); }
};

QString read(const DirectQuery &query, const char *column)
{
    return query.value(QLatin1String(column)).toString();
}
} // namespace

ComponentFound componentNamed(TDM &dm, const QString &normalName)
{
    DirectQuery &query = dm.SQLQuery1;
    const ClosedAfter closed{query};
    Sql::openComponentAndUnitNamed(query, normalName);
    const QString name = read(query, "Componente");
    if (query.isEmpty() || !StoredNameForms(normalName).contains(name))
        return {};
    return {true, read(query, "Codigo"), name, read(query, "Unid")};
}

ComponentFound componentWithCode(TDM &dm, const QString &code)
{
    DirectQuery &query = dm.SQLQuery1;
    const ClosedAfter closed{query};
    Sql::openComponentCoded(query, code);
    if (query.isEmpty() || read(query, "Codigo") != code)
        return {};
    return {true, code, read(query, "Componente"), QString()};
}

SynonymFound synonymNamed(TDM &dm, const QString &normalName)
{
    DirectQuery &query = dm.SQLQuery1;
    const ClosedAfter closed{query};
    Sql::openSynonymNamed(query, normalName);
    const QString name = read(query, "Apelido");
    if (query.isEmpty() || !StoredNameForms(normalName).contains(name))
        return {};
    return {true, name, read(query, "Codigo")};
}
