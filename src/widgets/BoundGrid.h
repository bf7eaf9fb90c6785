#pragma once
// A table of a set's rows: the model reads the rows in place, the view's
// current row and the set's current row follow each other.
#include "widgets/FieldLink.h"

#include <QAbstractTableModel>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <QPointer>

#include <functional>

struct GridColumn {
    QString column;
    QString title; // empty: the column's name
    int width = 64;
    QStringList pickList;         // when given, the cell is edited by choosing among these
    bool readOnly = false;        // shown only, in a grid whose other cells take typing
    Qt::Alignment alignment = {}; // horizontal; none: the grid's usual left alignment
    bool hidden = false;
};

class GridModel : public QAbstractTableModel, public SourceLink {
    Q_OBJECT
public:
    explicit GridModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}
    void setDataSource(DataSource *source);
    void setColumns(const QList<GridColumn> &columns);
    const GridColumn &gridColumn(int column) const { return m_columns.at(column); }
    // The set's field shown in a column, or -1.
    int fieldOf(int column) const { return m_fields.value(column, -1); }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void recordChanged() override;
    void fieldChanged(int field) override;
    void stateChanged() override;

signals:
    void currentRecordChanged();

private:
    void reload();

    QList<GridColumn> m_columns;
    QVector<int> m_fields;
    int m_rows = 0; // the count the view knows
    bool m_readOnly = false;
};

class BoundGrid : public QTableView {
    Q_OBJECT
public:
    // Lets the screen change how a cell is drawn (its colours).
    using CellStyle = std::function<void(int row, bool selected, QStyleOptionViewItem &option)>;

    explicit BoundGrid(QWidget *parent = nullptr);
    void setDataSource(DataSource *source)
    {
        m_model->setDataSource(source);
        followSet();
    }
    void setColumns(const QList<GridColumn> &columns);
    // Read-only cells; Ctrl+Delete then deletes nothing unless allowed again.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    // Ctrl+Delete deletes the current row after the confirmation.
    void setDeletable(bool deletable) { m_deletable = deletable; }
    void setCellStyle(CellStyle style) { m_cellStyle = std::move(style); }
    const CellStyle &cellStyle() const { return m_cellStyle; }
    GridModel *gridModel() const { return m_model; }
    using QTableView::edit;

    // Sees every key pressed in the grid or in its cell editor before they
    // do; true when it used the key.
    using KeyHook = std::function<bool(QKeyEvent *event)>;
    void setKeyHook(KeyHook hook) { m_keyHook = std::move(hook); }
    const KeyHook &keyHook() const { return m_keyHook; }
    // Puts the text being typed in the cell into the row, and ends the typing.
    void commitEdit();
    // The column the operator works in; it survives the rows being read again.
    int selectedColumn() const { return m_column; }
    // The set's column shown there (empty when none).
    QString selectedField() const;
    // Moves to a column of the current row, as the program's own step: no
    // columnExited for it.
    void selectColumn(int column);
    void editorOpened(QWidget *editor) { m_editor = editor; }
    bool passingKeyOn() const { return m_passingKeyOn; }
    void keyboardSearch(const QString &search) override;

    // The register's look: even rows on the info background, light yellow when selected.
    static void tintEvenRows(int row, bool selected, QStyleOptionViewItem &option);

signals:
    // The operator left this column (Tab, arrows, a click), still on the row
    // being left; selectedColumn() still names it.
    void columnExited(int column);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    void followSet();

    GridModel *m_model;
    CellStyle m_cellStyle;
    bool m_readOnly = false;
    bool m_deletable = true;
    bool m_following = false;
    bool m_selecting = false;
    bool m_passingKeyOn = false; // a key the hook saw goes on to the grid
    int m_column = 0;
    KeyHook m_keyHook;
    QPointer<QWidget> m_editor;
};
