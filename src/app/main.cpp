#include "app/Startup.h"
#include "platform/ErrorReport.h"
#include "platform/MessageBoxes.h"

#include <QApplication>

namespace {
// The last guard of the general error report: whatever a handler lets
// escape is shown, and the program goes on.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        bool handled = false;
        runGuarded([&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }
};
} // namespace

int main(int argc, char **argv)
{
    GuardedApplication app(argc, argv);
    installMessageBoxes();
    return runProgram();
}
