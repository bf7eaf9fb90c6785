#include "app/SystemEnd.h"

#include "data/FirebirdSession.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Signal handlers and the client library's shutdown thread only write a
// byte here; the program ends on the user-interface thread.
int wakeUp[2] = {-1, -1};
// What a request to end does now.
std::function<void()> endNow;

void askToEnd()
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeUp[1], &byte, 1);
}

void onSignal(int)
{
    askToEnd();
}

void catchSignal(int signal)
{
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

// Before the window is up the only thing to end is a message box: it is
// closed as its button would, and the start-up then ends the program.
void closeModalBoxes()
{
    while (QWidget *box = QApplication::activeModalWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(box))
            dialog->reject();
        else
            box->close();
        if (QApplication::activeModalWidget() == box)
            break; // it would not go: never spin here
    }
}

// Firebird's reasons for a shutdown asked by a signal, and by the process's
// exit (fb_shutrsn_signal, fb_shutrsn_exit_called).
constexpr int shutdownBySignal = -5;
constexpr int shutdownAtExit = -7;

// The thread of the window, the only one that may close it.
std::thread::id windowThread;

// The window while it is open.
QPointer<QWidget> openWindow;

// The program is ending with its window still there: the display went
// away, and Qt ends the program at once then, from inside its event loop.
// The window closes as its own close does (unless it has just done so),
// with nobody to see a box, and the program ends there with the close's
// status, before anything of it is torn down behind it.
void closeAtExit()
{
    QWidget *window = openWindow;
    openWindow = nullptr;
    if (!window)
        return; // the window is gone: an ordinary end
    if (window->isVisible()) {
        useStandardErrorForMessages();
        window->close();
    }
    std::fflush(nullptr);
    std::_Exit(window->isVisible() ? 1 : 0);
}
} // namespace

void endOnSignals()
{
    if (wakeUp[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wakeUp) != 0)
            return;
        auto *notifier = new QSocketNotifier(wakeUp[0], QSocketNotifier::Read, qApp);
        QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
            char bytes[16];
            [[maybe_unused]] const ssize_t read = ::read(wakeUp[0], bytes, sizeof bytes);
            if (endNow)
                endNow();
        });
        endNow = closeModalBoxes;
    }
    // The client library catches SIGINT and SIGTERM to detach every
    // attachment and leave the program running on dead connections. Its
    // shutdown thread loses a signal now and then when the machine is busy,
    // so the program takes both signals itself (replacing the library's
    // handlers, installed at the first attach).
    catchSignal(SIGTERM);
    catchSignal(SIGINT);
    catchSignal(SIGHUP);
}

void endWithTheSystem(QWidget &window, const QString &clientLibrary)
{
    endOnSignals();
    if (wakeUp[0] < 0)
        return;
    QPointer<QWidget> target(&window);
    if (!openWindow)
        std::atexit(closeAtExit);
    openWindow = target;
    endNow = [target] {
        if (target)
            target->close();
    };
    // A shutdown the library starts all the same is vetoed, and the program
    // ends its own way.
    windowThread = std::this_thread::get_id();
    onClientShutdown(clientLibrary, [](int reason) {
        if (reason == shutdownBySignal) {
            askToEnd();
            return false;
        }
        // The process exits with the window still open (the display went
        // away). A library loaded after the start (the manual's embedded
        // engine) shuts the client down from the exit's clean-up before
        // closeAtExit would run: the window closes first, while its
        // connection still works.
        if (reason == shutdownAtExit && std::this_thread::get_id() == windowThread)
            closeAtExit();
        return true; // the program is ending anyway: let the client go
    });
    // The desktop session ends: save as the window's close does.
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, &window, [target] {
        if (target)
            target->close();
    });
}
