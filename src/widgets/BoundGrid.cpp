/*
 * Shows a record set's rows as a table whose cells are read from the set on demand, and keeps the
 * view's current row and the set's current record following each other. GridModel is a link of the
 * set: its recordChanged, fieldChanged and stateChanged calls become a model reset when the row
 * count changes, and otherwise dataChanged or headerDataChanged signals. BoundGrid moves the set
 * when the operator changes rows in currentChanged, and moves the view back onto the set's row in
 * followSet; the m_following and m_selecting flags tell these program moves from the operator's.
 * GridDelegate opens a combo box for columns with a pick list, checks typed and pasted text
 * against the field's definition, and applies the grid's cell style. An edit goes through
 * GridModel::setData, which moves the set to the row, puts it in edit and writes the field as a
 * string.
 */
#include "widgets/BoundGrid.h"

#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "widgets/BoundControls.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

// ---------------------------------------------------------------- GridModel

void GridModel::setDataSource(DataSource *source)
{
    // attach unregisters the link from the old set and registers it with the new one; reload then
    // counts the rows and resolves the field indexes.
    attach(source);
    reload();
}

void GridModel::setColumns(const QList<GridColumn> &columns)
{
    m_columns = columns;
    // Field indexes in m_fields belong to the old column list, so they are resolved again.
    reload();
}

void GridModel::reload()
{
    // Both m_rows and m_fields are replaced together, so the view is told to drop every index and
    // count it held.
    beginResetModel();
    const RecordSet *set = dataSet();
    const bool active = set && set->active();
    // A missing or inactive set gives no rows but keeps the columns, each with field -1.
    m_rows = active ? set->recordCount() : 0;
    m_fields.clear();
    for (const GridColumn &c : m_columns)
        m_fields << (active ? set->fieldIndex(c.column) : -1);
    endResetModel();
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    const RecordSet *set = dataSet();
    const int field = fieldOf(index.column());
    if (!set || field < 0)
        return {};
    if (role == Qt::DisplayRole)
        return set->displayTextAt(index.row(), field);
    // An empty alignment returns nothing, which leaves the view's usual left alignment; a given
    // one is combined with vertical centring.
    if (role == Qt::TextAlignmentRole && m_columns.at(index.column()).alignment)
        return int(m_columns.at(index.column()).alignment | Qt::AlignVCenter);
    // field() takes no row, so edit text can only come from the current record; other rows give no
    // edit text.
    if (role == Qt::EditRole && index.row() == set->recNo())
        return dataSet()->field(field).asString();
    return {};
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    RecordSet *set = dataSet();
    const int field = fieldOf(index.column());
    // These are the same column conditions flags() checks, plus the role and the set.
    if (role != Qt::EditRole || !set || field < 0 || m_readOnly || m_columns.at(index.column()).readOnly)
        return false;
    bool written = false;
    runGuarded([&] {
        // edit() and field() take no row and act on the current record, so the set is first moved
        // to the edited row.
        if (index.row() != set->recNo())
            set->moveToRow(index.row());
        set->edit();
        Field f = set->field(field);
        // When the text is unchanged, the field is not written, so an editor closed without
        // changes leaves the field's value alone.
        if (f.asString() != value.toString())
            f.setAsString(value.toString());
        // Set as the block's last step, so true is returned only when the move, the edit and the
        // write all ran through.
        written = true;
    });
    return written;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only cells that setData would write are marked editable, so the view never opens an editor
    // whose text would then be refused.
    if (!m_readOnly && fieldOf(index.column()) >= 0 && !m_columns.at(index.column()).readOnly)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A title too long for its column is shown whole in its tooltip.
    if (role != Qt::DisplayRole && !(role == Qt::ToolTipRole && orientation == Qt::Horizontal))
        return {};
    if (orientation == Qt::Horizontal) {
        // A section past the column list, for example during a reset, has no title.
        if (section < 0 || section >= m_columns.size())
            return {};
        const GridColumn &c = m_columns.at(section);
        return c.title.isEmpty() ? c.column : c.title;
    }
    // The row indicator: an arrow on the current row, "I" while editing it, "*" for a new one.
    const RecordSet *set = dataSet();
    // Every row except the set's current one shows an empty indicator.
    if (!set || section != set->recNo())
        return QString();
    switch (set->state()) {
    case DataSetState::Edit: return QStringLiteral("I");
    case DataSetState::Insert: return QStringLiteral("*");
    default: return QStringLiteral("▶");
    }
}

void GridModel::recordChanged()
{
    const RecordSet *set = dataSet();
    const int rows = set && set->active() ? set->recordCount() : 0;
    // Moving keeps the rows; only a changed count needs a reset (which would
    // lose the view's position in the middle of a click).
    if (rows != m_rows || m_fields.value(0, -1) < 0) {
        reload();
    } else if (rows > 0) {
        // All rows are marked changed because the old current row is not tracked; its indicator
        // and edit text change with the move. Zero columns never reach this branch.
        emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, 0, rows - 1);
    }
    // Emitted after the model is up to date, so followSet in the grid sees the new row count.
    emit currentRecordChanged();
}

void GridModel::fieldChanged(int)
{
    const RecordSet *set = dataSet();
    // A field change only touches the current record. A recNo of -1, or one past the rows the view
    // knows, would give invalid indexes and is skipped.
    if (set && set->recNo() >= 0 && set->recNo() < m_rows && !m_columns.isEmpty())
        emit dataChanged(index(set->recNo(), 0), index(set->recNo(), columnCount() - 1));
}

void GridModel::stateChanged()
{
    // A state change alters only the indicator mark, so only the vertical header is redrawn.
    if (m_rows > 0)
        emit headerDataChanged(Qt::Vertical, 0, m_rows - 1);
}

// ---------------------------------------------------------------- BoundGrid

namespace {
// Column titles read from the left; one too long for its column keeps both
// its ends ("DOSA…MIN" beside "DOSA…MAX") and shows whole in its tooltip.
class GridHeader : public QHeaderView {
public:
    explicit GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setHighlightSections(false);
        // Clicking a title neither selects nor sorts a column.
        setSectionsClickable(false);
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logicalIndex;
        option.textAlignment = defaultAlignment();
        // The header margin is counted once for each side of the text.
        const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
        // The title is the model's display text for the section, elided to the width left inside
        // the margins.
        option.text = option.fontMetrics.elidedText(model()->headerData(logicalIndex, orientation()).toString(),
                                                    Qt::ElideMiddle, rect.width() - margin);
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
    }
};

// Pick lists and the screen's colours.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(BoundGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QStringList &items = m_grid->gridModel()->gridColumn(index.column()).pickList;
        QWidget *editor = nullptr;
        QLineEdit *line = nullptr;
        if (items.isEmpty()) {
            editor = QStyledItemDelegate::createEditor(parent, option, index);
            line = qobject_cast<QLineEdit *>(editor);
        } else {
            // An editable combo lets the operator type as well as choose. With NoInsert, typed
            // text is committed but never added to the list.
            auto *list = new QComboBox(parent);
            list->setEditable(true);
            list->setInsertPolicy(QComboBox::NoInsert);
            list->addItems(items);
            editor = list;
            // The combo's line edit gets the same text checks as a plain cell editor.
            line = list->lineEdit();
        }
        // Drops, the menu's paste and input methods are checked after the fact.
        if (line)
            takeBackRefusedText(
                line, [this, column = index.column()](const QString &text) { return accepts(column, text, 0); },
                [this, column = index.column()](const QString &text) { refuse(column, text); });
        // The grid keeps the editor so that commitEdit can close it.
        m_grid->editorOpened(editor);
        return editor;
    }
    // Typed characters pass the same check as in a bound edit; so does a
    // paste. The wheel never chooses in a cell's list.
    bool eventFilter(QObject *editor, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel && qobject_cast<QComboBox *>(editor))
            return true;
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // A key that opened the editor was seen already, by the grid.
            if (!m_grid->passingKeyOn() && m_grid->keyHook() && m_grid->keyHook()(key))
                return true;
            QLineEdit *line = qobject_cast<QLineEdit *>(editor);
            if (auto *list = qobject_cast<QComboBox *>(editor))
                line = list->lineEdit();
            // The column comes from the grid's current index, since one editor serves one cell at
            // a time.
            const int column = m_grid->currentIndex().column();
            // Selected text will be replaced, so it does not count as kept. For example, "12345"
            // with "34" selected keeps 3; typing "x" into a text field of size 4 passes because 3
            // + 1 <= 4.
            const int kept = line ? int(line->text().size() - line->selectedText().size()) : 0;
            if (line && key->matches(QKeySequence::Paste)) {
                const QString pasted = QGuiApplication::clipboard()->text();
                if (!accepts(column, pasted, kept)) {
                    refuse(column, pasted);
                    return true;
                }
            }
            const QString typed = key->text();
            const QList<uint> points = typed.toUcs4();
            // Keys such as Backspace or the arrows produce no printable text and pass through
            // unchecked.
            const bool printable = !points.isEmpty() && QChar::isPrint(char32_t(points.first()));
            if (line && printable && !accepts(column, typed, kept)) {
                QApplication::beep();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *list = qobject_cast<QComboBox *>(editor))
            list->setEditText(index.data(Qt::EditRole).toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *list = qobject_cast<QComboBox *>(editor))
            model->setData(index, list->currentText(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    // Whether the column shown in a grid column takes the text.
    bool accepts(int column, const QString &text, int kept) const
    {
        const RecordSet *set = m_grid->gridModel()->dataSet();
        const int field = m_grid->gridModel()->fieldOf(column);
        // Without a resolved field, only whether the text can be stored at all is checked.
        if (!set || field < 0)
            return unstorableText(text).isEmpty();
        return fieldAccepts(set->fieldDef(field), text, kept);
    }
    void refuse(int column, const QString &text) const
    {
        QApplication::beep();
        const RecordSet *set = m_grid->gridModel()->dataSet();
        const int field = m_grid->gridModel()->fieldOf(column);
        // A character that cannot be stored is explained before any numeric message.
        if (const QString why = unstorableText(text); !why.isEmpty())
            messages().error(why);
        else if (set && field >= 0 && isNumeric(set->fieldDef(field).type))
            messages().error(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    }

    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The default options are set first, so the cell style only overrides them.
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_grid->cellStyle())
            m_grid->cellStyle()(index.row(), option->state.testFlag(QStyle::State_Selected), *option);
    }

private:
    BoundGrid *m_grid;
};
} // namespace

BoundGrid::BoundGrid(QWidget *parent) : QTableView(parent), m_model(new GridModel(this))
{
    setModel(m_model);
    // The delegate keeps the grid pointer for its pick lists, its key hook and its cell style.
    setItemDelegate(new GridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalHeader(new GridHeader(this));
    // Rows have a fixed height of the font's line height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The row indicator keeps its width whichever mark it shows ("▶", "I", "*").
    verticalHeader()->setFixedWidth(fontMetrics().height() + 4);
    // Sets the edit triggers and, through setReadOnly, makes the grid deletable.
    setReadOnly(false);
    connect(m_model, &GridModel::currentRecordChanged, this, [this] { followSet(); });
    // A reset may bring a different column list, so widths and hidden flags are applied again from
    // each GridColumn.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        for (int c = 0; c < m_model->columnCount(); ++c) {
            setColumnWidth(c, m_model->gridColumn(c).width);
            setColumnHidden(c, m_model->gridColumn(c).hidden);
        }
    });
}

void BoundGrid::setColumns(const QList<GridColumn> &columns)
{
    m_model->setColumns(columns);
    // followSet returns early while there are no columns, so it runs again once the columns are
    // set.
    followSet();
}

void BoundGrid::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // Setting read-only also turns Ctrl+Delete off; a read-only grid that should delete calls
    // setDeletable afterwards.
    m_deletable = !readOnly;
    m_model->setReadOnly(readOnly);
    // With AnyKeyPressed, typing a character on a cell opens its editor.
    setEditTriggers(readOnly ? NoEditTriggers : (DoubleClicked | EditKeyPressed | AnyKeyPressed));
}

void BoundGrid::tintEvenRows(int row, bool selected, QStyleOptionViewItem &option)
{
    // Rows count from 1 here: the second, fourth, ... rows are tinted.
    if ((row + 1) % 2 != 0)
        return;
    if (selected) {
        option.palette.setColor(QPalette::Highlight, QColor(255, 255, 151));
        option.palette.setColor(QPalette::HighlightedText, option.palette.color(QPalette::ToolTipText));
    } else {
        option.backgroundBrush = option.palette.brush(QPalette::ToolTipBase);
    }
}

QString BoundGrid::selectedField() const
{
    // m_column can outlive a shorter column list; then no field is named.
    if (m_column < 0 || m_column >= m_model->columnCount())
        return {};
    return m_model->gridColumn(m_column).column;
}

void BoundGrid::selectColumn(int column)
{
    const RecordSet *set = m_model->dataSet();
    if (column < 0 || column >= m_model->columnCount())
        return;
    // The column is kept even without a current row, so the next followSet lands on it.
    m_column = column;
    if (!set || set->recNo() < 0 || set->recNo() >= m_model->rowCount())
        return;
    // m_selecting keeps currentChanged from emitting columnExited for this move.
    m_selecting = true;
    setCurrentIndex(m_model->index(set->recNo(), column));
    m_selecting = false;
}

void BoundGrid::commitEdit()
{
    if (state() != EditingState || !m_editor)
        return;
    QWidget *editor = m_editor;
    // Clearing the pointer first means a nested commitEdit during commitData or closeEditor finds
    // no editor and returns. commitData goes through the delegate to GridModel::setData.
    m_editor = nullptr;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void BoundGrid::followSet()
{
    const RecordSet *set = m_model->dataSet();
    if (!set || set->recNo() < 0 || m_model->columnCount() == 0 || set->recNo() >= m_model->rowCount())
        return;
    // Already on the set's row: the operator's column is left as it is.
    if (currentIndex().row() == set->recNo())
        return;
    m_following = true;
    // The remembered column is clamped to the columns there are; for example, m_column 5 with 3
    // columns gives column 2. m_following stops currentChanged from moving the set back.
    setCurrentIndex(m_model->index(set->recNo(), std::clamp(m_column, 0, m_model->columnCount() - 1)));
    m_following = false;
}

void BoundGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    RecordSet *set = m_model->dataSet();
    // The row count is taken before columnExited runs, so any change made by its handlers can be
    // detected.
    const int rowsBefore = set && set->active() ? set->recordCount() : 0;
    if (current.isValid() && current.column() != m_column) {
        // The column is left on the row being left; what runs then may
        // change the rows or take the operator elsewhere.
        const bool byOperator = !m_following && !m_selecting && previous.isValid();
        if (byOperator)
            emit columnExited(m_column);
        m_column = current.column();
        // If a handler disabled the grid or changed the row count, the new index may point at the
        // wrong row. The set is not moved; the view returns to the set's row once the event loop
        // runs again.
        if (byOperator && set && set->active() && (!isEnabled() || set->recordCount() != rowsBefore)) {
            QTimer::singleShot(0, this, [this] { followSet(); });
            return;
        }
    }
    if (m_following || !current.isValid() || !set || !set->active() || current.row() == set->recNo())
        return;
    // The set may refuse the move; the check below handles that.
    runGuarded([set, row = current.row()] { set->moveToRow(row); });
    // A refused move, or a post that re-read the rows: back on the set's row
    // once the click that got here is over.
    if (currentIndex().row() != set->recNo())
        QTimer::singleShot(0, this, [this] { followSet(); });
}

void BoundGrid::keyboardSearch(const QString &)
{
    // Letters typed in a grid never jump to a row that starts with them: the
    // current row is the current excipient, and the original had no such search.
}

bool BoundGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    RecordSet *set = m_model->dataSet();
    // AllEditTriggers is what QTableView::edit(index) passes, so a program-started edit always
    // opens.
    const bool opens = trigger == AllEditTriggers || (editTriggers() & trigger);
    if (opens && set && set->active() && state() != EditingState && (index.flags() & Qt::ItemIsEditable)) {
        // The set enters edit before the editor opens. If it stays in another state, no editor
        // opens and no text can be typed that could not be stored.
        runGuarded([set] { set->edit(); });
        if (set->state() != DataSetState::Edit && set->state() != DataSetState::Insert)
            return false;
    }
    return QTableView::edit(index, trigger, event);
}

void BoundGrid::keyPressEvent(QKeyEvent *event)
{
    // The hook sees every key first, before Ctrl+Delete, appending and the editor.
    if (m_keyHook && m_keyHook(event))
        return;
    // The flag stays true for the rest of this call and is restored on return. The delegate's
    // filter then skips the hook for a key passed on to an editor.
    const QScopedValueRollback passing(m_passingKeyOn, true);
    RecordSet *set = m_model->dataSet();
    if (m_deletable && set && set->active() && event->key() == Qt::Key_Delete
        && event->modifiers().testFlag(Qt::ControlModifier)) {
        // Ctrl+Delete is used up even on an empty set, where nothing is asked or removed.
        runGuarded([set] {
            if (!set->isEmpty() && messages().confirm(QString::fromUtf8(DeleteRecordQuestion)))
                set->remove();
        });
        return;
    }
    if (!m_readOnly && set && set->active()) {
        // An empty set counts as being on its last row, so Down in an empty grid appends the first
        // record.
        const bool atLast = set->isEmpty() || set->recNo() == set->recordCount() - 1;
        if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && atLast) {
            // What is being typed is in the row before the row is left.
            commitEdit();
            // Down on an inserted row that is still unmodified appends nothing more and goes on to
            // the base handler.
            if (!(set->state() == DataSetState::Insert && !set->modified())) {
                runGuarded([set] { set->append(); });
                return;
            }
        }
    }
    QTableView::keyPressEvent(event);
}
