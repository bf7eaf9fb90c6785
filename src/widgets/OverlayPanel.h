#pragma once
// A panel of the register window that lies over the main panel at a fixed
// rectangle while it is open: hidden until then, raised on top, with a title
// bar of white bold text on navy. Panels subclass it; the window keeps the
// focus off the controls an open panel covers and lets Esc press the cancel
// button of the panel on top.
#include <QFrame>
#include <QRect>

class QAbstractButton;
class QLabel;
class QPushButton;

// What a panel laid over the main panel may ask of it. The main panel
// implements it, so that panels of the layers beside it need not know it.
class OverlayHost {
public:
    virtual ~OverlayHost() = default;
    virtual QWidget *hostWidget() = 0;
    virtual void SideButtonsOff() = 0;
    virtual void SideButtonsOn() = 0;
    // A side button by its name ("botsinonimos"); nullptr when there is none.
    virtual QPushButton *sideButton(const QString &name) const = 0;
    // The description as shown (DBEdit1).
    virtual QString descriptionText() const = 0;
};

class OverlayPanel : public QFrame {
    Q_OBJECT
public:
    OverlayPanel(const char *name, const QRect &rectangle, QWidget *parent);

    const QRect &rectangle() const { return m_rectangle; }

    // Places the panel at its rectangle, shows it on top and says so. A
    // control it covers does not keep the focus: it goes to the panel's
    // first control (the panel may then put it elsewhere inside itself).
    void showPanel();
    // Hides the panel and says so.
    void hidePanel();
    bool isOpen() const { return !isHidden(); }

    // Whether the control lies under this open panel, outside it (the panels
    // and the window that hold it lie under nothing).
    bool covers(const QWidget *control) const;
    // Moves the focus to the panel's first control that takes it.
    void focusFirstControl();

    // The button Esc presses while the panel is open and on top (none by default).
    void setCancelButton(QAbstractButton *button) { m_cancelButton = button; }
    QAbstractButton *cancelButton() const { return m_cancelButton; }

    // What the panel's side button of the main panel does (most panels have one).
    virtual void sideButtonClick() {}

signals:
    void opened();
    void closed();

protected:
    // A title bar along the top of the panel.
    QLabel *addTitleBar(const char *name, const QString &caption, int height);

private:
    QRect m_rectangle;
    QAbstractButton *m_cancelButton = nullptr;
};
