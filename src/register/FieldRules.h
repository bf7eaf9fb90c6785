#pragma once
// What the fields of the main panel do as the operator moves through them:
// Enter moving on, the rules run when a field is entered or left, the sale
// price recomputed on leaving the price fields, and the gate that passes
// over the cost and price fields for an operator without the financial right.
#include <QList>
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

    // F1 in the unit lists and the price-parameter list: the manual at the
    // current help subject (the window gives it the manual).
    std::function<void()> openManual = [] {};

    // A field elsewhere that shows the sale price (DBEdit4 of the last
    // purchases) takes the sale price field's rules: without the financial
    // right, entering it passes over to the stock unit, a click says why.
    void addSalePriceField(QWidget *field);

    // Moves the focus to the next control in tab order, as Tab would.
    static void focusNextField(QWidget *from);

    // Once the operator is known: without the financial right the cost and
    // price fields take no input at all, whatever reaches them (a key, the
    // wheel, a drop, a paste, the list's arrow); they still show their values.
    void closeCostFieldsWithoutTheRight();

    // The handlers, by control.
    void DBEdit1Enter();
    void DBEdit1KeyEnter();
    void DBEdit1Exit();
    void DBEdit2Exit(); // minimum cost, then the price
    void DBEdit5Exit();
    void DBEdit6Exit();
    void DBEdit9Exit();     // the price, then an empty or zero factor becomes 1
    void DBDensidadeExit(); // an empty density becomes 1
    void DBCBUnidExit();    // the sale unit follows the stock unit
    void DBComboBox1KeyEnter();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool financial() const { return m_financialAccess(); }
    // Without the financial right the field is passed over (true when it was).
    bool passOver(QWidget *field);
    void lookUpDcbCode();
    // The current excipient's name as stored (empty for a new one).
    QString storedDescription() const;

    MainPanel &m_panel;
    TDM &m_dm;
    TDM2 &m_dm2;
    std::function<bool()> m_financialAccess;
    QList<QWidget *> m_salePriceFields; // DBEdit8 and those that share its rules
};

// The sale unit that follows a stock unit: "ml" or "L" make an empty or "mg"
// sale unit "ml"; "g" or "kg" make an empty, "ml" or "L" one "mg". The
// sale unit as it stands otherwise.
QString saleUnitFor(const QString &stockUnit, const QString &saleUnit);
