/*
 * Routes the system beep through a replaceable listener and starts other programs detached,
 * returning why a start failed as text.
 */
#include "platform/Desktop.h"

#include <QApplication>
#include <QProcess>

namespace {
std::function<void()> &beepListener()
{
    static std::function<void()> listener;
    return listener;
}
} // namespace

void systemBeep()
{
    if (beepListener())
        beepListener()();
    else
        QApplication::beep();
}

void setBeepListener(std::function<void()> listener)
{
    beepListener() = std::move(listener);
}

QString startProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The started program reads nothing from this program's standard input.
    process.setStandardInputFile(QProcess::nullDevice());
    if (process.startDetached())
        return {};
    return process.errorString();
}
