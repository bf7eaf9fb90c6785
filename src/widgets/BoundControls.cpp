#include "widgets/BoundControls.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QKeyEvent>
#include <QMimeData>

// ---------------------------------------------------------------- BoundEdit

BoundEdit::BoundEdit(QWidget *parent) : QLineEdit(parent)
{
    // Context-menu paste and drops change the text without a key.
    connect(this, &QLineEdit::textEdited, this, [this] { changedByUser(); });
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
}

void BoundEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu's paste goes through the same check as Ctrl+V.
    QMenu *menu = createStandardContextMenu();
    if (QAction *pasteAction = menu->findChild<QAction *>(QStringLiteral("edit-paste"))) {
        disconnect(pasteAction, &QAction::triggered, nullptr, nullptr);
        connect(pasteAction, &QAction::triggered, this, [this] {
            if (pasteAllowed(QGuiApplication::clipboard()->text()))
                paste();
        });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void BoundEdit::focusOutEvent(QFocusEvent *event)
{
    // A refused value stays in sight for the operator to correct.
    if (writeBack())
        refresh();
    QLineEdit::focusOutEvent(event);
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

void BoundComboBox::focusOutEvent(QFocusEvent *event)
{
    writeBack();
    QComboBox::focusOutEvent(event);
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
    writeBack();
    QPlainTextEdit::focusOutEvent(event);
}

void BoundMemo::insertFromMimeData(const QMimeData *source)
{
    if (pasteAllowed(source->text()))
        QPlainTextEdit::insertFromMimeData(source);
}
