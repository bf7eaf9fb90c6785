#include "platform/MessageBoxes.h"

#include "platform/Messages.h"

#include <QApplication>
#include <QMessageBox>

namespace {
class BoxMessages : public Messages {
public:
    QString programName;

    void error(const QString &text) override { QMessageBox::critical(QApplication::activeWindow(), programName, text); }
    void information(const QString &text) override
    {
        QMessageBox::information(QApplication::activeWindow(), programName, text);
    }
    bool confirm(const QString &text) override
    {
        return QMessageBox::question(QApplication::activeWindow(), programName, text,
                                     QMessageBox::Ok | QMessageBox::Cancel)
            == QMessageBox::Ok;
    }
    bool retry(const QString &text) override
    {
        return QMessageBox::warning(QApplication::activeWindow(), programName, text,
                                    QMessageBox::Retry | QMessageBox::Cancel)
            == QMessageBox::Retry;
    }
};
} // namespace

void installMessageBoxes(const QString &programName)
{
    // The boxes carry the program's name; the window's own caption stays as it is set.
    static BoxMessages boxes;
    boxes.programName = programName;
    if (qEnvironmentVariable("TELVORIM_MESSAGES") != QLatin1String("stderr"))
        installDefaultMessages(&boxes);
}
