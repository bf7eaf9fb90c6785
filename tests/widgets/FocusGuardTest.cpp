// Where the focus goes when a handler disables or hides the focused control,
// and when something tries to focus a control under an open overlay panel.
#include "widgets/FocusGuard.h"
#include "widgets/OverlayPanel.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
// Counts the times each control was entered (received the focus).
class Entries : public QObject {
public:
    QMap<QString, int> count;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            ++count[watched->objectName()];
        return false;
    }
};

// A window with a panel of two edits, an edit beside it and an overlay panel
// over the edit "under", with the guard installed (or not, for comparison).
struct Screen {
    QWidget window;
    QFrame *panel;
    QLineEdit *first, *second, *beside, *under, *inside;
    OverlayPanel *overlay;
    std::unique_ptr<FocusGuard> guard;
    Entries entries;

    Screen()
    {
        window.setObjectName(QStringLiteral("window"));
        window.resize(400, 300);
        panel = new QFrame(&window);
        panel->setGeometry(0, 0, 200, 100);
        first = edit("first", panel, 0);
        second = edit("second", panel, 30);
        beside = edit("beside", &window, 120);
        under = edit("under", &window, 200);
        overlay = new OverlayPanel("overlay", QRect(0, 190, 300, 100), &window);
        inside = edit("inside", overlay, 10);
        guard = std::make_unique<FocusGuard>(&window, [this] { return overlay->isOpen() ? overlay : nullptr; });
        window.show();
    }
    QLineEdit *edit(const char *name, QWidget *parent, int top)
    {
        auto *e = new QLineEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(5, top, 150, 24);
        e->installEventFilter(&entries);
        return e;
    }
    QString focused() const
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("none");
    }
};

// Qt would pass the focus on to the next control and enter it; on the
// original platform it stays nowhere useful until the program puts it
// somewhere: here on the window itself.
TEST(FocusGuard, AFocusedControlDisabledOrHiddenLeavesTheFocusNowhereUseful)
{
    const struct {
        const char *what;
        std::function<void(Screen &)> act;
    } cases[] = {
        {"disabled", [](Screen &s) { s.first->setEnabled(false); }},
        {"hidden", [](Screen &s) { s.first->hide(); }},
        {"its panel disabled", [](Screen &s) { s.panel->setEnabled(false); }},
        {"its panel hidden", [](Screen &s) { s.panel->hide(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Screen s;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s.window));
        s.first->setFocus();
        s.entries.count.clear();
        c.act(s);
        EXPECT_EQ(s.focused(), QStringLiteral("window"));
        EXPECT_TRUE(s.entries.count.isEmpty()) << s.entries.count.firstKey().toStdString();
        // Esc and other keys still reach the window; the program can put the focus anywhere.
        s.beside->setFocus();
        EXPECT_EQ(s.focused(), QStringLiteral("beside"));
        // And an operator's Tab moves on as ever.
        QTest::keyClick(s.beside, Qt::Key_Tab);
        EXPECT_EQ(s.focused(), QStringLiteral("under"));
    }
}

// Whatever brings the focus to a control under the open panel, the
// operator's move lands in the panel without entering the covered control;
// the program's own call keeps it there until its handler is over.
TEST(FocusGuard, NoControlUnderTheOpenPanelKeepsTheFocus)
{
    Screen s;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.window));
    s.overlay->showPanel();
    for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::MouseFocusReason,
                                         Qt::ShortcutFocusReason, Qt::ActiveWindowFocusReason}) {
        SCOPED_TRACE(int(reason));
        s.beside->setFocus();
        s.entries.count.clear();
        s.under->setFocus(reason);
        EXPECT_EQ(s.focused(), QStringLiteral("inside"));
        EXPECT_EQ(s.entries.count.value(QStringLiteral("under")), 0);
    }

    // The program's own: entered now, moved into the panel once the handler is done.
    s.beside->setFocus();
    s.entries.count.clear();
    s.under->setFocus();
    EXPECT_EQ(s.focused(), QStringLiteral("under"));
    EXPECT_EQ(s.entries.count.value(QStringLiteral("under")), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.focused(), QStringLiteral("inside"));

    // ... and stays where it was put when the handler closed the panel.
    s.under->setFocus();
    s.overlay->hidePanel();
    QCoreApplication::processEvents();
    EXPECT_EQ(s.focused(), QStringLiteral("under"));
}
} // namespace
