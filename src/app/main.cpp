#include "app/Startup.h"
#include "platform/GuardedApplication.h"
#include "platform/InstallFolder.h"
#include "platform/MessageBoxes.h"

int main(int argc, char **argv)
{
    GuardedApplication app(argc, argv);
    installMessageBoxes();
    useManualLockFolder(installationFolder());
    return runProgram();
}
