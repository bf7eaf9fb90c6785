/*
 * Fills a new installation with the demo data set from DemoData.h and adds three demo users, each
 * with a station. loadDemoData opens the main database and refuses it when COMPONEN or USUARIOS
 * already holds a row. It then runs insertAll and writes the manual pages into the manual
 * database, turning any DbError on the way into a SetupError that carries the server's text.
 * insertAll writes rows in a fixed order: units, components with their synonyms, DCB codes, tests
 * and their links, suppliers, purchases with their invoice rows, then users. Each row goes in
 * through a parameterised statement built from the UTF-8 literals.
 */
#include "DemoLoader.h"

#include "DemoData.h"
#include "Installation.h"
#include "SetupError.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "platform/NameNormalisation.h"

#include <QSet>
#include <cmath>

namespace {
// Each entry gives name, password, register right, financial right and station code; demoUsers
// hands this array out and insertAll registers it.
const DemoUser users[] = {
    {"ANA", "1234", true, true, "01"},     // register and financial rights
    {"BRUNO", "5678", true, false, "02"},  // register right only
    {"CARLA", "4321", false, false, "03"}, // no right to the register
};

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QVariant orNull(const char *utf8)
{
    // An empty literal becomes a null column value instead of an empty text, e.g. a component
    // without a DCB code or technical sheet.
    return *utf8 ? QVariant(text(utf8)) : QVariant();
}

// Sale price as the register derives it: cost times multiplier over the
// unit divisor, kept with four decimals (half to even).
QString salePrice(const DemoComponent &c)
{
    // Example: cost "0.0850", multiplier "3.5" and divisor "1" give 0.2975, printed "0.2975"; with
    // divisor "1000" the price 0.0002975 scales to 2.975, rounds to 3 and prints "0.0003". A zero
    // or unreadable divisor returns an empty text.
    const double divisor = text(c.divisor).toDouble();
    if (divisor == 0)
        return {};
    const double price = text(c.multiplier).toDouble() * text(c.cost).toDouble() / divisor;
    return QString::number(std::nearbyint(price * 10000.0) / 10000.0, 'f', 4);
}

int count(Connection &db, const QString &table)
{
    try {
        // Only the fixed table names passed in this file are concatenated into the statement; a
        // failed read becomes a SetupError naming the table.
        return db.selectValue(QStringLiteral("select count(*) from ") + table).toInt();
    } catch (const DbError &error) {
        throw SetupError(QStringLiteral("Não foi possível ler %1: %2").arg(table, error.serverText()));
    }
}

// The demo is a register in use for years: a name that begins with an
// accented letter was stored with a small plain first letter then ("acido
// citrico", "oxido de magnesio"), and such names stay valid as they are.
QString storedName(const QString &name)
{
    QString stored = NormalizeName(name);
    // Only the first character is tested: for "Ácido cítrico" stripping its accent changes it, so
    // the normalised name's first character is lower-cased, while a name beginning with a plain
    // letter keeps NormalizeName's result.
    if (!name.isEmpty() && StripAccents(name.left(1)) != name.left(1))
        stored[0] = stored[0].toLower();
    return stored;
}

void insertAll(Connection &db)
{
    for (const char *unit : demoUnits())
        addUnit(db, text(unit));

    for (const DemoComponent &c : demoComponents()) {
        const QString name = storedName(text(c.name));
        // CONTROLADA, the correction and dilution factors, the flags and the stock levels 5000,
        // 1000 and 20000 are the same for every component; the sale price is derived, and an empty
        // density is stored as 1, never as null.
        db.executeDirect(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO, UNID, UNID_VENDA, CONTROLADA,"
                                        " CUSTOUNITR, MULTIPLICADOR, DIVISORUNID, PRECOR, FATORCORRECAO, DENSIDADE,"
                                        " FATORDILUICAO, USAEXCIPIENTE, USOCONTINUO, GRUPOF, USAR_FORMPRECO, DCB,"
                                        " QDEESTOQUE, ESTOQUECRITICO, ESTOQUEMAXIMO, FICHATECNICA)"
                                        " values (?, ?, ?, ?, ?, 'Não', ?, ?, ?, ?, 1, ?, 1, 'S', 'N', 'N', 'S', ?,"
                                        " ?, ?, ?, ?)"),
                         {text(c.code), name, text(c.group), text(c.unit), text(c.saleUnit), text(c.cost),
                          text(c.multiplier), text(c.divisor), salePrice(c), orNull(*c.density ? c.density : "1"),
                          orNull(c.dcb), 5000.0, 1000.0, 20000.0, orNull(c.technicalSheet)});
        // Synonyms pass through the same storedName rule as component names and carry the
        // component's code and group.
        for (const char *synonym : c.synonyms)
            db.executeDirect(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO, GRUPO) values (?, ?, ?)"),
                             {storedName(text(synonym)), text(c.code), text(c.group)});
    }

    for (const DemoDcb &d : demoDcb())
        db.executeDirect(QStringLiteral("insert into DCB (DCB, DESCRICAO, CONTROLADA, UNIDADE) values (?, ?, 'N', ?)"),
                         {text(d.code), text(d.description), text(d.unit)});
    for (const DemoTest &t : demoTests())
        db.executeDirect(
            QStringLiteral("insert into ESPECIFICACOES (CODIGOESPEC, ENSAIO, ESPECIFICACAO) values (?, ?, ?)"),
            {t.code, text(t.name), text(t.requirement)});
    for (const DemoTestLink &l : demoTestLinks())
        db.executeDirect(QStringLiteral("insert into ENSAIOS (CODIGOCOMP, CODIGOESPEC) values (?, ?)"),
                         {text(l.componentCode), l.testCode});
    for (const DemoSupplier &s : demoSuppliers())
        db.executeDirect(QStringLiteral("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, TEL, CIDADE, ESTADO,"
                                        " PRAZO_PAGAMENTO) values (?, ?, ?, ?, ?, ?, 28)"),
                         {text(s.code), text(s.name), text(s.tradeName), text(s.phone), text(s.city), text(s.state)});

    // Keys are "date|invoice|supplier", so several purchase lines of one invoice yield one NFISCAL
    // row; a line with withInvoice false still gets its COMPRAS row but adds no key, so a later
    // line of that key with an invoice still creates the row.
    QSet<QString> invoices;
    for (const DemoPurchase &p : demoPurchases()) {
        const QString invoice = QStringLiteral("%1|%2|%3").arg(text(p.date), text(p.invoice), text(p.supplier));
        if (p.withInvoice && !invoices.contains(invoice)) {
            invoices.insert(invoice);
            db.executeDirect(
                QStringLiteral("insert into NFISCAL (DATA, NOTAFISCAL, FORNECEDOR) values (cast(? as date), ?, ?)"),
                {text(p.date), text(p.invoice), text(p.supplier)});
        }
        db.executeDirect(QStringLiteral("insert into COMPRAS (LABORATORIO, NOTAFISCAL, FORNECEDOR, DATA, QUANTIDADE,"
                                        " UNIDADE, PRECOUNITR, SALDO, COMPONENTE)"
                                        " values (?, ?, ?, cast(? as date), ?, ?, ?, ?, ?)"),
                         {text(p.store), text(p.invoice), text(p.supplier), text(p.date), text(p.quantity),
                          text(p.unit), text(p.unitPrice), text(p.total), text(p.component)});
    }

    for (const DemoUser &u : users) {
        // Example: user "ANA" gets station "01" with station user "Ana" and folder
        // C:\TELVORIM\INTERFAC01.
        addUser(db, text(u.name), text(u.password), u.registerRight, u.financialRight);
        // Stations name their user in mixed case: the claim compares upper-cased.
        const QString stationUser = text(u.name).left(1) + text(u.name).mid(1).toLower();
        addStation(db, text(u.station), stationUser, QStringLiteral("C:\\TELVORIM\\INTERFAC") + text(u.station));
    }
}
} // namespace

// Writes the user count, three here, into *n and returns the static array.
const DemoUser *demoUsers(int *n)
{
    *n = int(std::size(users));
    return users;
}

void loadManualPages(Connection &manual)
{
    for (const DemoManualPage &page : demoManualPages())
        manual.executeDirect(QStringLiteral("insert into TUTORIAL (ASSUNTO, PAGINA, TEXTO) values (?, ?, ?)"),
                             {text(page.subject), page.page, text(page.text)});
}

void loadDemoData(const QString &folder)
{
    auto db = openMainDatabase(folder);
    // One row in either table is enough to refuse, so the demo never mixes with data already
    // registered.
    if (count(*db, QStringLiteral("COMPONEN")) > 0 || count(*db, QStringLiteral("USUARIOS")) > 0)
        throw SetupError(QStringLiteral("A instalação %1 já tem componentes ou usuários;"
                                        " os dados de demonstração só vão para uma instalação nova.")
                             .arg(folder));
    try {
        insertAll(*db);
        // The manual database is opened only after every main insert succeeded.
        loadManualPages(*openManualDatabase(folder));
    } catch (const DbError &error) {
        throw SetupError(
            QStringLiteral("Não foi possível carregar os dados de demonstração: %1").arg(error.serverText()));
    }
}
