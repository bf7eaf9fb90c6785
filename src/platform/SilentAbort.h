#pragma once
// Stops an operation on purpose; the general error report shows nothing for
// it, because whoever stopped it has already spoken to the operator.
#include <exception>

class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return "operation aborted"; }
};
