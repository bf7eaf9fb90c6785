#pragma once
// The lists that hang off the current excipient (synonyms, associated items,
// incompatible substances) are one kind of panel: laid over the main panel,
// opened with a blank first row when the list is empty, worked in an
// editable grid, and closed with a clean-up of rows without text. Each panel
// states its own values and adds its own handlers.
#include "widgets/BoundGrid.h"
#include "widgets/OverlayPanel.h"

#include <functional>

class DataSource;
class QLabel;
class QPushButton;
class RecordSet;
class RegisterScreen;
class TDM;

struct DetailListValues {
    const char *name; // the panel
    QRect rectangle;  // where it lies over the main panel
    const char *titleName, *title;
    const char *gridName;
    QRect gridRect;
    QList<GridColumn> columns;
    bool striped; // even rows tinted, as the table view's
    const char *closeName, *closeCaption;
    QRect closeRect;
    DataSource *source;     // the list's set
    const char *codeColumn; // the column holding the owner's code
    const char *nameColumn; // the column the operator types the name in
    const char *cleanUp;    // the statement closing runs; nullptr: none
};

class DetailListPanel : public OverlayPanel {
    Q_OBJECT
public:
    DetailListPanel(const DetailListValues &values, QWidget *mainPanel, TDM &dm, RegisterScreen &screen);
    ~DetailListPanel() override;

    void sideButtonClick() override { openList(); }
    // The side buttons off, the panel at its rectangle with its set open,
    // a blank row when the list is empty, the focus in the grid.
    void openList();
    // What the panel does first, the clean-up, the panel hidden, the side
    // buttons on and the focus on the description.
    void closeList();
    // The excipient was removed by another workstation: the panel closes,
    // the operator is told why, and the register shows what is stored now.
    void closeOnCurrentList(const QString &why);

    BoundGrid *grid() const { return m_grid; }
    QLabel *titleBar() const { return m_title; }
    QPushButton *closeButton() const { return m_close; }
    RecordSet &set() const;

protected:
    // A key pressed in the grid or in its cell editor, before they see it;
    // true when used. On Enter the text being typed is already in the row.
    virtual bool gridKeyPress(int key);
    // What closing does before its clean-up statement.
    virtual void beforeCleanUp() {}
    // A row with a name typed is being posted other than by the panel's own
    // check (the operator leaves the row, or closing posts it): the panel
    // checks it now. Throws SilentAbort to keep the operator on the row.
    virtual void typedRowLeft() {}
    // Posts the current row as the panel's own check has made it.
    void postChecked();
    bool closing() const { return m_closing; }

    QString excipient(const char *column) const; // of the current excipient
    QString text(const char *column) const;      // of the current row
    // The current row's column as stored (empty for a new row), and whether
    // what the row holds now differs from it (a new row's always does).
    QString storedText(const char *column) const;
    bool changed(const char *column) const;
    // Takes back what was typed in the current row: a new row goes; a stored
    // row being changed gets back what was stored, since a refused text must
    // never cost the operator a row stored before; a stored row as it stands
    // is deleted. True when a row went.
    bool dropTypedRow();

    TDM &m_dm;
    RegisterScreen &m_screen;
    BoundGrid *m_grid;
    QLabel *m_title;
    QPushButton *m_close;

private:
    // Every post of the list's set passes here first.
    void beforePost();

    DetailListValues m_values;
    std::function<void()> m_formerBeforePost; // the set's, given back when the panel goes
    bool m_checkedPost = false;
    bool m_closing = false;
};
