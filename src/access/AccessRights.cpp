#include "access/AccessRights.h"

#include "platform/Win1252.h"

bool holdsRight(const QString &access, int position, QChar initial)
{
    if (position < 1 || position > access.size())
        return false;
    // The access string is read raw: any byte may stand there.
    const int code = win1252Byte(access.at(position - 1));
    const int wanted = win1252Byte(initial);
    if (code < 0 || wanted < 0)
        return false;
    return ((code - (position + 1)) % 256 + 256) % 256 == wanted;
}
