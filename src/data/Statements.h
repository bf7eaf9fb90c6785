#pragma once
// Every SQL text the screens use, each behind a named function: the screens
// say what they want, the data layer says it in SQL. Values enter through
// the quoting helper or as parameters; writes run under a Transaction.
#include "data/DirectQuery.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

class Connection;

namespace Sql {
// Record-set texts their users put in before opening.
// The name search's LIKE, wildcards kept; a prefix in normal form also
// finds names stored in its other stored forms (see StoredNameForms).
QString excipientsStartingWith(const QString &prefix);
QString excipientSynonymsStartingWith(const QString &prefix);
QString dcbByDescription(const QString &description);
QString manualPagesOf(const QString &subject);
// The name upper-cased as the suite does (a to z); the server's upper()
// then raises both sides alike (accented letters too).
QString purchasesOf(const QString &upperName);
// The candidates of a substance's options list, ordered by COMPONENTE.
extern const char *const IncompatibleCandidates;
extern const char *const AssociatedItemCandidates;

// What the detail panels run when they close.
extern const char *const RemoveNamelessSynonyms;
extern const char *const RemoveIncompleteItems;
extern const char *const RemoveNamelessIncompatibles;

// Look-ups that leave their rows in a direct query (closed first). A name
// is in normal form and is found in any of its stored forms, the normal
// form's row first.
void openComponentNamed(DirectQuery &query, const QString &name);        // COMPONENTE
void openSynonymNamed(DirectQuery &query, const QString &name);          // APELIDO, CODIGO
void openComponentCoded(DirectQuery &query, const QString &code);        // CODIGO, COMPONENTE
void openComponentAndUnitNamed(DirectQuery &query, const QString &name); // CODIGO, COMPONENTE, UNID
void openHighestManualPage(DirectQuery &query, const QString &subject);  // QdePaginas
void openHighestComponentCode(DirectQuery &query);                       // UltCod

// The link between an excipient and a quality-control test, by its key.
void removeTestLink(Connection &db, const QString &component, int test);
// The specifications editor: the component's name (null when there is
// none), linking (false when the link exists already) and the catalogue.
QVariant componentName(Connection &db, const QString &code);
bool linkTest(Connection &db, const QString &component, int test);
void unlinkTest(Connection &db, const QString &component, int test);
// A new test in the catalogue under the next free number; that number.
int addTest(Connection &db, const QString &name, const QString &requirement);
} // namespace Sql
