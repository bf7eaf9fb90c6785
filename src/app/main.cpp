#include "app/Startup.h"
#include "platform/MessageBoxes.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Cadastro de Excipientes"));
    installMessageBoxes();
    return runProgram();
}
