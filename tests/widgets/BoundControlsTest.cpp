// Bound controls typing into the excipient set.
#include "widgets/WidgetFixture.h"

#include "support/Arrivals.h"
#include "widgets/BoundControls.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QLocale>
#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace {
// Adds nothing to WidgetFixture; it only gives these cases their suite name.
class BoundControls : public WidgetFixture {};

using namespace arrivals;

// For each way of changing text, a fresh edit is bound to the open row, and the test checks three
// things: the key puts the set into Edit, the record rules switch the side buttons off, and the
// text changes as it would in a plain line edit. For example, Home then Delete removes the A of
// AMIDO and leaves MIDO.
TEST_F(BoundControls, ChangingKeysStartAnEditWithItsRules)
{
    addComponent(QStringLiteral("000001"), QStringLiteral("AMIDO"));
    set().open();
    struct Case {
        const char *what;
        std::function<void(BoundEdit &)> act;
        QString expected;
    };
    const QList<Case> cases = {
        {"typing", [](BoundEdit &e) { QTest::keyClicks(&e, QStringLiteral("X")); }, QStringLiteral("AMIDOX")},
        {"Backspace", [](BoundEdit &e) { QTest::keyClick(&e, Qt::Key_Backspace); }, QStringLiteral("AMID")},
        {"Delete",
         [](BoundEdit &e) {
             QTest::keyClick(&e, Qt::Key_Home);
             QTest::keyClick(&e, Qt::Key_Delete);
         },
         QStringLiteral("MIDO")},
        {"paste",
         [](BoundEdit &e) {
             QGuiApplication::clipboard()->setText(QStringLiteral("Y"));
             QTest::keySequence(&e, QKeySequence::Paste);
         },
         QStringLiteral("AMIDOY")},
    };
    for (const Case &c : cases) {
        BoundEdit edit;
        // The column is named in lower case here and in upper case elsewhere, so binding has to
        // match names regardless of case.
        edit.bind(&dm->DS_Componentes, QStringLiteral("componente"));
        ASSERT_EQ(edit.text(), QStringLiteral("AMIDO")) << c.what;
        // The log is cleared for each case, so SideButtonsOff is seen as an effect of this key and
        // not of an earlier case.
        calls->clear();
        c.act(edit);
        EXPECT_EQ(set().state(), DataSetState::Edit) << c.what;
        EXPECT_TRUE(calls->contains(QStringLiteral("SideButtonsOff"))) << c.what;
        EXPECT_EQ(edit.text(), c.expected) << c.what;
        set().cancel();
    }
}

// A read-only control swallows typing and Backspace without starting an edit. A beforeEdit hook
// that throws leaves the set in Browse with the text unchanged and exactly one error shown.
TEST_F(BoundControls, NoEditStartsWhenTheControlIsReadOnlyOrTheEditIsRefused)
{
    addComponent(QStringLiteral("000001"), QStringLiteral("AMIDO"));
    set().open();
    BoundEdit readOnly;
    readOnly.bind(&dm->DS_Componentes, QStringLiteral("COMPONENTE"));
    readOnly.setReadOnly(true);
    QTest::keyClicks(&readOnly, QStringLiteral("X"));
    QTest::keyClick(&readOnly, Qt::Key_Backspace);
    EXPECT_EQ(set().state(), DataSetState::Browse);
    EXPECT_FALSE(calls->contains(QStringLiteral("SideButtonsOff")));
    EXPECT_EQ(readOnly.text(), QStringLiteral("AMIDO"));

    // A refused edit is reported by the general error report and the key is lost.
    set().hooks.beforeEdit = [] { throw RecordSetError(QStringLiteral("Record locked")); };
    BoundEdit edit;
    edit.bind(&dm->DS_Componentes, QStringLiteral("COMPONENTE"));
    QTest::keyClicks(&edit, QStringLiteral("X"));
    EXPECT_EQ(set().state(), DataSetState::Browse);
    EXPECT_EQ(edit.text(), QStringLiteral("AMIDO"));
    EXPECT_EQ(shownMessages.shown, QStringList{QStringLiteral("error: Record locked")});
}

TEST_F(BoundControls, RefusesCharactersItsColumnCannotHold)
{
    addComponent(QStringLiteral("000001"), QStringLiteral("AMIDO"));
    set().open();
    struct Case {
        const char *column;
        QString typedFirst; // accepted
        QString key;
        bool accepted;
    };
    // The decimal point comes from the system locale, so the case expecting it to be accepted
    // holds under any regional setting.
    const QString point = QLocale::system().decimalPoint();
    const QList<Case> cases = {
        {"CUSTOUNITR", {}, QStringLiteral("a"), false},
        {"CUSTOUNITR", {}, QStringLiteral("E"), false}, // decimals take no exponent
        {"CUSTOUNITR", {}, QStringLiteral("1"), true},
        {"CUSTOUNITR", QStringLiteral("1"), point, true},
        {"CUSTOUNITR", {}, QStringLiteral("-"), true},
        {"UNID", QStringLiteral("ABC"), QStringLiteral("D"), true},
        {"UNID", QStringLiteral("ABCD"), QStringLiteral("E"), false}, // four characters wide
        {"COMPONENTE", {}, QStringLiteral("€"), true},
        {"COMPONENTE", {}, QStringLiteral("日"), false},
    };
    for (const Case &c : cases) {
        const QString what = QStringLiteral("%1 <- %2").arg(QLatin1String(c.column), c.key);
        BoundEdit edit;
        edit.bind(&dm->DS_Componentes, QLatin1String(c.column));
        // before already includes typedFirst, because those characters are expected to be
        // accepted. For UNID with ABCD then E, the expected text therefore ends in ABCD, with the
        // fifth character refused.
        const QString before = edit.text() + c.typedFirst;
        for (QChar ch : c.typedFirst)
            typeChar(&edit, ch);
        typeChar(&edit, c.key);
        EXPECT_EQ(edit.text(), c.accepted ? before + c.key : before) << qPrintable(what);
        // The state is checked only when the tested key is the first one typed, since an accepted
        // typedFirst has already started the edit.
        if (c.typedFirst.isEmpty()) {
            EXPECT_EQ(set().state(), c.accepted ? DataSetState::Edit : DataSetState::Browse) << qPrintable(what);
        }
        set().cancel();
    }
}

// Without the focus, the cost shows grouped with four decimals; with the focus it shows the plain
// value. Leaving writes the typed value and reformats it, so 2,25 is shown as 2,2500.
TEST_F(BoundControls, EditShowsTheDisplayFormWithoutFocusAndThePlainValueWithIt)
{
    addComponent(QStringLiteral("000001"), QStringLiteral("AMIDO"), QStringLiteral("1234.5"));
    set().open();
    QWidget window;
    // Both edits are children of a shown window, so the focus can move between them, and the
    // window deletes them when it goes.
    auto *cost = new BoundEdit(&window);
    auto *other = new BoundEdit(&window);
    cost->bind(&dm->DS_Componentes, QStringLiteral("CUSTOUNITR"));
    other->move(0, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    EXPECT_EQ(cost->text(), QStringLiteral("1.234,5000"));
    cost->setFocus();
    EXPECT_EQ(cost->text(), QStringLiteral("1234,5"));

    // A value typed is written when the focus leaves, then shown formatted.
    cost->selectAll();
    // Replaces the whole plain text, because selectAll ran first.
    QTest::keyClicks(cost, QStringLiteral("2,25"));
    other->setFocus();
    EXPECT_EQ(set().fieldByName(QStringLiteral("CUSTOUNITR")).asString(), QStringLiteral("2,25"));
    EXPECT_EQ(cost->text(), QStringLiteral("2,2500"));
    set().cancel();
}

// A combo box, a memo and a read-only label are bound to one set. The label follows next and
// close, Down in the combo starts the edit, and post writes both the chosen unit and the memo
// text.
TEST_F(BoundControls, ListMemoAndLabelFollowTheRowAndStartEdits)
{
    addComponents(2);
    set().open();
    BoundComboBox unit;
    unit.setItems({QStringLiteral("g"), QStringLiteral("mg"), QStringLiteral("mL")});
    unit.bind(&dm->DS_Componentes, QStringLiteral("UNID"));
    BoundMemo sheet;
    sheet.bind(&dm->DS_Componentes, QStringLiteral("FICHATECNICA"));
    BoundText name;
    name.bind(&dm->DS_Componentes, QStringLiteral("COMPONENTE"));
    EXPECT_EQ(name.text(), QStringLiteral("A"));
    set().next();
    EXPECT_EQ(name.text(), QStringLiteral("B"));

    // Choosing an item starts the edit; the post writes the chosen text.
    QTest::keyClick(&unit, Qt::Key_Down);
    EXPECT_EQ(set().state(), DataSetState::Edit);
    // Typing into the memo joins the edit the list has already started.
    QTest::keyClicks(&sheet, QStringLiteral("Soluvel"));
    set().post();
    // The stored unit is compared with the list's current item rather than with a fixed text,
    // since the item Down selects depends on the unit the row had before the key.
    EXPECT_EQ(scalar(dm->mainDatabase, QStringLiteral("select UNID from COMPONEN where CODIGO = '000002'")).toString(),
              unit.itemText(unit.currentIndex()));
    EXPECT_EQ(sheet.toPlainText(), QStringLiteral("Soluvel"));
    EXPECT_EQ(set().fieldByName(QStringLiteral("FICHATECNICA")).asString(), QStringLiteral("Soluvel"));

    set().close();
    // Closing the set empties both the label and the memo.
    EXPECT_TRUE(name.text().isEmpty() && sheet.toPlainText().isEmpty());
}

// A character beyond the basic plane (an emoji) arrives as two halves: it is
// refused at the keystroke like any other character outside Windows-1252,
// and one put in by an input method is taken back with the reason.
TEST_F(BoundControls, AnEmojiIsRefusedAtOnce)
{
    addComponent(QStringLiteral("000001"), QStringLiteral("Amido"));
    set().open();
    BoundEdit edit;
    edit.bind(&dm->DS_Componentes, QStringLiteral("COMPONENTE"));
    // The keystroke is refused silently: a typed emoji leaves the text and the state unchanged and
    // shows no message.
    typeChar(&edit, QStringLiteral("😀"));
    EXPECT_EQ(edit.text(), QStringLiteral("Amido"));
    EXPECT_EQ(set().state(), DataSetState::Browse);
    EXPECT_TRUE(shownMessages.shown.isEmpty());

    // An input method's commit of a space and the emoji after Amido is taken back whole, space
    // included, with one message naming the character and its code point.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral(" 😀"));
    edit.setCursorPosition(5);
    QApplication::sendEvent(&edit, &commit);
    EXPECT_EQ(edit.text(), QStringLiteral("Amido"));
    ASSERT_EQ(shownMessages.shown.size(), 1);
    EXPECT_TRUE(shownMessages.shown.first().contains(QStringLiteral("\"😀\" (U+1F600)")))
        << shownMessages.shown.first().toStdString();
}

// Under the Brazilian settings a point is the thousands separator: "0.29"
// pasted into a cost is refused with the reason, by Ctrl+V as by the menu.
TEST_F(BoundControls, PastedNumbersMustFitTheRegionalSettings)
{
    // The expected texts assume a comma decimal point, so the case stops here under any other
    // locale.
    ASSERT_EQ(QLocale::system().decimalPoint(), QStringLiteral(","));
    addComponent(QStringLiteral("000001"), QStringLiteral("Amido"), QStringLiteral("1"));
    set().open();
    QWidget window;
    auto *cost = new BoundEdit(&window);
    cost->bind(&dm->DS_Componentes, QStringLiteral("CUSTOUNITR"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    cost->setFocus();
    // Opens the field's context menu through a real event and triggers its Paste. An ASSERT inside
    // this lambda leaves only the lambda, not the test.
    auto menuPaste = [cost] {
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), cost->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(cost, &menuEvent);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        QAction *paste = nullptr;
        for (QAction *action : menu->actions())
            if (action->text().contains(QStringLiteral("Paste")))
                paste = action;
        ASSERT_TRUE(paste);
        paste->trigger();
        menu->close();
    };
    const struct {
        const char *how;
        std::function<void()> paste;
    } routes[] = {
        {"Ctrl+V", [cost] { QTest::keySequence(cost, QKeySequence::Paste); }},
        {"menu", menuPaste},
    };
    for (const auto &route : routes) {
        // Each route starts from a cost of 1 in Browse. The point form is refused, leaving both
        // the text and the state; the comma form is accepted, posted and read back from the
        // database.
        QGuiApplication::clipboard()->setText(QStringLiteral("0.29"));
        shownMessages.shown.clear();
        cost->selectAll();
        route.paste();
        EXPECT_EQ(cost->text(), QStringLiteral("1")) << route.how;
        EXPECT_EQ(shownMessages.shown, QStringList{QStringLiteral("error: '0.29' is not a valid floating point value")})
            << route.how;
        EXPECT_EQ(set().state(), DataSetState::Browse) << route.how;

        QGuiApplication::clipboard()->setText(QStringLiteral("0,29"));
        cost->selectAll();
        route.paste();
        EXPECT_EQ(cost->text(), QStringLiteral("0,29")) << route.how;
        set().post();
        EXPECT_EQ(scalar(dm->mainDatabase, QStringLiteral("select CUSTOUNITR from COMPONEN")).toDouble(), 0.29)
            << route.how;
        set().edit();
        set().fieldByName(QStringLiteral("CUSTOUNITR")).setAsString(QStringLiteral("1"));
        set().post();
        // The field was reset to 1 and posted directly, so the next route starts from the same
        // row; the focus returns to the cost for that route.
        cost->setFocus();
    }
}

// A value the column refuses stays in sight, also when the focus comes back
// (after the message box, say); one merely passed through is never written.
TEST_F(BoundControls, WhatTheOperatorTypedIsNeverWiped)
{
    addComponent(QStringLiteral("000001"), QStringLiteral("Amido"), QStringLiteral("1"));
    // Gives the stock a value, so the test can check that passing through its edit writes nothing.
    exec(QStringLiteral("update COMPONEN set ESTOQUEMAXIMO = 20000"));
    set().open();
    QWidget window;
    auto *cost = new BoundEdit(&window);
    auto *stock = new BoundEdit(&window);
    stock->move(0, 40);
    cost->bind(&dm->DS_Componentes, QStringLiteral("CUSTOUNITR"));
    stock->bind(&dm->DS_Componentes, QStringLiteral("ESTOQUEMAXIMO"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    set().edit();
    stock->setFocus();
    EXPECT_EQ(stock->text(), QStringLiteral("20000"));
    // Leaving stock reformats its display, but since its text was not changed, the row stays
    // unmodified.
    cost->setFocus();
    EXPECT_EQ(stock->text(), QStringLiteral("20.000,0000"));
    EXPECT_FALSE(set().modified());
    set().post();
    EXPECT_EQ(scalar(dm->mainDatabase, QStringLiteral("select ESTOQUEMAXIMO from COMPONEN")).toDouble(), 20000.0);

    cost->setFocus();
    cost->selectAll();
    // Two decimal separators make a value that the column refuses.
    QTest::keyClicks(cost, QStringLiteral("1,2,3"));
    // Leaving it, the operator is told why and is back in the field, which
    // was not left: no exit rule runs, and the other field is not entered.
    int exits = 0, entries = 0;
    // These counters prove that the refused Tab counts neither as leaving the cost nor as entering
    // stock.
    QObject::connect(cost, &BoundEdit::exited, [&exits] { ++exits; });
    QObject::connect(stock, &BoundEdit::entered, [&entries] { ++entries; });
    QTest::keyClick(cost, Qt::Key_Tab);
    EXPECT_EQ(shownMessages.shown, QStringList{QStringLiteral("error: '1,2,3' is not a valid floating point value")});
    EXPECT_EQ(QApplication::focusWidget(), cost);
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(entries, 0);
    // The window losing the focus (to that message box, say) reports nothing again.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(cost, &away);
    EXPECT_EQ(shownMessages.shown.size(), 1);
    // A click on the other field is refused again, with a second message, and the focus stays on
    // the cost.
    stock->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), cost);
    EXPECT_EQ(shownMessages.shown.size(), 2);
    EXPECT_EQ(cost->text(), QStringLiteral("1,2,3"));
    // When the focus comes back with the window, the refused text is still shown, while the row
    // keeps 1 until cancel restores the display.
    cost->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(cost->text(), QStringLiteral("1,2,3"));
    EXPECT_EQ(set().fieldByName(QStringLiteral("CUSTOUNITR")).asString(), QStringLiteral("1"));
    set().cancel();
    EXPECT_EQ(cost->text(), QStringLiteral("1"));
}

// Tabs, line breaks and other control characters are no more a one-line
// field's than a character outside Windows-1252: refused with the reason by
// every way text arrives, in bound and unbound fields alike. A long text
// takes tabs and line breaks, and no other control character.
TEST_F(BoundControls, OneLineFieldsRefuseControlCharactersHoweverTheyArrive)
{
    addComponent(QStringLiteral("000001"), QStringLiteral("Amido"));
    set().open();
    QWidget window;
    auto *name = new BoundEdit(&window);
    name->bind(&dm->DS_Componentes, QStringLiteral("COMPONENTE"));
    auto *unit = new BoundComboBox(&window);
    unit->bind(&dm->DS_Componentes, QStringLiteral("UNID"));
    unit->move(0, 40);
    auto *search = new QLineEdit(QStringLiteral("Ami"), &window);
    search->move(0, 80);
    // The plain search box gets the same refusal through refuseUnstorableText, which covers an
    // unbound field.
    refuseUnstorableText(search);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const struct {
        const char *how;
        std::function<void(QLineEdit *, const QString &)> put;
    } ways[] = {
        {"Ctrl+V", [](QLineEdit *line, const QString &text) { pasteByKeys(line, text); }},
        {"menu", pasteByMenu},
        {"drop", [](QLineEdit *line, const QString &text) { drop(line, text); }},
        {"input method", [](QLineEdit *line, const QString &text) { compose(line, text); }},
    };
    const struct {
        const char *what;
        QLineEdit *line;
    } fields[] = {{"bound edit", name}, {"bound list", unit->lineEdit()}, {"search box", search}};
    for (const auto &field : fields) {
        for (const auto &way : ways) {
            // Tab, line feed, two control characters and Ω: each one must be refused with exactly
            // one message, leave the text and the row untouched, and keep the focus in place.
            for (const QString &text : {QStringLiteral("a\tb"), QStringLiteral("a\nb"), QStringLiteral("\x01"),
                                        QStringLiteral("\x7F"), QStringLiteral("Ω")}) {
                SCOPED_TRACE(std::string(field.what) + " / " + way.how + " / " + text.toStdString());
                field.line->setFocus();
                const QString before = field.line->text();
                shownMessages.shown.clear();
                way.put(field.line, text);
                EXPECT_EQ(field.line->text(), before);
                EXPECT_EQ(shownMessages.shown.size(), 1) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
                EXPECT_FALSE(set().modified());
                // For the bound list, the focus belongs to the combo box itself rather than to its
                // inner line edit.
                EXPECT_EQ(QApplication::focusWidget(),
                          field.line == unit->lineEdit() ? static_cast<QWidget *>(unit) : field.line);
            }
        }
        // What may be stored still arrives.
        field.line->setFocus();
        field.line->selectAll();
        // After all the refusals, text the column can hold still arrives by Ctrl+V, so the refusal
        // applies only to what cannot be stored.
        pasteByKeys(field.line, QStringLiteral("mg"));
        EXPECT_EQ(field.line->text(), QStringLiteral("mg")) << field.what;
        set().cancel();
    }

    // The memo accepts a tab and a line break by paste. After that, three refused arrivals, by
    // paste, by drop and by input method, leave its text unchanged and give one message each.
    BoundMemo sheet;
    sheet.bind(&dm->DS_Componentes, QStringLiteral("FICHATECNICA"));
    QGuiApplication::clipboard()->setText(QStringLiteral("Linha 1\n\tLinha 2"));
    QTest::keySequence(&sheet, QKeySequence::Paste);
    EXPECT_EQ(sheet.toPlainText(), QStringLiteral("Linha 1\n\tLinha 2"));
    shownMessages.shown.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("\x01"));
    QTest::keySequence(&sheet, QKeySequence::Paste);
    // The drop goes to the viewport, the widget of a scroll area that receives drag and drop
    // events.
    drop(sheet.viewport(), QStringLiteral("\x01"));
    compose(&sheet, QStringLiteral("Ω"));
    EXPECT_EQ(sheet.toPlainText(), QStringLiteral("Linha 1\n\tLinha 2"));
    EXPECT_EQ(shownMessages.shown.size(), 3) << shownMessages.shown.join(QLatin1Char('|')).toStdString();
    set().cancel();
}

// The wheel over a list never chooses an item (the original had no such
// thing, and no rule would see it), whether the list has the focus or not.
TEST_F(BoundControls, TheWheelNeverChoosesInAList)
{
    addComponent(QStringLiteral("000001"), QStringLiteral("Amido"));
    exec(QStringLiteral("update COMPONEN set USAR_FORMPRECO = 'S'"));
    set().open();
    QWidget window;
    auto *list = new BoundComboBox(&window);
    list->setItems({QStringLiteral("S"), QStringLiteral("N")});
    list->bind(&dm->DS_Componentes, QStringLiteral("USAR_FORMPRECO"));
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Runs first with the focus on the other field and then on the list. Each time the test wheels
    // both the combo and its line edit down, up and down again, and the choice must stay S with
    // the set in Browse.
    for (QWidget *focus : {static_cast<QWidget *>(other), static_cast<QWidget *>(list)}) {
        focus->setFocus();
        for (QWidget *target : {static_cast<QWidget *>(list), static_cast<QWidget *>(list->lineEdit())}) {
            for (const int delta : {-120, 120, -120})
                wheel(target, delta);
        }
        EXPECT_EQ(list->currentText(), QStringLiteral("S")) << focus->metaObject()->className();
        EXPECT_EQ(set().state(), DataSetState::Browse);
    }
}
} // namespace
