#pragma once
// Recording fakes: the register window's screen operations and the messages.
#include "data/RecordRules.h"
#include "platform/Messages.h"

#include <QStringList>

class RecordingMessages : public Messages {
public:
    RecordingMessages() { setMessages(this); }
    ~RecordingMessages() override { setMessages(nullptr); }
    void error(const QString &text) override { shown << QStringLiteral("error: ") + text; }
    void information(const QString &text) override { shown << QStringLiteral("information: ") + text; }
    bool confirm(const QString &text) override
    {
        shown << QStringLiteral("confirm: ") + text;
        return answer;
    }
    bool retry(const QString &text) override
    {
        shown << QStringLiteral("retry: ") + text;
        return retries-- > 0;
    }
    int choose(const QString &text, const QStringList &buttons) override
    {
        shown << QStringLiteral("choose: ") + text + QStringLiteral(" [") + buttons.join(QLatin1Char('|'))
                     + QLatin1Char(']');
        return choices.isEmpty() ? -1 : choices.takeFirst();
    }
    QStringList shown;
    QList<int> choices; // the buttons chosen, one per question; none left: no button
    bool answer = true;
    int retries = 0; // how many times Retry is chosen before Cancel
};

// Logs every call into `calls`; the description and code edits show what
// the test puts in them (or, when bound, the row's values).
class FakeScreen : public RegisterScreen {
public:
    explicit FakeScreen(QStringList &log) : calls(log) {}
    void SideButtonsOff() override { calls << QStringLiteral("SideButtonsOff"); }
    void SideButtonsOn() override { calls << QStringLiteral("SideButtonsOn"); }
    void LockFields() override { calls << QStringLiteral("LockFields"); }
    void UnlockFields() override { calls << QStringLiteral("UnlockFields"); }
    bool descriptionEnabledAndVisible() override { return descriptionShown; }
    void focusDescription() override { calls << QStringLiteral("focusDescription"); }
    void setDescriptionReadOnly(bool readOnly) override
    {
        calls << (readOnly ? QStringLiteral("descriptionReadOnly") : QStringLiteral("descriptionWritable"));
    }
    QString descriptionText() override { return description ? description() : QString(); }
    void setDescriptionText(const QString &text) override { calls << QStringLiteral("description := ") + text; }
    QString codeText() override { return code ? code() : QString(); }
    void hideSearchPanel() override { calls << QStringLiteral("hideSearchPanel"); }
    bool registerPanelVisible() override { return panelShown; }

    QStringList &calls;
    bool descriptionShown = true;
    bool panelShown = true;
    std::function<QString()> description;
    std::function<QString()> code;
};
