/*
 * Shows the program's messages as Qt message boxes. installMessageBoxes loads Qt's Portuguese
 * texts, sets up one static BoxMessages and installs it as the default service unless
 * TELVORIM_MESSAGES is "stderr". Each box is built by makeMessageBox, which gives its standard
 * buttons Portuguese captions through usePortugueseButtons, and is shown modally over the active
 * window. With "boxes+stderr" each text is also echoed to standard error.
 */
#include "platform/MessageBoxes.h"

#include "platform/Messages.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTranslator>

#include <cstdio>

namespace {
class BoxMessages : public Messages {
public:
    QString programName;
    bool echo = false; // each box also written to standard error

    void error(const QString &text) override { show(BoxKind::Error, text); }
    void information(const QString &text) override { show(BoxKind::Information, text); }
    bool confirm(const QString &text) override { return show(BoxKind::Confirm, text) == QMessageBox::Ok; }
    bool retry(const QString &text) override { return show(BoxKind::Retry, text) == QMessageBox::Retry; }
    int choose(const QString &text, const QStringList &buttons) override
    {
        QMessageBox box(QMessageBox::Question, programName, text, QMessageBox::NoButton, QApplication::activeWindow());
        QList<QAbstractButton *> added;
        for (const QString &caption : buttons)
            added << box.addButton(caption, QMessageBox::ActionRole);
        written(text);
        box.exec();
        // indexOf gives -1 when the box closed without any added button being clicked, which is
        // the -1 the Messages interface asks for; for example, buttons {"Sim","Não"} and a click
        // on "Não" return 1.
        return int(added.indexOf(box.clickedButton()));
    }

private:
    // exec() returns the StandardButton pressed, which confirm and retry compare with Ok and
    // Retry; the text is echoed before the modal box blocks.
    int show(BoxKind kind, const QString &text)
    {
        written(text);
        return makeMessageBox(kind, programName, text, QApplication::activeWindow())->exec();
    }
    void written(const QString &text) const
    {
        if (!echo)
            return;
        std::fprintf(stderr, "[box] %s\n", text.toUtf8().constData());
        std::fflush(stderr);
    }
};
} // namespace

void usePortugueseButtons(QMessageBox &box)
{
    static const struct {
        QMessageBox::StandardButton button;
        const char *text;
    } texts[] = {
        {QMessageBox::Ok, "OK"},          {QMessageBox::Cancel, "Cancelar"},
        {QMessageBox::Retry, "Repetir"},  {QMessageBox::Yes, "Sim"},
        {QMessageBox::No, "Não"},         {QMessageBox::Abort, "Anular"},
        {QMessageBox::Ignore, "Ignorar"}, {QMessageBox::Close, "Fechar"},
        {QMessageBox::Save, "Salvar"},    {QMessageBox::Discard, "Descartar"},
    };
    // Buttons a box does not carry come back null and are skipped, so one table serves every
    // BoxKind.
    for (const auto &t : texts)
        if (QAbstractButton *b = box.button(t.button))
            b->setText(QString::fromUtf8(t.text));
}

std::unique_ptr<QMessageBox> makeMessageBox(BoxKind kind, const QString &title, const QString &text, QWidget *parent)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (kind) {
    case BoxKind::Error: icon = QMessageBox::Critical; break;
    case BoxKind::Information: break;
    case BoxKind::Confirm:
        icon = QMessageBox::Question;
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case BoxKind::Retry:
        icon = QMessageBox::Warning;
        buttons = QMessageBox::Retry | QMessageBox::Cancel;
        break;
    }
    auto box = std::make_unique<QMessageBox>(icon, title, text, buttons, parent);
    usePortugueseButtons(*box);
    return box;
}

void installMessageBoxes(const QString &programName)
{
    // Qt's standard texts (Undo, Paste ... in a field's menu) in Portuguese,
    // when the system has Qt's translations.
    static QTranslator qtTexts;
    // isEmpty keeps a second call from loading and installing the translator again; when the
    // translation file is absent nothing is installed and Qt's English texts stay.
    if (qtTexts.isEmpty()
        && qtTexts.load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    // The boxes carry the program's name; the window's own caption stays as it is set.
    static BoxMessages boxes;
    boxes.programName = programName;
    const QString where = qEnvironmentVariable("TELVORIM_MESSAGES");
    boxes.echo = where == QLatin1String("boxes+stderr");
    // With "stderr" nothing is installed, and messages keep going to the standard-error service.
    if (where != QLatin1String("stderr"))
        installDefaultMessages(&boxes);
}
