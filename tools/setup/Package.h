#pragma once
// The installation an installed package serves, as its configuration file
// /etc/telvorim/telvorim-setup.conf names it (TELVORIM_SETUP_CONF names
// another file):
//   instalacao = /var/lib/telvorim   the installation the service serves
//   usuario = telvorim               the system user that runs the server
//   registro = /var/log/telvorim     where the server's firebird.log goes
//   copias = /var/backups/telvorim   nightly backups
//   manter = 7                       how many of them are kept
//   servico = telvorim-server.service
#include <QString>

QString packageConfigurationFile();

// A value of the file, or fallback when the file or the key is missing.
QString packageSetting(const QString &key, const QString &fallback = {});

// True when folder is the package's installation.
bool isPackageInstallation(const QString &folder);

// Hands what the server writes in a new package installation to the service
// user, and keeps everything the server or root runs or reads as
// configuration root's: dados/ and the security database become the
// user's, firebird.log a link into the log folder. Does nothing unless
// root runs it on the package's installation.
void handToServiceUser(const QString &folder);
