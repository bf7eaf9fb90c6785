#pragma once
// Where the focus goes inside one window, decided here rather than by Qt:
//
// - A control that a handler disables or hides while it holds the focus
//   leaves the focus nowhere useful (on the window itself), as Windows
//   does, until the program puts it somewhere. Qt would move it at once to the next control in the chain,
//   and that control's enter rule (and later its exit rule) would run in the
//   middle of the handler.
// - No control under the open overlay panel on top takes the focus from the
//   operator (Tab, a click, the window coming back): the panel's first
//   control gets it instead, and the covered control's rules never run. A
//   control the program itself focuses keeps it while the handler runs, as
//   it would on Windows; if it is still covered once the handler is over,
//   the focus moves into the panel then.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class OverlayPanel;

class FocusGuard : public QObject {
    Q_OBJECT
public:
    // topPanel: the open overlay panel on top of the window, or nullptr.
    FocusGuard(QWidget *window, std::function<OverlayPanel *()> topPanel);
    ~FocusGuard() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool coveredNow(QWidget *control) const;

    QWidget *m_window;
    std::function<OverlayPanel *()> m_topPanel;
    QPointer<QWidget> m_leaving; // the control the move under way took the focus from
    bool m_checkQueued = false;
};
