#include "register/FieldRules.h"

#include "data/DataModules.h"
#include "data/SqlText.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "register/MainPanel.h"
#include "register/NameNormalisation.h"
#include "widgets/BoundControls.h"

#include <QKeyEvent>

FieldRules::FieldRules(MainPanel &panel, TDM &dm, TDM2 &dm2, std::function<bool()> financialAccess, QObject *parent)
    : QObject(parent), m_panel(panel), m_dm(dm), m_dm2(dm2), m_financialAccess(std::move(financialAccess))
{
    BoundEdit *description = m_panel.DBEdit1;
    description->installEventFilter(this);
    connect(description, &BoundEdit::entered, this, [this] { runGuarded([this] { DBEdit1Enter(); }); });
    connect(description, &BoundEdit::exited, this, [this] { runGuarded([this] { DBEdit1Exit(); }); });
}

void FieldRules::focusNextField(QWidget *from)
{
    // The next control Tab would reach: enabled, shown, taking the focus by
    // Tab, and not standing in for another.
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()
            && w->window() == from->window()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool FieldRules::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched == m_panel.DBEdit1) {
            runGuarded([this] { DBEdit1KeyEnter(); });
            return true;
        }
    }
    return false;
}

void FieldRules::DBEdit1Enter()
{
    // Read-only whenever it is entered: browsing, a description can be read
    // but never overtyped. Insert and edit make it writable on their own.
    BoundEdit *description = m_panel.DBEdit1;
    description->setText(NormalizeName(description->text()));
    description->selectAll();
    description->setReadOnly(true);
}

void FieldRules::DBEdit1KeyEnter()
{
    BoundEdit *description = m_panel.DBEdit1;
    description->setText(NormalizeName(description->text()));
    focusNextField(description);
}

void FieldRules::DBEdit1Exit()
{
    BoundEdit *description = m_panel.DBEdit1;
    if (!m_panel.DBEdit50->text().isEmpty() && description->text().isEmpty()) {
        messages().information(QString::fromUtf8(MissingDescriptionMessage));
        description->setFocus();
        description->setReadOnly(false);
        return;
    }
    RecordSet &excipients = m_dm.Componentes;
    if (!excipients.active() || excipients.isEmpty()
        || !excipients.fieldByName(QStringLiteral("DCB")).asString().isEmpty())
        return;
    lookUpDcbCode();
}

void FieldRules::lookUpDcbCode()
{
    // A description that is exactly that of a DCB reference row takes its code at once.
    RecordSet &excipients = m_dm.Componentes;
    RecordSet &dcb = m_dm2.DCB;
    const QString name = excipients.fieldByName(QStringLiteral("COMPONENTE")).asString();
    const bool wasOpen = dcb.active();
    dcb.close();
    dcb.setCommandText(QStringLiteral("select DCB, DESCRICAO, CONTROLADA, LISTA, GRUPO, UNIDADE, DOSEMIN, DOSEMAX,"
                                      " DENSIDADE, FC, CODIGO from DCB where DESCRICAO = ")
                       + sqlQuoted(name));
    // The reference list always gets its own query back; it is read again
    // only when someone (the DCB panel) had it open.
    auto restore = [&dcb] {
        dcb.close();
        dcb.setCommandText(QString::fromUtf8(LoadSql::DCB));
    };
    try {
        dcb.open();
        if (!dcb.isEmpty() && dcb.fieldByName(QStringLiteral("DESCRICAO")).asString() == name) {
            const QString code = dcb.fieldByName(QStringLiteral("DCB")).asString();
            excipients.edit();
            excipients.fieldByName(QStringLiteral("DCB")).setAsString(code);
            excipients.post();
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    if (wasOpen)
        dcb.open();
}
