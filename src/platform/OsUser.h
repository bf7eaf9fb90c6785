#pragma once
#include <QString>

// The login name of the effective user, at most 49 characters; empty when it
// cannot be read or is 50 characters or longer.
QString GetOsUserName();
