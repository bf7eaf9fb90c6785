#include "widgets/FocusGuard.h"

#include "widgets/OverlayPanel.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTimer>

FocusGuard::FocusGuard(QWidget *window, std::function<OverlayPanel *()> topPanel)
    : QObject(window), m_window(window), m_topPanel(std::move(topPanel))
{
    // Focus events reach the application's filters before the control sees
    // them, so a move can be stopped before the control's rules run.
    qApp->installEventFilter(this);
    // Each move ends with this signal: what it left is no longer being left.
    // Qt drops the focus of a control whose panel it disables: it goes to
    // the window, like any other focus a disabled control loses.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        m_leaving = nullptr;
        if (!now && old && old->window() == m_window && m_window->isActiveWindow()
            && (!old->isEnabled() || !old->isVisible()))
            m_window->setFocus(Qt::OtherFocusReason);
    });
}

FocusGuard::~FocusGuard()
{
    qApp->removeEventFilter(this);
}

bool FocusGuard::coveredNow(QWidget *control) const
{
    const OverlayPanel *top = m_topPanel ? m_topPanel() : nullptr;
    return top && top->covers(control);
}

bool FocusGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::FocusIn && type != QEvent::FocusOut) || !watched->isWidgetType())
        return false;
    auto *control = static_cast<QWidget *>(watched);
    if (control->window() != m_window)
        return false;
    if (type == QEvent::FocusOut) {
        m_leaving = control;
        return false;
    }
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    // Qt passing the focus on from a control that was just disabled or
    // hidden: it goes to the window itself (nowhere useful, but keys such as
    // Esc still reach the window, and a message box gives it back there), and
    // the control Qt chose is not entered.
    const QWidget *left = m_leaving;
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && left && left != control
        && (!left->isEnabled() || !left->isVisible())) {
        m_window->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (!coveredNow(control))
        return false;
    if (reason != Qt::OtherFocusReason) {
        // The operator's move (or the window's return): into the panel, and
        // the covered control is never entered.
        m_topPanel()->focusFirstControl();
        return true;
    }
    // The program's own: the handler that did it finishes first.
    if (!m_checkQueued) {
        m_checkQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_checkQueued = false;
            QWidget *focus = QApplication::focusWidget();
            if (focus && focus->window() == m_window && coveredNow(focus))
                m_topPanel()->focusFirstControl();
        });
    }
    return false;
}
