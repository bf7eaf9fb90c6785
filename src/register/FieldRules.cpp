#include "register/FieldRules.h"

#include "data/DataModules.h"
#include "data/Statements.h"
#include "data/SqlText.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "register/MainPanel.h"
#include "platform/NameNormalisation.h"
#include "register/Pricing.h"
#include "widgets/BoundControls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QLocale>

namespace {
bool isEnterKey(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

QString saleUnitFor(const QString &stockUnit, const QString &saleUnit)
{
    const bool litre = stockUnit.compare(QLatin1String("L"), Qt::CaseInsensitive) == 0;
    const bool saleLitre = saleUnit.compare(QLatin1String("L"), Qt::CaseInsensitive) == 0;
    if (stockUnit == QLatin1String("ml") || litre)
        return saleUnit == QLatin1String("mg") || saleUnit.isEmpty() ? QStringLiteral("ml") : saleUnit;
    if (stockUnit == QLatin1String("g") || stockUnit == QLatin1String("kg"))
        return saleUnit == QLatin1String("ml") || saleLitre || saleUnit.isEmpty() ? QStringLiteral("mg") : saleUnit;
    return saleUnit;
}

FieldRules::FieldRules(MainPanel &panel, TDM &dm, TDM2 &dm2, std::function<bool()> financialAccess, QObject *parent)
    : QObject(parent), m_panel(panel), m_dm(dm), m_dm2(dm2), m_financialAccess(std::move(financialAccess))
{
    MainPanel &p = m_panel;
    for (QWidget *field : p.fieldsInTabOrder() + QList<QWidget *>{p.DBEdit8})
        field->installEventFilter(this);

    auto onEnter = [this](auto *field, auto handler) {
        connect(field, &std::remove_pointer_t<decltype(field)>::entered, this, [handler] { runGuarded(handler); });
    };
    auto onExit = [this](auto *field, auto handler) {
        connect(field, &std::remove_pointer_t<decltype(field)>::exited, this, [handler] { runGuarded(handler); });
    };
    onEnter(p.DBEdit1, [this] { DBEdit1Enter(); });
    onExit(p.DBEdit1, [this] { DBEdit1Exit(); });
    // Reaching a cost or price field without the financial right moves on.
    for (BoundEdit *cost : {p.DBEdit2, p.DBEdit5})
        onEnter(cost, [this, cost] { passOver(cost); });
    addSalePriceField(p.DBEdit8);
    onEnter(p.DBEdit16, [this] { passOver(m_panel.DBEdit16); });
    onEnter(p.DBComboBox2, [this] { passOver(m_panel.DBComboBox2); });
    onExit(p.DBEdit2, [this] { DBEdit2Exit(); });
    onExit(p.DBEdit5, [this] { DBEdit5Exit(); });
    onExit(p.DBEdit6, [this] { DBEdit6Exit(); });
    onExit(p.DBEdit9, [this] { DBEdit9Exit(); });
    onExit(p.DBDensidade, [this] { DBDensidadeExit(); });
    onExit(p.DBCBUnid, [this] { DBCBUnidExit(); });
}

void FieldRules::addSalePriceField(QWidget *field)
{
    m_salePriceFields << field;
    if (field != m_panel.DBEdit8)
        field->installEventFilter(this);
    // DBEdit8Enter, shared.
    if (auto *edit = qobject_cast<BoundEdit *>(field))
        connect(edit, &BoundEdit::entered, this, [this, field] { runGuarded([this, field] { passOver(field); }); });
    connect(field, &QObject::destroyed, this, [this, field] { m_salePriceFields.removeAll(field); });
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

void FieldRules::closeCostFieldsWithoutTheRight()
{
    const bool closed = !financial();
    MainPanel &p = m_panel;
    for (BoundEdit *cost : {p.DBEdit2, p.DBEdit5, p.DBEdit8, p.DBEdit16})
        cost->setReadOnly(closed);
    p.DBComboBox2->setReadOnly(closed);
    // The sale price shown elsewhere (DBEdit4) is closed the same way.
    for (QWidget *price : m_salePriceFields)
        if (auto *edit = qobject_cast<BoundEdit *>(price))
            edit->setReadOnly(closed);
}

bool FieldRules::passOver(QWidget *field)
{
    if (financial())
        return false;
    MainPanel &p = m_panel;
    const bool pricing = field == p.DBEdit16 || field == p.DBComboBox2;
    (pricing ? static_cast<QWidget *>(p.DBComboBox1) : static_cast<QWidget *>(p.DBCBUnid))
        ->setFocus(Qt::TabFocusReason);
    return true;
}

bool FieldRules::eventFilter(QObject *watched, QEvent *event)
{
    MainPanel &p = m_panel;
    auto *field = static_cast<QWidget *>(watched);
    if (isEnterKey(event)) {
        if (watched == p.DBEdit1)
            runGuarded([this] { DBEdit1KeyEnter(); });
        else if (watched == p.DBComboBox1)
            runGuarded([this] { DBComboBox1KeyEnter(); });
        else
            focusNextField(field);
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1
        && (watched == p.DBCBUnid || watched == p.DBCBUnidVenda || watched == p.DBComboBox2)) {
        runGuarded([this] { openManual(); });
        return true;
    }
    // A click on a cost or price field without the financial right says why
    // (the focus has already moved on); a disabled field says nothing.
    const bool gated = watched == p.DBEdit2 || watched == p.DBEdit5 || m_salePriceFields.contains(field)
                    || watched == p.DBEdit16 || watched == p.DBComboBox2;
    // Only the left button clicks: a right-click asks for the field's help.
    const bool click = (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
                    && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    if (gated && click && field->isEnabled() && !financial()) {
        passOver(field);
        runGuarded([] { messages().information(QString::fromUtf8(FinancialAccessMessage)); });
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- the description

QString FieldRules::storedDescription() const
{
    const RecordSet &excipients = m_dm.Componentes;
    return excipients.originalValue(excipients.fieldIndex(QStringLiteral("COMPONENTE"))).toString();
}

void FieldRules::DBEdit1Enter()
{
    // Read-only whenever it is entered: browsing, a description can be read
    // but never overtyped. Insert and edit make it writable on their own.
    BoundEdit *description = m_panel.DBEdit1;
    description->setText(NormalizeNameKeeping(description->text(), storedDescription()));
    description->selectAll();
    description->setReadOnly(true);
}

void FieldRules::DBEdit1KeyEnter()
{
    BoundEdit *description = m_panel.DBEdit1;
    description->setText(NormalizeNameKeeping(description->text(), storedDescription()));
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
    dcb.setCommandText(Sql::dcbByDescription(name));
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

// ---------------------------------------------------------------- the price and its fields

void FieldRules::DBEdit2Exit()
{
    if (passOver(m_panel.DBEdit2))
        return;
    // The cost as the field now shows it, rounded to four places.
    const auto below = costBelowMinimum(m_panel.DBEdit2->text(), QLocale::system());
    if (!below)
        return; // a text the column refused: its message has been shown
    if (*below) {
        messages().information(QString::fromUtf8(MinimumCostMessage));
        m_panel.DBEdit2->setFocus();
        return;
    }
    ComputeSalePrice(m_dm.Componentes);
}

void FieldRules::DBEdit5Exit()
{
    if (!passOver(m_panel.DBEdit5))
        ComputeSalePrice(m_dm.Componentes);
}

void FieldRules::DBEdit6Exit()
{
    ComputeSalePrice(m_dm.Componentes);
}

void FieldRules::DBEdit9Exit()
{
    ComputeSalePrice(m_dm.Componentes);
    const QString shown = m_panel.DBEdit9->text();
    if (shown.isEmpty() || shown == QLatin1String("0"))
        m_panel.DBEdit9->setTypedText(QStringLiteral("1"));
}

void FieldRules::DBDensidadeExit()
{
    if (m_panel.DBDensidade->text().isEmpty())
        m_panel.DBDensidade->setTypedText(QStringLiteral("1"));
}

void FieldRules::DBCBUnidExit()
{
    const QString sale = m_panel.DBCBUnidVenda->currentText();
    const QString wanted = saleUnitFor(m_panel.DBCBUnid->currentText(), sale);
    if (wanted == sale)
        return;
    RecordSet &excipients = m_dm.Componentes;
    excipients.edit();
    excipients.fieldByName(QStringLiteral("UNID_VENDA")).setAsString(wanted);
}

void FieldRules::DBComboBox1KeyEnter()
{
    // The cycle starts again at the cost, which moves on by itself without the right.
    if (m_panel.DBEdit2->isEnabled())
        m_panel.DBEdit2->setFocus(Qt::TabFocusReason);
}
