#pragma once
// TForm2: the manual window. It shows the pages of one subject, one at a
// time, lets the operator page, edit, add and delete them, warns past the
// 1000 characters a page holds, and keeps its placement in Tutorial.ini.
#include "help/ManualPlacement.h"

#include <QDialog>
#include <QMargins>

class BoundMemo;
class BoundText;
class QAction;
class QFrame;
class QMenu;
class QPushButton;
class TDM;

inline const int PageCapacity = 1000;

// The manual cannot be opened (%1 the file, %2 the database's own text).
inline const char *const ManualUnavailableMessage =
    "Não foi possível abrir o manual %1.\n%2\n\nSe o seu usuário ainda não pertence ao grupo telvorim-operadores,"
    " peça ao administrador que o inclua (adduser NOME telvorim-operadores) e entre de novo no sistema.";

class TForm2 : public QDialog {
    Q_OBJECT
public:
    // helpSubject: the register's HelpSubject; installFolder ends with a separator.
    TForm2(TDM &dm, const QString &helpSubject, const QString &installFolder, QWidget *parent = nullptr);
    ~TForm2() override;

    const QString &subject() const { return m_subject; }

    // The handlers, callable directly.
    void FormActivate();
    void FormClose();
    void FormResize();
    void DBRichEdit1Change();
    void Incluirnovapgina1Click();
    void Excluirpginacorrente1Click();
    void BitBtn1Click(); // next page
    void BitBtn2Click(); // previous page

    BoundText *DBEdit1;     // the subject
    BoundMemo *DBRichEdit1; // the page text
    QPushButton *BitBtn1, *BitBtn2;
    QFrame *Aviso;
    QMenu *PopupMenu1;
    QAction *Incluirnovapgina1, *Excluirpginacorrente1;


protected:
    bool event(QEvent *event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void setPageButtons();
    // The placement to keep: the window's normal outer measures, also while
    // it is maximised (the whole screen is no place to come back to).
    ManualPlacement currentPlacement() const;
    // What the window manager's frame adds to the client area, never less than nothing.
    QSize frameExtra() const;
    bool inNormalState() const; // neither maximised nor minimised nor full screen
    // The frame around the window in its normal state, kept for the placement.
    void noteNormalFrame();

    TDM &m_dm;
    QString m_subject;
    QString m_folder;
    bool m_activated = false;
    bool m_closed = false;
    QMargins m_normalFrame;
};
