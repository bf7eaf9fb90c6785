#include "platform/SystemColour.h"

#include <QApplication>
#include <QPalette>

QColor colourFromSetting(qint32 encoded)
{
    const quint32 bits = quint32(encoded);
    if ((bits >> 24) == 0xFF) {
        // The system colours the suite uses, mapped to the palette's roles.
        QPalette::ColorRole role = QPalette::Button;
        switch (bits & 0xFF) {
        case 5: role = QPalette::Base; break; // window background
        case 8: role = QPalette::Text; break; // window text
        case 13: role = QPalette::Highlight; break;
        case 14: role = QPalette::HighlightedText; break;
        case 23: role = QPalette::ToolTipText; break; // info text
        case 24: role = QPalette::ToolTipBase; break; // info background
        default: role = QPalette::Button; break;      // 15, button face, and the rest
        }
        return QApplication::palette().color(role);
    }
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}
