#pragma once
// The suite's colour encoding: top byte 0xFF names a system colour by its
// index (15 is the button face), otherwise the low bytes are red, green, blue.
#include <QColor>

QColor colourFromSetting(qint32 encoded);
