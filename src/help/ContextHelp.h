#pragma once
// Context help of the register window: each control with help sets the
// current subject (HelpSubject) when the operator points at it, enters it,
// clicks or right-clicks it; "Ajuda" and F1 then open the manual window at
// that subject, a new modal window for every request.
#include <QFlags>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class TDM;
class TForm2;

inline const int HelpSubjectLength = 43;

class ContextHelp : public QObject {
    Q_OBJECT
public:
    enum Trigger {
        FocusEnters = 0x1, // the focus moves into the control from elsewhere in the window
        PointerOver = 0x2, // the pointer moves over it
        RightClick = 0x4,
        Click = 0x8,    // a left click on it while it is enabled
        F1Opens = 0x10, // F1 on it opens the manual
    };
    Q_DECLARE_FLAGS(Triggers, Trigger)

    // menuPanel: the panel whose menu PopupMenu1 is (controls on it and on the
    // panels laid over it without a menu of their own show it when right-clicked).
    ContextHelp(TDM &dm, QString installFolder, QWidget *menuPanel, QObject *parent = nullptr);
    ~ContextHelp() override;

    // The control (and the controls inside it) set subject on these triggers.
    void addSubject(QWidget *control, const QString &subject, Triggers triggers);
    // Right-clicking the control shows PopupMenu1 instead of its own menu.
    void addMenu(QWidget *control);
    // Right-clicking the control shows no menu at all.
    void addWithoutMenu(QWidget *control);

    // HelpSubject: empty at start, at most 43 characters, the subject set last.
    const QString &HelpSubject() const { return m_subject; }
    void setHelpSubject(const QString &subject);

    // "Ajuda", and F1 where it opens the manual: a new manual window at
    // HelpSubject, shown modally and released when it has closed.
    void ManualdeOperao1Click();

    // How the manual window is shown; modally (exec) unless a test drives it.
    std::function<void(TForm2 &)> showManual;

    QMenu *PopupMenu1;
    QAction *ManualdeOperao1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        QString subject;
        Triggers triggers;
        bool hasSubject = false;
    };
    enum class MenuRole { Own, Register, None };
    // The registered control a widget belongs to (itself or an ancestor), innermost first.
    QWidget *registeredFor(QObject *watched) const;
    void watch(QWidget *control);
    void focusChanged(QWidget *old, QWidget *now);
    void showMenu(const QPoint &globalPos);

    TDM &m_dm;
    QString m_folder;
    QPointer<QWidget> m_menuPanel;
    QString m_subject;
    QHash<QWidget *, Entry> m_entries;
    QHash<QWidget *, MenuRole> m_menus;
    QHash<QObject *, QWidget *> m_watched; // watched widget -> registered control
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ContextHelp::Triggers)
