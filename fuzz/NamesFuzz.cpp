// Names and passwords on any text: scrambling gives two letters from A to P
// per byte; the normal form keeps the length and stays within Windows-1252
// when the name was. Normalising again changes at most the two letters that
// an accent kept small the first time (the first and the tenth).
#include "access/ScrambleText.h"
#include "platform/NameNormalisation.h"
#include "platform/Win1252.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString scrambled = ScrambleText(bytes);
    if (scrambled.size() != 2 * bytes.size())
        std::abort();
    for (QChar c : scrambled)
        if (c < u'A' || c > u'P')
            std::abort();

    // Typed names are Windows-1252 text; pasted ones may hold anything.
    for (const QString &name : {decodeWin1252(bytes), QString::fromUtf8(bytes)}) {
        const QString normal = NormalizeName(name);
        if (normal.size() != name.size())
            std::abort();
        const QString twice = NormalizeName(normal);
        for (qsizetype i = 0; i < normal.size(); ++i)
            if (twice[i] != normal[i] && !(i == 0 || i == 9))
                std::abort();
        if (firstNonWin1252(name).isNull() && !firstNonWin1252(normal).isNull())
            std::abort();
        if (StripAccents(name).size() != name.size())
            std::abort();
    }
    return 0;
}
