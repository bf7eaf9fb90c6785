/*
 * Creates a real installation in a temporary folder, starts its server and records the server's
 * process, so that signal handlers can kill it if the test process dies. shared registers a
 * GoogleTest environment once and builds the installation lazily inside it, so the installation,
 * and with it the server, is torn down after the last case. reset writes back the settings bytes
 * read at construction, removes the files that cases leave behind, and empties the filled tables
 * and the manual's tutorial table.
 */
#include "support/TestInstallation.h"

#include "DemoLoader.h"
#include "FirebirdServer.h"
#include "Installation.h"

#include "platform/Settings.h"
#include "data/ClientLocation.h"
#include "data/Connection.h"
#include "data/DbError.h"

#include <QFile>
#include <QVariant>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
// Servers of this test process, stopped even when the process crashes, so
// that no private server outlives the test that started it.
std::atomic<qint64> runningServers[8];

// Kills every remembered server, then restores the default handler and raises the signal again, so
// the process still ends as that signal would have ended it.
void stopServersAndDie(int signal)
{
    for (auto &pid : runningServers)
        if (const qint64 p = pid.load())
            ::kill(pid_t(p), SIGKILL);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void remember(qint64 pid)
{
    // The handlers are installed once, when the first server is remembered, by the initialization
    // of this static.
    static const bool handlers = [] {
        for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGTERM, SIGINT})
            std::signal(s, stopServersAndDie);
        return true;
    }();
    Q_UNUSED(handlers);
    // Takes the first free slot by compare-and-swap. When all eight slots are taken, the pid is
    // not remembered.
    for (auto &slot : runningServers) {
        qint64 empty = 0;
        if (slot.compare_exchange_strong(empty, pid))
            return;
    }
}

void forget(qint64 pid)
{
    for (auto &slot : runningServers) {
        qint64 expected = pid;
        // Clears only the slots holding this pid and leaves slots with other pids as they are.
        slot.compare_exchange_strong(expected, 0);
    }
}

// Holds the shared installation; GoogleTest tears it down after the last case.
class SharedInstallation : public ::testing::Environment {
public:
    void TearDown() override { installation.reset(); }
    std::unique_ptr<TestInstallation> installation;
};

// The tables the cases fill, details before the excipients they name.
const char *const filledTables[] = {"SINONIMO", "INCOMPAT", "ITENSASS", "ENSAIOS", "ESPECIFICACOES", "COMPONEN", "DCB",
                                    "UNIDADES", "USUARIOS", "ESTACOES", "COMPRAS", "NFISCAL",        "FORNECED"};
// Files the cases may leave in the installation folder.
const char *const leftFiles[] = {"Tutorial.ini", "Ensidor", "Ensidor.exe"};
} // namespace

TestInstallation::TestInstallation(Content content, bool startServer)
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    usePrivateLockFolder();
    createInstallation(folder());
    if (startServer) {
        const FirebirdServer server(folder());
        server.start();
        remember(server.runningPid());
    }
    if (content == Demo)
        loadDemoData(folder());
    // The settings file is read after the demo data loads, so reset restores the content it had at
    // that point.
    QFile settings(folder() + QLatin1String(SettingsFileName));
    if (!settings.open(QIODevice::ReadOnly))
        throw std::runtime_error("the new installation has no settings file");
    m_settings = settings.readAll();
}

TestInstallation::~TestInstallation()
{
    const FirebirdServer server(folder());
    forget(server.runningPid());
    server.stop();
}

QString TestInstallation::folder() const
{
    return m_dir.path() + QStringLiteral("/inst/");
}

int TestInstallation::port() const
{
    return FirebirdServer(folder()).port();
}

QString TestInstallation::serverAddress() const
{
    return QStringLiteral("127.0.0.1/%1").arg(port());
}

std::unique_ptr<Connection> TestInstallation::connect() const
{
    auto db = std::make_unique<Connection>(QStringLiteral("TelvDados"), mainDatabaseName(serverAddress()));
    db->open();
    return db;
}

TestInstallation &TestInstallation::shared()
{
    // AddGlobalTestEnvironment takes ownership of the environment. The function-local static makes
    // the registration happen once per process.
    static SharedInstallation *const environment =
        static_cast<SharedInstallation *>(::testing::AddGlobalTestEnvironment(new SharedInstallation));
    // The installation is built only on first use, so a test program that never asks for it starts
    // no shared server.
    if (!environment->installation)
        environment->installation = std::make_unique<TestInstallation>();
    return *environment->installation;
}

void TestInstallation::reset() const
{
    QFile settings(folder() + QLatin1String(SettingsFileName));
    // The whole saved content must be written back. A short write throws, just as a failed open
    // does.
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate) || settings.write(m_settings) != m_settings.size())
        throw std::runtime_error("cannot restore the settings file");
    settings.close();
    QFile::remove(folder() + QLatin1String(LocationFileName));
    for (const char *file : leftFiles)
        QFile::remove(folder() + QLatin1String(file));
    const auto db = connect();
    for (const char *table : filledTables)
        db->executeDirect(QStringLiteral("delete from ") + QLatin1String(table));
    openManualDatabase(folder())->executeDirect(QStringLiteral("delete from TUTORIAL"));
}

QVariant scalar(Connection &db, const QString &sql)
{
    return db.selectValue(sql);
}
