// Figures for the excipient set at 1,000, 10,000 and 50,000 excipients (all
// 63 columns, technical sheets of about 2 KB): start-up to the login panel,
// open, refresh, post cycles, scroll, name search and memory per row, each
// beside the limits measured in the same run: the same statement fetched
// plainly through Firebird's client interface (what the row source uses)
// and by isql-fb; then, through tools/rtt-relay.py at 20 ms round trips,
// each action's round trips and time. Prints medians as a Markdown
// table; asserts nothing.
//   build/bench/recordset_bench [--startup-only] [--wire] [SIZE...]
#include "FirebirdServer.h"
#include "Installation.h"

#include "data/ClientLocation.h"
#include "data/DataModules.h"
#include "data/FirebirdSession.h"
#include "data/RecordRules.h"
#include "data/Schema.h"
#include "data/SqlText.h"
#include "support/RttRelay.h"

#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <map>
#include <vector>

namespace {
// A RegisterScreen whose hooks do nothing, so installRecordRules can run with no widgets; the
// description and code it reports are read from the COMPONENTE and CODIGO fields of m_dm's
// Componentes set, so m_dm must be set before the rules ask for either.
class QuietScreen : public RegisterScreen {
public:
    void SideButtonsOff() override {}
    void SideButtonsOn() override {}
    void LockFields() override {}
    void UnlockFields() override {}
    bool descriptionEnabledAndVisible() override { return false; }
    void focusDescription() override {}
    void setDescriptionReadOnly(bool) override {}
    QString descriptionText() override
    {
        return m_dm->Componentes.fieldByName(QStringLiteral("COMPONENTE")).asString();
    }
    void setDescriptionText(const QString &) override {}
    QString codeText() override { return m_dm->Componentes.fieldByName(QStringLiteral("CODIGO")).asString(); }
    void hideSearchPanel() override {}
    bool registerPanelVisible() override { return true; }
    // Not owned; in measure it points at a TDM declared before the screen, so the TDM outlives it.
    TDM *m_dm = nullptr;
};

// nsecsElapsed keeps fractions of a millisecond, e.g. 1,234,567 ns gives 1.234567 ms.
double millis(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Takes the vector by value so sorting leaves the caller's copy alone; an even count picks the
// upper middle, e.g. four values give index 2, the third smallest; an empty vector gives 0.
// Unreached start-up moments come in as -1, sort first, and become the median when most runs miss
// them.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The before step runs outside the timed span, so closing a set or setting up an edit is not
// counted; a null before is skipped. Returns the median of the runs.
double timed(int runs, const std::function<void()> &before, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        if (before)
            before();
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(millis(t));
    }
    return median(times);
}

// Every column filled: texts of up to three letters, numbers, a date, and
// a sheet of about 2 KB; names in an order unlike the codes'.
void load(Connection &db, int rows)
{
    // Both tables are emptied because measure calls this once for every size on the same database,
    // so each size starts from exactly rows excipients and no synonyms.
    db.executeDirect(QStringLiteral("delete from SINONIMO"));
    db.executeDirect(QStringLiteral("delete from COMPONEN"));
    // Each column with its type (7, 8, 16: whole or scaled numbers; 27:
    // double; 35: timestamp) and scale, in table order.
    const auto record = db.selectRows(
        QStringLiteral("select trim(r.rdb$field_name), f.rdb$field_type, f.rdb$field_scale, f.rdb$character_length"
                       " from rdb$relation_fields r join rdb$fields f on f.rdb$field_name = r.rdb$field_source"
                       " where r.rdb$relation_name = 'COMPONEN' order by r.rdb$field_position"));
    // The two lists stay parallel: the n-th value expression fills the n-th column of the
    // generated insert.
    QStringList columns, values;
    for (const auto &column : record) {
        const QString name = column.at(0).toString();
        const int type = column.at(1).toInt();
        const int scale = column.at(2).toInt();
        // Each value is an SQL expression evaluated inside the execute block, where :i is the loop
        // counter from 0 and :ficha the sheet. CODIGO is i + 1 padded to six digits, e.g. i = 41
        // gives '000042'. COMPONENTE scatters the names, e.g. i = 1 with 1,000 rows gives 7919 mod
        // 1000 = 919, 'Excipiente 000919'.
        QString v;
        if (name == QLatin1String("CODIGO"))
            v = QStringLiteral("lpad(:i + 1, 6, '0')");
        else if (name == QLatin1String("COMPONENTE"))
            v = QStringLiteral("'Excipiente ' || lpad(mod(:i * 7919, %1), 6, '0')").arg(rows);
        else if (name == QLatin1String("GRUPO"))
            v = QStringLiteral("'EXC'");
        else if (name == QLatin1String("FICHATECNICA"))
            v = QStringLiteral(":ficha");
        else {
            // Scaled numbers and doubles get 1.25 + i mod 100, e.g. i = 205 gives 6.25; unscaled
            // integers get i itself; timestamps one fixed value; every other column is treated as
            // text and gets as many 'x' as fit, at most three, e.g. 'x' in a one-character column.
            if (type == 27 || ((type == 7 || type == 8 || type == 16) && scale < 0))
                v = QStringLiteral("1.25 + mod(:i, 100)");
            else if (type == 7 || type == 8 || type == 16)
                v = QStringLiteral(":i");
            else if (type == 35)
                v = QStringLiteral("timestamp '2025-01-31 10:20:30'");
            else
                v = QStringLiteral("left('xxx', %1)").arg(qMin(column.at(3).toInt(), 3));
        }
        // Columns follow rdb$field_position, so the lists are in table order.
        columns << name;
        values << v;
    }
    // A single execute block builds the sheet once by repeating one sentence until it reaches
    // 2,000 characters, then inserts every row in a server-side loop, so loading costs one
    // statement instead of one per row. %1 is the row count, %2 the column list, %3 the value
    // expressions.
    db.executeDirect(
        QStringLiteral(
            "execute block as declare i integer = 0; declare ficha blob sub_type text;"
            " begin ficha = '';"
            " while (char_length(ficha) < 2000) do ficha = ficha || 'Ficha técnica de teste com acentuação. ';"
            " while (i < %1) do begin insert into COMPONEN (%2) values (%3); i = i + 1; end end")
            .arg(rows)
            .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
}

// The statement fetched plainly through the client interface, nothing kept.
double plainFetch(Connection &connection, const QString &sql)
{
    using namespace Firebird;
    // Uses the connection's own session, so the fetch runs on the same attachment as the set. The
    // timer starts before the transaction, so starting it, preparing, fetching and committing all
    // count.
    FirebirdSession &session = connection.firebird();
    QElapsedTimer t;
    t.start();
    ITransaction *transaction = session.startRead(FirebirdSession::Isolation::ReadCommitted);
    ThrowStatusWrapper status(session.master()->getStatus());
    const QByteArray text = sql.toUtf8();
    IStatement *statement = session.attachment()->prepare(&status, transaction, 0, text.constData(), SQL_DIALECT_V6,
                                                          IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *meta = statement->getOutputMetadata(&status);
    // One buffer sized from the output metadata receives each row in turn and is overwritten by
    // the next; blob columns arrive as ids only, so their text is never read.
    std::vector<unsigned char> message(meta->getMessageLength(&status));
    IResultSet *cursor = statement->openCursor(&status, transaction, nullptr, nullptr, meta, 0);
    // Fetches until fetchNext returns anything but RESULT_OK; ThrowStatusWrapper turns any failure
    // into an exception.
    while (cursor->fetchNext(&status, message.data()) == IStatus::RESULT_OK) {}
    // Released in reverse order of acquisition; the status goes last because every call used it.
    cursor->close(&status);
    statement->free(&status);
    meta->release();
    transaction->commit(&status);
    status.dispose();
    return millis(t);
}

// isql-fb fetching the statement (blob ids, not their text), less its own
// start and attach measured on an empty statement.
double isqlFetch(const QString &database, const QString &sql)
{
    // Writes the statement to a script in the temp folder, truncating any earlier one, and times
    // isql-fb from launch to exit with its output discarded.
    auto run = [&](const QString &statement) {
        QFile script(QDir::temp().filePath(QStringLiteral("recordset_bench.sql")));
        script.open(QIODevice::WriteOnly | QIODevice::Truncate);
        script.write(QStringLiteral("SET HEADING OFF;\nSET BLOBDISPLAY OFF;\n%1;\n").arg(statement).toUtf8());
        script.close();
        QProcess isql;
        isql.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        isql.start(QStringLiteral("isql-fb"),
                   {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("sysdba"),
                    QStringLiteral("-password"), QStringLiteral("qelvandor"), QStringLiteral("-ch"),
                    QStringLiteral("UTF8"), database, QStringLiteral("-i"), script.fileName()});
        // -1 waits with no time limit.
        isql.waitForFinished(-1);
        return millis(t);
    };
    // Three runs of each, interleaved; the empty statement's median is subtracted from the full
    // one's, e.g. 180 ms - 150 ms gives 30 ms, and noise that makes the empty run slower is
    // clamped to 0.
    std::vector<double> empty, full;
    for (int r = 0; r < 3; ++r) {
        empty.push_back(run(QStringLiteral("select 1 from rdb$database")));
        full.push_back(run(sql));
    }
    return std::max(0.0, median(full) - median(empty));
}

// From the program's start to its login panel, and to every excipient
// read, seen from the server: the panel shows right after the units are
// read (the units' statement is on the program's attachment), the rest of
// the excipients may come behind it.
struct StartUp {
    // -1 means the moment was not seen before the program exited or the 60-second limit; cell
    // prints it as a dash.
    double loginPanel = -1;
    double setRead = -1;
};

// Launches the program with its home at folder, messages on stderr and the offscreen platform,
// then polls the monitoring tables through watch about every 5 ms.
StartUp startUp(const QString &folder, Connection &watch, int rows)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TELVORIM_HOME"), folder);
    env.insert(QStringLiteral("TELVORIM_MESSAGES"), QStringLiteral("stderr"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    program.start(QStringLiteral(TELVORIM_EXE), {});
    program.waitForStarted();
    StartUp up;
    // Stops when both moments are seen, the program is no longer running, or 60,000 ms pass.
    while ((up.setRead < 0 || up.loginPanel < 0) && program.state() == QProcess::Running && t.elapsed() < 60000) {
        // One query per poll, matched on the program's process id (bound twice, once for each
        // placeholder): how many attachments it has, the largest read count of any one of them,
        // and how many of its statements contain 'from UNIDADES'.
        const auto seen = watch.selectRows(
            QStringLiteral(
                "select count(distinct a.mon$attachment_id), max(r.mon$record_seq_reads + r.mon$record_idx_reads),"
                " (select count(*) from mon$statements s join mon$attachments b"
                " on b.mon$attachment_id = s.mon$attachment_id"
                " where b.mon$remote_pid = ? and s.mon$sql_text containing 'from UNIDADES')"
                " from mon$attachments a join mon$record_stats r on r.mon$stat_id = a.mon$stat_id"
                " where a.mon$remote_pid = ?"),
            {program.processId(), program.processId()});
        // Neither moment is taken until the process has at least two attachments.
        const bool attached = !seen.isEmpty() && seen[0].at(0).toInt() >= 2;
        // The panel time is the first poll that sees a units statement, so its precision is the
        // poll interval plus the query's own time.
        if (attached && up.loginPanel < 0 && seen[0].at(2).toInt() > 0)
            up.loginPanel = millis(t);
        // The read count includes reads of any table, so this is the first poll where one
        // attachment's reads reach rows.
        if (attached && up.setRead < 0 && seen[0].at(1).toLongLong() >= rows)
            up.setRead = millis(t);
        QThread::msleep(5);
    }
    // Killed whatever state it reached; waitForFinished reaps it before the next run starts.
    program.kill();
    program.waitForFinished();
    return up;
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// The keys match the lines table in main; a key absent from the map prints a dash there.
struct Figures {
    std::map<QString, double> at;
};

// --startup-only: the start-up figures alone (a quick run at a large size).
bool startUpOnly = false;
// --wire: the actions at 20 ms also with the wire compressed.
bool measureCompression = false;

// The loader connection fills the tables, serves as the monitoring watch during start-up, and acts
// as the outside writer in the refreshChanged step.
Figures measure(const QString &folder, const QString &address, int rows)
{
    Figures f;
    auto loader = std::make_unique<Connection>(QStringLiteral("bench"), mainDatabaseName(address));
    std::fprintf(stderr, "loading %d excipients...\n", rows);
    load(*loader, rows);
    // sql is the set's load statement and versions the statement main labels keys and versions;
    // each is also fetched plainly and by isql-fb to give the limits.
    const QString sql = QString::fromUtf8(LoadSql::Componentes);
    const QString versions = SetDefinitions::componentes().versionsSql(SetDefinitions::componentes().tail);
    const QString database = mainDatabaseName(address);

    std::fprintf(stderr, "start-up...\n");
    {
        std::vector<double> panel, read;
        for (int r = 0; r < 3; ++r) {
            const StartUp up = startUp(folder, *loader, rows);
            panel.push_back(up.loginPanel);
            read.push_back(up.setRead);
        }
        f.at["startup"] = median(panel);
        f.at["startupRead"] = median(read);
    }
    if (startUpOnly)
        return f;

    // Stored bytes of a row: texts as stored, 8 per number or date, the sheet.
    QStringList sizes;
    // Sums octet_length over every column per row; coalesce makes a null column count 0 instead of
    // making the whole sum null, and the cast keeps the average from being taken in integers.
    for (const QString &c : componentColumns())
        sizes << QStringLiteral("coalesce(octet_length(%1), 0)").arg(c);
    f.at["stored"] = loader
                         ->selectValue(QStringLiteral("select avg(cast(%1 as double precision)) from COMPONEN")
                                           .arg(sizes.join(QStringLiteral(" + "))))
                         .toDouble();
    // The average sheet length is subtracted to give the bytes without it.
    f.at["storedNoSheet"] = f.at["stored"]
                          - loader
                                ->selectValue(QStringLiteral("select avg(cast(octet_length(FICHATECNICA)"
                                                             " as double precision)) from COMPONEN"))
                                .toDouble();

    std::fprintf(stderr, "open and refresh...\n");
    std::vector<double> firstOpen, memory;
    // Each run builds a new TDM, so every open here is a first open; the heap is read after
    // DataModuleCreate, so attaching is not counted. Growth is divided by rows, e.g. 30,000,000
    // bytes over 10,000 rows gives 3,000 per row.
    for (int r = 0; r < 3; ++r) {
        TDM dm(folder);
        dm.DataModuleCreate(address);
        const size_t before = heapInUse();
        QElapsedTimer t;
        t.start();
        dm.Componentes.open();
        firstOpen.push_back(millis(t));
        memory.push_back(double(heapInUse() - before) / rows);
    }
    f.at["firstOpen"] = median(firstOpen);
    f.at["memory"] = median(memory);

    // A second pair of modules with the record rules installed serves the remaining actions; the
    // set is opened once beforehand so the timed opens are later opens.
    TDM dm(folder);
    TDM2 dm2(folder);
    dm.DataModuleCreate(address);
    dm2.DataModuleCreate(address);
    QuietScreen screen;
    screen.m_dm = &dm;
    installRecordRules(dm, dm2, screen);
    dm.Componentes.open();
    // Closing is the untimed step, so each of the five timed runs opens from closed.
    f.at["open"] = timed(
        5, [&] { dm.Componentes.close(); }, [&] { dm.Componentes.open(); });
    f.at["plainOpen"] =
        median({plainFetch(dm.mainDatabase, sql), plainFetch(dm.mainDatabase, sql), plainFetch(dm.mainDatabase, sql)});
    f.at["isqlOpen"] = isqlFetch(database, sql);

    f.at["refresh"] = timed(7, nullptr, [&] { dm.Componentes.refresh(); });
    f.at["plainRefresh"] = median({plainFetch(dm.mainDatabase, versions), plainFetch(dm.mainDatabase, versions),
                                   plainFetch(dm.mainDatabase, versions)});
    f.at["isqlRefresh"] = isqlFetch(database, versions);
    // The counter carries across runs, so each update writes a new LOTE and picks another row:
    // code 1 + (changed * 97) mod rows, e.g. changed = 12 with 1,000 rows gives 165, '000165'. Ten
    // rows change per run through the loader, outside the module.
    int changed = 0;
    f.at["refreshChanged"] = timed(
        5,
        [&] {
            for (int i = 0; i < 10; ++i, ++changed)
                loader->executeDirect(
                    QStringLiteral("update COMPONEN set LOTE = 'L%1' where CODIGO = '%2'")
                        .arg(changed)
                        .arg(QString::number(1 + (changed * 97) % rows).rightJustified(6, QLatin1Char('0'))));
        },
        [&] { dm.Componentes.refresh(); });

    std::fprintf(stderr, "post cycles...\n");
    int edits = 0;
    // Moves to the middle row; the counter gives each post a new LOTE, so every post has a change
    // to write.
    dm.Componentes.moveToRow(rows / 2);
    // Entering edit and setting the field are untimed; only post is measured.
    f.at["postEdit"] = timed(
        7,
        [&] {
            dm.Componentes.edit();
            dm.Componentes.fieldByName(QStringLiteral("LOTE")).setAsString(QStringLiteral("E%1").arg(++edits));
        },
        [&] { dm.Componentes.post(); });
    int inserts = 0;
    // The whole insert is timed; numbered names make each inserted row distinct.
    f.at["postInsert"] = timed(5, nullptr, [&] {
        dm.Componentes.insert();
        dm.Componentes.fieldByName(QStringLiteral("COMPONENTE"))
            .setAsString(QStringLiteral("Lactose de teste %1").arg(++inserts));
        dm.Componentes.post();
    });
    f.at["scroll"] = timed(9, nullptr, [&] { dm.Componentes.next(); });
    // Each run sets a new command text on the closed CompNome and opens it; sqlLikePrefix turns
    // the prefix into the LIKE operand.
    f.at["search"] = timed(
        7, [&] { dm.CompNome.close(); },
        [&] {
            dm.CompNome.setCommandText(
                QStringLiteral("select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN where COMPONENTE LIKE ")
                + sqlLikePrefix(QStringLiteral("Excipiente 0012")) + QStringLiteral(" order by COMPONENTE"));
            dm.CompNome.open();
        });

    // The same actions through the relay: a workstation 20 ms away; then
    // again with the wire compressed (WireCompression asked by the client).
    for (const bool compressed : {false, true}) {
        // The compressed pass runs only with --wire.
        if (compressed && !measureCompression)
            break;
        std::fprintf(stderr, "at 20 ms round trips%s...\n", compressed ? ", wire compressed" : "");
        // Z marks the compressed figures in the keys, e.g. openSlowZ.
        const QString suffix = compressed ? QStringLiteral("Z") : QString();
        // The modules attach to relay.address instead of the server; relay.trips() counts round
        // trips through it.
        RttRelay relay(QStringLiteral(RTT_RELAY), address, 10);
        TDM rdm(folder);
        TDM2 rdm2(folder);
        // Set before DataModuleCreate attaches either connection, so both ask for compression from
        // their first packet.
        if (compressed) {
            rdm.mainDatabase.setParam(QStringLiteral("WireCompression"), QStringLiteral("true"));
            rdm2.mainDatabase.setParam(QStringLiteral("WireCompression"), QStringLiteral("true"));
        }
        QuietScreen rscreen;
        rscreen.m_dm = &rdm;
        // Runs the action once, no median, storing its time under key + Slow + suffix and the
        // change in relay.trips() under key + Trips + suffix.
        auto slow = [&](const char *key, const std::function<void()> &action) {
            const int before = relay.trips();
            QElapsedTimer t;
            t.start();
            action();
            f.at[QString::fromLatin1(key) + QStringLiteral("Slow") + suffix] = millis(t);
            f.at[QString::fromLatin1(key) + QStringLiteral("Trips") + suffix] = relay.trips() - before;
        };
        slow("attach", [&] {
            rdm.DataModuleCreate(relay.address);
            rdm2.DataModuleCreate(relay.address);
        });
        // Read back and printed so the log shows whether the server actually compressed the wire.
        const QString wire =
            rdm.mainDatabase
                .selectValue(QStringLiteral("select rdb$get_context('SYSTEM', 'WIRE_COMPRESSED') from rdb$database"))
                .toString();
        std::fprintf(stderr, "wire compressed: %s\n", qPrintable(wire));
        installRecordRules(rdm, rdm2, rscreen);
        slow("open", [&] { rdm.Componentes.open(); });
        auto next = [&] {
            rdm.Componentes.next();
            rdm.Componentes.fieldByName(QStringLiteral("FICHATECNICA")).asString(); // the sheet shown
        };
        // An untimed next and an untimed post come first so the timed ones don't include preparing
        // statements.
        next(); // its statements prepared
        slow("next", next);
        auto post = [&](int n) {
            rdm.Componentes.edit();
            rdm.Componentes.fieldByName(QStringLiteral("LOTE")).setAsString(QStringLiteral("R%1").arg(n));
            rdm.Componentes.post();
        };
        post(0); // its statements prepared
        slow("post", [&] { post(1); });
        slow("refresh", [&] { rdm.Componentes.refresh(); });
    }

    // Every sheet read once: the cache then holds them too.
    {
        // A fresh module with no rules; the heap difference spans the open and every sheet read,
        // while the timer covers only the sheet reads.
        TDM fresh(folder);
        fresh.DataModuleCreate(address);
        const size_t before = heapInUse();
        fresh.Componentes.open();
        QElapsedTimer t;
        t.start();
        const int sheet = fresh.Componentes.fieldIndex(QStringLiteral("FICHATECNICA"));
        for (int r = 0; r < fresh.Componentes.recordCount(); ++r)
            fresh.Componentes.valueAt(r, sheet);
        f.at["sheets"] = millis(t);
        f.at["memorySheets"] = double(heapInUse() - before) / rows;
    }
    return f;
}

// Any negative value prints a dash; that covers unseen start-up moments and keys absent from a
// Figures map.
QString cell(double v, const char *format = "%.1f")
{
    return v < 0 ? QStringLiteral("—") : QString::asprintf(format, v);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    usePrivateLockFolder();
    std::vector<int> sizes;
    // Anything besides the two flags is a size; sizes become the table's columns in the order
    // given.
    for (const QString &a : app.arguments().mid(1)) {
        if (a == QLatin1String("--startup-only"))
            startUpOnly = true;
        else if (a == QLatin1String("--wire"))
            measureCompression = true;
        else
            sizes.push_back(a.toInt());
    }
    if (sizes.empty())
        sizes = {1000, 10000, 50000};
    QTemporaryDir dir;
    // The installation lives inside the temporary directory, which is removed when dir goes out of
    // scope at the end of main.
    const QString folder = dir.path() + QStringLiteral("/inst/");
    createInstallation(folder);
    // The private server allows a compressed wire; a client asks for it or not.
    {
        // Appended before the server starts so it takes effect; if the file can't be opened, the
        // server runs without allowing compression.
        QFile conf(folder + QStringLiteral("servidor/firebird.conf"));
        if (conf.open(QIODevice::Append))
            conf.write("WireCompression = true\n");
    }
    // One server for every size; load empties the tables before each one.
    const FirebirdServer server(folder);
    server.start();
    const QString address = QStringLiteral("127.0.0.1/%1").arg(server.port());
    std::vector<Figures> all;
    // Any exception stops the server and returns 1 with no table printed.
    try {
        for (int rows : sizes)
            all.push_back(measure(folder, address, rows));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        server.stop();
        return 1;
    }
    server.stop();

    // Each entry gives a label, a key into Figures::at and the printf format; their order is the
    // table's row order.
    const struct {
        const char *label;
        const char *key;
        const char *format;
    } lines[] = {
        {"start-up to the login panel (ms)", "startup", "%.0f"},
        {"start-up to every excipient read, behind the panel (ms)", "startupRead", "%.0f"},
        {"first open (ms)", "firstOpen", "%.1f"},
        {"later open (ms)", "open", "%.1f"},
        {"&nbsp;&nbsp;limit: plain fetch, Firebird interface (ms)", "plainOpen", "%.1f"},
        {"&nbsp;&nbsp;limit: isql-fb (ms)", "isqlOpen", "%.1f"},
        {"refresh, nothing changed (ms)", "refresh", "%.1f"},
        {"&nbsp;&nbsp;limit: keys and versions, plain fetch (ms)", "plainRefresh", "%.1f"},
        {"&nbsp;&nbsp;limit: keys and versions, isql-fb (ms)", "isqlRefresh", "%.1f"},
        {"refresh, 10 rows changed elsewhere (ms)", "refreshChanged", "%.1f"},
        {"post cycle: edit, post, apply, refresh (ms)", "postEdit", "%.1f"},
        {"post cycle: insert, post, apply, refresh (ms)", "postInsert", "%.1f"},
        {"scroll: next row, detail lists read (ms)", "scroll", "%.1f"},
        {"name search by a prefix (ms)", "search", "%.1f"},
        {"at 20 ms: attach both modules (round trips)", "attachTrips", "%.0f"},
        {"at 20 ms: attach both modules (ms)", "attachSlow", "%.0f"},
        {"at 20 ms: open the excipients (round trips)", "openTrips", "%.0f"},
        {"at 20 ms: open the excipients (ms)", "openSlow", "%.0f"},
        {"at 20 ms: next excipient, lists and sheet (round trips)", "nextTrips", "%.0f"},
        {"at 20 ms: next excipient, lists and sheet (ms)", "nextSlow", "%.0f"},
        {"at 20 ms: post cycle, edit (round trips)", "postTrips", "%.0f"},
        {"at 20 ms: post cycle, edit (ms)", "postSlow", "%.0f"},
        {"at 20 ms: refresh, nothing changed (round trips)", "refreshTrips", "%.0f"},
        {"at 20 ms: refresh, nothing changed (ms)", "refreshSlow", "%.0f"},
        {"at 20 ms, wire compressed: attach both modules (ms)", "attachSlowZ", "%.0f"},
        {"at 20 ms, wire compressed: open the excipients (round trips)", "openTripsZ", "%.0f"},
        {"at 20 ms, wire compressed: open the excipients (ms)", "openSlowZ", "%.0f"},
        {"at 20 ms, wire compressed: post cycle, edit (round trips)", "postTripsZ", "%.0f"},
        {"at 20 ms, wire compressed: post cycle, edit (ms)", "postSlowZ", "%.0f"},
        {"at 20 ms, wire compressed: refresh, nothing changed (ms)", "refreshSlowZ", "%.0f"},
        {"every technical sheet read once (ms)", "sheets", "%.0f"},
        {"stored bytes per row, sheet included", "stored", "%.0f"},
        {"stored bytes per row, without the sheet", "storedNoSheet", "%.0f"},
        {"cache bytes per row after open", "memory", "%.0f"},
        {"cache bytes per row, every sheet read", "memorySheets", "%.0f"},
    };
    QString header = QStringLiteral("| excipients |");
    QString rule = QStringLiteral("|---|");
    for (int rows : sizes) {
        // %L1 groups digits by the locale, e.g. 10000 becomes 10,000 in an English locale.
        header += QStringLiteral(" %L1 |").arg(rows);
        rule += QStringLiteral("---:|");
    }
    std::printf("%s\n%s\n", qPrintable(header), qPrintable(rule));
    // A figure that was never stored, as with --startup-only or without --wire, prints a dash.
    for (const auto &line : lines) {
        QString row = QStringLiteral("| %1 |").arg(QString::fromUtf8(line.label));
        for (const Figures &f : all)
            row += QLatin1Char(' ') + cell(f.at.count(line.key) ? f.at.at(line.key) : -1, line.format)
                 + QStringLiteral(" |");
        std::printf("%s\n", qPrintable(row));
    }
    return 0;
}
