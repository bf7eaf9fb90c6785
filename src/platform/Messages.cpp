#include "platform/Messages.h"

#include <cstdio>

namespace {
// Until the program installs its message boxes (and in tests that record
// nothing), messages go to standard error and questions are answered No
// (no button chosen).
class StreamMessages : public Messages {
public:
    void error(const QString &text) override { write("error", text); }
    void information(const QString &text) override { write("information", text); }
    bool confirm(const QString &text) override
    {
        write("question", text);
        return false;
    }
    bool retry(const QString &text) override
    {
        write("retry", text);
        return false;
    }
    int choose(const QString &text, const QStringList &buttons) override
    {
        write("question", text + QStringLiteral(" [") + buttons.join(QLatin1Char('|')) + QLatin1Char(']'));
        return -1;
    }

private:
    static void write(const char *kind, const QString &text)
    {
        std::fprintf(stderr, "[%s] %s\n", kind, text.toUtf8().constData());
        std::fflush(stderr);
    }
};

StreamMessages streamMessages;
Messages *current = nullptr;
Messages *installed = nullptr;
} // namespace

Messages &messages()
{
    if (current)
        return *current;
    return installed ? *installed : streamMessages;
}

void setMessages(Messages *service)
{
    current = service;
}

void installDefaultMessages(Messages *service)
{
    installed = service;
}

void useStandardErrorForMessages()
{
    current = &streamMessages;
    installed = &streamMessages;
}
