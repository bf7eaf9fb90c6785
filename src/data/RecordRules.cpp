#include "data/RecordRules.h"

#include "data/DataModules.h"
#include "data/DbError.h"
#include "data/SetBatch.h"
#include "data/SqlText.h"
#include "data/Statements.h"
#include "platform/Messages.h"
#include "platform/NameNormalisation.h"

#include <QScopedValueRollback>

#include <memory>

namespace {
QString code(TDM &dm)
{
    return dm.Componentes.fieldByName(QStringLiteral("Codigo")).asString();
}

// The detail lists always hold the rows of the current excipient only;
// loadedFor is the excipient they were read for. The three are read in one
// statement, when the first opens.
void reloadDetails(TDM &dm, QString &loadedFor)
{
    const QString current = code(dm);
    RecordSet *const details[] = {&dm.Incompat, &dm.ItensAss, &dm.Sinonimos};
    std::vector<ReadResult> rows;
    for (size_t i = 0; i < std::size(details); ++i) {
        details[i]->close();
        details[i]->setFilterValue(current);
        if (rows.empty())
            rows = readTogether(dm.mainDatabase,
                                {&dm.Incompat.definition(), &dm.ItensAss.definition(), &dm.Sinonimos.definition()},
                                current);
        details[i]->open(std::move(rows[i]));
    }
    loadedFor = current;
}

// "Não foi possível gravar a alteração do excipiente "Talco" (código 000002): ..."
QString rejectionMessage(const RecordSet &set, const RecordSet::Rejection &rejection)
{
    const QString name = rejection.values.value(set.fieldIndex(QStringLiteral("COMPONENTE"))).toString();
    const QString code = rejection.values.value(set.fieldIndex(QStringLiteral("CODIGO"))).toString();
    QString action;
    switch (rejection.action) {
    case RecordSet::Rejection::Insert: action = QStringLiteral("incluir o excipiente"); break;
    case RecordSet::Rejection::Update: action = QStringLiteral("gravar a alteração do excipiente"); break;
    case RecordSet::Rejection::Delete: action = QStringLiteral("excluir o excipiente"); break;
    }
    QString reason;
    switch (rejection.cause) {
    case RecordSet::Rejection::Missing:
    case RecordSet::Rejection::ParentGone:
        reason = QStringLiteral("este excipiente foi removido por outra estação");
        break;
    case RecordSet::Rejection::Conflict:
        reason = QStringLiteral("outra estação está gravando este mesmo excipiente (conflito de bloqueio)");
        break;
    case RecordSet::Rejection::Duplicate:
        reason = QStringLiteral("o código %1 já está em uso por outro componente").arg(code);
        break;
    case RecordSet::Rejection::Refused: reason = rejection.serverText; break;
    }
    return QStringLiteral("Não foi possível %1 \"%2\" (código %3): %4.").arg(action, name, code, reason);
}

// Applies the pending changes; a row the database refuses is explained to
// the operator, who tries again or drops the change, so that nothing stays
// pending behind the next post.
// The close is saving: a lost connection is the caller's to tell.
bool savingToClose = false;

void applyAsking(RecordSet &set, int maxErrors)
{
    for (;;) {
        int refused = 0;
        try {
            refused = set.applyUpdates(maxErrors);
        } catch (const DbError &error) {
            // Nothing of the apply was committed; the changes stay pending.
            if (!error.connectionLost())
                throw;
            if (savingToClose)
                throw ChangesNotWritten(error.serverText());
            messages().error(QString::fromUtf8(ConnectionLostMessage) + QStringLiteral("\r\r") + error.serverText());
            throw SilentAbort();
        }
        if (refused == 0)
            return;
        QStringList lines;
        for (const RecordSet::Rejection &rejection : set.rejections())
            lines << rejectionMessage(set, rejection);
        lines << QString() << QString::fromUtf8(RetryOrDropQuestion);
        if (!messages().retry(lines.join(QLatin1Char('\r')))) {
            set.cancelUpdates();
            return;
        }
    }
}

void setDefaults(RecordSet &set)
{
    const struct {
        const char *column;
        const char *value;
    } defaults[] = {
        {"GRUPO", "EXC"},        {"UNID", "g"},          {"UNID_VENDA", "mg"},   {"DIVISORUNID", "1"},
        {"USAR_FORMPRECO", "S"}, {"FATORCORRECAO", "1"}, {"FATORDILUICAO", "1"}, {"DENSIDADE", "1"},
        {"GRUPOF", "N"},         {"USOCONTINUO", "N"},   {"USAEXCIPIENTE", "S"}, {"CONTROLADA", "Não"},
    };
    for (const auto &d : defaults)
        set.fieldByName(QLatin1String(d.column)).setValue(QString::fromUtf8(d.value));
}

void installComponentRules(TDM &dm, RegisterScreen &screen)
{
    RecordSetHooks &h = dm.Componentes.hooks;
    h.beforeInsert = [&screen] {
        screen.SideButtonsOff();
        screen.UnlockFields();
        if (screen.descriptionEnabledAndVisible()) {
            screen.focusDescription();
            screen.setDescriptionReadOnly(false);
        }
    };
    h.afterInsert = [&dm, &screen] {
        screen.hideSearchPanel();
        dm.Componentes.fieldByName(QStringLiteral("Codigo"))
            .setAsString(formatComponentCode(qint64(NextComponentCode(dm)) + 1));
        setDefaults(dm.Componentes);
        if (screen.descriptionEnabledAndVisible())
            screen.focusDescription();
    };
    h.beforeEdit = [&screen] {
        if (!screen.registerPanelVisible())
            return;
        screen.SideButtonsOff();
        screen.UnlockFields();
        if (screen.descriptionEnabledAndVisible()) {
            screen.setDescriptionReadOnly(false);
            screen.focusDescription();
        }
    };
    h.beforePost = [&dm, &screen] {
        // A name stored by the former rule ("acido citrico") stays as it is
        // while the operator does not type over it.
        RecordSet &set = dm.Componentes;
        const QString name = NormalizeNameKeeping(
            screen.descriptionText(), set.originalValue(set.fieldIndex(QStringLiteral("Componente"))).toString());
        screen.setDescriptionText(name);
        dm.Componentes.fieldByName(QStringLiteral("Componente")).setAsString(name);
        if (name.isEmpty() || screen.codeText().isEmpty()) {
            messages().information(QString::fromUtf8(BlankDescriptionMessage));
            dm.Componentes.cancel();
            throw SilentAbort();
        }
    };
    h.afterPost = [&dm, &screen] {
        screen.LockFields();
        screen.SideButtonsOn();
        applyAsking(dm.Componentes, -1);
        dm.Componentes.refresh();
    };
    h.afterCancel = [&screen] {
        screen.LockFields();
        screen.SideButtonsOn();
    };
    // The detail rows go first, in the transaction that deletes the
    // excipient: a refused deletion leaves them in place, and a row that was
    // never stored has none to delete.
    h.deleteStatements = [&dm](const QVector<QVariant> &row) {
        const QString quoted = sqlQuoted(row.value(dm.Componentes.fieldIndex(QStringLiteral("Codigo"))).toString());
        return QStringList{QStringLiteral("delete from Sinonimo where Codigo     = ") + quoted,
                           QStringLiteral("delete from Incompat where Codigo     = ") + quoted,
                           QStringLiteral("delete from ItensAss where CodigoComp = ") + quoted};
    };
    h.afterDelete = [&dm] {
        applyAsking(dm.Componentes, 0);
        dm.Componentes.refresh();
    };
    h.writePending = [&dm] { applyAsking(dm.Componentes, -1); };
    // The lists follow the excipient on the screen, also when a refresh
    // (after a post, for one) leaves another excipient at the row number.
    auto loadedFor = std::make_shared<QString>();
    h.afterScroll = [&dm, loadedFor] { reloadDetails(dm, *loadedFor); };
    h.afterRowsReread = [&dm, loadedFor] {
        if (dm.Componentes.state() == DataSetState::Browse && code(dm) != *loadedFor)
            reloadDetails(dm, *loadedFor);
    };
    h.beforeClose = [&dm] {
        // Saving at close never stops the close; the post rules still speak.
        try {
            applyAsking(dm.Componentes, 0);
            dm.Componentes.refresh();
        } catch (...) {
        }
    };
    h.onPostError = [](const std::exception &error) { messages().error(QString::fromUtf8(error.what())); };
}

// Applies after every post and delete; refreshes as each set's rules say.
void writeAtOnce(RecordSet &set, int maxErrors, bool refreshAfterDelete)
{
    set.hooks.afterPost = [&set, maxErrors] {
        set.applyUpdates(maxErrors);
        set.refresh();
    };
    set.hooks.afterDelete = [&set, maxErrors, refreshAfterDelete] {
        set.applyUpdates(maxErrors);
        if (refreshAfterDelete)
            set.refresh();
    };
}

// "Não foi possível gravar "Po de arroz": já está cadastrado."
QString detailRejectionMessage(const RecordSet &set, const QString &nameColumn, const RecordSet::Rejection &rejection)
{
    const QString name = rejection.values.value(set.fieldIndex(nameColumn)).toString();
    QString reason;
    switch (rejection.cause) {
    case RecordSet::Rejection::Missing: reason = QStringLiteral("foi removido por outra estação"); break;
    case RecordSet::Rejection::ParentGone:
        reason = QStringLiteral("o excipiente foi removido por outra estação");
        break;
    case RecordSet::Rejection::Conflict:
        reason = QStringLiteral("outra estação está gravando este mesmo registro (conflito de bloqueio)");
        break;
    case RecordSet::Rejection::Duplicate: reason = QStringLiteral("já está cadastrado"); break;
    case RecordSet::Rejection::Refused: reason = rejection.serverText; break;
    }
    const QString action =
        rejection.action == RecordSet::Rejection::Delete ? QStringLiteral("excluir") : QStringLiteral("gravar");
    return QStringLiteral("Não foi possível %1 \"%2\": %3.").arg(action, name, reason);
}

// A detail row the database refuses is dropped and the list read again, so
// that nothing stays pending to hold up the next post; the refusal goes on
// to the caller with its reason. A deletion of a row already gone elsewhere
// has done what was asked.
void dropRefused(RecordSet &set, const QString &nameColumn)
{
    const QList<RecordSet::Rejection> refused = set.rejections();
    set.cancelUpdates();
    set.refresh();
    QStringList lines;
    bool excipientGone = false;
    for (const RecordSet::Rejection &rejection : refused) {
        excipientGone = excipientGone || rejection.cause == RecordSet::Rejection::ParentGone;
        if (!(rejection.action == RecordSet::Rejection::Delete && rejection.cause == RecordSet::Rejection::Missing))
            lines << detailRejectionMessage(set, nameColumn, rejection);
    }
    if (excipientGone)
        throw ExcipientRemoved(lines.join(QLatin1Char('\r')));
    if (!lines.isEmpty())
        throw RecordSetError(lines.join(QLatin1Char('\r')));
}

void installDetailRules(TDM &dm)
{
    const struct {
        RecordSet *set;
        const char *name; // the column that names a row to the operator
    } details[] = {{&dm.Sinonimos, "APELIDO"}, {&dm.ItensAss, "SUBSTANCIA"}, {&dm.Incompat, "SUBSTANCIA"}};
    for (const auto &d : details) {
        RecordSet *set = d.set;
        const QString name = QLatin1String(d.name);
        set->hooks.afterInsert = [&dm, set] { set->fieldByName(set->definition().link).setAsString(code(dm)); };
        set->hooks.afterPost = [set, name] {
            // The operator goes on typing in the row just written.
            if (set->applyUpdates(0) > 0)
                dropRefused(*set, name);
            else
                set->refresh(RecordSet::Keep::Row);
        };
        set->hooks.afterDelete = [set, name] {
            if (set->applyUpdates(0) > 0)
                dropRefused(*set, name);
        };
    }
}
} // namespace

ChangesNotWritten::ChangesNotWritten(const QString &serverText)
    : RecordSetError(
        QStringLiteral("Não foi possível gravar: a conexão com o servidor de banco de dados foi perdida.")),
      m_serverText(serverText)
{
}

void SaveBeforeClosing(TDM &dm)
{
    RecordSet &excipients = dm.Componentes;
    if (!excipients.active())
        return;
    const QScopedValueRollback saving(savingToClose, true);
    try {
        excipients.checkBrowseMode();
    } catch (const ChangesNotWritten &) {
        throw;
    } catch (const DbError &error) {
        if (error.connectionLost())
            throw ChangesNotWritten(error.serverText());
        throw;
    } catch (const std::exception &) {
        // A post its rules refused: the edit goes, as their message said.
        if (excipients.editing())
            excipients.cancel();
    }
    if (excipients.hasPendingChanges())
        applyAsking(excipients, 0);
}

void DropPendingChanges(TDM &dm)
{
    dm.Componentes.cancelUpdates();
}

void ShowCurrentExcipients(TDM &dm)
{
    RecordSet &excipients = dm.Componentes;
    if (!excipients.active())
        return;
    if (excipients.editing())
        excipients.cancel();
    excipients.refresh();
    // The lists read again as a scroll reads them.
    if (excipients.hooks.afterScroll)
        excipients.hooks.afterScroll();
}

int NextComponentCode(TDM &dm)
{
    Sql::openHighestComponentCode(dm.SQLQuery1);
    try {
        return dm.SQLQuery1.asInteger(QStringLiteral("UltCod"));
    } catch (const std::exception &) {
        return 0;
    }
}

QString formatComponentCode(qint64 number)
{
    return QString::number(number).rightJustified(6, QLatin1Char('0'));
}

void installRecordRules(TDM &dm, TDM2 &dm2, RegisterScreen &screen)
{
    installComponentRules(dm, screen);
    installDetailRules(dm);
    writeAtOnce(dm.Tutorial, 1, true);
    writeAtOnce(dm2.Forneced, -1, true);
}
