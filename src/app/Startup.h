#pragma once
#include "platform/Settings.h"

// Reads the settings of the installation folder into settings, showing what
// goes wrong. False when the program must end (no settings file).
bool ReadSettings(Settings &settings);

// The program from start to end; its exit status.
int runProgram();
