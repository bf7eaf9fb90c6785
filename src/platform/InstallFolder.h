#pragma once
#include <QString>

// The installation folder, with its closing separator: TELVORIM_HOME when
// set, otherwise the folder of the running executable. The settings file,
// the location file and the manual database live there.
QString installationFolder();

// Embedded Firebird (the manual) keeps its lock files in FIREBIRD_LOCK, by
// default a folder of the machine's own Firebird that only its group may
// use. The register uses its own beside the manual: ".firebird-lock" in the
// folder that really holds TUTORIAL.BD, which every operator who may write
// the manual may also use (its files are shared by that folder's group).
// A FIREBIRD_LOCK already set is kept. Call before the first attachment;
// returns the folder in use.
QString useManualLockFolder(const QString &installFolder);
