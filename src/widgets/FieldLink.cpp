#include "widgets/FieldLink.h"

#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "platform/SilentAbort.h"
#include "platform/Win1252.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLocale>
#include <QWidget>

SourceLink::~SourceLink()
{
    if (RecordSet *set = dataSet())
        set->removeLink(this);
}

void SourceLink::attach(DataSource *source)
{
    if (RecordSet *set = dataSet())
        set->removeLink(this);
    m_source = source;
    if (RecordSet *set = dataSet())
        set->addLink(this);
}

void FieldLink::bind(DataSource *source, const QString &column)
{
    m_column = column;
    attach(source);
    refresh();
}

bool FieldLink::hasField() const
{
    return m_field >= 0 && dataSet() && dataSet()->active() && m_field < dataSet()->fieldCount();
}

bool FieldLink::editing() const
{
    return dataSet() && dataSet()->editing();
}

void FieldLink::refresh()
{
    RecordSet *set = dataSet();
    m_field = set && set->active() ? set->fieldIndex(m_column) : -1;
    m_dirty = false;
    const QString text = hasField() ? fieldText() : QString();
    if (text == controlText())
        return;
    m_showing = true;
    showText(text);
    m_showing = false;
}

void FieldLink::fieldChanged(int index)
{
    if (index == m_field)
        refresh();
}

void FieldLink::updateRecord()
{
    // Only what the operator (or a handler, as if typing) changed is written:
    // a control merely passed through never touches its column.
    if (!m_dirty || isReadOnly() || !hasField() || !editing())
        return;
    field().setAsString(controlText());
    m_dirty = false;
}

void FieldLink::markTyped()
{
    m_dirty = true;
}

bool FieldLink::acceptsWholeText(const QString &text) const
{
    if (!hasField())
        return unstorableText(text, oneLine()).isEmpty();
    return fieldAccepts(dataSet()->fieldDef(m_field), text, 0, oneLine());
}

bool FieldLink::acceptsText(const QString &typed) const
{
    if (!hasField())
        return unstorableText(typed, oneLine()).isEmpty();
    FieldDef def = dataSet()->fieldDef(m_field);
    if (m_pastLength)
        def.size = 0;
    return fieldAccepts(def, typed, keptLength(), oneLine());
}

QString unstorableText(const QString &text, bool oneLine)
{
    if (const QChar c = firstNonWin1252(text); !c.isNull()) {
        try {
            encodeWin1252(text); // names a character beyond the basic plane whole
        } catch (const TextEncodingError &error) {
            return QString::fromUtf8(error.what());
        }
        return nonWin1252Message(c);
    }
    for (QChar c : text) {
        const bool control = c.unicode() < 0x20 || c.unicode() == 0x7F;
        if (control && (oneLine || (c != u'\t' && c != u'\n' && c != u'\r')))
            return QStringLiteral("O texto contém um caractere de controle (U+%1), que este campo não aceita.")
                .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    }
    return {};
}

bool isNumeric(FieldType type)
{
    return type == FieldType::Decimal || type == FieldType::Float || type == FieldType::Integer;
}

bool fieldAccepts(const FieldDef &def, const QString &typed, int keptLength, bool oneLine)
{
    if (!unstorableText(typed, oneLine).isEmpty())
        return false;
    QString allowed = QStringLiteral("0123456789+-");
    switch (def.type) {
    case FieldType::Float: allowed += QStringLiteral("Ee"); [[fallthrough]];
    case FieldType::Decimal: allowed += QLocale::system().decimalPoint(); [[fallthrough]];
    case FieldType::Integer:
        for (QChar c : typed)
            if (!allowed.contains(c))
                return false;
        return true;
    case FieldType::Text: return def.size <= 0 || keptLength + typed.size() <= def.size;
    default: return true;
    }
}

bool FieldLink::beginChange()
{
    if (isReadOnly() || !hasField())
        return false;
    if (!editing()) {
        RecordSet *set = dataSet();
        runGuarded([set] { set->edit(); });
    }
    return editing();
}

bool FieldLink::keyMayPass(QKeyEvent *event)
{
    const bool paste = event->matches(QKeySequence::Paste);
    // Pasted text is checked whole, control characters and all; a key's
    // text only when printable (Ctrl+A sends 0x01 and changes nothing).
    QString typed = paste ? QGuiApplication::clipboard()->text() : event->text();
    // By whole code points: a character beyond the basic plane (an emoji)
    // arrives as two halves that are not printable by themselves.
    const QList<uint> points = typed.toUcs4();
    const bool printable = !points.isEmpty() && std::all_of(points.begin(), points.end(), [](uint c) {
        return QChar::isPrint(char32_t(c));
    });
    if (!paste && !printable)
        typed.clear();
    const bool changes = paste || printable || event->matches(QKeySequence::Cut) || event->key() == Qt::Key_Backspace
                      || event->key() == Qt::Key_Delete;
    if (!changes || isReadOnly())
        return true; // a read-only control ignores the change by itself
    if (!typed.isEmpty() && !acceptsText(typed)) {
        refuseText(typed, paste);
        return false;
    }
    return beginChange();
}

void FieldLink::refuseText(const QString &text, bool pasted)
{
    QApplication::beep();
    // A refused keystroke speaks for itself; a refused paste says why.
    if (!pasted)
        return;
    if (const QString why = unstorableText(text, oneLine()); !why.isEmpty()) {
        messages().error(why);
        return;
    }
    if (hasField() && isNumeric(dataSet()->fieldDef(m_field).type))
        messages().error(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

bool FieldLink::pasteAllowed(const QString &text)
{
    if (isReadOnly())
        return false;
    if (!acceptsText(text)) {
        refuseText(text, true);
        return false;
    }
    return beginChange();
}

void FieldLink::changedByUser()
{
    if (m_showing)
        return;
    if (!editing() && !beginChange()) {
        refresh();
        return;
    }
    m_dirty = true;
}

std::optional<QString> FieldLink::writeBack()
{
    try {
        updateRecord();
        return std::nullopt;
    } catch (const SilentAbort &) {
        return QString();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
}

void FieldLink::stayAfterRefusal(QWidget *control, Qt::FocusReason reason, const QString &refusal)
{
    // The window losing the focus (to another program, or to a message box,
    // the refusal's own among them) is no move of the operator's: the text
    // stays typed, to be reported when the field is left or the row posted.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    // Qt has already chosen the next control but not entered it: taking the
    // focus back now means that control's rules never run.
    if (control->isEnabled() && control->isVisible()) {
        m_staying = true;
        control->setFocus(reason);
        m_staying = false;
    }
    // Shown with the focus back: when the box closes, the operator is in the
    // field to correct.
    if (!refusal.isEmpty())
        messages().error(refusal);
}
