#include "platform/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace {
class BoxMessages : public Messages {
public:
    void error(const QString &text) override
    {
        QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(), text);
    }
    void information(const QString &text) override
    {
        QMessageBox::information(QApplication::activeWindow(), QApplication::applicationDisplayName(), text);
    }
    bool confirm(const QString &text) override
    {
        return QMessageBox::question(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                                     text, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    }
};

// For runs without anyone at the screen: the text goes to standard error
// and every question is answered No.
class StreamMessages : public Messages {
public:
    void error(const QString &text) override { write("error", text); }
    void information(const QString &text) override { write("information", text); }
    bool confirm(const QString &text) override
    {
        write("question", text);
        return false;
    }

private:
    static void write(const char *kind, const QString &text)
    {
        std::fprintf(stderr, "[%s] %s\n", kind, text.toUtf8().constData());
        std::fflush(stderr);
    }
};

Messages *current = nullptr;
} // namespace

Messages &messages()
{
    if (current)
        return *current;
    static BoxMessages boxes;
    static StreamMessages stream;
    return qEnvironmentVariable("TELVORIM_MESSAGES") == QLatin1String("stderr")
        ? static_cast<Messages &>(stream) : static_cast<Messages &>(boxes);
}

void setMessages(Messages *service)
{
    current = service;
}
