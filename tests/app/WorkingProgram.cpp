// The register at work, for the tests of faults that only a whole process
// shows: started like the program, logged in as ANA, then either
//   edit   types into a field of the current excipient and waits,
//   manual reads the manual's pages (its embedded database) first, then as edit, or
//   post   keeps adding excipients with synonyms and deleting them.
// It prints "ready" (edit) or each excipient it posts (post) on standard output.
#include "app/RegisterWindow.h"
#include "app/SystemEnd.h"
#include "data/DataModules.h"
#include "data/ClientLocation.h"
#include "platform/MessageBoxes.h"
#include "register/MainPanel.h"
#include "widgets/BoundControls.h"
#include "widgets/RecordNavigator.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

namespace {
void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void keepPosting(TDM &dm)
{
    for (int i = 1;; ++i) {
        RecordSet &set = dm.Componentes;
        set.insert();
        const QString code = set.fieldByName(QStringLiteral("CODIGO")).asString();
        set.fieldByName(QStringLiteral("COMPONENTE")).setAsString(QStringLiteral("Carga ") + code);
        set.fieldByName(QStringLiteral("LOTE")).setAsString(QStringLiteral("L-") + code);
        set.fieldByName(QStringLiteral("FABRICANTE")).setAsString(QStringLiteral("F-") + code);
        set.fieldByName(QStringLiteral("CUSTOUNITR")).setAsString(QString::number(i));
        set.post();
        for (const char *name : {"Primeiro", "Segundo"}) {
            dm.Sinonimos.append();
            dm.Sinonimos.fieldByName(QStringLiteral("APELIDO"))
                .setAsString(QLatin1String(name) + QLatin1Char(' ') + code);
            dm.Sinonimos.post();
        }
        say(code);
        if (i % 2 == 0
            && set.locate(QStringLiteral("CODIGO"), QString::number(i - 1).rightJustified(6, QLatin1Char('0'))))
            set.remove(); // the synonyms go in the same transaction
    }
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installMessageBoxes();
    const QString mode = app.arguments().value(1);
    // As the program does: the window first, the modules outliving it.
    std::unique_ptr<TDM> modules;
    std::unique_ptr<TDM2> modules2;
    TFormCadCaps window;
    if (!window.FormCreate())
        return 2;
    modules = std::make_unique<TDM>(window.settings.programFolder);
    modules2 = std::make_unique<TDM2>(window.settings.programFolder);
    TDM &dm = *modules;
    modules->DataModuleCreate(window.settings.serverAddress);
    modules2->DataModuleCreate(window.settings.serverAddress);
    window.attachModules(*modules, *modules2);
    endWithTheSystem(window, dm.mainDatabase.clientLibrary());
    window.show();
    QTimer::singleShot(0, &window, [&] {
        window.PainelLogin->EditNome->setText(QStringLiteral("ANA"));
        window.PainelLogin->EditSenhaU->setText(QStringLiteral("1234"));
        window.PainelLogin->ValidateLogin();
        if (mode == QLatin1String("post")) {
            keepPosting(dm);
            return;
        }
        if (mode == QLatin1String("manual")) {
            dm.Tutorial.open();
            dm.Tutorial.close();
        }
        window.PainelComponentes->DBNavigator1->click(RecordNavigator::Edit);
        window.PainelComponentes->DBEdit6->setTypedText(QStringLiteral("7"));
        say(QStringLiteral("ready"));
    });
    return QApplication::exec();
}
