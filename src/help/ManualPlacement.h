#pragma once
// Tutorial.ini: where the manual window was left (top, left, height, width),
// six lines of Windows-1252 text in the installation folder.
#include <QByteArray>
#include <QString>
#include <QStringList>

inline const char *const PlacementFileName = "Tutorial.ini";

struct ManualPlacement {
    int top = 200;
    int left = 300;
    int height = 272;
    int width = 513;
    bool operator==(const ManualPlacement &) const = default;
};

struct PlacementReading {
    ManualPlacement placement;
    // Key lines whose value is no whole number; each measure keeps its default.
    QStringList badLines;
};

// A line whose first 23 characters are a key gives that measure (the rest
// from the 25th character); other lines are ignored, later lines win, and
// a measure without a line keeps its default.
PlacementReading parsePlacement(const QByteArray &content);

// The placement as the window takes it on a screen whose available area
// (outer measures, the screen's own coordinates) is given: a size larger
// than that area is cut to it, one too small to use (below 200 by 130)
// takes the default measure, and the window is moved so that it lies wholly
// in the area. A placement left on a larger or another screen never puts the
// manual, a modal window, out of the operator's reach.
ManualPlacement fittedPlacement(const ManualPlacement &placement, int areaLeft, int areaTop, int areaWidth,
                                int areaHeight);

// The six lines, values with at least three digits ("050", "1024").
QByteArray placementText(const ManualPlacement &placement);

// Reads folder's file, creating it with the defaults when it does not exist.
// Throws std::runtime_error with the operator's message when it cannot be
// read or created.
PlacementReading readPlacementFile(const QString &folder);

// Writes folder's file anew; throws std::runtime_error with the operator's message.
void writePlacementFile(const QString &folder, const ManualPlacement &placement);
