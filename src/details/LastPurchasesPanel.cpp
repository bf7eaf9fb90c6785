/*
 * Builds the read-only last-purchases panel over the host: a grid on DS_SQLDataSet1, maroon labels
 * for the newest supplier and telephone, and an edit bound to the excipient's PRECOR. Opening
 * turns the side buttons off and reads the purchases by the upper-cased description. A successful
 * read shows the panel; a failed one hides it, turns the buttons back on and reports the error.
 * While the panel is open, an ExcipientWatch reads again when the current excipient's code differs
 * from the one listed. Hiding turns the buttons on, puts back the side button's caption and closes
 * the result set.
 */
#include "details/LastPurchasesPanel.h"

#include "data/DataModules.h"
#include "data/Statements.h"
#include "data/SqlText.h"
#include "details/ExcipientWatch.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "platform/Win1252.h"
#include "widgets/BoundControls.h"
#include "widgets/BoundGrid.h"

#include <QLabel>
#include <QPushButton>

namespace {
// The result's columns as the grid shows them: position 0 is titled
// "Local", position 3 (the telephone) is hidden.
struct ColumnLook {
    const char *title; // nullptr: the result column's own name
    int width;
    Qt::Alignment alignment;
};
// Indexed by the result's column position, not by name; result columns past the ninth keep their
// own name and a width of 64.
const ColumnLook Columns[] = {
    {"Local", 70, {}},
    {nullptr, 60, {}},
    {nullptr, 80, {}},
    {nullptr, 0, {}},
    {nullptr, 60, {}},
    {nullptr, 60, Qt::AlignRight}, // a number: right, as for every number
    {nullptr, 30, Qt::AlignRight},
    {nullptr, 60, Qt::AlignRight},
    {nullptr, 60, Qt::AlignRight},
};
// Its width above is 0 and setUpColumns also hides it; the newest row's telephone still shows in
// its own label.
constexpr int TelephoneColumn = 3;

QLabel *maroonLabel(const char *name, const QRect &geometry, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    QPalette maroon = label->palette();
    // Only WindowText is changed on a copy of the label's palette, so its other colours stay as
    // the style gives them.
    maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
    label->setPalette(maroon);
    return label;
}
} // namespace

LastPurchasesPanel::LastPurchasesPanel(OverlayHost &host, TDM &dm)
    : OverlayPanel("pnl_UltimaCompra", QRect(252, 105, 525, 375), host.hostWidget()), m_main(host), m_dm(dm)
{
    setFrameStyle(QFrame::NoFrame);
    PanelTituloUltCompra = addTitleBar("PanelTituloUltCompra", QStringLiteral("Ultimas Compras"), 26);
    PanelTituloUltCompra->setGeometry(2, 3, 522, 26);

    DBGridUltimaCompra = new BoundGrid(this);
    DBGridUltimaCompra->setObjectName(QStringLiteral("DBGridUltimaCompra"));
    DBGridUltimaCompra->setGeometry(3, 27, 520, 296);
    // For reading: nothing typed into it is stored.
    DBGridUltimaCompra->setReadOnly(true);
    DBGridUltimaCompra->setDataSource(&dm.DS_SQLDataSet1);
    // For example, row index 1 (the second row) gives (1 + 1) % 2 == 0 and is grey, while index 0
    // is not.
    DBGridUltimaCompra->setCellStyle([](int row, bool selected, QStyleOptionViewItem &option) {
        // Rows count from 1: the even ones, unless selected, on light grey.
        if ((row + 1) % 2 == 0 && !selected)
            option.backgroundBrush = QColor(212, 212, 212);
    });

    lblFornecUltimaCompra = maroonLabel("lblFornecUltimaCompra", {2, 336, 244, 16}, this);
    lblTelUltimaCompra = maroonLabel("lblTelUltimaCompra", {2, 357, 244, 16}, this);

    // The sale price to compare with what was paid; its rules are the
    // register's sale price field's (the window gives them).
    LabelPrecoVenda = new QLabel(QStringLiteral("Preço Venda R$"), this);
    LabelPrecoVenda->setObjectName(QStringLiteral("LabelPrecoVenda"));
    LabelPrecoVenda->setGeometry(250, 325, 100, 16);
    DBEdit4 = new BoundEdit(this);
    DBEdit4->setObjectName(QStringLiteral("DBEdit4"));
    DBEdit4->setGeometry(250, 341, 100, 30);
    QFont large = DBEdit4->font();
    large.setBold(true);
    DBEdit4->setFont(large);
    DBEdit4->bind(&dm.DS_Componentes, QStringLiteral("PRECOR"));

    BitBtnOcultarUltCompra = new QPushButton(QStringLiteral("Ocultar - Ultimas Compras"), this);
    BitBtnOcultarUltCompra->setObjectName(QStringLiteral("BitBtnOcultarUltCompra"));
    BitBtnOcultarUltCompra->setGeometry(354, 341, 167, 30);
    setCancelButton(BitBtnOcultarUltCompra);
    connect(BitBtnOcultarUltCompra, &QPushButton::clicked, this,
            [this] { runGuarded([this] { BitBtnOcultarUltCompraClick(); }); });

    // Another excipient current (a search, the navigator): its purchases.
    new ExcipientWatch(dm.Componentes, this, [this] {
        if (isOpen() && currentExcipient() != m_listed)
            readPurchases();
    });
}

QString LastPurchasesPanel::purchasesSql(const QString &upperName)
{
    return Sql::purchasesOf(upperName);
}

QList<QPushButton *> LastPurchasesPanel::switchedButtons() const
{
    QList<QPushButton *> buttons;
    // Buttons the host does not have are skipped, so the list may hold fewer than six.
    for (const char *name :
         {"botgradecomp", "botsinonimos", "BotIncompat", "BitBtnUltimaCompra", "BotItens", "BotFichaTec"})
        if (QPushButton *b = m_main.sideButton(QLatin1String(name)))
            buttons << b;
    return buttons;
}

void LastPurchasesPanel::setButtonsEnabled(bool enabled)
{
    for (QPushButton *b : switchedButtons())
        b->setEnabled(enabled);
}

QString LastPurchasesPanel::currentExcipient() const
{
    return m_dm.Componentes.fieldByName(QStringLiteral("CODIGO")).asString();
}

bool LastPurchasesPanel::readPurchases()
{
    RecordSet &purchases = m_dm.CDS_SQLDataSet1;
    try {
        purchases.close();
        // Matched by the description shown, upper-cased with upperAscii, while m_listed records
        // the code; so re-reads are triggered by code but select by name.
        purchases.setCommandText(purchasesSql(upperAscii(m_main.descriptionText())));
        m_listed = currentExcipient();
        purchases.open();
        // The cursor goes to the first row, the newest, which the labels below read.
        purchases.first();
    } catch (const std::exception &error) {
        // The panel is hidden: the buttons come back and the operator hears why.
        purchases.close();
        // Only when open: on a first opening the panel is not shown yet.
        if (isOpen())
            hidePanel();
        setButtonsEnabled(true);
        messages().error(QString::fromUtf8(PurchasesFailedMessage) + QLatin1Char('\n')
                         + QString::fromUtf8(error.what()));
        return false;
    }
    const auto newest = [&purchases](const char *column) {
        // An empty result leaves the text after the captions empty instead of reading a field with
        // no row.
        return purchases.isEmpty() ? QString() : purchases.fieldByName(QLatin1String(column)).asString();
    };
    lblFornecUltimaCompra->setText(QStringLiteral("Fornecedor: ") + newest("Fornecedor"));
    lblTelUltimaCompra->setText(QStringLiteral("Telefone....: ") + newest("Tel"));
    // Rebuilt after each read, since the columns come from the result's field definitions.
    setUpColumns();
    return true;
}

void LastPurchasesPanel::BitBtnUltimaCompraClick()
{
    setButtonsEnabled(false);
    if (readPurchases())
        showPanel();
}

void LastPurchasesPanel::setUpColumns()
{
    const RecordSet &purchases = m_dm.CDS_SQLDataSet1;
    QList<GridColumn> columns;
    for (int i = 0; i < purchases.fieldCount(); ++i) {
        const QString name = purchases.fieldDef(i).name;
        GridColumn column{name, name, 64, {}};
        // For example, field 3 keeps its own name as title, gets width 0 and is hidden, while
        // field 9 keeps the defaults set above.
        if (i < int(std::size(Columns))) {
            if (Columns[i].title)
                column.title = QString::fromUtf8(Columns[i].title);
            column.width = Columns[i].width;
            column.alignment = Columns[i].alignment;
            column.hidden = i == TelephoneColumn;
        }
        columns << column;
    }
    DBGridUltimaCompra->setColumns(columns);
}

void LastPurchasesPanel::BitBtnOcultarUltCompraClick()
{
    setButtonsEnabled(true);
    // The side button's caption is put back; the host may have no such button, hence the null
    // check.
    if (QPushButton *own = m_main.sideButton(QStringLiteral("BitBtnUltimaCompra")))
        own->setText(QStringLiteral("Ultima Compra"));
    hidePanel();
    // Closing the result after hiding leaves the grid empty until the next reading.
    m_dm.CDS_SQLDataSet1.close();
}
