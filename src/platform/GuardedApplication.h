#pragma once
// The last guard of the general error report: whatever a handler lets
// escape is shown, and the program goes on.
#include "platform/ErrorReport.h"

#include <QApplication>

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
