/*
 * Builds the excipient panel from fixed-geometry widgets, binds its fields to the excipient
 * columns, and switches them on and off for the panels laid over it. Tab order comes from
 * fieldsInTabOrder followed by BitBtn6 and BitBtnUltimaCompra. The one sideButtons list drives the
 * tab-stop loop in the constructor, SideButtonsOff and SideButtonsOn, and the name lookup in
 * sideButton. LockFields and UnlockFields both go through setFieldsEnabled, which also reaches
 * controls joined in from overlay panels. The event filter on Label2 turns a double click into
 * descriptionCaptionDoubleClicked.
 */
#include "register/MainPanel.h"

#include "data/DataModules.h"
#include "widgets/BoundControls.h"
#include "widgets/RecordNavigator.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {
QPushButton *button(QWidget *parent, const char *name, const QString &caption, QRect geometry)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    return b;
}

// Every caption sits right-aligned in a column left of the fields at x 193. It takes its field's
// top and height, so the text centres vertically against that field.
QLabel *label(QWidget *parent, const char *name, const QString &caption, int fieldTop, int fieldHeight)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(8, fieldTop, 178, fieldHeight);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128)); // navy
    l->setPalette(palette);
    return l;
}

template <typename Control>
Control *field(QWidget *parent, const char *name, QRect geometry)
{
    auto *c = new Control(parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(geometry);
    return c;
}
} // namespace

MainPanel::MainPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PainelComponentes"));
    // The frame paints its own background rather than showing through to its parent.
    setAutoFillBackground(true);

    DBNavigator1 = new RecordNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setGeometry(12, 11, 240, 31);

    botgradecomp = button(this, "botgradecomp", QStringLiteral("&Tabela"), {257, 11, 119, 31});
    BotItens = button(this, "BotItens", QStringLiteral("Itens &Assoc."), {378, 11, 136, 31});
    BotFichaTec = button(this, "BotFichaTec", QStringLiteral("Fic&ha Técnica"), {516, 11, 137, 31});
    BotFecharComp = button(this, "BotFecharComp", QStringLiteral("&Fechar"), {655, 11, 118, 31});
    BitBtn6 = button(this, "BitBtn6", QStringLiteral("Especificações para o C.Q."), {13, 44, 239, 31});
    QFont bold = BitBtn6->font();
    bold.setBold(true);
    BitBtn6->setFont(bold);
    QPalette green = BitBtn6->palette();
    green.setColor(QPalette::ButtonText, QColor(0, 128, 0));
    BitBtn6->setPalette(green);
    botsinonimos = button(this, "botsinonimos", QStringLiteral("Si&nônimos"), {257, 44, 119, 31});
    BotIncompat = button(this, "BotIncompat", QStringLiteral("In&compatíveis"), {378, 44, 136, 31});
    BotPesqcomp = button(this, "BotPesqcomp", QStringLiteral("Pes&quisar"), {516, 44, 137, 31});
    BitBtnUltimaCompra = button(this, "BitBtnUltimaCompra", QStringLiteral("Ultima Compra"), {656, 44, 117, 31});
    // The side buttons take no tab stop; BitBtn6 and BitBtnUltimaCompra do.
    for (QPushButton *b : sideButtons())
        if (b != BitBtnUltimaCompra)
            b->setFocusPolicy(Qt::ClickFocus);

    Label2 = label(this, "Label2", QStringLiteral("Descrição"), 85, 30);
    Label2->setToolTip(QStringLiteral("Consultar Descrição Padrao e Código DCB"));
    Label2->installEventFilter(this);
    DBEdit1 = field<BoundEdit>(this, "DBEdit1", {193, 85, 579, 30});
    DBEdit1->setMaxLength(40);
    QFont large = DBEdit1->font();
    // The description is drawn 1.4 times the default point size and bold; the sale price field
    // below reuses this font.
    large.setPointSizeF(large.pointSizeF() * 1.4);
    large.setBold(true);
    DBEdit1->setFont(large);

    label(this, "Label110", QStringLiteral("Código"), 119, 24);
    DBEdit50 = field<BoundEdit>(this, "DBEdit50", {193, 119, 134, 24});
    // The code is shown only: it cannot be typed into, Tab skips it, and the window colour marks
    // it as not editable.
    DBEdit50->setReadOnly(true);
    DBEdit50->setFocusPolicy(Qt::ClickFocus);
    DBEdit50->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));

    label(this, "Label143", QStringLiteral("Custo Unit. R$"), 148, 24);
    DBEdit2 = field<BoundEdit>(this, "DBEdit2", {193, 148, 134, 24});
    label(this, "Label6", QStringLiteral("Multiplicador"), 175, 24);
    DBEdit5 = field<BoundEdit>(this, "DBEdit5", {193, 175, 134, 24});
    label(this, "Label4", QStringLiteral("Unid. Estoque"), 203, 24);
    DBCBUnid = field<BoundComboBox>(this, "DBCBUnid", {193, 203, 70, 24});
    label(this, "Label23", QStringLiteral("Unid.Venda"), 230, 24);
    DBCBUnidVenda = field<BoundComboBox>(this, "DBCBUnidVenda", {193, 230, 70, 24});
    label(this, "Label7", QStringLiteral("Div. de Unid."), 259, 24);
    DBEdit6 = field<BoundEdit>(this, "DBEdit6", {193, 259, 134, 24});
    label(this, "Label10", QStringLiteral("Estoque Mín."), 286, 24);
    DBEdit25 = field<BoundEdit>(this, "DBEdit25", {193, 286, 134, 24});
    label(this, "Label357", QStringLiteral("Estoque Máx."), 314, 24);
    DBEdit90 = field<BoundEdit>(this, "DBEdit90", {193, 314, 134, 24});
    label(this, "Label150", QStringLiteral("Fat. Correção Refer."), 341, 24);
    DBEdit9 = field<BoundEdit>(this, "DBEdit9", {193, 341, 134, 24});
    label(this, "Label171", QStringLiteral("Densidade"), 369, 24);
    DBDensidade = field<BoundEdit>(this, "DBDensidade", {193, 369, 134, 24});
    label(this, "Label25", QStringLiteral("Custo Fixo"), 396, 24);
    DBEdit16 = field<BoundEdit>(this, "DBEdit16", {193, 396, 134, 24});
    label(this, "Label24", QStringLiteral("Usa Parâm. F. Preço"), 424, 24);
    DBComboBox2 = field<BoundComboBox>(this, "DBComboBox2", {193, 424, 61, 24});
    // The two combos list their choices in opposite order: "S" first here, "N" first for
    // DBComboBox1.
    DBComboBox2->setItems({QStringLiteral("S"), QStringLiteral("N")});
    DBComboBox2->setToolTip(QStringLiteral("Usar parâmetros de formação de preço"));
    label(this, "Label1", QStringLiteral("Detalhar excip. na fórmula"), 451, 24);
    DBComboBox1 = field<BoundComboBox>(this, "DBComboBox1", {194, 451, 43, 24});
    DBComboBox1->setItems({QStringLiteral("N"), QStringLiteral("S")});

    PrecoFrame = new QFrame(this);
    PrecoFrame->setGeometry(14, 484, 313, 47);
    PrecoFrame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Sends the raised frame to the back so the sale-price caption and field drawn over it stay
    // visible.
    PrecoFrame->lower();
    // The helper's standard column geometry is replaced so the caption fits inside the narrower
    // price frame.
    label(this, "Label9", QStringLiteral("Preço Venda R$"), 494, 30)->setGeometry(20, 494, 158, 30);
    DBEdit8 = field<BoundEdit>(this, "DBEdit8", {183, 494, 126, 30});
    DBEdit8->setFont(large);
    // The sale price field can be reached only by a click. Tab never lands on it, because it is
    // also left out of fieldsInTabOrder.
    DBEdit8->setFocusPolicy(Qt::ClickFocus);

    // Chains each widget to the next, starting at the navigator, so Tab follows the visual
    // top-to-bottom order of the fields.
    QWidget *previous = DBNavigator1;
    for (QWidget *w : fieldsInTabOrder() + QList<QWidget *>{BitBtn6, BitBtnUltimaCompra}) {
        setTabOrder(previous, w);
        previous = w;
    }
}

void MainPanel::bind(TDM &dm)
{
    // Each pair ties one control to one column of DS_Componentes. bind must run after
    // construction, because the controls it binds are created in the constructor.
    const QList<QPair<FieldLink *, const char *>> bindings = {
        {DBEdit1, "COMPONENTE"},         {DBEdit50, "CODIGO"},         {DBEdit2, "CUSTOUNITR"},
        {DBEdit5, "MULTIPLICADOR"},      {DBCBUnid, "UNID"},           {DBCBUnidVenda, "UNID_VENDA"},
        {DBEdit6, "DIVISORUNID"},        {DBEdit25, "ESTOQUECRITICO"}, {DBEdit90, "ESTOQUEMAXIMO"},
        {DBEdit9, "FATORCORRECAO"},      {DBDensidade, "DENSIDADE"},   {DBEdit16, "CUSTOFIXO"},
        {DBComboBox2, "USAR_FORMPRECO"}, {DBComboBox1, "GRUPOF"},      {DBEdit8, "PRECOR"}};
    for (const auto &[control, column] : bindings)
        control->bind(&dm.DS_Componentes, QLatin1String(column));
    DBNavigator1->setDataSource(&dm.DS_Componentes);
}

QList<QPushButton *> MainPanel::sideButtons() const
{
    // BitBtn6 is not in this list, so it stays enabled when an overlay switches the side buttons
    // off.
    return {BotFecharComp, botgradecomp, BotPesqcomp,  BotIncompat,
            BotItens,      BotFichaTec,  botsinonimos, BitBtnUltimaCompra};
}

QPushButton *MainPanel::sideButton(const QString &name) const
{
    for (QPushButton *b : sideButtons())
        if (b->objectName() == name)
            return b;
    // Returns nullptr when no side button has that object name.
    return nullptr;
}

QString MainPanel::descriptionText() const
{
    return DBEdit1->text();
}

QList<QWidget *> MainPanel::fieldsInTabOrder() const
{
    return {DBEdit1,  DBEdit50, DBEdit2, DBEdit5,     DBCBUnid, DBCBUnidVenda, DBEdit6,
            DBEdit25, DBEdit90, DBEdit9, DBDensidade, DBEdit16, DBComboBox2,   DBComboBox1};
}

void MainPanel::setFieldsEnabled(bool enabled)
{
    // The description stays enabled whatever the argument; LockFields protects it by making it
    // read-only instead.
    DBEdit1->setEnabled(true);
    for (QWidget *w : QList<QWidget *>{DBEdit2, DBEdit5, DBEdit6, DBEdit8, DBEdit25, DBEdit90, DBEdit50, DBCBUnid,
                                       DBCBUnidVenda, DBEdit9, DBDensidade, DBEdit16, DBComboBox2, DBComboBox1})
        w->setEnabled(enabled);
    // QPointer entries become null when their control is deleted, so joined controls that are gone
    // are skipped.
    for (QWidget *w : m_joinedFields)
        if (w)
            w->setEnabled(enabled);
    // Synonyms works the other way round: it is enabled while the fields are locked and disabled
    // while they are open.
    botsinonimos->setEnabled(!enabled);
}

void MainPanel::LockFields()
{
    setFieldsEnabled(false);
    // Browsing, the description is read, never overtyped; insert and edit
    // make it writable again.
    DBEdit1->setReadOnly(true);
}

void MainPanel::UnlockFields()
{
    setFieldsEnabled(true);
}

void MainPanel::setNavigatorEnabled(bool enabled)
{
    DBNavigator1->setEnabled(enabled);
}

void MainPanel::focusDescription()
{
    // Focus is set only when the description can actually take it.
    if (DBEdit1->isEnabled() && DBEdit1->isVisible())
        DBEdit1->setFocus();
}

void MainPanel::SideButtonsOff()
{
    for (QPushButton *b : sideButtons())
        b->setEnabled(false);
}

void MainPanel::SideButtonsOn()
{
    for (QPushButton *b : sideButtons())
        b->setEnabled(true);
}

bool MainPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The event is passed on after the signal, so the label still sees its own double click.
    if (watched == Label2 && event->type() == QEvent::MouseButtonDblClick)
        emit descriptionCaptionDoubleClicked();
    return false;
}
