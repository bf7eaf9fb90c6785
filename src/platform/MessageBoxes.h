#pragma once
#include <QMessageBox>
#include <QString>

#include <memory>

// Installs message boxes titled with the program's name as the program's
// messages, unless TELVORIM_MESSAGES=stderr asks for standard error (runs
// without a screen); TELVORIM_MESSAGES=boxes+stderr shows the boxes and
// writes each to standard error too (a record of what was shown). Qt's own texts (the standard menus of text fields,
// its dialogs) are loaded in Portuguese when Qt's translations are installed.
void installMessageBoxes(const QString &programName = QStringLiteral("Cadastro de Excipientes"));

// The standard buttons of a box in Portuguese, whatever translations are
// installed: the one place where their texts are set.
void usePortugueseButtons(QMessageBox &box);

// The boxes the messages service shows, made but not yet shown.
enum class BoxKind { Error, Information, Confirm, Retry };
std::unique_ptr<QMessageBox> makeMessageBox(BoxKind kind, const QString &title, const QString &text,
                                            QWidget *parent = nullptr);
