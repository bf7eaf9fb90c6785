// The fields of the main panel as an operator goes through them with the
// keyboard, on real Firebird; built under a Brazilian and an English locale.
#include "data/DataModules.h"
#include "register/FieldRules.h"
#include "register/Pricing.h"
#include "support/WindowFixture.h"

#include <QLocale>
#include <QVariant>

namespace {
class Fields : public WindowFixture {
protected:
    // A number typed the way this machine's regional settings write it.
    static QString num(const char *text)
    {
        return QString::fromLatin1(text).replace(QLatin1Char('.'), QLocale::system().decimalPoint());
    }
    void type(const QString &text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    // Inserts an excipient with its name typed and Enter pressed.
    void startExcipient(const QString &name)
    {
        panel()->DBNavigator1->click(RecordNavigator::Insert);
        type(name);
        enter();
    }
    QString stored(const char *column, const char *code = "000003")
    {
        return scalar(dm->mainDatabase, QStringLiteral("select %1 from COMPONEN where CODIGO = '%2'")
                                            .arg(QLatin1String(column), QLatin1String(code)))
            .toString();
    }
    Field field(const char *column) { return dm->Componentes.fieldByName(QLatin1String(column)); }
};

TEST_F(Fields, EnterMovesThroughTheFieldsInTabOrderAndBackToTheCost)
{
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    startExcipient(QStringLiteral("LACTOSE"));
    QStringList visited{focused()};
    for (int i = 0; i < 12; ++i) {
        enter();
        visited << focused();
    }
    EXPECT_EQ(visited,
              (QStringList{"DBEdit2", "DBEdit5", "DBCBUnid", "DBCBUnidVenda", "DBEdit6", "DBEdit25", "DBEdit90",
                           "DBEdit9", "DBDensidade", "DBEdit16", "DBComboBox2", "DBComboBox1", "DBEdit2"}));
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
    panel()->DBNavigator1->click(RecordNavigator::Post);
    EXPECT_EQ(stored("COMPONENTE"), QStringLiteral("Lactose"));
}

TEST_F(Fields, WithoutTheFinancialRightTheEnterCyclePassesOverCostAndPrice)
{
    login(QStringLiteral("bruno"), QStringLiteral("5678"));
    startExcipient(QStringLiteral("LACTOSE"));
    QStringList visited{focused()};
    for (int i = 0; i < 9; ++i) {
        enter();
        visited << focused();
    }
    EXPECT_EQ(visited, (QStringList{"DBCBUnid", "DBCBUnidVenda", "DBEdit6", "DBEdit25", "DBEdit90", "DBEdit9",
                                    "DBDensidade", "DBComboBox1", "DBCBUnid", "DBCBUnidVenda"}));
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
}

TEST_F(Fields, ThePriceIsCostTimesMultiplierOverTheUnitDivisor)
{
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    startExcipient(QStringLiteral("LACTOSE"));
    type(QStringLiteral("10"));
    enter();
    type(num("2.5"));
    enter(); // DBCBUnid
    enter(); // DBCBUnidVenda
    enter(); // DBEdit6
    panel()->DBEdit6->selectAll();
    type(QStringLiteral("1000"));
    enter();
    EXPECT_EQ(field("PRECOR").asString(), num("0.025"));
    panel()->DBNavigator1->click(RecordNavigator::Post);
    EXPECT_EQ(stored("cast(PRECOR as varchar(20))"), QStringLiteral("0.02500000"));

    // A divisor of 0 leaves the price as it was, the row in editing.
    ASSERT_TRUE(dm->Componentes.locate(QStringLiteral("CODIGO"), QStringLiteral("000003")));
    panel()->DBNavigator1->click(RecordNavigator::Edit);
    panel()->DBEdit6->setFocus();
    panel()->DBEdit6->selectAll();
    type(QStringLiteral("0"));
    enter();
    EXPECT_EQ(dm->Componentes.state(), DataSetState::Edit);
    EXPECT_EQ(field("PRECOR").asString(), num("0.025"));
    panel()->DBNavigator1->click(RecordNavigator::Cancel);
}

TEST_F(Fields, TheCostMayNotBeBelowOneTenThousandth)
{
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    const QString refused = QStringLiteral("information: ") + QString::fromUtf8(MinimumCostMessage);
    const struct {
        QString typed;
        bool accepted;
        QString price; // with multiplier 2 and divisor 1
    } cases[] = {
        {QStringLiteral("0"), false, {}},
        {num("0.00004"), false, {}}, // shown as 0.0000
        {QStringLiteral("-5"), false, {}},
        {num("0.0001"), true, num("0.0002")},
        {num("0.00005"), true, num("0.0001")}, // shown as 0.0001
        {num("1234.5"), true, QStringLiteral("2469")},
        {QString(), true, QStringLiteral("0")},
    };
    panel()->DBNavigator1->click(RecordNavigator::Edit);
    field("MULTIPLICADOR").setAsString(QStringLiteral("2"));
    field("DIVISORUNID").setAsString(QStringLiteral("1"));
    for (const auto &c : cases) {
        shownMessages.shown.clear();
        field("PRECOR").clear();
        panel()->DBEdit2->setFocus();
        panel()->DBEdit2->selectAll();
        QTest::keyClick(panel()->DBEdit2, Qt::Key_Delete);
        type(c.typed);
        enter();
        EXPECT_EQ(shownMessages.shown, c.accepted ? QStringList() : QStringList{refused}) << c.typed.toStdString();
        EXPECT_EQ(focused(), QLatin1String(c.accepted ? "DBEdit5" : "DBEdit2")) << c.typed.toStdString();
        EXPECT_EQ(field("PRECOR").asString(), c.price) << c.typed.toStdString();
    }
    // A refused cost stays in the field and is stored if the row is posted.
    panel()->DBEdit2->selectAll();
    type(QStringLiteral("0"));
    panel()->DBEdit5->setFocus();
    panel()->DBNavigator1->click(RecordNavigator::Post);
    EXPECT_EQ(stored("CUSTOUNITR", "000001").toDouble(), 0.0);
}

TEST_F(Fields, WithoutTheFinancialRightTheDivisorStillRecomputesThePrice)
{
    exec(QStringLiteral(
        "update COMPONEN set CUSTOUNITR = 3, MULTIPLICADOR = 2, DIVISORUNID = 1 where CODIGO = '000001'"));
    dm->Componentes.refresh();
    login(QStringLiteral("bruno"), QStringLiteral("5678"));
    panel()->DBNavigator1->click(RecordNavigator::Edit);
    panel()->DBEdit6->setFocus();
    panel()->DBEdit6->selectAll();
    type(QStringLiteral("4"));
    enter();
    EXPECT_EQ(field("PRECOR").asString(), num("1.5"));
    panel()->DBNavigator1->click(RecordNavigator::Post);
    EXPECT_EQ(stored("PRECOR", "000001").toDouble(), 1.5);
}

TEST_F(Fields, EmptyFactorsBecomeOne)
{
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    const struct {
        BoundEdit *MainPanel::*edit;
        QString typed;
        QString shown;
    } cases[] = {
        {&MainPanel::DBEdit9, QString(), QStringLiteral("1")},
        {&MainPanel::DBEdit9, QStringLiteral("0"), QStringLiteral("1")},
        {&MainPanel::DBEdit9, num("0.00"), QStringLiteral("1")},
        {&MainPanel::DBEdit9, num("0.5"), num("0.5")},
        {&MainPanel::DBDensidade, QString(), QStringLiteral("1")},
        {&MainPanel::DBDensidade, QStringLiteral("0"), QStringLiteral("0")},
    };
    for (const auto &c : cases) {
        panel()->DBNavigator1->click(RecordNavigator::Edit);
        BoundEdit *edit = panel()->*c.edit;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        type(c.typed);
        enter();
        EXPECT_EQ(edit->text(), c.shown) << edit->objectName().toStdString() << " " << c.typed.toStdString();
        panel()->DBNavigator1->click(RecordNavigator::Post);
        const char *column = c.edit == &MainPanel::DBEdit9 ? "FATORCORRECAO" : "DENSIDADE";
        EXPECT_EQ(QLocale::c().toString(stored(column, "000001").toDouble()),
                  QString(c.shown).replace(QLocale::system().decimalPoint(), QStringLiteral(".")))
            << column << " " << c.typed.toStdString();
    }
}

TEST_F(Fields, TheSaleUnitFollowsTheStockUnitOnLeaving)
{
    login(QStringLiteral("ana"), QStringLiteral("1234"));
    startExcipient(QStringLiteral("GLICERINA"));
    panel()->DBCBUnid->setFocus();
    panel()->DBCBUnid->lineEdit()->selectAll();
    type(QStringLiteral("L"));
    enter();
    EXPECT_EQ(panel()->DBCBUnidVenda->currentText(), QStringLiteral("ml"));
    panel()->DBCBUnid->setFocus();
    panel()->DBCBUnid->lineEdit()->selectAll();
    type(QStringLiteral("kg"));
    enter();
    EXPECT_EQ(panel()->DBCBUnidVenda->currentText(), QStringLiteral("mg"));
    panel()->DBNavigator1->click(RecordNavigator::Post);
    EXPECT_EQ(stored("UNID || '/' || UNID_VENDA"), QStringLiteral("kg/mg"));
}
} // namespace
