#pragma once
// The look the register's overlay panels share.
#include <QFrame>
#include <QLabel>

// A raised panel, hidden until its owner places and shows it.
void makeOverlayPanel(QFrame *panel, const char *name);

// A title bar: white bold text on navy.
QLabel *makeTitleBar(QWidget *parent, const char *name, const QString &caption, const QRect &geometry);
