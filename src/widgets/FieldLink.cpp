#include "widgets/FieldLink.h"

#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "platform/Win1252.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLocale>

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
        return firstNonWin1252(text).isNull();
    return fieldAccepts(dataSet()->fieldDef(m_field), text, 0);
}

bool FieldLink::acceptsText(const QString &typed) const
{
    if (!hasField())
        return firstNonWin1252(typed).isNull();
    FieldDef def = dataSet()->fieldDef(m_field);
    if (m_pastLength)
        def.size = 0;
    return fieldAccepts(def, typed, keptLength());
}

bool isNumeric(FieldType type)
{
    return type == FieldType::Decimal || type == FieldType::Float || type == FieldType::Integer;
}

bool fieldAccepts(const FieldDef &def, const QString &typed, int keptLength)
{
    if (!firstNonWin1252(typed).isNull())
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
    QString typed = paste ? QGuiApplication::clipboard()->text() : event->text();
    // By whole code points: a character beyond the basic plane (an emoji)
    // arrives as two halves that are not printable by themselves.
    const QList<uint> points = typed.toUcs4();
    const bool printable = !points.isEmpty() && std::all_of(points.begin(), points.end(), [](uint c) {
        return QChar::isPrint(char32_t(c));
    });
    if (!printable)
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
    try {
        encodeWin1252(text);
    } catch (const TextEncodingError &error) {
        messages().error(QString::fromUtf8(error.what()));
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

bool FieldLink::writeBack()
{
    bool written = false;
    runGuarded([this, &written] {
        updateRecord();
        written = true;
    });
    return written;
}
