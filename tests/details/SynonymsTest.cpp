// The synonym panel on real Firebird: opening, the check on Enter, the
// closing pass, and a synonym two workstations add at once.
#include "details/DetailsFixture.h"
#include "register/SearchPanel.h"

#include <QLabel>

namespace {
class Synonyms : public DetailsFixture {
protected:
    void open() { click(panel()->botsinonimos); }
    QStringList shown() { return rows(synonyms()->GradeSinonimos); }
    QStringList storedFor(const char *code)
    {
        return stored(QStringLiteral("select APELIDO, GRUPO from SINONIMO where CODIGO = '%1' order by APELIDO")
                          .arg(QLatin1String(code)));
    }
    static QString refused(const QString &name)
    {
        return QStringLiteral("information: \"") + name
             + QStringLiteral("\" é um componente já cadastrado e não pode ser usado como sinônimo de outro"
                              " componente");
    }
};

TEST_F(Synonyms, OpeningAddsABlankRowOnlyToAnEmptyList)
{
    addSynonym(QStringLiteral("Maisena"), "000001");
    start("000002");
    open();
    EXPECT_TRUE(synonyms()->isVisible());
    EXPECT_EQ(synonyms()->geometry(), QRect(55, 130, 439, 235));
    EXPECT_EQ(synonyms()->Panel22->text(), QStringLiteral("Sinônimos"));
    EXPECT_EQ(synonyms()->GradeSinonimos->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("APELIDO"));
    QStringList hint;
    for (QLabel *line : {synonyms()->Label302, synonyms()->Label303, synonyms()->Label304, synonyms()->Label305})
        hint << line->text();
    EXPECT_EQ(hint.join(QLatin1Char(' ')), QStringLiteral("Tecle <enter> após digitar o nome do sinônimo."));
    EXPECT_EQ(synonyms()->BotFechSinon->text(), QStringLiteral("&Fechar"));
    EXPECT_EQ(enabledSideButtons(), QStringList());
    EXPECT_EQ(shown(), QStringList{QString()});
    EXPECT_EQ(dm->Sinonimos.state(), DataSetState::Insert);
    EXPECT_EQ(focused(), QStringLiteral("GradeSinonimos"));

    // Closing with the blank row current stores nothing; the buttons come back.
    click(synonyms()->BotFechSinon);
    EXPECT_FALSE(synonyms()->isVisible());
    EXPECT_EQ(enabledSideButtons().size(), 8);
    EXPECT_EQ(focused(), QStringLiteral("DBEdit1"));
    EXPECT_TRUE(storedFor("000002").isEmpty());

    makeCurrent("000001");
    open();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Maisena")});
    EXPECT_EQ(dm->Sinonimos.state(), DataSetState::Browse);
}

TEST_F(Synonyms, EnterStoresTheNameNormalisedOrRefusesAComponentsName)
{
    addComponent("000010", QStringLiteral("Metformina"), "ATV");
    addComponent("000011", QStringLiteral("TALCO PURO"), "ATV"); // stored by another program as typed
    addSynonym(QStringLiteral("Maisena"), "000001");
    start();
    open();
    const struct {
        const char *typed;
        const char *message;    // refused with it; nullptr: stored
        QStringList afterwards; // the synonyms of Amido stored then
    } cases[] = {
        {"AÇÚCAR DO LEITE", nullptr, {"Acucar do leite|EXC", "Maisena|EXC"}},
        {"METFORMINA", "Metformina", {"Acucar do leite|EXC", "Maisena|EXC"}},              // another group's component
        {"talco", "Talco", {"Acucar do leite|EXC", "Maisena|EXC"}},                        // an excipient
        {"talco puro", nullptr, {"Acucar do leite|EXC", "Maisena|EXC", "Talco puro|EXC"}}, // differs in case only
        {"", nullptr, {"Acucar do leite|EXC", "Maisena|EXC", "Talco puro|EXC"}},           // nothing typed: no word
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        shownMessages.shown.clear();
        dm->Sinonimos.last();
        key(Qt::Key_Down); // a new row
        type(QString::fromUtf8(c.typed));
        key(Qt::Key_Return);
        if (c.message) {
            EXPECT_EQ(shownMessages.shown, QStringList{refused(QString::fromUtf8(c.message))});
        } else {
            EXPECT_TRUE(shownMessages.shown.isEmpty()) << said();
        }
        EXPECT_EQ(storedFor("000001"), c.afterwards);
        // A refused or empty row is gone from the list; the next name can be typed.
        EXPECT_EQ(shown().size(), c.afterwards.size());
        EXPECT_TRUE(dm->Sinonimos.editing());
        EXPECT_EQ(focused(), QStringLiteral("GradeSinonimos"));
    }

    // A stored synonym overtyped with a component's name keeps what was stored.
    shownMessages.shown.clear();
    ASSERT_TRUE(dm->Sinonimos.locate(QStringLiteral("APELIDO"), QStringLiteral("Maisena")));
    type(QStringLiteral("talco")); // typing replaces the cell's text
    key(Qt::Key_Return);
    EXPECT_EQ(shownMessages.shown, QStringList{refused(QStringLiteral("Talco"))});
    EXPECT_EQ(storedFor("000001"), (QStringList{"Acucar do leite|EXC", "Maisena|EXC", "Talco puro|EXC"}));
    EXPECT_TRUE(shown().contains(QStringLiteral("Maisena")));
}

TEST_F(Synonyms, ClosingChecksEveryRowAgainWithoutSkippingAfterARefusal)
{
    for (const char *name : {"Fecula", "Goma", "POLVILHO", " espaco"})
        addSynonym(QLatin1String(name), "000001");
    exec(QStringLiteral("insert into SINONIMO (APELIDO, CODIGO) values (null, '000002')"));
    start();
    open();
    ASSERT_EQ(shown().size(), 4);
    // "Goma" has since become a registered name.
    addComponent("000010", QStringLiteral("Goma"), "ATV");
    dm->Sinonimos.first();
    click(synonyms()->BotFechSinon);
    EXPECT_EQ(shownMessages.shown, QStringList{refused(QStringLiteral("Goma"))});
    // The row after the refused one was checked (and normalised); the blank-led one went.
    EXPECT_EQ(storedFor("000001"), (QStringList{"Fecula|EXC", "Polvilho|EXC"}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from SINONIMO where APELIDO is null")), 0);
    EXPECT_FALSE(dm->Sinonimos.active());
    EXPECT_FALSE(synonyms()->isVisible());
    EXPECT_EQ(enabledSideButtons().size(), 8);

    // With the blank row current the list closes without the pass.
    addComponent("000011", QStringLiteral("Fecula"), "ATV");
    shownMessages.shown.clear();
    open();
    dm->Sinonimos.last();
    key(Qt::Key_Down);
    click(synonyms()->BotFechSinon);
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << said();
    EXPECT_EQ(storedFor("000001"), (QStringList{"Fecula|EXC", "Polvilho|EXC"}));
}

// Names stored by the former normal form ("acido malico", with a small first
// letter) stay as stored while nobody types over them: neither the closing
// pass nor a post of the excipient rewrites them. A name typed is stored in
// the stable normal form and is compared with every stored form.
TEST_F(Synonyms, NamesStoredBeforeKeepTheirFormUntilTypedOver)
{
    addComponent("000003", QStringLiteral("oxido de zinco"));
    addComponent("000010", QStringLiteral("acido citrico"), "ATV");
    addSynonym(QStringLiteral("acido malico"), "000001");
    start();
    open();
    click(synonyms()->BotFechSinon);
    EXPECT_EQ(storedFor("000001"), QStringList{"acido malico|EXC"});

    open();
    for (const char *typed : {"ÁCIDO CÍTRICO", "acido citrico"}) {
        SCOPED_TRACE(typed);
        shownMessages.shown.clear();
        dm->Sinonimos.last();
        key(Qt::Key_Down);
        type(QString::fromUtf8(typed));
        key(Qt::Key_Return);
        EXPECT_EQ(shownMessages.shown.size(), 1); // a component's name in another form
        EXPECT_EQ(storedFor("000001"), QStringList{"acido malico|EXC"});
    }
    dm->Sinonimos.last();
    key(Qt::Key_Down);
    type(QStringLiteral("óleo de rícino"));
    key(Qt::Key_Return);
    click(synonyms()->BotFechSinon);
    EXPECT_EQ(storedFor("000001"), (QStringList{"Oleo de ricino|EXC", "acido malico|EXC"}));

    // The excipient's own name, through its field: kept on a post, stable when typed.
    makeCurrent("000003");
    panel()->DBEdit1->setFocus();
    navigator(RecordNavigator::Edit)->click();
    navigator(RecordNavigator::Post)->click();
    const QString name = QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = '000003'");
    EXPECT_EQ(stored(name), QStringList{"oxido de zinco"});
    navigator(RecordNavigator::Edit)->click();
    panel()->DBEdit1->selectAll();
    type(QStringLiteral("óxido de zinco"));
    key(Qt::Key_Return);
    navigator(RecordNavigator::Post)->click();
    EXPECT_EQ(stored(name), QStringList{"Oxido de zinco"});
}

// A new excipient posted on the first row sorts elsewhere; the excipient now
// on the screen is the one whose synonyms are listed and stored.
TEST_F(Synonyms, AfterANewExcipientIsPostedTheListIsTheShownExcipients)
{
    addSynonym(QStringLiteral("Maisena"), "000001");
    start();
    navigator(RecordNavigator::Insert)->click();
    type(QStringLiteral("zeolita"));
    navigator(RecordNavigator::Post)->click();
    ASSERT_EQ(panel()->DBEdit1->text(), QStringLiteral("Amido"));
    open();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Maisena")});
    key(Qt::Key_Down);
    type(QStringLiteral("amilo"));
    key(Qt::Key_Return);
    QStringList listed = shown();
    listed.sort();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Amilo"), QStringLiteral("Maisena")}));
    click(synonyms()->BotFechSinon);
    EXPECT_EQ(storedFor("000001"), (QStringList{"Amilo|EXC", "Maisena|EXC"}));
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << said();
}

// Another workstation stores the same synonym first: this one is told, keeps
// its other synonyms, and the next one it types is stored.
TEST_F(Synonyms, TwoWorkstationsAddingTheSameSynonym)
{
    addSynonym(QStringLiteral("Maisena"), "000001");
    start();
    open();
    auto other = connectStation();
    other->dm->Componentes.open();
    ASSERT_TRUE(other->dm->Componentes.locate(QStringLiteral("CODIGO"), QStringLiteral("000002")));
    other->dm->Sinonimos.append();
    other->dm->Sinonimos.fieldByName(QStringLiteral("APELIDO")).setAsString(QStringLiteral("Po de arroz"));
    other->dm->Sinonimos.post();

    key(Qt::Key_Down);
    type(QStringLiteral("po de arroz"));
    key(Qt::Key_Return);
    EXPECT_EQ(shownMessages.shown,
              QStringList{QStringLiteral("information: Não foi possível cadastrar <Po de arroz> como sinônimo de Amido")});
    EXPECT_EQ(dm->Sinonimos.pendingCount(), 0);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Maisena")});
    EXPECT_EQ(stored(QStringLiteral("select APELIDO, CODIGO from SINONIMO order by APELIDO")),
              (QStringList{"Maisena|000001", "Po de arroz|000002"}));

    shownMessages.shown.clear();
    key(Qt::Key_Down);
    type(QStringLiteral("fecula"));
    key(Qt::Key_Return);
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << said();
    click(synonyms()->BotFechSinon);
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << said();
    EXPECT_EQ(storedFor("000001"), (QStringList{"Fecula|EXC", "Maisena|EXC"}));
}

// A name with an apostrophe is stored, found by the search and resolved.
TEST_F(Synonyms, ANameWithAnApostropheWorksThroughout)
{
    start("000002");
    open();
    type(QStringLiteral("PO D'ARROZ"));
    key(Qt::Key_Return);
    click(synonyms()->BotFechSinon);
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << said();
    EXPECT_EQ(storedFor("000002"), QStringList{"Po d'arroz|EXC"});

    makeCurrent("000001");
    click(panel()->BotPesqcomp);
    type(QStringLiteral("po d'"));
    key(Qt::Key_Return);
    EXPECT_EQ(dm->Componentes.fieldByName(QStringLiteral("COMPONENTE")).asString(), QStringLiteral("Talco"));

    makeCurrent("000001");
    click(panel()->BotItens);
    type(QStringLiteral("po d'arroz"));
    key(Qt::Key_Return);
    EXPECT_TRUE(shownMessages.shown.isEmpty()) << said();
    EXPECT_EQ(stored(QStringLiteral("select SUBSTANCIA, CODIGODOITEMASS from ITENSASS where CODIGOCOMP = '000001'")),
              QStringList{"Talco|000002"});
}
} // namespace
