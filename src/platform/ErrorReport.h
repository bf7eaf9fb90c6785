#pragma once
// The general error report of the user interface: what a handler run from
// the event loop throws is shown to the operator, and the program goes on.
#include <functional>

// Runs handler; a SilentAbort says nothing, any other std::exception shows its what().
void runGuarded(const std::function<void()> &handler);
