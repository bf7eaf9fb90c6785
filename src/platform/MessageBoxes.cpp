#include "platform/MessageBoxes.h"

#include "platform/Messages.h"

#include <QApplication>
#include <QMessageBox>

namespace {
class BoxMessages : public Messages {
public:
    void error(const QString &text) override
    {
        QMessageBox::critical(QApplication::activeWindow(), title(), text);
    }
    void information(const QString &text) override
    {
        QMessageBox::information(QApplication::activeWindow(), title(), text);
    }
    bool confirm(const QString &text) override
    {
        return QMessageBox::question(QApplication::activeWindow(), title(), text, QMessageBox::Ok | QMessageBox::Cancel)
            == QMessageBox::Ok;
    }
    bool retry(const QString &text) override
    {
        return QMessageBox::warning(QApplication::activeWindow(), title(), text, QMessageBox::Retry | QMessageBox::Cancel)
            == QMessageBox::Retry;
    }

private:
    // The boxes carry the program's name; the window's own caption stays as it is set.
    static QString title() { return QStringLiteral("Cadastro de Excipientes"); }
};
} // namespace

void installMessageBoxes()
{
    static BoxMessages boxes;
    if (qEnvironmentVariable("TELVORIM_MESSAGES") != QLatin1String("stderr"))
        installDefaultMessages(&boxes);
}
