#pragma once
// The suite's settings file TELVORIM.INI, read once at start.
#include <QByteArray>
#include <QString>
#include <optional>

inline constexpr qint32 ButtonFaceColour = qint32(0xFF00000F); // -16777201

struct Settings {
    QString programFolder; // with its closing separator
    QString serverAddress; // at most 60 characters
    qint32 screenColour = ButtonFaceColour;
};

inline const char *const SettingsFileName = "TELVORIM.INI";
inline const char *const ServerAddressLabel = "IP DO SERVIDOR CENTRAL.........................:";
inline const char *const ScreenColourLabel = "COR DE FUNDO DAS TELAS.........................:";

// Reads the settings lines (Windows-1252 bytes, CR LF or LF line ends) into
// settings. Stops at the first bad colour value and returns the operator's
// message for it; the values read before it stay.
std::optional<QString> parseSettings(const QByteArray &content, Settings &settings);

// Delphi-style whole-number conversion: optional sign, decimal digits, or
// hexadecimal digits after "$"; nullopt when the text is not a whole number
// that fits 32 bits.
std::optional<qint32> toWholeNumber(const QString &text);

// Outcome of reading the settings file of a folder.
struct SettingsReading {
    enum Status { Read, FileMissing } status = Read;
    std::optional<QString> error; // a message to show; reading went on with what was read
};

inline const char *const SettingsMissingMessage =
    "Arquivo TELVORIM.INI não encontrado. Execute o programa Varelio.exe para criá-lo.";

// Reads programFolder + "TELVORIM.INI" into settings (programFolder must be set).
SettingsReading readSettingsFile(Settings &settings);
