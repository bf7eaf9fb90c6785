// The DCB look-up and the technical sheet laid over the main panel, on real Firebird.
#include "data/DataModules.h"
#include "register/DcbPanel.h"
#include "register/TechnicalSheetPanel.h"
#include "support/WindowFixture.h"
#include "widgets/BoundGrid.h"

#include <QLabel>
#include <QVariant>

namespace {
class Panels : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        for (const auto &[code, name] : QList<QPair<const char *, const char *>>{
                 {"00688", "Acido citrico"}, {"01588", "Amido"}, {"05133", "Lactose"}, {"08212", "Talco"}})
            exec(QStringLiteral("insert into DCB (DCB, DESCRICAO, GRUPO) values ('%1', '%2', 'G')")
                     .arg(QLatin1String(code), QLatin1String(name)));
        // The fixture's Amido has no DCB yet: its description matches, so
        // leaving the description would fill it in; it gets one now.
        exec(QStringLiteral("update COMPONEN set DCB = '99999' where CODIGO = '000001'"));
        dm->Componentes.refresh();
        login(QStringLiteral("ana"), QStringLiteral("1234"));
    }
    DcbPanel *dcb() { return window->PainelDCB; }
    TechnicalSheetPanel *sheet() { return window->PainelFichaTecnica; }
    void openDcb() { QTest::mouseDClick(panel()->Label2, Qt::LeftButton); }
    QString dcbRow() { return dm2->DCB.fieldByName(QStringLiteral("DESCRICAO")).asString(); }
};

TEST_F(Panels, TheDcbPanelOpensAtTheNearestDescription)
{
    openDcb();
    EXPECT_TRUE(dcb()->isVisible());
    EXPECT_EQ(dcb()->geometry(), QRect(12, 68, 760, 471));
    EXPECT_EQ(enabledSideButtons(), QStringList());
    EXPECT_FALSE(panel()->DBEdit2->isEnabled());
    EXPECT_EQ(focused(), QStringLiteral("EditDescr"));
    EXPECT_EQ(dcb()->EditDescr->text(), QStringLiteral("Amido"));
    EXPECT_EQ(dcbRow(), QStringLiteral("Amido"));
    EXPECT_FALSE(dcb()->BitBtn4->isEnabled());

    // Every change of the text moves the list: the first description not before it.
    for (const auto &[typed, nearest] : QList<QPair<const char *, const char *>>{
             {"B", "Lactose"}, {"Z", "Talco"}, {"", "Acido citrico"}, {"Lac", "Lactose"}}) {
        dcb()->EditDescr->setText(QLatin1String(typed));
        EXPECT_EQ(dcbRow(), QLatin1String(nearest)) << typed;
    }
    // "Usar Código DCB" only once the list has been entered.
    QTest::keyClick(dcb()->EditDescr, Qt::Key_Return);
    EXPECT_EQ(focused(), QStringLiteral("DBGrid1"));
    EXPECT_TRUE(dcb()->BitBtn4->isEnabled());

    // A letter typed in the descriptions goes on with the search; an accented one does not.
    QTest::keyClicks(dcb()->DBGrid1, QStringLiteral("T"));
    EXPECT_EQ(focused(), QStringLiteral("EditDescr"));
    EXPECT_EQ(dcb()->EditDescr->text(), QStringLiteral("T"));
    EXPECT_EQ(dcb()->EditDescr->cursorPosition(), 1);
    EXPECT_EQ(dcbRow(), QStringLiteral("Talco"));
    dcb()->DBGrid1->setFocus();
    QKeyEvent accented(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("é"));
    QApplication::sendEvent(dcb()->DBGrid1, &accented);
    EXPECT_EQ(dcb()->EditDescr->text(), QStringLiteral("T"));
}

TEST_F(Panels, UsingTheCodeReplacesTheExcipientsCodeAndPosts)
{
    openDcb();
    dcb()->EditDescr->setText(QStringLiteral("Lac"));
    dcb()->DBGrid1->setFocus();
    QTest::mouseClick(dcb()->BitBtn4, Qt::LeftButton);
    EXPECT_FALSE(dcb()->isVisible());
    EXPECT_EQ(scalar(dm->mainDatabase, QStringLiteral("select DCB from COMPONEN where CODIGO = '000001'")).toString(),
              QStringLiteral("05133"));
    EXPECT_EQ(dm->Componentes.state(), DataSetState::Browse);
    EXPECT_FALSE(dm2->DCB.active());
    // Both ways out leave every field enabled; typing then starts an edit.
    EXPECT_EQ(enabledSideButtons().size(), 8);
    EXPECT_TRUE(panel()->DBEdit2->isEnabled());
    QTest::keyClicks(panel()->DBEdit6, QStringLiteral("5"));
    EXPECT_EQ(dm->Componentes.state(), DataSetState::Edit);
}

TEST_F(Panels, VoltarChangesNothingAndTypedListCellsAreNeverWritten)
{
    openDcb();
    dcb()->EditDescr->setText(QStringLiteral("Talco"));
    const QModelIndex group = dcb()->DBGrid1->model()->index(3, 2);
    EXPECT_FALSE(
        dcb()->DBGrid1->model()->setData(dcb()->DBGrid1->model()->index(3, 0), QStringLiteral("X"), Qt::EditRole));
    EXPECT_TRUE(dcb()->DBGrid1->model()->setData(group, QStringLiteral("OUTRO"), Qt::EditRole));
    QTest::keyClick(dcb()->EditDescr, Qt::Key_Escape); // Esc presses "&Voltar"
    EXPECT_FALSE(dcb()->isVisible());
    EXPECT_EQ(count(QStringLiteral("select count(*) from DCB where GRUPO = 'OUTRO'")), 0);
    EXPECT_EQ(scalar(dm->mainDatabase, QStringLiteral("select DCB from COMPONEN where CODIGO = '000001'")).toString(),
              QStringLiteral("99999"));
    EXPECT_EQ(dm->Componentes.state(), DataSetState::Browse);
    EXPECT_TRUE(panel()->DBEdit9->isEnabled());
}

TEST_F(Panels, TheTechnicalSheetIsEditedAndSaved)
{
    QTest::mouseClick(panel()->BotFichaTec, Qt::LeftButton);
    EXPECT_TRUE(sheet()->isVisible());
    EXPECT_EQ(sheet()->geometry(), QRect(89, 117, 685, 418));
    EXPECT_EQ(dm->Componentes.state(), DataSetState::Edit);
    EXPECT_EQ(focused(), QStringLiteral("DBFichaTec"));
    EXPECT_TRUE(enabledSideButtons().isEmpty());
    typeText(sheet()->DBFichaTec, QStringLiteral("Pó branco, inodoro. 12 €"));
    QTest::keyClick(sheet()->DBFichaTec, Qt::Key_Escape); // Esc presses "Salvar"
    EXPECT_FALSE(sheet()->isVisible());
    EXPECT_EQ(dm->Componentes.state(), DataSetState::Browse);
    EXPECT_EQ(enabledSideButtons().size(), 8);
    EXPECT_EQ(scalar(dm->mainDatabase, QStringLiteral("select FICHATECNICA from COMPONEN where CODIGO = '000001'"))
                  .toString(),
              QStringLiteral("Pó branco, inodoro. 12 €"));
}

// The code stored is that of the row the operator chose, whatever the
// edit's own rules do meanwhile: the edit focuses the description under the
// panel, and leaving it would look the description up in the same list (an
// excipient named exactly as a reference row takes that row's code).
TEST_F(Panels, UsingTheCodeStoresTheRowTheOperatorChose)
{
    exec(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000003', 'Silicato de magnesio', "
                        "'EXC')"));
    exec(QStringLiteral("insert into COMPONEN (CODIGO, COMPONENTE, GRUPO) values ('000004', 'Lactose', 'EXC')"));
    dm->Componentes.refresh();
    const struct {
        const char *code;
        const char *typed;
        const char *stored;
    } cases[] = {
        {"000003", "Talco", "08212"},
        {"000004", "Talco", "08212"}, // not 05133, "Lactose"'s own
        {"000003", "Aci", "00688"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.typed);
        exec(QStringLiteral("update COMPONEN set DCB = null where CODIGO in ('000003', '000004')"));
        dm->Componentes.refresh();
        ASSERT_TRUE(dm->Componentes.locate(QStringLiteral("CODIGO"), QLatin1String(c.code)));
        shownMessages.shown.clear();
        openDcb();
        dcb()->EditDescr->selectAll();
        QTest::keyClicks(dcb()->EditDescr, QLatin1String(c.typed));
        QTest::keyClick(dcb()->EditDescr, Qt::Key_Return);
        ASSERT_EQ(focused(), QStringLiteral("DBGrid1"));
        const QString chosen = dm2->DCB.fieldByName(QStringLiteral("DCB")).asString();
        ASSERT_EQ(chosen, QLatin1String(c.stored));
        QTest::mouseClick(dcb()->BitBtn4, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(shownMessages.shown.isEmpty()) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(dcb()->isVisible());
        EXPECT_EQ(dm->Componentes.state(), DataSetState::Browse);
        EXPECT_EQ(scalar(dm->sqlcon1,
                         QStringLiteral("select DCB from COMPONEN where CODIGO = '%1'").arg(QLatin1String(c.code)))
                      .toString(),
                  QLatin1String(c.stored));
    }
}
} // namespace
