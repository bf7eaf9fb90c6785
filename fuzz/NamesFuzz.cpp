// Names and passwords on any text: scrambling gives two letters from A to P
// per byte; the normal form keeps the length and stays within Windows-1252
// when the name was. Normalising again changes nothing, and every stored
// form of a name normalises back to it.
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
        if (NormalizeName(normal) != normal)
            std::abort();
        const QStringList forms = StoredNameForms(normal);
        if (forms.value(0) != normal)
            std::abort();
        for (const QString &form : forms)
            if (NormalizeName(form) != normal || NormalizeNameKeeping(form, form) != form)
                std::abort();
        if (firstNonWin1252(name).isNull() && !firstNonWin1252(normal).isNull())
            std::abort();
        if (StripAccents(name).size() != name.size())
            std::abort();
    }
    return 0;
}
