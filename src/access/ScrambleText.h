#pragma once
// Stored form of user names and passwords: a keyless bit rearrangement
// printed with the letters A to P. Pure; never changes letter case.
#include <QByteArray>
#include <QString>

// Input taken as single-byte Windows-1252 codes.
QString ScrambleText(const QByteArray &win1252);

// Encodes text as Windows-1252 first; throws TextEncodingError for a
// character outside it.
QString ScrambleText(const QString &text);
