#pragma once
// PainelEspecificacoes: the quality-control tests linked to the current
// excipient. The list is read again every 3 seconds while the panel is
// open, so links added in the specifications editor appear by themselves.
#include "widgets/OverlayPanel.h"

class BoundGrid;
class BoundText;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class TDM;

// The specifications editor, looked for in this order in the program's folder.
inline const char *const EditorFileNames[] = {"Ensidor", "Ensidor.exe"};
inline const char *const EditorMissingMessage =
    "Atenção: \"Ensidor.exe\" não encontrado, favor entrar em contato com a ZOR Sistemas";

class QualityControlPanel : public OverlayPanel {
    Q_OBJECT
public:
    // programFolder ends with a separator.
    QualityControlPanel(OverlayHost &host, TDM &dm, QString programFolder);

    void sideButtonClick() override { BitBtn6Click(); }
    void BitBtn6Click();  // opens the panel
    void BitBtn7Click();  // "Voltar"
    void BitBtn8Click();  // "Adicionar": the editor, started with the excipient's code
    void Excluir1Click(); // "Excluir esta especificação"
    void Timer1Timer();   // the list read again
    void Timer3Timer();   // the panel's colour back
    // The operator points at a row (a right-click): the row the removal acts on.
    void pointAt(int row);

    // The panel's own colour, cream.
    static QColor cream();

    QLabel *Panel4;
    BoundText *DBText4;
    QPushButton *BitBtn8, *BitBtn7;
    BoundGrid *DBGrid2;
    QMenu *PopupMenu2;
    QAction *Excluir1;
    QTimer *Timer1, *Timer3;
    QLabel *PainelAguarde;

private:
    void setColour(const QColor &colour);
    QString currentExcipient() const;
    // The tests of an excipient, read anew.
    void readList(const QString &code);
    // The list read again for the excipient now current, the same row (not
    // the same row number) current afterwards when it is still there.
    void readAgain();

    OverlayHost &m_main;
    TDM &m_dm;
    QString m_programFolder;
    QString m_listed;   // the excipient whose tests are listed
    int m_pointed = -1; // CODIGOESPEC of the row pointed at; -1: none
};
