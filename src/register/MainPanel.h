#pragma once
// PainelComponentes: one excipient at a time through bound fields, the record
// navigator and the side buttons that open the overlay panels.
#include "widgets/OverlayPanel.h"

#include <QFrame>
#include <QList>
#include <QPointer>

class BoundComboBox;
class BoundEdit;
class QLabel;
class QPushButton;
class RecordNavigator;
class TDM;

class MainPanel : public QFrame, public OverlayHost {
    Q_OBJECT
public:
    explicit MainPanel(QWidget *parent = nullptr);

    // Binds the controls to the excipient set.
    void bind(TDM &dm);

    void LockFields();
    void UnlockFields();
    void SideButtonsOff() override;
    void SideButtonsOn() override;
    QWidget *hostWidget() override { return this; }
    QPushButton *sideButton(const QString &name) const override;
    QString descriptionText() const override;
    // A control of a panel laid over this one that the field sets switch
    // like the fields: disabled by LockFields, enabled by UnlockFields.
    void addToFieldSets(QWidget *control) { m_joinedFields.append(control); }

    // What the panels laid over this one switch when they open and close.
    void setNavigatorEnabled(bool enabled);
    void focusDescription();
    // Whether Esc on this panel presses "&Fechar" (off during the login and the search).
    void setEscapeCloses(bool closes) { m_escapeCloses = closes; }
    bool escapeCloses() const { return m_escapeCloses; }

    // The controls, by the names the rest of the program uses.
    RecordNavigator *DBNavigator1;
    QPushButton *botgradecomp, *BotItens, *BotFichaTec, *BotFecharComp, *BitBtn6, *botsinonimos, *BotIncompat,
        *BotPesqcomp, *BitBtnUltimaCompra;
    BoundEdit *DBEdit1, *DBEdit50, *DBEdit2, *DBEdit5, *DBEdit6, *DBEdit25, *DBEdit90, *DBEdit9, *DBDensidade,
        *DBEdit16, *DBEdit8;
    BoundComboBox *DBCBUnid, *DBCBUnidVenda, *DBComboBox2, *DBComboBox1;
    QLabel *Label2;
    QFrame *PrecoFrame;

signals:
    // A double click on the caption "Descrição" (the DCB look-up opens).
    void descriptionCaptionDoubleClicked();

public:
    // The eight buttons SideButtonsOff and SideButtonsOn switch.
    QList<QPushButton *> sideButtons() const;
    // The fields in tab order.
    QList<QWidget *> fieldsInTabOrder() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setFieldsEnabled(bool enabled);

    bool m_escapeCloses = false;
    QList<QPointer<QWidget>> m_joinedFields;
};

inline const char *const FinancialAccessMessage =
    "Acesso negado. Você precisar ter permissão de acesso ao módulo financeiro para acessar este campo.";
