#pragma once
// The rules that run when excipients and their detail rows are inserted,
// posted and deleted: every change is written to the database at once.
#include "data/FieldValue.h"

#include <QString>

class TDM;
class TDM2;

// What the rules need of the register window (which implements it); tests
// use a recording fake.
class RegisterScreen {
public:
    virtual ~RegisterScreen() = default;
    virtual void SideButtonsOff() = 0;
    virtual void SideButtonsOn() = 0;
    virtual void LockFields() = 0;
    virtual void UnlockFields() = 0;
    virtual bool descriptionEnabledAndVisible() = 0; // DBEdit1
    virtual void focusDescription() = 0;             // its own Enter rule runs
    virtual void setDescriptionReadOnly(bool readOnly) = 0;
    virtual QString descriptionText() = 0;
    virtual void setDescriptionText(const QString &text) = 0;
    virtual QString codeText() = 0;          // DBEdit50, bound to CODIGO
    virtual void hideSearchPanel() = 0;      // Panel9
    virtual bool registerPanelVisible() = 0; // PainelComponentes
};

inline const char *const BlankDescriptionMessage = "Descrição e/ou Código em branco. Cadastro será Cancelado.";
inline const char *const ConnectionLostMessage =
    "Não foi possível gravar: a conexão com o servidor de banco de dados foi perdida. A alteração continua"
    " pendente nesta estação e será gravada na próxima gravação ou atualização, quando o servidor voltar a"
    " responder.";
inline const char *const RetryOrDropQuestion =
    "Tente de novo, ou cancele para desfazer a alteração e ver o que está gravado no banco de dados.";

// A detail row refused because its excipient was removed by another
// workstation: nothing of it was stored.
class ExcipientRemoved : public RecordSetError {
public:
    using RecordSetError::RecordSetError;
};

// What the close of the register could not write: the connection to the
// server is lost. Nothing of it was shown; serverText says why.
class ChangesNotWritten : public RecordSetError {
public:
    explicit ChangesNotWritten(const QString &serverText);
    const QString &serverText() const { return m_serverText; }

private:
    QString m_serverText;
};

// The close's save: the excipient being edited is posted by its rules
// (cancelled when nothing in it changed) and everything pending is written.
// The rules' own messages are shown as ever (a blank description, a row the
// database refuses); a lost connection throws ChangesNotWritten instead of
// the message that the change stays pending, since the program is closing.
void SaveBeforeClosing(TDM &dm);
// Drops what is pending in the excipient set.
void DropPendingChanges(TDM &dm);

// The excipients as stored now, with the detail lists of the one current:
// what a panel closes on when its excipient is gone.
void ShowCurrentExcipients(TDM &dm);

// The highest code of the whole component table as a number, or 0 when
// there is none or it is not a whole number.
int NextComponentCode(TDM &dm);

// A code written with the picture "000000": at least six digits.
QString formatComponentCode(qint64 number);

// Wires the rules of the excipient set, its detail sets, the manual pages
// and the suppliers to the data modules.
void installRecordRules(TDM &dm, TDM2 &dm2, RegisterScreen &screen);
