// Ensidor: the suite's quality-control specifications editor, started with
// a component's code ("Adicionar" of the register's quality-control panel).
#include "platform/Settings.h"
#include "data/ClientLocation.h"
#include "data/Connection.h"
#include "editor/EditorWindow.h"
#include "platform/GuardedApplication.h"
#include "platform/InstallFolder.h"
#include "platform/MessageBoxes.h"
#include "platform/Messages.h"
#include "platform/SystemColour.h"

int main(int argc, char **argv)
{
    GuardedApplication app(argc, argv);
    installMessageBoxes(QStringLiteral("Ensidor"));
    const QString code = app.arguments().value(1).trimmed();
    if (code.isEmpty()) {
        messages().error(QString::fromUtf8(EditorNeedsCodeMessage));
        return 1;
    }
    // The register's installation: its settings file and location file.
    Settings settings;
    settings.programFolder = installationFolder();
    const SettingsReading reading = readSettingsFile(settings);
    if (reading.status == SettingsReading::FileMissing) {
        messages().error(QString::fromUtf8(SettingsMissingMessage));
        return 1;
    }
    if (reading.error)
        messages().error(*reading.error);
    Connection db(QStringLiteral("TelvDados"), mainDatabaseName(settings.serverAddress));
    try {
        connectMainDatabase(db, settings.programFolder, settings.serverAddress);
    } catch (const ConnectionFailure &failure) {
        messages().error(failure.message());
        return 1;
    }
    EditorWindow window(db, code);
    QPalette background = window.palette();
    background.setColor(QPalette::Window, colourFromSetting(settings.screenColour));
    window.setPalette(background);
    int status = 1;
    runGuarded([&] {
        if (!window.load())
            return;
        window.show();
        status = QApplication::exec();
    });
    return status;
}
