#pragma once
// Backups of an installation's main database with Firebird's own gbak,
// through the installation's running private server.
#include <QDateTime>
#include <QString>

// Writes a gbak backup of the main database to file (replaced when it exists).
void backupInstallation(const QString &folder, const QString &file);

// Makes the main database again from a gbak backup. The new database is
// restored beside the current one first, so that a failed restore changes
// nothing; then the server stops for a moment while the files change places
// (the one replaced is kept as dados/telvorim.bd.anterior) and starts again.
// Programs left open lose their connection: they are reopened afterwards.
void restoreInstallation(const QString &folder, const QString &file);

// The nightly backup of the package's installation: the installation, the
// folder of the backups (/var/backups/telvorim) and how many to keep (7)
// come from /etc/telvorim/telvorim-setup.conf (TELVORIM_SETUP_CONF names
// another file). The folder is made for root alone; the oldest backups
// beyond the number kept go. Returns the file written.
QString backupConfiguredInstallation(const QDateTime &now = QDateTime::currentDateTime());
