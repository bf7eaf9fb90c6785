#pragma once
// The system asks the program to end: SIGTERM, SIGINT, SIGHUP, or the
// desktop session ending. The window then closes as its own close does, so
// what is being edited is posted and written before the program ends.
#include <QString>

class QWidget;

// From the start of the program: before the window is up, the request
// closes the message box shown then (the settings file missing, the server
// unreachable), and the program goes on to its end. Called again after an
// attach, since the client library puts its own handlers in place.
void endOnSignals();

// From here on until the program ends, the request closes the window, and
// so does the display going away (the end of the desktop session, Xvfb
// stopped): nobody can answer a box then, and the program ends with it.
// clientLibrary: the connection's client library (empty for the system's own).
void endWithTheSystem(QWidget &window, const QString &clientLibrary);
