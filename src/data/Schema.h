#pragma once
// The tables of the main database and of the manual database, as the
// register reads and writes them. Texts are VARCHAR in the database's
// WIN1252 character set (CHAR padding would come back in UTF-8 widths).
#include <QStringList>

// CREATE statements of the main database, in order.
const QStringList &mainSchema();

// CREATE statements of the manual database.
const QStringList &manualSchema();

// The 63 columns of COMPONEN in the order the register reads them.
const QStringList &componentColumns();
