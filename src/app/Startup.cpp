#include "app/Startup.h"

#include "app/RegisterWindow.h"
#include "data/ClientLocation.h"
#include "data/DataModules.h"
#include "platform/InstallFolder.h"
#include "platform/Messages.h"

#include <QApplication>

#include <optional>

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
    // The window comes first and must not touch the database; each module
    // then attaches its own connection, and the first failure ends the
    // program before anything is shown. The modules are destroyed last:
    // the window's bound controls let go of their sets as they go.
    std::optional<TDM> dm;
    std::optional<TDM2> dm2;
    TFormCadCaps window;
    if (!window.FormCreate())
        return 0;
    dm.emplace(window.settings.programFolder);
    dm2.emplace(window.settings.programFolder);
    try {
        dm->DataModuleCreate(window.settings.serverAddress);
        dm2->DataModuleCreate(window.settings.serverAddress);
    } catch (const ConnectionFailure &failure) {
        messages().error(failure.message());
        return 0;
    }
    window.attachModules(*dm, *dm2);
    window.show();
    return QApplication::exec();
}
