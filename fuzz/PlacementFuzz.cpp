// The manual's placement file on any bytes: it never fails, a measure is
// either read or reported, and what it wrote reads back as itself.
#include "help/ManualPlacement.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), qsizetype(size));
    const PlacementReading reading = parsePlacement(content);
    const PlacementReading again = parsePlacement(placementText(reading.placement));
    if (!(again.placement == reading.placement) || !again.badLines.isEmpty())
        std::abort();
    return 0;
}
