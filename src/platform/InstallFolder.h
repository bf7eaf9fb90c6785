#pragma once
#include <QString>

// The installation folder, with its closing separator: TELVORIM_HOME when
// set, otherwise the folder of the running executable. The settings file,
// the location file and the manual database live there.
QString installationFolder();
