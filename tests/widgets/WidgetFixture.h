#pragma once
// Widgets on the excipient set of real data modules.
#include "support/DataFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QVariant>

class WidgetFixture : public DataFixture {
protected:
    RecordSet &set() { return dm->Componentes; }

    // cost: an SQL literal for CUSTOUNITR.
    void addComponent(const QString &code, const QString &name, const QString &cost = QStringLiteral("null"))
    {
        exec(QStringLiteral(
                 "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, CUSTOUNITR) values ('%1', '%2', 'EXC', %3)")
                 .arg(code, name, cost));
    }
    // Rows named A, B, C, ... in the set's order.
    void addComponents(int n)
    {
        for (int i = 0; i < n; ++i)
            addComponent(QStringLiteral("00000%1").arg(i + 1), QString(QChar('A' + i)));
    }
    QString stored(const QString &code)
    {
        return scalar(dm->mainDatabase, QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = '%1'").arg(code))
            .toString();
    }
    // Any character, as a keyboard layout would send it (QTest sends Latin-1 only).
    static void typeChar(QWidget *widget, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(widget, &press);
    }
};
