// The navigator on the excipient set and its rules.
#include "widgets/WidgetFixture.h"

#include "platform/NameNormalisation.h"
#include "widgets/BoundControls.h"
#include "widgets/RecordNavigator.h"

#include <QTest>
#include <QToolButton>

#include <functional>

namespace {
// Test fixture for the navigator; its one addition to WidgetFixture is a compact picture of which
// buttons are enabled.
class Navigator : public WidgetFixture {
protected:
    // One character per button, First to Refresh: 1 enabled, 0 disabled.
    static QString enabledButtons(const RecordNavigator &navigator)
    {
        QString states;
        // Each index is cast straight to Button, so this relies on the enum running from 0 to
        // ButtonCount - 1 in the First-to-Refresh order that the string reports.
        for (int b = 0; b < RecordNavigator::ButtonCount; ++b)
            states += navigator.button(RecordNavigator::Button(b))->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return states;
    }
};

TEST_F(Navigator, ButtonsAreInOrderAndEnabledByTheSetsState)
{
    RecordNavigator navigator;
    navigator.setDataSource(&dm->DS_Componentes);
    const QStringList names = {"First",  "Prior", "Next", "Last",   "Insert",
                               "Delete", "Edit",  "Post", "Cancel", "Refresh"};
    for (int b = 0; b < RecordNavigator::ButtonCount; ++b)
        EXPECT_EQ(navigator.button(RecordNavigator::Button(b))->objectName(), names.at(b));

    struct Case {
        const char *what;
        int rows;
        std::function<void(RecordSet &)> act;
        const char *enabled;
    };
    // Each pattern reads left to right as First, Prior, Next, Last, Insert, Delete, Edit, Post,
    // Cancel, Refresh. For example, "0011111001" on the first of three rows means First and Prior
    // are off, Next through Edit are on, Post and Cancel are off and Refresh is on.
    const QList<Case> cases = {
        {"closed", 3, nullptr, "0000000000"},
        {"first row", 3, [](RecordSet &) {}, "0011111001"},
        {"middle row", 3, [](RecordSet &s) { s.next(); }, "1111111001"},
        {"last row", 3, [](RecordSet &s) { s.last(); }, "1100111001"},
        {"empty", 0, [](RecordSet &) {}, "0000100001"},
        {"edit", 3, [](RecordSet &s) { s.edit(); }, "0000000110"},
        {"insert", 3, [](RecordSet &s) { s.insert(); }, "0000000110"},
    };
    for (const Case &c : cases) {
        // The table is emptied first, so each case sees only its own rows and the row counts do
        // not add up from one case to the next.
        exec(QStringLiteral("delete from COMPONEN"));
        addComponents(c.rows);
        // A null action leaves the set closed, which is what the "closed" case checks; every other
        // case opens the set before acting on it.
        if (c.act) {
            set().open();
            c.act(set());
        }
        // c.what names the failing case in the test output.
        EXPECT_EQ(enabledButtons(navigator), QLatin1String(c.enabled)) << c.what;
        set().cancel();
        set().close();
    }
}

TEST_F(Navigator, PostWritesTheEditsTextIntoTheDatabase)
{
    addComponent(QStringLiteral("000001"), QStringLiteral("AMIDO"));
    set().open();
    QWidget window;
    auto *name = new BoundEdit(&window);
    auto *navigator = new RecordNavigator(&window);
    // Both children sit at 0,0 unless moved; this keeps the Post button from lying under the edit
    // when it is clicked.
    navigator->move(0, 40);
    name->bind(&dm->DS_Componentes, QStringLiteral("COMPONENTE"));
    navigator->setDataSource(&dm->DS_Componentes);
    window.show();
    // Focus and key clicks only reach the edit once the window is active, so the test stops here
    // if it never becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    name->setFocus();
    // Puts the cursor after the stored "AMIDO", so the typed text is added to the end of it.
    name->end(false);
    QTest::keyClicks(name, QStringLiteral(" DE MILHO"));
    QTest::mouseClick(navigator->button(RecordNavigator::Post), Qt::LeftButton);
    EXPECT_EQ(set().state(), DataSetState::Browse);
    // The text was typed as "AMIDO DE MILHO" but is expected back with only its first letter
    // capital, both in the table and in the edit.
    EXPECT_EQ(stored(QStringLiteral("000001")), QStringLiteral("Amido de milho"));
    EXPECT_TRUE(calls->contains(QStringLiteral("SideButtonsOn")));
    EXPECT_EQ(name->text(), QStringLiteral("Amido de milho"));
    EXPECT_TRUE(shownMessages.shown.isEmpty());
}

TEST_F(Navigator, RefusalsAreReportedAndTheProgramGoesOn)
{
    addComponent(QStringLiteral("000001"), QStringLiteral("AMIDO"));
    set().open();
    RecordNavigator navigator;
    navigator.setDataSource(&dm->DS_Componentes);
    // A new row without a name: the rule cancels it with its own message.
    navigator.click(RecordNavigator::Insert);
    // Post on a new row that has neither name nor code: the expected result is a cancelled insert,
    // the set back in Browse, and the rule's message shown exactly once.
    navigator.click(RecordNavigator::Post);
    EXPECT_EQ(set().state(), DataSetState::Browse);
    EXPECT_EQ(shownMessages.shown,
              QStringList{QStringLiteral("information: Descrição e/ou Código em branco. Cadastro será Cancelado.")});
    // With the single stored row no move is possible, so only Insert, Delete, Edit and Refresh
    // stay enabled.
    EXPECT_EQ(enabledButtons(navigator), QStringLiteral("0000111001"));
    shownMessages.shown.clear();

    set().hooks.afterPost = nullptr; // leaves the change pending
    set().edit();
    set().fieldByName(QStringLiteral("COMPONENTE")).setAsString(QStringLiteral("OUTRO"));
    // The refusal is expected as an error text in shownMessages; reaching the check shows that the
    // click did not end the program.
    navigator.click(RecordNavigator::Refresh);
    EXPECT_EQ(shownMessages.shown, QStringList{QStringLiteral("error: Must apply updates before refreshing data")});
}

} // namespace
