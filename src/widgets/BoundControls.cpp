#include "widgets/BoundControls.h"

#include "platform/Messages.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>

bool isOperatorFocus(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

namespace {
// Remembers the last text that could stand, to put it back.
class TextTakeBack : public QObject {
public:
    TextTakeBack(QLineEdit *line, std::function<bool(const QString &)> accepts,
                 std::function<void(const QString &)> refused, std::function<void()> edited)
        : QObject(line), m_line(line), m_accepts(std::move(accepts)), m_last(line->text())
    {
        // Whatever the program shows counts (a display form with its
        // separators, say); a refused text is gone by the time its own
        // textChanged arrives, after textEdited.
        connect(line, &QLineEdit::textChanged, this, [this](const QString &text) {
            if (text == m_line->text())
                m_last = text;
        });
        connect(line, &QLineEdit::textEdited, this,
                [this, refused = std::move(refused), edited = std::move(edited)](const QString &text) {
                    // A read-only line takes nothing (an input method's commit
                    // sent to it anyway would change its text).
                    const bool readOnly = m_line->isReadOnly();
                    if (!readOnly && m_accepts(text)) {
                        if (edited)
                            edited();
                        return;
                    }
                    {
                        // Taking it back is no edit. Undo keeps the caret where it
                        // was; not every change (an input method's) is in its history.
                        const QSignalBlocker quiet(m_line);
                        m_line->undo();
                        if (m_line->text() != m_last)
                            m_line->setText(m_last);
                    }
                    if (!readOnly)
                        refused(text);
                });
    }

private:
    QLineEdit *m_line;
    std::function<bool(const QString &)> m_accepts;
    QString m_last;
};

class LineTextCheck : public QObject {
public:
    explicit LineTextCheck(QLineEdit *edit) : QObject(edit), m_edit(edit)
    {
        edit->installEventFilter(this);
        takeBackRefusedText(
            edit, [](const QString &text) { return unstorableText(text).isEmpty(); },
            [](const QString &text) {
                QApplication::beep();
                messages().error(unstorableText(text));
            });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || m_edit->isReadOnly())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Paste)) {
            const QString why = unstorableText(QGuiApplication::clipboard()->text());
            if (why.isEmpty())
                return false;
            QApplication::beep();
            messages().error(why);
            return true;
        }
        const QList<uint> points = key->text().toUcs4();
        const bool printable = !points.isEmpty() && std::all_of(points.begin(), points.end(), [](uint c) {
            return QChar::isPrint(char32_t(c));
        });
        if (!printable || unstorableText(key->text()).isEmpty())
            return false;
        QApplication::beep();
        return true;
    }

private:
    QLineEdit *m_edit;
};
} // namespace

void takeBackRefusedText(QLineEdit *line, std::function<bool(const QString &)> accepts,
                         std::function<void(const QString &)> refused, std::function<void()> edited)
{
    new TextTakeBack(line, std::move(accepts), std::move(refused), std::move(edited));
}

void refuseUnstorableText(QLineEdit *edit)
{
    new LineTextCheck(edit);
}

// ---------------------------------------------------------------- BoundEdit

BoundEdit::BoundEdit(QWidget *parent) : QLineEdit(parent)
{
    // The menu's paste, drops and input methods change the text without a
    // checked key: what the column cannot hold is taken back at once.
    takeBackRefusedText(
        this, [this](const QString &text) { return acceptsWholeText(text); },
        [this](const QString &text) { refuseText(text, true); }, [this] { changedByUser(); });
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
    if (isOperatorFocus(event->reason()) && !stayingAfterRefusal())
        emit entered();
}

void BoundEdit::focusOutEvent(QFocusEvent *event)
{
    // A refused value stays in sight for the operator to correct, with the
    // focus: the field was not left.
    const std::optional<QString> refusal = writeBack();
    if (!refusal)
        refresh();
    QLineEdit::focusOutEvent(event);
    // A control disabled under the focus was not left by the operator, nor
    // one the focus passed by on its way (a handler sent it elsewhere first).
    const bool left = std::exchange(m_hadFocus, false);
    if (refusal)
        stayAfterRefusal(this, event->reason(), *refusal);
    else if (left && isEnabled() && isOperatorFocus(event->reason()))
        emit exited();
}

// ---------------------------------------------------------------- BoundComboBox

BoundComboBox::BoundComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this] { changedByUser(); });
    // As in BoundEdit: drops and input methods are checked after the fact.
    takeBackRefusedText(
        lineEdit(), [this](const QString &text) { return acceptsWholeText(text); },
        [this](const QString &text) { refuseText(text, true); }, [this] { changedByUser(); });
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
    // A turn of the wheel over the list, focused or not, never chooses an
    // item: on the original platform it did nothing, and no rule sees it.
    event->ignore();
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
    if (isOperatorFocus(event->reason()) && !stayingAfterRefusal())
        emit entered();
}

void BoundComboBox::focusOutEvent(QFocusEvent *event)
{
    const std::optional<QString> refusal = writeBack();
    QComboBox::focusOutEvent(event);
    const bool left = std::exchange(m_hadFocus, false);
    if (refusal)
        stayAfterRefusal(this, event->reason(), *refusal);
    else if (left && isEnabled() && isOperatorFocus(event->reason()))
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
    const std::optional<QString> refusal =
        event->reason() != Qt::PopupFocusReason ? writeBack() : std::optional<QString>();
    QPlainTextEdit::focusOutEvent(event);
    if (refusal)
        stayAfterRefusal(this, event->reason(), *refusal);
}

void BoundMemo::insertFromMimeData(const QMimeData *source)
{
    if (pasteAllowed(source->text()))
        QPlainTextEdit::insertFromMimeData(source);
}

void BoundMemo::inputMethodEvent(QInputMethodEvent *event)
{
    // What an input method composes arrives here, not as keys or a paste.
    if (!event->commitString().isEmpty() && !isReadOnly() && !acceptsText(event->commitString())) {
        refuseText(event->commitString(), true);
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}
