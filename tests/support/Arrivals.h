#pragma once
// The ways a value reaches a control besides a checked keystroke: the
// clipboard by Ctrl+V or by the field's menu, a drop, an input method's
// commit, the mouse wheel.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace arrivals {

inline void pasteByKeys(QWidget *target, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(target, QKeySequence::Paste);
}

// The menu's "Paste" when the field offers it (a read-only one does not).
inline void pasteByMenu(QLineEdit *line, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    std::unique_ptr<QMenu> menu(line->createStandardContextMenu());
    for (QAction *action : menu->actions())
        if (action->isEnabled()
            && (action->text().contains(QStringLiteral("Paste")) || action->text().contains(QStringLiteral("Colar"))))
            action->trigger();
}

inline void drop(QWidget *target, const QString &text)
{
    QMimeData mime;
    mime.setText(text);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
}

inline void compose(QWidget *target, const QString &text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(target, &commit);
}

// One notch of the wheel (down for a negative delta) over the middle of target.
inline void wheel(QWidget *target, int delta = -120)
{
    const QPointF at = QPointF(target->rect().center());
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace arrivals
