/*
 * Looks up the effective user's login name, refusing names of 50 characters or more.
 */
#include "platform/OsUser.h"

#include <pwd.h>
#include <unistd.h>

QString GetOsUserName()
{
    const passwd *entry = ::getpwuid(::geteuid());
    if (!entry || !entry->pw_name)
        return {};
    const QString name = QString::fromLocal8Bit(entry->pw_name);
    return name.size() >= 50 ? QString() : name;
}
