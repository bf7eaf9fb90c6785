#include "help/ContextHelp.h"

#include "help/ManualWindow.h"
#include "platform/ErrorReport.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

ContextHelp::ContextHelp(TDM &dm, QString installFolder, QWidget *menuPanel, QObject *parent)
    : QObject(parent), m_dm(dm), m_folder(std::move(installFolder)), m_menuPanel(menuPanel)
{
    PopupMenu1 = new QMenu(menuPanel);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ManualdeOperao1 = PopupMenu1->addAction(QStringLiteral("Ajuda"));
    ManualdeOperao1->setObjectName(QStringLiteral("ManualdeOperao1"));
    connect(ManualdeOperao1, &QAction::triggered, this, [this] { runGuarded([this] { ManualdeOperao1Click(); }); });
    connect(qApp, &QApplication::focusChanged, this, &ContextHelp::focusChanged);
}

ContextHelp::~ContextHelp() = default;

void ContextHelp::setHelpSubject(const QString &subject)
{
    m_subject = subject.left(HelpSubjectLength);
}

void ContextHelp::watch(QWidget *control)
{
    control->installEventFilter(this);
    // The parts that receive the operator's events themselves: the line of
    // an editable list, a grid's or a text box's viewport, a navigator's
    // buttons. The menu's own panel is watched alone: what lies on it has
    // help of its own or lets events through to it.
    if (control != m_menuPanel)
        for (QWidget *part : control->findChildren<QWidget *>())
            part->installEventFilter(this);
}

void ContextHelp::addSubject(QWidget *control, const QString &subject, Triggers triggers)
{
    m_entries.insert(control, {subject, triggers, true});
    watch(control);
    if (triggers & PointerOver) {
        // Moves reach a control only while it tracks the pointer.
        control->setMouseTracking(true);
        if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
            area->viewport()->setMouseTracking(true);
    }
}

void ContextHelp::addMenu(QWidget *control)
{
    m_menus.insert(control, MenuRole::Register);
    watch(control);
}

void ContextHelp::addWithoutMenu(QWidget *control)
{
    m_menus.insert(control, MenuRole::None);
    watch(control);
}

QWidget *ContextHelp::registeredFor(QObject *watched) const
{
    for (QWidget *w = qobject_cast<QWidget *>(watched); w; w = w->parentWidget())
        if (m_entries.contains(w) || m_menus.contains(w))
            return w;
    return nullptr;
}

bool ContextHelp::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ContextMenu && type != QEvent::MouseMove && type != QEvent::MouseButtonPress
        && type != QEvent::KeyPress)
        return false;
    QWidget *control = registeredFor(watched);
    if (!control)
        return false;
    const Entry entry = m_entries.value(control);
    switch (type) {
    case QEvent::ContextMenu: {
        // The subject first, then the menu: "Ajuda" opens at what was right-clicked.
        if (entry.triggers & RightClick)
            setHelpSubject(entry.subject);
        switch (m_menus.value(control, MenuRole::Own)) {
        case MenuRole::Register: showMenu(static_cast<QContextMenuEvent *>(event)->globalPos()); return true;
        case MenuRole::None: return true;
        case MenuRole::Own: return false;
        }
        return false;
    }
    case QEvent::MouseMove:
        if (entry.triggers & PointerOver)
            setHelpSubject(entry.subject);
        return false;
    case QEvent::MouseButtonPress:
        if ((entry.triggers & Click) && control->isEnabled()
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            setHelpSubject(entry.subject);
        return false;
    case QEvent::KeyPress:
        if ((entry.triggers & F1Opens) && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
            runGuarded([this] { ManualdeOperao1Click(); });
            return true;
        }
        return false;
    default: return false;
    }
}

void ContextHelp::focusChanged(QWidget *old, QWidget *now)
{
    // Only a move inside the window: the window regaining the focus (after
    // the manual closes, say) enters nothing.
    if (!old || !now || old->window() != now->window())
        return;
    QList<QWidget *> entered;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        QWidget *control = it.key();
        const auto inside = [control](QWidget *w) { return w == control || control->isAncestorOf(w); };
        if ((it->triggers & FocusEnters) && inside(now) && !inside(old))
            entered << control;
    }
    // Outer controls are entered before the controls inside them.
    const auto depth = [](const QWidget *w) {
        int d = 0;
        while ((w = w->parentWidget()))
            ++d;
        return d;
    };
    std::stable_sort(entered.begin(), entered.end(), [&](QWidget *a, QWidget *b) { return depth(a) < depth(b); });
    for (QWidget *control : entered)
        setHelpSubject(m_entries.value(control).subject);
}

void ContextHelp::showMenu(const QPoint &globalPos)
{
    PopupMenu1->popup(globalPos);
}

void ContextHelp::ManualdeOperao1Click()
{
    QWidget *owner = m_menuPanel ? m_menuPanel->window() : nullptr;
    QPointer<TForm2> form = new TForm2(m_dm, m_subject, m_folder, owner);
    if (showManual)
        showManual(*form);
    else
        form->exec();
    // Released once the event that closed it is over.
    if (form)
        form->deleteLater();
}
