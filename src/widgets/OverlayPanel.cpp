/*
 * Builds a framed panel that starts hidden at its fixed rectangle and opens over its parent's
 * other controls. showPanel places, shows and raises it, then pulls the focus inside when the
 * focused control lies under it; showPanel and hidePanel each end with their signal. covers
 * decides by overlapping area in the window's coordinates, not by nesting.
 */
#include "widgets/OverlayPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

OverlayPanel::OverlayPanel(const char *name, const QRect &rectangle, QWidget *parent)
    : QFrame(parent), m_rectangle(rectangle)
{
    setObjectName(QLatin1String(name));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    setGeometry(rectangle);
    hide();
}

QLabel *OverlayPanel::addTitleBar(const char *name, const QString &caption, int height)
{
    auto *title = new QLabel(caption, this);
    title->setObjectName(QLatin1String(name));
    title->setGeometry(2, 2, m_rectangle.width() - 4, height);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("QLabel { background: navy; color: white; font-weight: bold; }"));
    return title;
}

void OverlayPanel::showPanel()
{
    setGeometry(m_rectangle);
    show();
    raise();
    if (covers(QApplication::focusWidget()))
        focusFirstControl();
    emit opened();
}

void OverlayPanel::hidePanel()
{
    hide();
    emit closed();
}

bool OverlayPanel::covers(const QWidget *control) const
{
    if (!control || !isVisible() || control == this || isAncestorOf(control) || control->isAncestorOf(this)
        || control->window() != window())
        return false;
    const QWidget *top = window();
    // Both rectangles are mapped to the top window, so controls with different parents compare
    // correctly; any overlap at all counts as covered.
    const QRect area(control->mapTo(top, QPoint(0, 0)), control->size());
    return QRect(mapTo(top, QPoint(0, 0)), size()).intersects(area);
}

void OverlayPanel::focusFirstControl()
{
    // Walks the focus chain until it comes back round to the panel. Only descendants that are
    // enabled, visible, take Tab focus and have no focus proxy qualify; with none, the panel
    // itself takes the focus.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus)
            && !w->focusProxy()) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    setFocus(Qt::OtherFocusReason);
}
