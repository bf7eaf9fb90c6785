#pragma once
// Message boxes behind a small interface: the program shows them, tests
// record and answer them, and a run without anyone at the screen writes
// them to standard error.
#include <QString>
#include <QStringList>

class Messages {
public:
    virtual ~Messages() = default;
    virtual void error(const QString &text) = 0;       // error box, single OK button
    virtual void information(const QString &text) = 0; // plain message box
    virtual bool confirm(const QString &text) = 0;     // OK/Cancel; true for OK
    virtual bool retry(const QString &text) = 0;       // Retry/Cancel; true for Retry
    // A question with the program's own buttons; the position of the one
    // chosen, -1 when none was (the box closed, nobody at the screen).
    virtual int choose(const QString &text, const QStringList &buttons) = 0;
};

// The service in use.
Messages &messages();

// Replaces the service (tests); nullptr restores the default.
void setMessages(Messages *service);

// The program's own service (message boxes); standard error until then.
void installDefaultMessages(Messages *service);

// From here on messages go to standard error and questions get no answer:
// nobody can see a box any more (the display has gone).
void useStandardErrorForMessages();
