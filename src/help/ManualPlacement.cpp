#include "help/ManualPlacement.h"

#include "platform/Win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {
const char *const TopKey = "MARGEM SUPERIOR.......:";
const char *const LeftKey = "MARGEM ESQUERDA.......:";
const char *const HeightKey = "ALTURA................:";
const char *const WidthKey = "LARGURA...............:";
constexpr int KeyLength = 23;

// A whole number as the suite's programs convert it: blanks around it, an
// optional sign, decimal digits; nothing else.
std::optional<int> wholeNumber(const QString &text)
{
    const QString t = text.trimmed();
    QStringView digits(t);
    const bool negative = digits.startsWith(u'-');
    if (negative || digits.startsWith(u'+'))
        digits = digits.mid(1);
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    int value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return negative ? -value : value;
}

QString number(int value)
{
    // At least three digits after the sign, as "000" formats them.
    const QString digits = QString::number(qAbs(qint64(value))).rightJustified(3, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

std::runtime_error failure(const QString &message)
{
    return std::runtime_error(message.toStdString());
}
} // namespace

PlacementReading parsePlacement(const QByteArray &content)
{
    PlacementReading reading;
    ManualPlacement &p = reading.placement;
    const struct {
        const char *key;
        int *measure;
    } keys[] = {{TopKey, &p.top}, {LeftKey, &p.left}, {HeightKey, &p.height}, {WidthKey, &p.width}};
    for (QByteArray line : content.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QString text = decodeWin1252(line);
        for (const auto &k : keys) {
            if (text.left(KeyLength) != QLatin1String(k.key))
                continue;
            if (const auto value = wholeNumber(text.mid(KeyLength + 1)))
                *k.measure = *value;
            else
                reading.badLines << text;
        }
    }
    return reading;
}

ManualPlacement fittedPlacement(const ManualPlacement &placement, int areaLeft, int areaTop, int areaWidth,
                                int areaHeight)
{
    const ManualPlacement defaults;
    ManualPlacement p = placement;
    if (p.width < 200)
        p.width = defaults.width;
    if (p.height < 130)
        p.height = defaults.height;
    p.width = std::min(p.width, std::max(areaWidth, 1));
    p.height = std::min(p.height, std::max(areaHeight, 1));
    p.left = std::clamp(p.left, areaLeft, areaLeft + std::max(areaWidth - p.width, 0));
    p.top = std::clamp(p.top, areaTop, areaTop + std::max(areaHeight - p.height, 0));
    return p;
}

QByteArray placementText(const ManualPlacement &p)
{
    const QString text = QStringLiteral("POSICAO E FORMATO DO TUTORIAL\r\n"
                                        "=============================\r\n")
                       + QLatin1String(TopKey) + QLatin1Char(' ') + number(p.top) + QStringLiteral("\r\n")
                       + QLatin1String(LeftKey) + QLatin1Char(' ') + number(p.left) + QStringLiteral("\r\n")
                       + QLatin1String(HeightKey) + QLatin1Char(' ') + number(p.height) + QStringLiteral("\r\n")
                       + QLatin1String(WidthKey) + QLatin1Char(' ') + number(p.width) + QStringLiteral("\r\n");
    return encodeWin1252(text);
}

namespace {
// An installed register's folder holds a link to the file the operators
// write, which need not exist yet: the file is written where the link points.
QString placementPath(const QString &folder)
{
    const QFileInfo info(folder + QLatin1String(PlacementFileName));
    return info.isSymLink() ? info.symLinkTarget() : info.filePath();
}
} // namespace

PlacementReading readPlacementFile(const QString &folder)
{
    QFile file(placementPath(folder));
    if (!file.exists()) {
        writePlacementFile(folder, ManualPlacement());
        return {};
    }
    if (!file.open(QIODevice::ReadOnly))
        throw failure(
            QStringLiteral("Não foi possível ler o arquivo %1: %2.").arg(file.fileName(), file.errorString()));
    return parsePlacement(file.readAll());
}

void writePlacementFile(const QString &folder, const ManualPlacement &placement)
{
    // Written aside and renamed over the old file: a failure never leaves it
    // half written, and any operator who may write in the folder may replace it.
    QSaveFile file(placementPath(folder));
    const QByteArray content = placementText(placement);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw failure(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(file.fileName(), file.errorString()));
    // Every operator writes it: the group shares it, whoever wrote it last.
    QFile::setPermissions(file.fileName(),
                          QFile::permissions(file.fileName()) | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
}
