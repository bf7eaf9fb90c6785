#include "platform/ErrorReport.h"

#include "platform/Messages.h"
#include "platform/SilentAbort.h"

#include <QString>

void runGuarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const SilentAbort &) {
        // Stopped on purpose: whoever stopped it has already spoken.
    } catch (const std::exception &error) {
        messages().error(QString::fromUtf8(error.what()));
    }
}
