// telvorim-setup: makes and serves installations of the excipient register.
#include "Administration.h"
#include "Backup.h"
#include "DemoLoader.h"
#include "FirebirdServer.h"
#include "Installation.h"
#include "Package.h"
#include "SetupError.h"

#include "data/Connection.h"
#include "platform/Win1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <cstdio>
#include <optional>

namespace {
// A command line that does not fit: exit status 2 and a pointer to --help.
class UsageError : public SetupError {
public:
    using SetupError::SetupError;
};

// Printed as it stands for --help or -h; parse() checks command lines against the commands()
// table, never against this text, so a change to one does not reach the other.
const char *usage =
    "uso: telvorim-setup COMANDO PASTA [ARGUMENTOS] [OPÇÕES]\n"
    "\n"
    "Instalações\n"
    "  create PASTA [--port N] [--listen ENDEREÇO]\n"
    "      nova instalação (configuração, servidor, bancos); o servidor ouve só em 127.0.0.1,\n"
    "      a menos que --listen dê outro endereço; fora do loopback a senha do SYSDBA é nova\n"
    "      e fica em PASTA/servidor/sysdba.senha, legível só por quem criou a instalação\n"
    "  workstation PASTA SERVIDOR [--password-file ARQUIVO]\n"
    "      TELVORIM.INI com o endereço do servidor (como 192.168.0.10/3051), o manual quando\n"
    "      falta e a senha do servidor (do ARQUIVO), legível só pelo grupo dos operadores\n"
    "  start PASTA | stop PASTA | status PASTA\n"
    "      inicia, para ou mostra o servidor privado da instalação\n"
    "  demo PASTA\n"
    "      os dados de demonstração, numa instalação nova\n"
    "\n"
    "Usuários, estações e unidades\n"
    "  add-user PASTA NOME SENHA [--register] [--financial]\n"
    "  change-user PASTA NOME [--password SENHA] [--register|--no-register] [--financial|--no-financial]\n"
    "  remove-user PASTA NOME\n"
    "  list-users PASTA\n"
    "  add-station PASTA CÓDIGO USUÁRIO [NOME-DO-BANCO]      (o banco principal, \"telvorim\", sem ele)\n"
    "  change-station PASTA CÓDIGO [--user USUÁRIO] [--database NOME-DO-BANCO]\n"
    "  remove-station PASTA CÓDIGO\n"
    "  list-stations PASTA\n"
    "  add-unit PASTA UNIDADE...\n"
    "\n"
    "Cópias de segurança (gbak, com o servidor em execução)\n"
    "  backup [PASTA ARQUIVO]\n"
    "      sem argumentos: a instalação do pacote, em /var/backups/telvorim, guardando as 7 últimas\n"
    "  restore PASTA ARQUIVO\n"
    "\n"
    "  --help     esta ajuda\n"
    "  --version  a versão\n";

// Writes the text as UTF-8 with a newline to standard output; the text is passed as a printf
// argument, so a % inside it is printed as is.
void say(const QString &text)
{
    std::printf("%s\n", text.toUtf8().constData());
}

// One command: how many plain arguments it takes (the folder included),
// and which options, with or without a value.
struct Command {
    // Least number of plain arguments, the folder included; for example add-station takes 3 to 4:
    // folder, station code, user, and an optional database name.
    int least;
    int most; // -1: any number
    // Options that take no value; given with =value they are rejected as unknown.
    QStringList flags;
    // Options that take a value, either as --option=value or as the next argument.
    QStringList valued;
};

// Built once on first call and shared by every lookup; the keys are the exact command words, so a
// command's spelling or case must match a key. backup allows 0 to 2 plain arguments here, and
// run() then rejects exactly 1.
const QMap<QString, Command> &commands()
{
    static const QMap<QString, Command> all = {
        {QStringLiteral("create"), {1, 1, {}, {QStringLiteral("--port"), QStringLiteral("--listen")}}},
        {QStringLiteral("workstation"), {2, 2, {}, {QStringLiteral("--password-file")}}},
        {QStringLiteral("start"), {1, 1, {}, {}}},
        {QStringLiteral("stop"), {1, 1, {}, {}}},
        {QStringLiteral("status"), {1, 1, {}, {}}},
        {QStringLiteral("demo"), {1, 1, {}, {}}},
        {QStringLiteral("add-user"), {3, 3, {QStringLiteral("--register"), QStringLiteral("--financial")}, {}}},
        {QStringLiteral("change-user"),
         {2,
          2,
          {QStringLiteral("--register"), QStringLiteral("--no-register"), QStringLiteral("--financial"),
           QStringLiteral("--no-financial")},
          {QStringLiteral("--password")}}},
        {QStringLiteral("remove-user"), {2, 2, {}, {}}},
        {QStringLiteral("list-users"), {1, 1, {}, {}}},
        {QStringLiteral("add-station"), {3, 4, {}, {}}},
        {QStringLiteral("change-station"), {2, 2, {}, {QStringLiteral("--user"), QStringLiteral("--database")}}},
        {QStringLiteral("remove-station"), {2, 2, {}, {}}},
        {QStringLiteral("list-stations"), {1, 1, {}, {}}},
        {QStringLiteral("add-unit"), {2, -1, {}, {}}},
        {QStringLiteral("backup"), {0, 2, {}, {}}},
        {QStringLiteral("restore"), {2, 2, {}, {}}},
    };
    return all;
}

// A command line taken apart; throws SetupError for what does not fit.
struct Parsed {
    QString command;
    // Arguments that are not options, in order, the folder first; run() reads the rest by
    // position.
    QStringList plain;
    QStringList flags;
    // Option values by name; QMap::insert replaces an earlier value, so a repeated option keeps
    // the last one given.
    QMap<QString, QString> values;

    bool has(const char *flag) const { return flags.contains(QLatin1String(flag)); }
    // Returns nullopt only when the option is absent, so an option given with an empty value, as
    // --listen=, still arrives as an empty string.
    std::optional<QString> value(const char *option) const
    {
        const auto it = values.find(QLatin1String(option));
        return it == values.end() ? std::nullopt : std::optional<QString>(*it);
    }
};

// Takes the first argument as the command, then sorts each later one into plain arguments, flags
// or valued options by the command's entry. Everything after a bare -- counts as plain, even if it
// starts with --. A single-dash word is plain. A valued option without = takes the next argument
// even when that one starts with --. Example: "add-user /x ana" leaves plain as ["/x", "ana"], 2 <
// least 3, so it throws the argument-count error.
Parsed parse(const QStringList &args)
{
    Parsed p;
    // value(0) gives an empty string when there are no arguments, which picks the missing-command
    // message below.
    p.command = args.value(0);
    const auto it = commands().find(p.command);
    if (it == commands().end())
        throw UsageError(p.command.isEmpty() ? QStringLiteral("Falta o comando.")
                                             : QStringLiteral("Comando desconhecido: %1").arg(p.command));
    const Command &c = *it;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--")) {
            p.plain += args.mid(i + 1);
            break;
        }
        if (!a.startsWith(QLatin1String("--"))) {
            p.plain.append(a);
            continue;
        }
        // The part before the first =, or the whole argument when there is none.
        const QString name = a.section(QLatin1Char('='), 0, 0);
        if (c.flags.contains(name) && !a.contains(QLatin1Char('='))) {
            p.flags.append(name);
        } else if (c.valued.contains(name)) {
            if (a.contains(QLatin1Char('=')))
                p.values.insert(name, a.section(QLatin1Char('='), 1));
            else if (i + 1 < args.size())
                p.values.insert(name, args.at(++i));
            else
                throw UsageError(QStringLiteral("A opção %1 precisa de um valor.").arg(name));
        } else {
            throw UsageError(QStringLiteral("Opção desconhecida para %1: %2").arg(p.command, a));
        }
    }
    // Counted only after every option is taken out, so options may come before, between or after
    // the plain arguments.
    if (p.plain.size() < c.least || (c.most >= 0 && p.plain.size() > c.most))
        throw UsageError(QStringLiteral("Número errado de argumentos para %1.").arg(p.command));
    // Only change-user accepts both flags of a pair, so only it can reach these checks.
    if (p.has("--register") && p.has("--no-register"))
        throw UsageError(QStringLiteral("--register e --no-register não vão juntos."));
    if (p.has("--financial") && p.has("--no-financial"))
        throw UsageError(QStringLiteral("--financial e --no-financial não vão juntos."));
    return p;
}

// Turns a flag pair into true, false, or nullopt when neither was given; parse() has already
// rejected both together.
std::optional<bool> choice(const Parsed &p, const char *yes, const char *no)
{
    if (p.has(yes))
        return true;
    if (p.has(no))
        return false;
    return std::nullopt;
}

// Joins the rights for list-users; for example (true, false) gives "cadastro" and (false, false)
// gives "nenhum".
QString rights(bool registerRight, bool financialRight)
{
    QStringList r;
    if (registerRight)
        r << QStringLiteral("cadastro");
    if (financialRight)
        r << QStringLiteral("financeiro");
    return r.isEmpty() ? QStringLiteral("nenhum") : r.join(QStringLiteral(", "));
}

int run(const Parsed &p)
{
    const QString &command = p.command;
    // The plain arguments after the folder, which each command reads by position.
    const QStringList rest = p.plain.mid(1);

    // Handled before the folder is read, because plain.at(0) would be out of range when backup is
    // given no arguments.
    if (command == QLatin1String("backup") && p.plain.size() != 2) {
        if (!p.plain.isEmpty())
            throw UsageError(QStringLiteral("backup leva a pasta e o arquivo, ou nada (a instalação do pacote)."));
        say(QStringLiteral("Cópia de segurança gravada em %1.").arg(backupConfiguredInstallation()));
        return 0;
    }

    // Relative folders are resolved against the current directory, so messages and the server show
    // the absolute path.
    const QString folder = QDir(p.plain.at(0)).absolutePath();
    const FirebirdServer server(folder);

    if (command == QLatin1String("create")) {
        // Stays 0 when --port is absent and is passed to createInstallation as such; the message
        // below asks server.port() instead.
        int port = 0;
        if (const auto given = p.value("--port")) {
            bool ok = false;
            port = given->toInt(&ok);
            if (!ok || port <= 0 || port > 65535)
                throw SetupError(QStringLiteral("--port leva um número de porta de 1 a 65535."));
        }
        const QString listen = p.value("--listen").value_or(QStringLiteral("127.0.0.1"));
        if (listen.isEmpty())
            throw SetupError(QStringLiteral("--listen leva um endereço desta máquina, ou 0.0.0.0 para todos."));
        createInstallation(folder, port, listen);
        say(QStringLiteral("Instalação criada em %1 (servidor na porta %2, ouvindo em %3).")
                .arg(folder)
                .arg(server.port())
                .arg(listen));
        if (!isLoopbackAddress(listen))
            say(QStringLiteral("O servidor é acessível de outras máquinas: a senha do SYSDBA é nova e está em %1"
                               " (dê-a às estações com: telvorim-setup workstation PASTA SERVIDOR"
                               " --password-file ARQUIVO).")
                    .arg(server.passwordFile()));
    } else if (command == QLatin1String("workstation")) {
        // An empty string when --password-file is absent.
        prepareWorkstation(folder, rest.at(0), p.value("--password-file").value_or(QString()));
        say(QStringLiteral("%1 é uma estação do servidor %2.").arg(folder, rest.at(0)));
    } else if ((command == QLatin1String("start") || command == QLatin1String("stop"))
               && isPackageInstallation(folder)) {
        // Started by hand, the server would run as whoever typed it.
        throw SetupError(QStringLiteral("O servidor de %1 é o serviço %2: use systemctl %3 %2.")
                             .arg(folder,
                                  packageSetting(QStringLiteral("servico"), QStringLiteral("telvorim-server.service")),
                                  command));
    } else if (command == QLatin1String("start")) {
        // False when the server was already running, which picks the second message.
        const bool started = server.start();
        say((started ? QStringLiteral("Servidor de %1 iniciado, ouvindo em %2.")
                     : QStringLiteral("O servidor de %1 já estava em execução, ouvindo em %2."))
                .arg(folder, server.listenDescription()));
    } else if (command == QLatin1String("stop")) {
        say(server.stop() ? QStringLiteral("Servidor de %1 parado.").arg(folder)
                          : QStringLiteral("O servidor de %1 não estava em execução.").arg(folder));
    } else if (command == QLatin1String("status")) {
        // 0 means no running server; status then exits 3, apart from the 1 and 2 that main() uses
        // for errors.
        const qint64 pid = server.runningPid();
        say(pid ? QStringLiteral("Servidor de %1 em execução, ouvindo em %2 (processo %3).")
                      .arg(folder, server.listenDescription())
                      .arg(pid)
                : QStringLiteral("O servidor de %1 está parado.").arg(folder));
        return pid ? 0 : 3;
    } else if (command == QLatin1String("add-user")) {
        // Each database command opens the main database in its own branch, and db is released when
        // the branch ends.
        auto db = openMainDatabase(folder);
        addUser(*db, rest.at(0), rest.at(1), p.has("--register"), p.has("--financial"));
        // The name is echoed with upperAscii applied, so "ana" is reported as ANA.
        say(QStringLiteral("Usuário %1 incluído.").arg(upperAscii(rest.at(0))));
    } else if (command == QLatin1String("change-user")) {
        auto db = openMainDatabase(folder);
        changeUser(*db, rest.at(0), p.value("--password"), choice(p, "--register", "--no-register"),
                   choice(p, "--financial", "--no-financial"));
        say(QStringLiteral("Usuário %1 alterado.").arg(upperAscii(rest.at(0))));
    } else if (command == QLatin1String("remove-user")) {
        auto db = openMainDatabase(folder);
        removeUser(*db, rest.at(0));
        say(QStringLiteral("Usuário %1 removido.").arg(upperAscii(rest.at(0))));
    } else if (command == QLatin1String("list-users")) {
        auto db = openMainDatabase(folder);
        // A negative field width pads on the right, which left-aligns the columns; a longer value
        // is not cut, so later columns shift on that row.
        say(QStringLiteral("%1 %2 %3")
                .arg(QStringLiteral("USUÁRIO"), -15)
                .arg(QStringLiteral("DIREITOS"), -22)
                .arg(QStringLiteral("ESTAÇÕES")));
        for (const UserRow &u : listUsers(*db))
            say(QStringLiteral("%1 %2 %3")
                    .arg(u.name, -15)
                    .arg(rights(u.registerRight, u.financialRight), -22)
                    .arg(u.stations.join(QStringLiteral(", "))));
    } else if (command == QLatin1String("add-station")) {
        auto db = openMainDatabase(folder);
        // rest.value(2) is empty when the database name is left out.
        addStation(*db, rest.at(0), rest.at(1), rest.value(2));
        say(QStringLiteral("Estação %1 incluída para %2.").arg(rest.at(0), upperAscii(rest.at(1))));
    } else if (command == QLatin1String("change-station")) {
        auto db = openMainDatabase(folder);
        changeStation(*db, rest.at(0), p.value("--user"), p.value("--database"));
        say(QStringLiteral("Estação %1 alterada.").arg(rest.at(0)));
    } else if (command == QLatin1String("remove-station")) {
        auto db = openMainDatabase(folder);
        removeStation(*db, rest.at(0));
        say(QStringLiteral("Estação %1 removida.").arg(rest.at(0)));
    } else if (command == QLatin1String("list-stations")) {
        auto db = openMainDatabase(folder);
        say(QStringLiteral("%1 %2 %3 %4")
                .arg(QStringLiteral("ESTAÇÃO"), -8)
                .arg(QStringLiteral("USUÁRIO"), -15)
                .arg(QStringLiteral("EM USO"), -7)
                .arg(QStringLiteral("BANCO")));
        for (const StationRow &s : listStations(*db))
            say(QStringLiteral("%1 %2 %3 %4")
                    .arg(s.code, -8)
                    .arg(s.user, -15)
                    .arg(s.inUse ? QStringLiteral("sim") : QStringLiteral("não"), -7)
                    .arg(s.databaseName));
    } else if (command == QLatin1String("add-unit")) {
        auto db = openMainDatabase(folder);
        // Units are added one at a time; the count below is printed only when no addUnit call
        // threw, and it is the number of units given.
        for (const QString &unit : rest)
            addUnit(*db, unit);
        say(QStringLiteral("%1 unidade(s) incluída(s).").arg(rest.size()));
    } else if (command == QLatin1String("backup")) {
        // Reached only with both folder and file, since the other backup cases returned earlier.
        backupInstallation(folder, rest.at(0));
        say(QStringLiteral("Banco principal de %1 copiado em %2.").arg(folder, rest.at(0)));
    } else if (command == QLatin1String("restore")) {
        restoreInstallation(folder, rest.at(0));
        say(QStringLiteral("Banco principal de %1 restaurado de %2; abra de novo os programas que estavam abertos.")
                .arg(folder, rest.at(0)));
    } else if (command == QLatin1String("demo")) {
        // Loads the demonstration data first; the editor link that follows is only attempted after
        // that succeeds.
        loadDemoData(folder);
        say(QStringLiteral("Dados de demonstração carregados em %1.").arg(folder));
        // The demo is opened by the register built beside this tool: the
        // specifications editor built with it joins the installation.
        const QString editor = QCoreApplication::applicationDirPath() + QStringLiteral("/Ensidor");
        const QString joined = folder + QStringLiteral("/Ensidor");
        // Links only when the editor exists beside this program and the folder has no Ensidor
        // entry yet; if any condition fails or the link cannot be made, nothing is said.
        if (QFileInfo::exists(editor) && !QFileInfo::exists(joined) && QFile::link(editor, joined))
            say(QStringLiteral("O editor de especificações %1 está ligado a ela.").arg(editor));
    }
    return 0;
}
} // namespace

// --help, -h and --version are looked for anywhere among the arguments before parsing, even after
// --, so "create x --help" prints the help and creates nothing.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (args.contains(QStringLiteral("--version"))) {
        std::printf("telvorim-setup %s\n", TELVORIM_VERSION);
        return 0;
    }
    try {
        const Parsed parsed = parse(args);
        // Called only once the command line has been parsed, so usage errors exit before it runs.
        usePrivateLockFolder();
        return run(parsed);
    } catch (const UsageError &error) {
        std::fprintf(stderr, "telvorim-setup: %s\nUse telvorim-setup --help para ver os comandos.\n", error.what());
        return 2;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "telvorim-setup: %s\n", error.what());
        return 1;
    }
}
