// telvorim-setup: makes and serves installations of the excipient register.
#include "Backup.h"
#include "DemoLoader.h"
#include "FirebirdServer.h"
#include "Installation.h"
#include "SetupError.h"

#include "data/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {
const char *usage =
    "usage: telvorim-setup COMMAND FOLDER [ARGUMENTS]\n"
    "  create FOLDER [--port N] [--listen ADDRESS]\n"
    "                                       new installation (settings, server root, databases);\n"
    "                                       its server listens on 127.0.0.1 unless another address is given\n"
    "  workstation FOLDER SERVER-ADDRESS    TELVORIM.INI naming the server, and the manual when missing\n"
    "  start FOLDER                         start the installation's private Firebird server\n"
    "  stop FOLDER                          stop it\n"
    "  status FOLDER                        say whether it runs, and on which port\n"
    "  add-user FOLDER NAME PASSWORD [--register] [--financial]\n"
    "  add-station FOLDER CODE USER [DATABASE-NAME]\n"
    "  add-unit FOLDER UNIT...\n"
    "  demo FOLDER                          load the demo data set into a new installation\n"
    "  backup FOLDER FILE                   gbak backup of the main database (the server must run)\n"
    "  restore FOLDER FILE                  main database made again from a gbak backup\n";

void say(const QString &text)
{
    std::printf("%s\n", text.toUtf8().constData());
}

int run(const QStringList &args)
{
    if (args.size() < 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    const QString command = args.at(0);
    const QString folder = QDir(args.at(1)).absolutePath();
    const QStringList rest = args.mid(2);
    const FirebirdServer server(folder);

    if (command == QLatin1String("create")) {
        int port = 0;
        const qsizetype at = rest.indexOf(QStringLiteral("--port"));
        if (at >= 0) {
            bool ok = false;
            port = rest.value(at + 1).toInt(&ok);
            if (!ok || port <= 0 || port > 65535)
                throw SetupError(QStringLiteral("--port takes a port number from 1 to 65535."));
        }
        QString listen = QStringLiteral("127.0.0.1");
        if (const qsizetype l = rest.indexOf(QStringLiteral("--listen")); l >= 0) {
            listen = rest.value(l + 1);
            if (listen.isEmpty() || listen.startsWith(QLatin1String("--")))
                throw SetupError(
                    QStringLiteral("--listen takes an address of this machine, or 0.0.0.0 for all of them."));
        }
        createInstallation(folder, port, listen);
        say(QStringLiteral("Installation created in %1 (server port %2).").arg(folder).arg(server.port()));
    } else if (command == QLatin1String("workstation") && rest.size() == 1) {
        prepareWorkstation(folder, rest.at(0));
        say(QStringLiteral("%1 is a workstation of the server %2.").arg(folder, rest.at(0)));
    } else if (command == QLatin1String("start")) {
        say(server.start()
                ? QStringLiteral("Server of %1 started on 127.0.0.1/%2.").arg(folder).arg(server.port())
                : QStringLiteral("Server of %1 already runs on 127.0.0.1/%2.").arg(folder).arg(server.port()));
    } else if (command == QLatin1String("stop")) {
        say(server.stop() ? QStringLiteral("Server of %1 stopped.").arg(folder)
                          : QStringLiteral("Server of %1 was not running.").arg(folder));
    } else if (command == QLatin1String("status")) {
        const qint64 pid = server.runningPid();
        say(pid ? QStringLiteral("Server of %1 runs on 127.0.0.1/%2 (process %3).")
                      .arg(folder)
                      .arg(server.port())
                      .arg(pid)
                : QStringLiteral("Server of %1 is stopped.").arg(folder));
        return pid ? 0 : 3;
    } else if (command == QLatin1String("add-user") && rest.size() >= 2) {
        auto db = openMainDatabase(folder);
        addUser(*db, rest.at(0), rest.at(1), rest.contains(QStringLiteral("--register")),
                rest.contains(QStringLiteral("--financial")));
        say(QStringLiteral("User %1 added.").arg(rest.at(0)));
    } else if (command == QLatin1String("add-station") && rest.size() >= 2) {
        auto db = openMainDatabase(folder);
        addStation(*db, rest.at(0), rest.at(1), rest.value(2));
        say(QStringLiteral("Workstation %1 added for %2.").arg(rest.at(0), rest.at(1)));
    } else if (command == QLatin1String("add-unit") && !rest.isEmpty()) {
        auto db = openMainDatabase(folder);
        for (const QString &unit : rest)
            addUnit(*db, unit);
        say(QStringLiteral("%1 unit(s) added.").arg(rest.size()));
    } else if (command == QLatin1String("backup") && rest.size() == 1) {
        backupInstallation(folder, rest.at(0));
        say(QStringLiteral("Main database of %1 backed up to %2.").arg(folder, rest.at(0)));
    } else if (command == QLatin1String("restore") && rest.size() == 1) {
        restoreInstallation(folder, rest.at(0));
        say(QStringLiteral("Main database of %1 restored from %2; reopen the programs that were open.")
                .arg(folder, rest.at(0)));
    } else if (command == QLatin1String("demo")) {
        loadDemoData(folder);
        say(QStringLiteral("Demo data loaded into %1.").arg(folder));
        // The demo is opened by the register built beside this tool: the
        // specifications editor built with it joins the installation.
        const QString editor = QCoreApplication::applicationDirPath() + QStringLiteral("/Ensidor");
        const QString joined = folder + QStringLiteral("/Ensidor");
        if (QFileInfo::exists(editor) && !QFileInfo::exists(joined) && QFile::link(editor, joined))
            say(QStringLiteral("The specifications editor %1 is linked into it.").arg(editor));
    } else {
        std::fputs(usage, stderr);
        return 2;
    }
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        usePrivateLockFolder();
        return run(app.arguments().mid(1));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "telvorim-setup: %s\n", error.what());
        return 1;
    }
}
