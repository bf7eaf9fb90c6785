#include "widgets/FieldLink.h"

#include "platform/ErrorReport.h"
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
    if (isReadOnly() || !hasField() || !editing())
        return;
    const QString text = controlText();
    if (text != fieldText())
        field().setAsString(text);
}

bool FieldLink::acceptsText(const QString &typed) const
{
    if (!firstNonWin1252(typed).isNull())
        return false;
    if (!hasField())
        return true;
    const FieldDef &def = dataSet()->fieldDef(m_field);
    QString allowed = QStringLiteral("0123456789+-");
    switch (def.type) {
    case FieldType::Float:
        allowed += QStringLiteral("Ee");
        [[fallthrough]];
    case FieldType::Decimal:
        allowed += QLocale::system().decimalPoint();
        [[fallthrough]];
    case FieldType::Integer:
        for (QChar c : typed)
            if (!allowed.contains(c))
                return false;
        return true;
    case FieldType::Text:
        return def.size <= 0 || keptLength() + typed.size() <= def.size;
    default:
        return true;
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
    const bool printable = !typed.isEmpty() && std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint(); });
    if (!printable)
        typed.clear();
    const bool changes = paste || printable || event->matches(QKeySequence::Cut) || event->key() == Qt::Key_Backspace
                         || event->key() == Qt::Key_Delete;
    if (!changes || isReadOnly())
        return true;   // a read-only control ignores the change by itself
    if (!typed.isEmpty() && !acceptsText(typed)) {
        QApplication::beep();
        return false;
    }
    return beginChange();
}

void FieldLink::changedByUser()
{
    if (m_showing || editing())
        return;
    if (!beginChange())
        refresh();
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
