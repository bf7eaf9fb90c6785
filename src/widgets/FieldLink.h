#pragma once
// The shared base of data-aware controls: a registration on the record set
// behind a data source, and for bound controls the column they show and edit.
#include "data/RecordSet.h"

#include <QString>

#include <optional>

class QKeyEvent;
class QWidget;

inline const char *const DeleteRecordQuestion = "Delete record?";

// Why text cannot be stored, as the operator is told, or an empty text when
// it can: a character outside Windows-1252, or a control character (tab,
// line break, 0x01 ...), which a one-line field never holds and a long text
// holds only as its tabs and line breaks.
QString unstorableText(const QString &text, bool oneLine = true);

// Whether a column can take typed text: characters that can be stored, and
// for numbers only digits, signs and the regional decimal point (and the
// exponent letters for floating point); keptLength counts the characters
// that stay beside it, for the length of a text column.
bool fieldAccepts(const FieldDef &def, const QString &typed, int keptLength, bool oneLine = true);
bool isNumeric(FieldType type);

// Hears the set behind one data source; the registration ends with the object.
class SourceLink : public DataLink {
public:
    SourceLink() = default;
    SourceLink(const SourceLink &) = delete;
    SourceLink &operator=(const SourceLink &) = delete;
    ~SourceLink() override;

    RecordSet *dataSet() const { return m_source ? &m_source->dataSet() : nullptr; }

protected:
    void attach(DataSource *source);

private:
    DataSource *m_source = nullptr;
};

// One control bound to one column of the current row.
class FieldLink : public SourceLink {
public:
    // The column is looked up without regard to case whenever the set (re)opens.
    void bind(DataSource *source, const QString &column);
    const QString &column() const { return m_column; }
    bool hasField() const;
    Field field() const { return dataSet()->field(m_field); }

    void recordChanged() override { refresh(); }
    void fieldChanged(int index) override;
    // Writes the control's text when the operator changed it, so an
    // untouched control never marks the row modified.
    void updateRecord() override;
    // The text now shown counts as typed: it reaches the column at the post.
    void markTyped();
    // Text changed and not yet written to the column.
    bool hasTypedText() const { return m_dirty; }
    // The column's length no longer stops typing or pasting: the screen
    // warns about the excess itself, and only what fits is stored.
    void allowTextPastLength() { m_pastLength = true; }

protected:
    virtual QString controlText() const = 0;
    virtual void showText(const QString &text) = 0;
    virtual bool isReadOnly() const = 0;
    virtual QString fieldText() const { return field().asString(); }
    // Characters of the control that stay when typed text replaces the selection.
    virtual int keptLength() const { return int(controlText().size()); }
    // A long text takes tabs and line breaks; every other control is one line.
    virtual bool oneLine() const { return true; }

    // Shows the field's text (empty when unbound or closed).
    void refresh();
    // Before a key reaches the control: false when it must not (a refused
    // character, or a change for which no edit could start).
    bool keyMayPass(QKeyEvent *event);
    // Starts the edit of a browsing set; true when the control may change.
    bool beginChange();
    // Before pasted text reaches the control: refused (with the reason) when
    // the column cannot hold it; otherwise the edit starts.
    bool pasteAllowed(const QString &text);
    // After the control changed by itself (menus, drops, a chosen item):
    // undone when no edit could start.
    void changedByUser();
    // Writes back when the focus leaves: nothing when the column took the
    // text, else why not (empty when the operator has been told already).
    std::optional<QString> writeBack();
    // After a refused write-back on leaving: the operator's move is undone
    // (the focus comes back before any other control is entered, and this
    // one is not entered again), then the refusal is shown.
    void stayAfterRefusal(QWidget *control, Qt::FocusReason reason, const QString &refusal);
    // The focus is coming back after a refusal: no enter rule runs.
    bool stayingAfterRefusal() const { return m_staying; }
    bool acceptsText(const QString &typed) const;
    // Whether the control's whole text could stand in the column.
    bool acceptsWholeText(const QString &text) const;
    void refuseText(const QString &text, bool pasted);
    bool editing() const;

private:
    QString m_column;
    int m_field = -1;
    bool m_showing = false;
    bool m_dirty = false;
    bool m_pastLength = false;
    bool m_staying = false;
};
