#pragma once
// Controls bound to one column: a line edit, an editable list, a long-text
// box and a read-only label. FieldLink does the common work.
#include "widgets/FieldLink.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

// Whether a focus change is the operator's move between controls, rather
// than the window losing or regaining the focus or a menu opening.
bool isOperatorFocus(Qt::FocusReason reason);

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

    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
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
