#include "app/Startup.h"

#include "app/RegisterWindow.h"
#include "app/SystemEnd.h"
#include "data/ClientLocation.h"
#include "data/DataModules.h"
#include "platform/InstallFolder.h"
#include "platform/Messages.h"

#include <QApplication>

#include <memory>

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
    // program before anything is shown. The modules outlive the window, whose
    // controls let go of their record sets when it is destroyed.
    // Asked to end meanwhile, a box shown before the window closes and the
    // program ends as the box's button would have it end.
    endOnSignals();
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TDM2> dm2;
    TFormCadCaps window;
    if (!window.FormCreate())
        return 0;
    dm = std::make_unique<TDM>(window.settings.programFolder);
    dm2 = std::make_unique<TDM2>(window.settings.programFolder);
    try {
        dm->DataModuleCreate(window.settings.serverAddress);
        dm2->DataModuleCreate(window.settings.serverAddress);
    } catch (const ConnectionFailure &failure) {
        endOnSignals(); // the client library may have put its own in place
        messages().error(failure.message());
        return 0;
    }
    window.attachModules(*dm, *dm2);
    endWithTheSystem(window, dm->mainDatabase.clientLibrary());
    window.show();
    return QApplication::exec();
}
