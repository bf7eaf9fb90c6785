#include "data/NameLookup.h"

#include "data/DataModules.h"
#include "data/SqlText.h"
#include "platform/NameNormalisation.h"

#include <QStringList>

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

// "where COLUMN = 'name'", or with the former forms of the name too, the
// normal form's row first.
QString whereNamed(const char *column, const QString &normalName)
{
    const QStringList forms = StoredNameForms(normalName);
    const QString name = QLatin1String(column);
    if (forms.size() == 1)
        return QStringLiteral(" where ") + name + QStringLiteral(" = ") + sqlQuoted(normalName);
    QStringList quoted, preference;
    for (int i = 0; i < forms.size(); ++i) {
        quoted << sqlQuoted(forms.at(i));
        preference << QStringLiteral("when %1 then %2").arg(quoted.last()).arg(i);
    }
    return QStringLiteral(" where ") + name + QStringLiteral(" in (") + quoted.join(QStringLiteral(", "))
         + QStringLiteral(") order by case ") + name + QLatin1Char(' ') + preference.join(QLatin1Char(' '))
         + QStringLiteral(" end");
}

// The first row of a look-up, when its column holds one of the forms.
ComponentFound component(DirectQuery &query, const QString &sql)
{
    const ClosedAfter closed{query};
    query.close();
    query.setSql(sql);
    query.open();
    if (query.isEmpty())
        return {};
    return {true, read(query, "Codigo"), read(query, "Componente"), read(query, "Unid")};
}
} // namespace

ComponentFound componentNamed(TDM &dm, const QString &normalName)
{
    ComponentFound found = component(dm.SQLQuery1, QStringLiteral("Select Codigo, Componente, Unid from Componen")
                                                       + whereNamed("Componente", normalName));
    found.found = found.found && StoredNameForms(normalName).contains(found.name);
    return found;
}

ComponentFound componentWithCode(TDM &dm, const QString &code)
{
    ComponentFound found =
        component(dm.SQLQuery1,
                  QStringLiteral("Select Codigo, Componente, Unid from Componen where Codigo = ") + sqlQuoted(code));
    found.found = found.found && found.code == code;
    return found;
}

SynonymFound synonymNamed(TDM &dm, const QString &normalName)
{
    DirectQuery &query = dm.SQLQuery1;
    const ClosedAfter closed{query};
    query.close();
    query.setSql(QStringLiteral("Select Apelido, Codigo from Sinonimo") + whereNamed("Apelido", normalName));
    query.open();
    const QString name = read(query, "Apelido");
    if (query.isEmpty() || !StoredNameForms(normalName).contains(name))
        return {};
    return {true, name, read(query, "Codigo")};
}
