#pragma once
// The system asks the program to end: SIGTERM, SIGINT, SIGHUP, or the
// desktop session ending. The window then closes as its own close does, so
// what is being edited is posted and written before the program ends.
#include <QString>

class QWidget;

// From here on until the program ends. clientLibrary: the connection's
// client library (empty for the system's own).
void endWithTheSystem(QWidget &window, const QString &clientLibrary);
