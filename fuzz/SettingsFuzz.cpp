// The settings reader on any bytes: it never fails, never reads past what it
// was given, and keeps the server address within its 60 characters.
#include "platform/Settings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), qsizetype(size));
    Settings settings;
    parseSettings(content, settings);
    if (settings.serverAddress.size() > 60)
        std::abort();
    // A whole number read back from its own text is the same number.
    const auto number = toWholeNumber(QString::fromLatin1(content.left(40)));
    if (number && toWholeNumber(QString::number(*number)) != number)
        std::abort();
    return 0;
}
