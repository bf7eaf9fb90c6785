#pragma once
#include <QString>
#include <stdexcept>

// Anything the set-up tool cannot do; its text is the whole message.
class SetupError : public std::runtime_error {
public:
    explicit SetupError(const QString &message) : std::runtime_error(message.toStdString()) {}
};
