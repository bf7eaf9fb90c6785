#include "app/Startup.h"
#include "platform/GuardedApplication.h"
#include "platform/InstallFolder.h"
#include "platform/MessageBoxes.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    // Asked by an administrator or a package script: no window, no database.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("telvorim %s\n", TELVORIM_VERSION);
            return 0;
        }
    GuardedApplication app(argc, argv);
    installMessageBoxes();
    useManualLockFolder(installationFolder());
    return runProgram();
}
