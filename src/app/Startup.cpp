#include "app/Startup.h"

#include "data/ClientLocation.h"
#include "data/DataModules.h"
#include "platform/InstallFolder.h"
#include "platform/Messages.h"

#include <cstdio>

bool ReadSettings(Settings &settings)
{
    settings.programFolder = installationFolder();
    const SettingsReading reading = readSettingsFile(settings);
    if (reading.status == SettingsReading::FileMissing) {
        messages().error(QString::fromUtf8(SettingsMissingMessage));
        return false;
    }
    if (reading.error)
        messages().error(*reading.error);
    return true;
}

int runProgram()
{
    Settings settings;
    if (!ReadSettings(settings))
        return 0;

    // Each module attaches its own connection; the first failure ends the
    // program before any window shows.
    TDM dm(settings.programFolder);
    TDM2 dm2(settings.programFolder);
    try {
        dm.DataModuleCreate(settings.serverAddress);
        dm2.DataModuleCreate(settings.serverAddress);
    } catch (const ConnectionFailure &failure) {
        messages().error(failure.message());
        return 0;
    }

    std::printf("Conectado ao banco de dados %s.\n"
                "A janela do cadastro de excipientes ainda não existe nesta versão.\n",
                mainDatabaseName(settings.serverAddress).toUtf8().constData());
    return 0;
}
