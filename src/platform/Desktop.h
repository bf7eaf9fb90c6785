#pragma once
// The system beep and the starting of another program: the two services of
// the desktop the screens use besides message boxes.
#include <QString>
#include <QStringList>

#include <functional>

// Sounds the system beep.
void systemBeep();

// Replaces the beep (tests count it); an empty function restores it.
void setBeepListener(std::function<void()> listener);

// Starts program detached with its arguments, without waiting for it and
// without a working folder of its own. Empty when it started; otherwise
// why it did not.
QString startProgram(const QString &program, const QStringList &arguments);
