#pragma once
// Backups of an installation's main database with Firebird's own gbak,
// through the installation's running private server.
#include <QString>

// Writes a gbak backup of the main database to file (replaced when it exists).
void backupInstallation(const QString &folder, const QString &file);

// Makes the main database again from a gbak backup. The new database is
// restored beside the current one first, so that a failed restore changes
// nothing; then the server stops for a moment while the files change places
// (the one replaced is kept as dados/telvorim.bd.anterior) and starts again.
// Programs left open lose their connection: they are reopened afterwards.
void restoreInstallation(const QString &folder, const QString &file);
