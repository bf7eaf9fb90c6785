#pragma once
// The register window on real data modules, headless, with demo users:
// ANA (register and financial rights, station 01), BRUNO (register only,
// station 02), CARLA (no rights) and DORA (no station); units mg, g, kg;
// excipients Amido (000001, cost 1234.5) and Talco (000002).
#include "Installation.h"
#include "access/LoginPanel.h"
#include "app/RegisterWindow.h"
#include "register/MainPanel.h"
#include "support/DataFixture.h"
#include "widgets/BoundControls.h"
#include "widgets/RecordNavigator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

class WindowFixture : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        for (const char *unit : {"mg", "g", "kg"})
            addUnit(dm->mainDatabase, QLatin1String(unit));
        addUser(dm->mainDatabase, QStringLiteral("ANA"), QStringLiteral("1234"), true, true);
        addUser(dm->mainDatabase, QStringLiteral("BRUNO"), QStringLiteral("5678"), true, false);
        addUser(dm->mainDatabase, QStringLiteral("CARLA"), QStringLiteral("4321"), false, false);
        addUser(dm->mainDatabase, QStringLiteral("DORA"), QStringLiteral("1"), true, false); // no workstation
        addStation(dm->mainDatabase, QStringLiteral("01"), QStringLiteral("Ana"), QStringLiteral("INTERFAC01"));
        addStation(dm->mainDatabase, QStringLiteral("02"), QStringLiteral("bruno"), QStringLiteral("INTERFAC02"));
        exec(QStringLiteral(
            "insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, CUSTOUNITR) values ('000001', 'Amido', 'EXC', 1234.5)"));
        exec(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000002', 'Talco', 'EXC')"));

        qputenv("TELVORIM_HOME", installation->folder().toUtf8());
        openWindow();
    }
    // A new register window on the data modules, shown and active: at its login.
    void openWindow()
    {
        window.reset();
        window = std::make_unique<TFormCadCaps>();
        ASSERT_TRUE(window->FormCreate());
        window->attachModules(*dm, *dm2);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        DataFixture::TearDown();
    }

    void login(const QString &name, const QString &password)
    {
        login()->EditNome->setText(name);
        login()->EditSenhaU->setText(password);
        login()->ValidateLogin();
    }
    LoginPanel *login() { return window->PainelLogin; }
    MainPanel *panel() { return window->PainelComponentes; }
    QToolButton *navigator(RecordNavigator::Button b) { return panel()->DBNavigator1->button(b); }
    QStringList enabledSideButtons()
    {
        QStringList names;
        for (QPushButton *b : panel()->sideButtons())
            if (b->isEnabled())
                names << b->objectName();
        return names;
    }
    // Any characters, as a keyboard layout would send them (QTest sends Latin-1 only).
    static void typeText(QWidget *widget, const QString &text)
    {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
        }
    }
    QString focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

    std::unique_ptr<TFormCadCaps> window;
};
