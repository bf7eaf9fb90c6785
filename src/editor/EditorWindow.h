#pragma once
// Ensidor, the specifications editor: the quality-control catalogue
// (ESPECIFICACOES) and the tests linked to one component (ENSAIOS). The
// register starts it with the component's code and sees its links at its
// next re-reading.
#include "data/RecordSet.h"

#include <QWidget>

class BoundGrid;
class Connection;
class QLabel;
class QLineEdit;
class QPushButton;

inline const char *const EditorTitle = "Ensidor - Especificações para Controle de Qualidade";
inline const char *const EditorNeedsCodeMessage =
    "O editor de especificações deve ser iniciado com o código do componente.";
inline const char *const UnknownComponentMessage = "Componente %1 não encontrado.";
inline const char *const AlreadyLinkedMessage = "Este ensaio já está ligado ao componente.";
inline const char *const MissingTestNameMessage = "Favor digitar o nome do ensaio.";

class EditorWindow : public QWidget {
    Q_OBJECT
public:
    // db: attached to the main database.
    EditorWindow(Connection &db, const QString &componentCode, QWidget *parent = nullptr);
    ~EditorWindow() override;

    // Reads the component's name, the catalogue and the links; false (after
    // saying so) when there is no such component.
    bool load();

    void BotLigarClick();    // links the catalogue's current entry to the component
    void BotDesligarClick(); // unlinks the current linked test
    void BotIncluirClick();  // a new catalogue entry from the two fields

    QLabel *LabelComponente;
    BoundGrid *GradeCatalogo, *GradeEnsaios;
    QLineEdit *EditEnsaio, *EditEspecificacao;
    QPushButton *BotLigar, *BotDesligar, *BotIncluir, *BotFechar;

    RecordSet Catalogo; // ESPECIFICACOES by test name
    RecordSet Ensaios;  // the component's tests, the register's own query

private:
    void setButtons();

    Connection &m_db;
    QString m_code;
    DataSource m_catalogo, m_ensaios;
};
