// Ensidor: the suite's quality-control specifications editor, started with
// a component's code ("Adicionar" of the register's quality-control panel).
// It opens behind the register's own login.
#include "access/Operator.h"
#include "platform/Settings.h"
#include "data/ClientLocation.h"
#include "data/DataModules.h"
#include "editor/EditorLogin.h"
#include "editor/EditorWindow.h"
#include "platform/ErrorReport.h"
#include "platform/GuardedApplication.h"
#include "platform/InstallFolder.h"
#include "platform/MessageBoxes.h"
#include "platform/Messages.h"
#include "platform/OsUser.h"
#include "platform/SystemColour.h"

#include <cstdio>
#include <cstring>
#include <memory>

// The --version check runs before the application object is built, so it prints and exits with
// status 0 without opening a window or reading settings.
int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Ensidor %s\n", TELVORIM_VERSION);
            return 0;
        }
    GuardedApplication app(argc, argv);
    installMessageBoxes(QStringLiteral("Ensidor"));
    // The component's code is the first argument after the program name. value(1) gives an empty
    // string when it is absent, so a missing or blank code stops here with status 1.
    const QString code = app.arguments().value(1).trimmed();
    if (code.isEmpty()) {
        messages().error(QString::fromUtf8(EditorNeedsCodeMessage));
        return 1;
    }
    // The register's installation: its settings file and location file.
    Settings settings;
    settings.programFolder = installationFolder();
    const SettingsReading reading = readSettingsFile(settings);
    // Only a missing settings file ends the editor. Any other reading error is shown, and the
    // editor carries on with the settings that were read.
    if (reading.status == SettingsReading::FileMissing) {
        messages().error(QString::fromUtf8(SettingsMissingMessage));
        return 1;
    }
    if (reading.error)
        messages().error(*reading.error);
    TDM dm(settings.programFolder);
    try {
        // If the connection fails, the message is shown and the program ends before any window
        // opens.
        dm.DataModuleCreate(settings.serverAddress);
    } catch (const ConnectionFailure &failure) {
        messages().error(failure.message());
        return 1;
    }
    const QColor background = colourFromSetting(settings.screenColour);
    Operator op;
    op.CurrentUser = GetOsUserName();
    EditorLogin login(dm, op);
    std::unique_ptr<EditorWindow> window;
    // The editor window is built only once the login is accepted. If load fails the application
    // quits, so exec returns with no window shown.
    QObject::connect(&login, &EditorLogin::accepted, &login, [&] {
        runGuarded([&] {
            window = std::make_unique<EditorWindow>(dm.mainDatabase, code);
            QPalette palette = window->palette();
            palette.setColor(QPalette::Window, background);
            window->setPalette(palette);
            if (!window->load()) {
                QApplication::quit();
                return;
            }
            window->setWindowTitle(window->windowTitle() + QStringLiteral(" - ") + login.caption().trimmed());
            window->show();
        });
    });
    login.show();
    const int status = QApplication::exec();
    // The window is released while the application object and the data modules still exist.
    window.reset();
    // A session that ends without a successful login returns 1, whatever exec returned.
    return login.loggedIn() ? status : 1;
}
