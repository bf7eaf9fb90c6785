#pragma once
#include <QString>

// Installs message boxes titled with the program's name as the program's
// messages, unless TELVORIM_MESSAGES=stderr asks for standard error (runs
// without a screen).
void installMessageBoxes(const QString &programName = QStringLiteral("Cadastro de Excipientes"));
