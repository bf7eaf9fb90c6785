#pragma once
// What the fields of the main panel do as the operator moves through them:
// Enter moving on, and the rules that run when a field is entered or left.
#include <QObject>

#include <functional>

class MainPanel;
class QWidget;
class TDM;
class TDM2;

inline const char *const MissingDescriptionMessage = "Favor digitar a Descrição do Produto.";

class FieldRules : public QObject {
    Q_OBJECT
public:
    FieldRules(MainPanel &panel, TDM &dm, TDM2 &dm2, std::function<bool()> financialAccess, QObject *parent = nullptr);

    // The description, DBEdit1.
    void DBEdit1Enter();      // it receives the focus
    void DBEdit1KeyEnter();   // Enter in it
    void DBEdit1Exit();       // it loses the focus

    // Moves the focus to the next control in tab order, as Tab would.
    static void focusNextField(QWidget *from);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lookUpDcbCode();

    MainPanel &m_panel;
    TDM &m_dm;
    TDM2 &m_dm2;
    std::function<bool()> m_financialAccess;
};
