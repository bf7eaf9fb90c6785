// The location-file rule on any file content: the line is the first one, at
// most 100 characters, and the library path is that line, a separator when
// it lacks one and is shorter than 100 characters, and the library's name.
#include "data/ClientLocation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    const QString installFolder = folder.path() + QLatin1Char('/');
    {
        QFile file(installFolder + QLatin1String(LocationFileName));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const QString line = readLocationLine(installFolder);
    if (line.size() > LocationLineLimit || line.contains(QLatin1Char('\n')))
        std::abort();
    const QString path = clientLibraryPath(line);
    if (line.isEmpty() != path.isEmpty())
        std::abort();
    if (!line.isEmpty()) {
        if (!path.startsWith(line) || !path.endsWith(QLatin1String(ClientLibraryFileName)))
            std::abort();
        const bool separated = line.endsWith(QLatin1Char('/')) || line.size() >= LocationLineLimit;
        if (path.size() != line.size() + (separated ? 0 : 1) + qsizetype(qstrlen(ClientLibraryFileName)))
            std::abort();
    }
    return 0;
}
