#include "widgets/BoundControls.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalBlocker>

#include <utility>

bool isOperatorFocus(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// ---------------------------------------------------------------- BoundEdit

BoundEdit::BoundEdit(QWidget *parent) : QLineEdit(parent)
{
    // The menu's paste, drops and input methods change the text without a
    // checked key: what the column cannot hold is taken back at once.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!acceptsWholeText(text)) {
            {
                const QSignalBlocker quiet(this); // taking it back is no edit
                undo();
            }
            refuseText(text, true);
            return;
        }
        changedByUser();
    });
}

void BoundEdit::setTypedText(const QString &text)
{
    setText(text);
    markTyped();
}

QString BoundEdit::fieldText() const
{
    return hasFocus() ? field().asString() : field().displayText();
}

void BoundEdit::keyPressEvent(QKeyEvent *event)
{
    if (keyMayPass(event))
        QLineEdit::keyPressEvent(event);
}

void BoundEdit::focusInEvent(QFocusEvent *event)
{
    // The plain value for editing, before the base selects the text; what the
    // operator typed and the column refused stays for correction.
    if (!hasTypedText())
        refresh();
    QLineEdit::focusInEvent(event);
    m_hadFocus = true;
    if (isOperatorFocus(event->reason()))
        emit entered();
}

void BoundEdit::focusOutEvent(QFocusEvent *event)
{
    // A refused value stays in sight for the operator to correct.
    if (writeBack())
        refresh();
    QLineEdit::focusOutEvent(event);
    // A control disabled under the focus was not left by the operator, nor
    // one the focus passed by on its way (a handler sent it elsewhere first).
    const bool left = std::exchange(m_hadFocus, false);
    if (left && isEnabled() && isOperatorFocus(event->reason()))
        emit exited();
}

// ---------------------------------------------------------------- BoundComboBox

BoundComboBox::BoundComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this] { changedByUser(); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { changedByUser(); });
}

void BoundComboBox::setItems(const QStringList &items)
{
    const QString shown = currentText();
    clear();
    addItems(items);
    setEditText(shown);
}

void BoundComboBox::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    lineEdit()->setReadOnly(readOnly);
}

void BoundComboBox::showPopup()
{
    if (!m_readOnly)
        QComboBox::showPopup();
}

int BoundComboBox::keptLength() const
{
    return int(currentText().size() - lineEdit()->selectedText().size());
}

void BoundComboBox::keyPressEvent(QKeyEvent *event)
{
    static const QList<int> choosing = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_F4};
    if (m_readOnly && choosing.contains(event->key()))
        return;
    if (keyMayPass(event))
        QComboBox::keyPressEvent(event);
}

void BoundComboBox::wheelEvent(QWheelEvent *event)
{
    if (!m_readOnly)
        QComboBox::wheelEvent(event);
}

void BoundComboBox::setTypedText(const QString &text)
{
    setEditText(text);
    markTyped();
}

void BoundComboBox::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    m_hadFocus = true;
    if (isOperatorFocus(event->reason()))
        emit entered();
}

void BoundComboBox::focusOutEvent(QFocusEvent *event)
{
    writeBack();
    QComboBox::focusOutEvent(event);
    const bool left = std::exchange(m_hadFocus, false);
    if (left && isEnabled() && isOperatorFocus(event->reason()))
        emit exited();
}

// ---------------------------------------------------------------- BoundMemo

BoundMemo::BoundMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    // Line breaks, context-menu cuts and the like change the text without a checked key.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { changedByUser(); });
}

int BoundMemo::keptLength() const
{
    return int(toPlainText().size() - textCursor().selectedText().size());
}

void BoundMemo::keyPressEvent(QKeyEvent *event)
{
    if (keyMayPass(event))
        QPlainTextEdit::keyPressEvent(event);
}

void BoundMemo::focusOutEvent(QFocusEvent *event)
{
    // A menu opened over the text leaves it where it is: what lies past the
    // column's length stays in sight until the row is stored.
    if (event->reason() != Qt::PopupFocusReason)
        writeBack();
    QPlainTextEdit::focusOutEvent(event);
}

void BoundMemo::insertFromMimeData(const QMimeData *source)
{
    if (pasteAllowed(source->text()))
        QPlainTextEdit::insertFromMimeData(source);
}
