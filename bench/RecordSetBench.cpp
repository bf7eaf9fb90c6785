// Figures for the excipient set: open, refresh and a post cycle against a
// plain forward-only fetch of the same SQL through the same driver, and the
// memory the cache takes per row. Prints; asserts nothing.
#include "FirebirdServer.h"
#include "Installation.h"

#include "data/ClientLocation.h"
#include "data/DataModules.h"
#include "data/RecordRules.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>

namespace {
class QuietScreen : public RegisterScreen {
public:
    void SideButtonsOff() override {}
    void SideButtonsOn() override {}
    void LockFields() override {}
    void UnlockFields() override {}
    bool descriptionEnabledAndVisible() override { return false; }
    void focusDescription() override {}
    void setDescriptionReadOnly(bool) override {}
    QString descriptionText() override { return m_dm->Componentes.fieldByName(QStringLiteral("COMPONENTE")).asString(); }
    void setDescriptionText(const QString &) override {}
    QString codeText() override { return m_dm->Componentes.fieldByName(QStringLiteral("CODIGO")).asString(); }
    void hideSearchPanel() override {}
    bool registerPanelVisible() override { return true; }
    TDM *m_dm = nullptr;
};

double millis(QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

void load(Connection &db, int rows)
{
    db.executeDirect(QStringLiteral("delete from COMPONEN"));
    const QString sheet = QStringLiteral("Ficha técnica de teste com acentuação. ").repeated(50);  // about 2 KB
    QStringList marks;
    for (int i = 0; i < componentColumns().size(); ++i)
        marks << (componentColumns().at(i) == QLatin1String("FICHATECNICA")
                      ? QStringLiteral("cast(? as blob sub_type text character set utf8)") : QStringLiteral("?"));
    QSqlDatabase qdb = db.database();
    qdb.transaction();
    QSqlQuery insert(qdb);
    insert.prepare(QStringLiteral("insert into COMPONEN (%1) values (%2)")
                       .arg(componentColumns().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    const QSqlRecord record = qdb.record(QStringLiteral("COMPONEN"));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < record.count(); ++c) {
            const QString name = record.fieldName(c);
            QVariant v;
            switch (record.field(c).metaType().id()) {
            case QMetaType::Double: v = 1.25 + r % 100; break;
            case QMetaType::Int: v = r; break;
            case QMetaType::QDateTime: v = QDateTime::currentDateTime(); break;
            case QMetaType::QByteArray: v = sheet; break;
            default:
                v = name == QLatin1String("CODIGO") ? QString::number(r + 1).rightJustified(6, QLatin1Char('0'))
                  : name == QLatin1String("GRUPO") ? QStringLiteral("EXC")
                  : name == QLatin1String("COMPONENTE") ? QStringLiteral("Excipiente %1").arg(r * 7919 % rows, 6, 10, QLatin1Char('0'))
                  : QStringLiteral("x").repeated(qMin(record.field(c).length() / 4, 3));
            }
            insert.bindValue(c, v);
        }
        insert.exec();
    }
    qdb.commit();
}

void measure(const QString &folder, const QString &address, int rows)
{
    {
        Connection loader(QStringLiteral("bench"), mainDatabaseName(address));
        load(loader, rows);
    }
    TDM dm(folder);
    TDM2 dm2(folder);
    dm.DataModuleCreate(address);
    dm2.DataModuleCreate(address);
    QuietScreen screen;
    screen.m_dm = &dm;
    installRecordRules(dm, dm2, screen);
    const QString sql = QString::fromUtf8(LoadSql::Componentes);

    // The first open reads every technical sheet; later reads only changed ones.
    QElapsedTimer t;
    const size_t heapBefore = mallinfo2().uordblks;
    t.start();
    dm.Componentes.open();
    const double coldOpenMs = millis(t);
    const size_t heapAfter = mallinfo2().uordblks;
    dm.Componentes.close();

    t.restart();
    int fetched = 0;
    {
        QSqlQuery plain(dm.sqlcon1.database());
        plain.setForwardOnly(true);
        plain.exec(sql);
        const int columns = plain.record().count();
        while (plain.next()) {
            for (int c = 0; c < columns; ++c)
                plain.value(c);
            ++fetched;
        }
    }
    const double plainMs = millis(t);

    t.restart();
    dm.Componentes.open();
    const double openMs = millis(t);

    t.restart();
    dm.Componentes.refresh();
    const double refreshMs = millis(t);

    t.restart();
    dm.Componentes.insert();
    const double insertMs = millis(t);
    dm.Componentes.fieldByName(QStringLiteral("COMPONENTE")).setAsString(QStringLiteral("Lactose de teste"));
    dm.Componentes.post();   // writes and re-reads the whole set
    const double cycleMs = millis(t);

    t.restart();
    dm.Componentes.next();   // the detail lists are re-read
    const double scrollMs = millis(t);

    std::printf("%6d rows: plain fetch %7.1f ms | first open %7.1f ms (x%.2f) | open %7.1f ms (x%.2f) | "
                "refresh %7.1f ms | insert-post-apply-refresh %7.1f ms (insert %5.1f) | scroll %5.1f ms | "
                "cache %5.0f bytes/row\n",
                fetched, plainMs, coldOpenMs, coldOpenMs / plainMs, openMs, openMs / plainMs, refreshMs, cycleMs,
                insertMs, scrollMs, double(heapAfter - heapBefore) / rows);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    usePrivateLockFolder();
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/inst/");
    createInstallation(folder);
    const FirebirdServer server(folder);
    server.start();
    const QString address = QStringLiteral("127.0.0.1/%1").arg(server.port());
    try {
        for (int rows : {1000, 10000})
            measure(folder, address, rows);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        server.stop();
        return 1;
    }
    server.stop();
    return 0;
}
