#include "widgets/OverlayPanel.h"

void makeOverlayPanel(QFrame *panel, const char *name)
{
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);
    panel->hide();
}

QLabel *makeTitleBar(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *title = new QLabel(caption, parent);
    title->setObjectName(QLatin1String(name));
    title->setGeometry(geometry);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("QLabel { background: navy; color: white; font-weight: bold; }"));
    return title;
}
