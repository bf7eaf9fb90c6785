#include "platform/MessageBoxes.h"

#include "platform/Messages.h"

#include <QApplication>
#include <QMessageBox>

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
        return QMessageBox::question(QApplication::activeWindow(), QApplication::applicationDisplayName(), text,
                                     QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    }
};
} // namespace

void installMessageBoxes()
{
    static BoxMessages boxes;
    if (qEnvironmentVariable("TELVORIM_MESSAGES") != QLatin1String("stderr"))
        installDefaultMessages(&boxes);
}
