#pragma once
// Controls bound to one column: a line edit, an editable list, a long-text
// box and a read-only label. FieldLink does the common work.
#include "widgets/FieldLink.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

// Whether a focus change is the operator's move between controls, rather
// than the window losing or regaining the focus or a menu opening.
bool isOperatorFocus(Qt::FocusReason reason);

// Puts back the last text that could stand when a change of line's text
// (typed, dropped, pasted from the menu, composed) is not accepted, then
// calls refused with the text taken back; edited follows an accepted one.
void takeBackRefusedText(QLineEdit *line, std::function<bool(const QString &)> accepts,
                         std::function<void(const QString &)> refused, std::function<void()> edited = {});

// A line edit bound to no column (a search text, a user name) refuses what
// could never be stored, as the bound controls do: a typed character with a
// beep; pasted, dropped or composed text with the reason.
void refuseUnstorableText(QLineEdit *edit);

// Shows the display form without focus and the plain value with it.
class BoundEdit : public QLineEdit, public FieldLink {
    Q_OBJECT
public:
    explicit BoundEdit(QWidget *parent = nullptr);
    // Puts text in as if the operator had typed it: it reaches the column at the post.
    void setTypedText(const QString &text);
    bool isReadOnly() const override { return QLineEdit::isReadOnly(); }

signals:
    // The operator moved into the control, or out of it (after its text was written).
    void entered();
    void exited();

protected:
    QString controlText() const override { return text(); }
    void showText(const QString &text) override { setText(text); }
    QString fieldText() const override;
    int keptLength() const override { return int(text().size() - selectedText().size()); }

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_hadFocus = false;
};

// An editable list whose items the screen gives; its text is the column's.
class BoundComboBox : public QComboBox, public FieldLink {
    Q_OBJECT
public:
    explicit BoundComboBox(QWidget *parent = nullptr);
    void setItems(const QStringList &items);
    void setReadOnly(bool readOnly);
    bool readOnly() const { return m_readOnly; }
    void showPopup() override;
    void setTypedText(const QString &text);

signals:
    void entered();
    void exited();

protected:
    QString controlText() const override { return currentText(); }
    void showText(const QString &text) override { setEditText(text); }
    bool isReadOnly() const override { return m_readOnly; }
    int keptLength() const override;

    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_readOnly = false;
    bool m_hadFocus = false;
};

// Long text (blob columns).
class BoundMemo : public QPlainTextEdit, public FieldLink {
    Q_OBJECT
public:
    explicit BoundMemo(QWidget *parent = nullptr);

protected:
    QString controlText() const override { return toPlainText(); }
    void showText(const QString &text) override { setPlainText(text); }
    bool isReadOnly() const override { return QPlainTextEdit::isReadOnly(); }
    int keptLength() const override;
    bool oneLine() const override { return false; }

    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
};

// Read-only display of a column, in its display form.
class BoundText : public QLabel, public FieldLink {
    Q_OBJECT
public:
    explicit BoundText(QWidget *parent = nullptr) : QLabel(parent) {}

protected:
    QString controlText() const override { return text(); }
    void showText(const QString &text) override { setText(text); }
    bool isReadOnly() const override { return true; }
    QString fieldText() const override { return field().displayText(); }
};
