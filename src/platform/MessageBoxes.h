#pragma once
// Installs message boxes as the program's messages, unless
// TELVORIM_MESSAGES=stderr asks for standard error (runs without a screen).
void installMessageBoxes();
