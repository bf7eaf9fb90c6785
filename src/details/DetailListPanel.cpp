/*
 * Builds the common body of each detail list panel from its DetailListValues: a title, an editable
 * grid bound to the list's source, and a close button. It wraps the set's beforePost hook so every
 * post first passes the panel's check. Grid keys go through a hook that commits the cell editor on
 * Enter and then asks the subclass's gridKeyPress. An ExcipientRemoved exception raised there
 * closes the panel and shows the current excipients. openList appends a blank row when the set
 * does not hold the current excipient's code, and closeList runs beforeCleanUp, the clean-up
 * statement and a refresh before hiding.
 */
#include "details/DetailListPanel.h"

#include "data/DataModules.h"
#include "data/RecordRules.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "widgets/ChoiceListPanel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>

DetailListPanel::DetailListPanel(const DetailListValues &values, QWidget *mainPanel, TDM &dm, RegisterScreen &screen)
    : OverlayPanel(values.name, values.rectangle, mainPanel), m_dm(dm), m_screen(screen), m_values(values)
{
    m_title = addTitleBar(values.titleName, QString::fromUtf8(values.title), 24);

    m_grid = new BoundGrid(this);
    m_grid->setObjectName(QLatin1String(values.gridName));
    m_grid->setGeometry(values.gridRect);
    m_grid->setColumns(values.columns);
    m_grid->setDataSource(values.source);
    // The cell the operator types in is the one shown selected.
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    if (values.striped)
        m_grid->setCellStyle(&BoundGrid::tintEvenRows);
    // The hook returns whether the key was consumed.
    m_grid->setKeyHook([this](QKeyEvent *event) {
        const int key = event->key();
        bool used = false;
        if (isEnterKey(key)) {
            // The check runs on what the operator sees typed.
            m_grid->commitEdit();
            used = true;
        }
        // Enter stays used even when the subclass declines it, since its edit was already
        // committed.
        runGuarded([&] {
            try {
                used = gridKeyPress(key) || used;
            } catch (const ExcipientRemoved &gone) {
                closeOnCurrentList(gone.message());
                used = true;
            }
        });
        return used;
    });

    m_close = new QPushButton(QString::fromUtf8(values.closeCaption), this);
    m_close->setObjectName(QLatin1String(values.closeName));
    m_close->setGeometry(values.closeRect);
    connect(m_close, &QPushButton::clicked, this, [this] { runGuarded([this] { closeList(); }); });

    RecordSetHooks &hooks = set().hooks;
    // The set's former hook is kept, run before the panel's check, and put back by the destructor,
    // so the set never calls into a destroyed panel.
    m_formerBeforePost = hooks.beforePost;
    hooks.beforePost = [this] {
        if (m_formerBeforePost)
            m_formerBeforePost();
        beforePost();
    };
}

DetailListPanel::~DetailListPanel()
{
    set().hooks.beforePost = m_formerBeforePost;
}

void DetailListPanel::beforePost()
{
    // A post started by postChecked was already made by the subclass's check and goes through
    // untouched.
    if (m_checkedPost)
        return;
    RecordSet &list = set();
    const QString name = text(m_values.nameColumn);
    if (name.isEmpty()) {
        // A row without its name is never stored, nor an error in English:
        // a new blank row goes, a stored row keeps what it had.
        list.cancel();
        return;
    }
    // A name typed is stored only as the panel's check makes it.
    if (changed(m_values.nameColumn))
        typedRowLeft();
}

void DetailListPanel::postChecked()
{
    // The flag is set for this post only and restored on return or exception, so a failing post
    // leaves later posts checked again.
    const QScopedValueRollback checked(m_checkedPost, true);
    set().post();
}

RecordSet &DetailListPanel::set() const
{
    return m_values.source->dataSet();
}

bool DetailListPanel::gridKeyPress(int)
{
    return false;
}

QString DetailListPanel::excipient(const char *column) const
{
    return m_dm.Componentes.fieldByName(QLatin1String(column)).asString();
}

QString DetailListPanel::text(const char *column) const
{
    return set().fieldByName(QLatin1String(column)).asString();
}

QString DetailListPanel::storedText(const char *column) const
{
    const RecordSet &list = set();
    return list.originalValue(list.fieldIndex(QLatin1String(column))).toString();
}

bool DetailListPanel::changed(const char *column) const
{
    const RecordSet &list = set();
    // A set in insert, or with no rows, counts as changed, so a new row is checked even when its
    // text equals the empty stored value.
    return list.state() == DataSetState::Insert || list.isEmpty() || text(column) != storedText(column);
}

void DetailListPanel::openList()
{
    m_screen.SideButtonsOff();
    RecordSet &list = set();
    if (!list.active())
        list.open();
    showPanel();
    // An empty set reads as empty text, which is no excipient's code.
    if (text(m_values.codeColumn) != excipient("CODIGO"))
        list.append();
    if (m_grid->isVisible() && m_grid->isEnabled())
        m_grid->setFocus();
}

void DetailListPanel::closeList()
{
    // The cell editor's text goes into the row first, so beforeCleanUp works on what the operator
    // sees.
    m_grid->commitEdit();
    {
        // closing() is true only while beforeCleanUp runs, which lets typedRowLeft tell a post
        // made by closing from the operator leaving a row.
        const QScopedValueRollback closing(m_closing, true);
        beforeCleanUp();
    }
    if (m_values.cleanUp) {
        m_dm.ExecuteDirect(QLatin1String(m_values.cleanUp));
        // The statement may have removed rows the list still shows.
        RecordSet &list = set();
        // The refresh happens only when no edit is open and no change is pending.
        if (list.active() && !list.editing() && !list.hasPendingChanges())
            list.refresh();
    }
    hidePanel();
    m_screen.SideButtonsOn();
    m_screen.focusDescription();
}

void DetailListPanel::closeOnCurrentList(const QString &why)
{
    RecordSet &list = set();
    // An unposted row is cancelled, not posted, since its excipient is gone.
    if (list.editing())
        list.cancel();
    hidePanel();
    m_screen.SideButtonsOn();
    messages().error(why);
    ShowCurrentExcipients(m_dm);
    m_screen.focusDescription();
}

bool DetailListPanel::dropTypedRow()
{
    RecordSet &list = set();
    // A stored row with changes gets its stored values back and nothing is removed, hence false.
    if (list.state() == DataSetState::Edit && list.modified()) {
        list.cancel();
        return false;
    }
    // On an empty set there is nothing to remove. Otherwise the current row goes: a new row in
    // insert, or a stored row not being changed.
    if (list.isEmpty())
        return false;
    list.remove();
    return true;
}
