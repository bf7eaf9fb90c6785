// Figures for the name search on a private installation with 10,000
// excipients and 20,000 synonyms: from Enter in the search box to the
// current row set or the list shown, beside the plain queries the search
// runs through the same driver. Prints medians; asserts nothing.
#include "FirebirdServer.h"
#include "Installation.h"

#include "app/RegisterWindow.h"
#include "data/ClientLocation.h"
#include "data/DataModules.h"
#include "data/SqlText.h"
#include "platform/Messages.h"
#include "platform/NameNormalisation.h"
#include "register/SearchPanel.h"
#include "widgets/BoundGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// main checks that the register opens with exactly this many excipients before measuring.
constexpr int Excipients = 10000;
constexpr int Synonyms = 20000;
// Timed runs per case; measure adds two untimed warm-up runs.
constexpr int Runs = 15;

// Whatever the search reports is counted, never shown.
class SilentMessages : public Messages {
public:
    void error(const QString &text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    void information(const QString &) override { ++informations; }
    bool confirm(const QString &) override { return true; }
    bool retry(const QString &) override { return false; }
    int choose(const QString &, const QStringList &) override { return -1; }
    // Never reset, so once one information has arrived every later not-found result reads as
    // reported.
    int informations = 0;
};

// Word i mod 20 starts excipient i's name, so each word names 500 excipients.
const char *const Words[] = {"Amido",
                             "Lactose",
                             "Talco",
                             "Celulose",
                             "Estearato de magnesio",
                             "Dioxido de silicio",
                             "Fosfato de calcio",
                             "Manitol",
                             "Sorbitol",
                             "Aerosil",
                             "Carbonato de calcio",
                             "Citrato de sodio",
                             "Glicerina",
                             "Polissorbato",
                             "Povidona",
                             "Croscarmelose",
                             "Sacarose",
                             "Maltodextrina",
                             "Caolim",
                             "Oxido de zinco"};

// Excipient i is "<word i mod 20> <i in five digits>"; synonym j is
// "Apelido <j in five digits>" and names excipient j mod 10,000.
void load(Connection &db)
{
    // All 30,000 inserts share one transaction committed once.
    Transaction insert(db);
    for (int i = 0; i < Excipients; ++i)
        insert.run(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID) values (?, ?, 'EXC', 'g')"),
                   {QString::number(i + 1).rightJustified(6, QLatin1Char('0')),
                    QStringLiteral("%1 %2").arg(QLatin1String(Words[i % 20])).arg(i, 5, 10, QLatin1Char('0'))});
    // Synonym j points at code j mod 10,000 + 1, e.g. j = 10042 gives '000043'.
    for (int j = 0; j < Synonyms; ++j)
        insert.run(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values (?, ?, 'EXC')"),
                   {QStringLiteral("Apelido %1").arg(j, 5, 10, QLatin1Char('0')),
                    QString::number(j % Excipients + 1).rightJustified(6, QLatin1Char('0'))});
    insert.commit();
    // Units, the user and the station go in after the commit; ANA is the user main logs in as.
    for (const char *unit : {"mg", "g", "kg"})
        addUnit(db, QLatin1String(unit));
    addUser(db, QStringLiteral("ANA"), QStringLiteral("1234"), true, true);
    addStation(db, QStringLiteral("01"), QStringLiteral("ANA"), QStringLiteral("INTERFAC01"));
}

double millis(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The plain statements the search runs for this text, fetched whole.
double plainQueries(Connection &db, const QString &typed, bool synonymsToo)
{
    // The typed text goes through NormalizeName before the patterns are built, so the plain
    // queries look for the same text as the search.
    const QString text = NormalizeName(typed);
    QStringList sql{QStringLiteral("select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN where COMPONENTE LIKE ")
                    + sqlLikePrefix(text) + QStringLiteral(" and GRUPO = 'EXC' order by COMPONENTE")};
    // The synonym statement is added only for cases that expect the search to reach synonyms.
    if (synonymsToo)
        sql << QStringLiteral("select CODIGO, APELIDO, GRUPO from SINONIMO where APELIDO LIKE ") + sqlLikePrefix(text)
                   + QStringLiteral(" and GRUPO = 'EXC' order by APELIDO");
    QElapsedTimer t;
    t.start();
    for (const QString &s : sql)
        db.selectRows(s);
    return millis(t);
}

void pressKey(QWidget *widget, int key)
{
    // Press then release, both delivered synchronously by sendEvent.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

void measure(TFormCadCaps &window, TDM &dm, SilentMessages &silent)
{
    SearchPanel &box = *window.Panel9;
    // With 500 names per word, "lactose" matches 500, "lactose 000" the five numbered 00001 to
    // 00081, and "c" the five words starting with C, 2,500 in all.
    struct Case {
        const char *what;
        const char *typed;
        bool synonymsToo;
    } cases[] = {
        {"one name", "lactose 00001", false},   {"5 names", "lactose 000", false},
        {"500 names", "lactose", false},        {"2,500 names", "c", false},
        {"one synonym", "apelido 00042", true}, {"10 synonyms", "apelido 0004", true},
        {"nothing found", "xyz", true},
    };
    std::printf("%-14s | %-27s | %-18s | %s\n", "case", "Enter to result (ms)", "plain queries (ms)", "result");
    for (const Case &c : cases) {
        std::vector<double> searches, plains;
        QString result;
        // Runs + 2 runs per case; the first two are dropped.
        for (int run = 0; run < Runs + 2; ++run) {
            // The box is reopened and the text set, with events processed, before the timer
            // starts.
            box.BotPesqcompClick();
            box.NomeComponente->setText(QLatin1String(c.typed));
            QCoreApplication::processEvents();
            QElapsedTimer t;
            t.start();
            // The timed span is Enter plus one event pass that shows the result.
            pressKey(box.NomeComponente, Qt::Key_Return);
            QCoreApplication::processEvents(); // the list laid out and painted
            const double searchMs = millis(t);
            // The plain statements run after each search on the module's own connection.
            const double plainMs = plainQueries(dm.mainDatabase, QLatin1String(c.typed), c.synonymsToo);
            if (run >= 2) { // the first two warm the caches
                searches.push_back(searchMs);
                plains.push_back(plainMs);
            }
            // Out again, untimed.
            if (box.PainelPesqComp->isOpen()) {
                // result keeps the last run's outcome: a name list, a synonym list, the box still
                // open with nothing found, or the box closed with the current row moved; Escape
                // closes whichever is open.
                result = QStringLiteral("%1 listed").arg(box.PainelPesqComp->GradeCompNomes->model()->rowCount());
                pressKey(box.PainelPesqComp->GradeCompNomes, Qt::Key_Escape);
            } else if (box.PainelPesqSino->isOpen()) {
                result = QStringLiteral("%1 listed").arg(box.PainelPesqSino->GradeSinoNomes->model()->rowCount());
                pressKey(box.PainelPesqSino->GradeSinoNomes, Qt::Key_Escape);
            } else if (box.isOpen()) {
                result = silent.informations > 0 ? QStringLiteral("not found, reported") : QStringLiteral("not found");
                pressKey(box.NomeComponente, Qt::Key_Escape);
            } else {
                result =
                    QStringLiteral("current: ") + dm.Componentes.fieldByName(QStringLiteral("COMPONENTE")).asString();
            }
        }
        std::printf("%-14s | median %7.2f (min %6.2f) | median %11.2f | %s\n", c.what, median(searches),
                    *std::min_element(searches.begin(), searches.end()), median(plains), qPrintable(result));
    }
}
} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless the caller has already chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/inst/");
    createInstallation(folder);
    const FirebirdServer server(folder);
    server.start();
    const QString address = QStringLiteral("127.0.0.1/%1").arg(server.port());
    int status = 0;
    try {
        {
            // The loader connection is scoped so it closes before the modules attach.
            Connection loader(QStringLiteral("bench"), mainDatabaseName(address));
            load(loader);
        }
        SilentMessages silent;
        // setMessages(nullptr) follows the window's scope, so the messages are reset before silent
        // is destroyed.
        setMessages(&silent);
        // The window reads its settings from the installation through TELVORIM_HOME.
        qputenv("TELVORIM_HOME", folder.toUtf8());
        TDM dm(folder);
        TDM2 dm2(folder);
        dm.DataModuleCreate(address);
        dm2.DataModuleCreate(address);
        {
            TFormCadCaps window;
            if (!window.FormCreate())
                throw std::runtime_error("settings not read");
            window.attachModules(dm, dm2);
            window.show();
            QCoreApplication::processEvents();
            window.PainelLogin->EditNome->setText(QStringLiteral("ANA"));
            window.PainelLogin->EditSenhaU->setText(QStringLiteral("1234"));
            // After login the register must be visible and hold every excipient, otherwise the run
            // fails.
            window.PainelLogin->ValidateLogin();
            if (!window.isVisible() || dm.Componentes.recordCount() != Excipients)
                throw std::runtime_error("the register did not open");
            std::printf("%d excipients, %d synonyms; %d runs each\n", Excipients, Synonyms, Runs);
            measure(window, dm, silent);
        }
        setMessages(nullptr);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        status = 1;
    }
    server.stop();
    return status;
}
